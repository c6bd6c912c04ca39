#include "cli/json_dump.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace cli {
namespace {

using json = nlohmann::ordered_json;

bool IsUtf8(std::string_view text) {
    try {
        (void)json(text).dump();  // strict: throws on a byte that is not UTF-8
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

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

}  // namespace

void DumpJson(const platform::ini::IniDocument& doc, std::ostream& out) {
    json sections = json::array();
    for (const auto& s : doc.Sections()) {
        json keys = json::array();
        for (const auto& k : doc.BodyOf(s).keys) {
            json key = json::object();
            Put(key, "name", doc.KeyName(k));
            Put(key, "value", doc.KeyValue(k));
            keys.push_back(std::move(key));
        }
        json section = json::object();
        Put(section, "name", doc.SectionName(s));
        section["keys"] = std::move(keys);
        sections.push_back(std::move(section));
    }
    json root = json::object();
    root["sections"] = std::move(sections);
    out << root.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

}  // namespace cli
