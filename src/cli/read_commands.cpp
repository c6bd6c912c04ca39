#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/input_file.h"
#include "cli/json_dump.h"
#include "cli/status_report.h"
#include "platform/ini/profile.h"
#include "platform/ini/profile_batch.h"
#include "platform/ini/profile_int.h"

namespace cli {
namespace {

using platform::ini::ProfileStatus;

// No value read back can be a line break, so this default tells a missing key from any value.
constexpr const char* kMissing = "\n";

// The result of a profile read into a buffer grown until nothing is cut: `cutAt` is the result
// that means the text did not fit (size - 1 for a value, size - 2 for a key list).
template <typename Read>
std::string ReadWhole(Read read, int cutBy) {
    std::vector<char> buffer(4096);
    for (;;) {
        const int size = static_cast<int>(buffer.size());
        const int n = read(buffer.data(), size);
        if (n < size - cutBy || buffer.size() >= static_cast<std::size_t>(INT_MAX / 2)) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 4);
    }
}

// The file's document, or the report of why there is none.
bool Load(const TargetFile& file, const std::string& name, Streams io,
          std::shared_ptr<const platform::ini::IniDocument>& doc, ExitCode& code) {
    Input input = LoadInput(name, file, io.in, io.err);
    doc = std::move(input.doc);
    code = input.code;
    return code == ExitCode::kOk;
}

// What is missing when a read found no value.
ExitCode ReportMissing(std::ostream& err, const std::string& name,
                       const platform::ini::IniDocument* doc, const std::string& section,
                       const std::string& key) {
    if (doc == nullptr || doc->FindSection(section) == nullptr) {
        ReportError(err, name + ": no section [" + section + "]");
    } else {
        ReportError(err, name + ": no key \"" + key + "\" in section [" + section + "]");
    }
    return ExitCode::kNotFound;
}

// get on standard input: the same rules on the document read from it.
ExitCode GetFromInput(const Arguments& args, const TargetFile& file, int intDefault, Streams io) {
    const std::string& name = args.operands[0];
    const std::string& section = args.operands[1];
    const std::string& key = args.operands[2];
    std::shared_ptr<const platform::ini::IniDocument> doc;
    ExitCode code = ExitCode::kOk;
    if (!Load(file, name, io, doc, code)) {
        return code;
    }
    const platform::ini::IniDocument::Section* s = doc->FindSection(section);
    const platform::ini::IniDocument::Key* k = s != nullptr ? doc->FindKey(*s, key) : nullptr;
    if (k == nullptr) {
        if (!args.defaultText) {
            return ReportMissing(io.err, name, doc.get(), section, key);
        }
        if (args.asInt) {
            io.out << static_cast<short>(intDefault) << '\n';
        } else {
            io.out << *args.defaultText << '\n';
        }
        return ExitCode::kOk;
    }
    // A value ends at a zero byte, as the profile functions give it.
    const std::string_view value = doc->KeyValue(*k).substr(0, doc->KeyValue(*k).find('\0'));
    if (args.asInt) {
        io.out << platform::ini::ProfileIntOf(value) << '\n';
    } else {
        io.out << value << '\n';
    }
    return ExitCode::kOk;
}

}  // namespace

ExitCode RunGet(const Arguments& args, const TargetFile& file, Streams io) {
    const std::string& name = args.operands[0];
    const std::string& section = args.operands[1];
    const std::string& key = args.operands[2];
    int intDefault = 0;
    if (args.asInt && args.defaultText) {
        try {
            std::size_t used = 0;
            intDefault = std::stoi(*args.defaultText, &used);
            if (used != args.defaultText->size()) {
                throw std::invalid_argument("trailing text");
            }
        } catch (const std::exception&) {
            ReportError(io.err, "--default with --int needs a whole number");
            return ExitCode::kUsage;
        }
    }

    if (file.standardInput) {
        return GetFromInput(args, file, intDefault, io);
    }
    const auto read = [&](char* buffer, int size) {
        return platform::ini::GetPrivateProfileString(section.c_str(), key.c_str(), kMissing,
                                                      buffer, size, file.dos.c_str());
    };
    // Most gets find their value, and the profile functions read one value of a file without
    // loading it whole: only a value not found needs the file's state, to tell why.
    if (!args.asInt) {
        if (const std::string value = ReadWhole(read, 1); value != kMissing) {
            io.out << value << '\n';
            return ExitCode::kOk;
        }
    }
    // A missing file gives the default, as it does to the profile functions.
    const platform::ini::LoadedProfile loaded = platform::ini::LoadProfileFile(file.host);
    if (loaded.status != ProfileStatus::kOk &&
        !(loaded.status == ProfileStatus::kMissingFile && args.defaultText)) {
        return LoadInput(name, file, io.in, io.err).code;
    }
    const std::string value = loaded.doc ? ReadWhole(read, 1) : std::string(kMissing);
    if (value == kMissing) {
        if (!args.defaultText) {
            return ReportMissing(io.err, name, loaded.doc.get(), section, key);
        }
        if (args.asInt) {
            io.out << static_cast<short>(intDefault) << '\n';
        } else {
            io.out << *args.defaultText << '\n';
        }
        return ExitCode::kOk;
    }
    if (args.asInt) {
        io.out << platform::ini::GetPrivateProfileInt(section.c_str(), key.c_str(), 0,
                                                      file.dos.c_str())
               << '\n';
    } else {
        io.out << value << '\n';
    }
    return ExitCode::kOk;
}

ExitCode RunSections(const Arguments& args, const TargetFile& file, Streams io) {
    std::shared_ptr<const platform::ini::IniDocument> doc;
    ExitCode code = ExitCode::kOk;
    if (!Load(file, args.operands[0], io, doc, code)) {
        return code;
    }
    for (const auto& s : doc->Sections()) {
        // A name with a zero byte cannot be asked for by any command, so it is not listed,
        // as the key list leaves such keys out.
        const std::string_view section = doc->SectionName(s);
        if (section.find('\0') == std::string_view::npos) {
            io.out << section << '\n';
        }
    }
    return ExitCode::kOk;
}

ExitCode RunKeys(const Arguments& args, const TargetFile& file, Streams io) {
    const std::string& name = args.operands[0];
    const std::string& section = args.operands[1];
    std::shared_ptr<const platform::ini::IniDocument> doc;
    ExitCode code = ExitCode::kOk;
    if (!Load(file, name, io, doc, code)) {
        return code;
    }
    const platform::ini::IniDocument::Section* s = doc->FindSection(section);
    if (s == nullptr) {
        ReportError(io.err, name + ": no section [" + section + "]");
        return ExitCode::kNotFound;
    }
    if (file.standardInput) {
        // The names the profile functions list: each one that can be asked for.
        for (const auto& k : doc->BodyOf(*s).keys) {
            const std::string_view key = doc->KeyName(k);
            if (key.find('\0') == std::string_view::npos) {
                io.out << key << '\n';
            }
        }
        return ExitCode::kOk;
    }
    doc.reset();
    const std::string list = ReadWhole(
        [&](char* buffer, int size) {
            return platform::ini::GetPrivateProfileString(section.c_str(), nullptr, "", buffer,
                                                          size, file.dos.c_str());
        },
        2);
    // Each name ends in a zero byte.
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\0', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        io.out.write(list.data() + start, static_cast<std::streamsize>(end - start)) << '\n';
        start = end + 1;
    }
    return ExitCode::kOk;
}

ExitCode RunDump(const Arguments& args, const TargetFile& file, Streams io) {
    std::shared_ptr<const platform::ini::IniDocument> doc;
    ExitCode code = ExitCode::kOk;
    if (!Load(file, args.operands[0], io, doc, code)) {
        return code;
    }
    DumpJson(*doc, io.out);
    return ExitCode::kOk;
}

}  // namespace cli
