/*
 * Finds words for an edit the engine has turned down. WhyRefused runs the parts of the edit
 * through tests in order, stops at the first that fails and hands it to the matching helper. Each
 * helper then tries its causes in a fixed order, so its last return stands for whatever the
 * earlier ones did not explain. An empty result means that no cause was found, and the caller
 * needs a text of its own for that.
 */
#include "cli/refusal.h"

#include <string_view>

#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"

namespace cli {
namespace {

using platform::ini::ProfileEdit;

// What in a name or value breaks its line, or "".
std::string_view LineBreakIn(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        return "holds a line break";
    }
    if (text.find('\0') != std::string_view::npos) {
        return "holds a zero byte";
    }
    if (text.find('\x1A') != std::string_view::npos) {
        return "holds the end-of-file byte 0x1A";
    }
    return {};
}

std::string Named(std::string_view what, std::string_view text, std::string_view why) {
    std::string out(what);
    out += " \"";
    out += text;
    out += "\" would not read back as written: ";
    out += why;
    return out;
}

// Expects a name already found bad: a good one would fall through to the last return and be
// reported as an unrecognised header.
std::string WhySection(std::string_view section) {
    if (const std::string_view why = LineBreakIn(section); !why.empty()) {
        return Named("section name", section, why);
    }
    if (section.empty()) {
        return Named("section name", section, "empty");
    }
    // The 2 counts the brackets: a name of kScannedLineLength - 1 characters makes a header one
    // character over the limit.
    if (section.size() + 2 > platform::ini::kScannedLineLength) {
        return Named("section name", section, "longer than a line the engine reads");
    }
    return Named("section name", section, "its header would not be recognised as this name");
}

std::string WhyKey(std::string_view key) {
    if (const std::string_view why = LineBreakIn(key); !why.empty()) {
        return Named("key name", key, why);
    }
    const std::string_view name = platform::ini::TrimBlanks(key);
    if (name.empty()) {
        return Named("key name", key, "empty");
    }
    if (key.find('=') != std::string_view::npos) {
        return Named("key name", key, "holds \"=\", which ends a key name");
    }
    // front() needs a character, which the empty test above guarantees. The trimmed name is
    // tested, so "  ;x" is caught as well, while the message quotes the key with its blanks.
    if (name.front() == ';') {
        return Named("key name", key, "begins with \";\", so it would read as a comment");
    }
    return Named("key name", key, "begins with \"[\", so it would read as a section header");
}

std::string WhyValue(std::string_view value) {
    if (const std::string_view why = LineBreakIn(value); !why.empty()) {
        return Named("value", value, why);
    }
    return Named("value", value, "has blanks around it, which a read leaves out");
}

}  // namespace

std::string WhyRefused(const ProfileEdit& edit) {
    switch (edit.kind) {
        case ProfileEdit::Kind::kSet:
            if (!platform::ini::IsWritableSectionName(edit.section)) {
                return WhySection(edit.section);
            }
            if (!platform::ini::IsWritableKeyName(edit.key)) {
                return WhyKey(edit.key);
            }
            if (!platform::ini::IsWritableValue(edit.value)) {
                return WhyValue(edit.value);
            }
            return {};
        case ProfileEdit::Kind::kDeleteKey:
            // A deletion does not have to write its section name, so only a zero byte counts here;
            // an empty or overlong name goes on to the key test.
            if (edit.section.find('\0') != std::string::npos) {
                return WhySection(edit.section);
            }
            if (!platform::ini::CanNameKey(edit.key)) {
                return WhyKey(edit.key);
            }
            return {};
        case ProfileEdit::Kind::kDeleteSection:
            if (edit.section.find('\0') != std::string::npos) {
                return WhySection(edit.section);
            }
            return {};
    }
    return {};
}

}  // namespace cli
