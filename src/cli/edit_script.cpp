#include "cli/edit_script.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli {
namespace {

using platform::ini::ProfileEdit;

// Up to `maxFields` fields separated by tabs, the last the rest of the line.
struct Fields {
    std::array<std::string_view, 4> field;
    std::size_t size = 0;
};

Fields SplitTabs(std::string_view line, std::size_t maxFields) {
    Fields f;
    while (f.size + 1 < maxFields) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            break;
        }
        f.field[f.size++] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    f.field[f.size++] = line;
    return f;
}

// The start of a word from the input as a message may show it: at most kExcerpt bytes, every
// byte that is no printable ASCII (terminal escapes included) written as \xHH.
std::string Excerpt(std::string_view word) {
    constexpr std::size_t kExcerpt = 24;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : word.substr(0, kExcerpt)) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b >= 0x7F || ch == '\\' || ch == '"') {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += ch;
        }
    }
    if (word.size() > kExcerpt) {
        out += "...";
    }
    return out;
}

bool ParseLine(std::string_view line, ProfileEdit& edit, std::string& why) {
    const Fields fields = SplitTabs(line, 4);
    const auto& f = fields.field;
    if (f[0] == "set") {
        if (fields.size != 4) {
            why = "set needs SECTION, KEY and VALUE separated by tabs";
            return false;
        }
        edit = ProfileEdit{ProfileEdit::Kind::kSet, f[1], f[2], f[3]};
        return true;
    }
    if (f[0] == "del") {
        if (fields.size == 2) {
            edit = ProfileEdit{ProfileEdit::Kind::kDeleteSection, f[1], {}, {}};
            return true;
        }
        if (fields.size == 3) {
            edit = ProfileEdit{ProfileEdit::Kind::kDeleteKey, f[1], f[2], {}};
            return true;
        }
        why = "del takes SECTION and an optional KEY separated by tabs";
        return false;
    }
    why = "unknown edit \"" + Excerpt(f[0]) + "\" (set or del)";
    return false;
}

// The next line without its line end; false at the end of the input.
bool NextLine(std::istream& in, std::string& line, bool& ended) {
    if (!std::getline(in, line)) {
        return false;
    }
    ended = !in.eof();
    if (ended && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

}  // namespace

EditScript ReadEditScript(std::istream& in) {
    // The whole input first, in blocks that are never copied again and that the edits name, so
    // that the edits can be counted and their list allocated once; then its lines as NextLine
    // would take them, without a stream call per line. A line that crosses blocks is put
    // together in a block of its own.
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    EditScript script;
    std::vector<std::string_view> blocks;
    std::size_t lineCount = 1;
    for (;;) {
        auto block = std::make_unique_for_overwrite<char[]>(kBlock);
        in.read(block.get(), static_cast<std::streamsize>(kBlock));
        const auto size = static_cast<std::size_t>(in.gcount());
        if (size == 0) {
            break;
        }
        blocks.emplace_back(block.get(), size);
        lineCount += static_cast<std::size_t>(std::count(block.get(), block.get() + size, '\n'));
        script.text.push_back(std::move(block));
    }
    script.edits.reserve(lineCount);
    std::size_t number = 1;
    // Takes one line; false when it stops the script.
    const auto take = [&](std::string_view line, bool ended) {
        if (ended && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            ProfileEdit edit;
            if (!ParseLine(line, edit, script.why)) {
                script.badLine = number;
                return false;
            }
            script.edits.push_back(edit);
        } else {
            script.emptyLines.push_back(script.edits.size());
        }
        ++number;
        return true;
    };
    // A line that the blocks before this one began, kept where the edits can name it.
    const auto joined = [&script](const std::string& carried) {
        auto line = std::make_unique_for_overwrite<char[]>(carried.size());
        std::copy(carried.begin(), carried.end(), line.get());
        const std::string_view view(line.get(), carried.size());
        script.text.push_back(std::move(line));
        return view;
    };
    std::string carried;  // the start of a line that an earlier block ended in
    for (const std::string_view block : blocks) {
        std::string_view rest = block;
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos;
             end = rest.find('\n')) {
            bool ok = false;
            if (carried.empty()) {
                ok = take(rest.substr(0, end), true);
            } else {
                carried.append(rest.substr(0, end));
                ok = take(joined(carried), true);
                carried.clear();
            }
            if (!ok) {
                return script;
            }
            rest.remove_prefix(end + 1);
        }
        carried.append(rest);
    }
    if (!carried.empty()) {
        take(joined(carried), false);
    }
    return script;
}

std::size_t EditScript::LineOf(std::size_t edit) const {
    const auto before = std::upper_bound(emptyLines.begin(), emptyLines.end(), edit);
    return edit + 1 + static_cast<std::size_t>(before - emptyLines.begin());
}

bool ReadOneLine(std::istream& in, std::string& line, std::string& why) {
    bool ended = false;
    if (!NextLine(in, line, ended)) {
        why = "no value on standard input";
        return false;
    }
    std::string more;
    if (ended && std::getline(in, more)) {
        why = "more than one line on standard input";
        return false;
    }
    return true;
}

}  // namespace cli
