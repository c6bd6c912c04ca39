/*
 * Writes the JSON for dump, find and diff. File text enters an object through Put, which adds the
 * hexadecimal form where needed, and leaves through Dump, which replaces bad bytes instead of
 * throwing. DumpJson streams its output key by key, while HitJson and DiffJson build a whole value
 * first. The ordered JSON type keeps fields in the order they are put in, and DumpJson depends on
 * that.
 */
#include "cli/json_dump.h"

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cli {
namespace {

using json = nlohmann::ordered_json;
using platform::ini::Change;

// The serializer itself is the judge, so the answer matches the bytes that Dump would replace.
bool IsUtf8(std::string_view text) {
    try {
        (void)json(text).dump();  // strict: throws on a byte that is not UTF-8
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

// Two digits a byte, high half first: 0xE9 gives "e9". The cast to unsigned keeps bytes from 0x80
// up from becoming negative indexes.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

void Put(json& object, const char* field, std::string_view text) {
    object[field] = text;
    if (!IsUtf8(text)) {
        object[std::string(field) + "_hex"] = Hex(text);
    }
}

// The default indent of -1 puts the whole value on one line.
std::string Dump(const json& value, int indent = -1) {
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

// `text` indented by `by` spaces after each line break.
std::string Indented(const std::string& text, std::size_t by) {
    std::string out;
    out.reserve(text.size());
    // Only layout breaks are met here, since JSON writes a line break inside a string as an
    // escape.
    for (const char c : text) {
        out += c;
        if (c == '\n') {
            out.append(by, ' ');
        }
    }
    return out;
}

const char* ChangeName(Change change) {
    switch (change) {
        case Change::kAdded:
            return "added";
        case Change::kRemoved:
            return "removed";
        case Change::kChanged:
            return "changed";
    }
    // Reached only by a value that no case names.
    return "changed";
}

}  // namespace

void DumpJson(const platform::ini::IniDocument& doc, std::ostream& out) {
    // The layout of a whole dump with an indent of 2, made a key at a time: a section of many
    // keys as one JSON value would cost many times its text.
    out << "{\n  \"sections\": [";
    bool firstSection = true;
    for (const auto& s : doc.Sections()) {
        json section = json::object();
        Put(section, "name", doc.SectionName(s));
        section["keys"] = json::array();
        // The section is dumped with an empty key list to get its opening text. "keys" must be put
        // in last, or the cut below would remove something else.
        std::string head = Indented(Dump(section, 2), 4);  // ends in "[]\n    }"
        out << (firstSection ? "\n    " : ",\n    ");
        firstSection = false;
        // Cuts the closing seven characters, so the text stops just after the "[" and the keys can
        // follow.
        head.resize(head.size() - std::string_view("]\n    }").size());
        out << head;
        bool firstKey = true;
        doc.ForEachKey(s, [&](const platform::ini::IniDocument::Key& k) {
            json key = json::object();
            Put(key, "name", doc.KeyName(k));
            Put(key, "value", doc.KeyValue(k));
            out << (firstKey ? "\n        " : ",\n        ") << Indented(Dump(key, 2), 8);
            firstKey = false;
        });
        // With no keys the bracket closes at once as "[]"; otherwise it goes on a line of its own.
        out << (firstKey ? "]\n    }" : "\n      ]\n    }");
    }
    out << (firstSection ? "]\n}\n" : "\n  ]\n}\n");
}

void HitJson(std::string_view file, std::string_view field, std::string_view section,
             const std::string_view* key, const std::string_view* value, std::ostream& out) {
    json hit = json::object();
    Put(hit, "file", file);
    hit["field"] = field;
    Put(hit, "section", section);
    // Null leaves the field out, while an empty text still appears as "".
    if (key != nullptr) {
        Put(hit, "key", *key);
    }
    if (value != nullptr) {
        Put(hit, "value", *value);
    }
    out << Dump(hit) << '\n';
}

void DiffJson(const std::vector<platform::ini::SectionDifference>& diff, std::ostream& out) {
    json sections = json::array();
    for (const auto& s : diff) {
        json keys = json::array();
        for (const auto& k : s.keys) {
            json key = json::object();
            Put(key, "name", k.name);
            key["change"] = ChangeName(k.change);
            // A changed key passes both tests and so carries "before" and "after".
            if (k.change != Change::kAdded) {
                Put(key, "before", k.before);
            }
            if (k.change != Change::kRemoved) {
                Put(key, "after", k.after);
            }
            keys.push_back(std::move(key));
        }
        json section = json::object();
        Put(section, "name", s.name);
        section["change"] = ChangeName(s.change);
        // Moved, not copied, so a long key list is not held twice; `keys` is made anew for the
        // next section.
        section["keys"] = std::move(keys);
        sections.push_back(std::move(section));
    }
    json root = json::object();
    root["sections"] = std::move(sections);
    out << Dump(root, 2) << '\n';
}

}  // namespace cli
