// The help files the program ships: they parse, every link leads to a topic, and the
// reference has a topic for every help context the program asks for.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "help/help_document.h"
#include "help/known_names.h"

namespace {

help::HelpDocument Load(const char* name) {
    const auto result = help::ReadHelpFile(std::string(QUINTL_SOURCE_DIR "/res/help/") + name);
    EXPECT_TRUE(result.document) << name << " line " << result.errorLine << ": " << result.error;
    return result.document.value_or(help::HelpDocument{});
}

TEST(HelpFiles, EveryLinkLeadsToATopic) {
    for (const char* name : {"QUINTL.HLP", "QNTREF.HLP"}) {
        const help::HelpDocument document = Load(name);
        ASSERT_FALSE(document.topics.empty()) << name;
        for (const std::string& link : help::UnresolvedLinks(document)) {
            ADD_FAILURE() << name << ": " << link;
        }
    }
}

TEST(HelpFiles, TheReferenceHasATopicForEveryContextAsked) {
    const help::HelpDocument reference = Load("QNTREF.HLP");
    auto expectTopic = [&](int context, std::string_view name) {
        const help::HelpTopic* topic = reference.FindContext(static_cast<unsigned long>(context));
        ASSERT_NE(topic, nullptr) << "no topic " << context << " (" << name << ")";
        // The topic of a known name carries that name in its title, so that the help the
        // user gets is about what was asked.
        if (!name.empty()) {
            std::string title = topic->title;
            std::string wanted(name);
            for (std::string* s : {&title, &wanted}) {
                for (char& c : *s) {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
            }
            EXPECT_NE(title.find(wanted), std::string::npos) << context << ": " << topic->title;
        }
    };
    for (std::size_t i = 0; i < help::KnownFiles.size(); ++i) {
        expectTopic(help::kFileContextBase + static_cast<int>(i) + 1, help::KnownFiles[i]);
    }
    for (const int file : {help::kControlIniNumber, help::kSystemIniNumber, help::kWinIniNumber}) {
        const help::SectionTable table = help::SectionTableOf(file);
        expectTopic(table.contextBase, help::KnownFiles[static_cast<std::size_t>(file) - 1]);
        for (std::size_t i = 0; i < table.names.size(); ++i) {
            expectTopic(table.contextBase + static_cast<int>(i) + 1, table.names[i]);
        }
    }
}

}  // namespace
