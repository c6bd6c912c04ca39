// dump --json: read back with the same JSON library, every byte accounted for.

#include <string>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"

namespace {

using nlohmann::json;

std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

// The bytes a dumped name or value stands for.
std::string Bytes(const json& object, const std::string& field) {
    if (object.contains(field + "_hex")) {
        return FromHex(object[field + "_hex"].get<std::string>());
    }
    return object[field].get<std::string>();
}

TEST_F(CliTest, DumpGivesSectionsKeysAndRawValuesInFileOrder) {
    Put("A.INI",
        "; c\r\n[zeta]\r\n b = \"q\" \r\nA=1\r\na=2\r\nnot a key\r\n[Alpha]\r\n[zeta]\r\nc=\t\r\n");
    const CliRun r = RunCli({"dump", "A.INI", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json expected = json::parse(R"({"sections": [
        {"name": "zeta", "keys": [{"name": "b", "value": "\"q\""}, {"name": "A", "value": "1"},
                                  {"name": "a", "value": "2"}]},
        {"name": "Alpha", "keys": []},
        {"name": "zeta", "keys": [{"name": "c", "value": ""}]}]})");
    EXPECT_EQ(json::parse(r.out), expected) << r.out;
}

// Names and values that are not UTF-8 (Windows-1252 text, stray bytes) come with their bytes.
TEST_F(CliTest, DumpKeepsEveryByteOfTextThatIsNotUtf8) {
    const std::string section = "Caf\xE9";
    const std::string key = "na\xEFve\x81";
    const std::string value = "\xC3\xA9t\xE9 \"\\\x01";
    const std::string utf8 = "gr\xC3\xBC\xC3\x9F";
    Put("A.INI", "[" + section + "]\n" + key + "=" + value + "\n" + utf8 + "=" + utf8 + "\n");
    const CliRun r = RunCli({"dump", "A.INI"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json doc = json::parse(r.out);  // valid JSON, valid UTF-8
    const json& s = doc["sections"][0];
    EXPECT_EQ(Bytes(s, "name"), section);
    EXPECT_EQ(Bytes(s["keys"][0], "name"), key);
    EXPECT_EQ(Bytes(s["keys"][0], "value"), value);
    EXPECT_EQ(s["keys"][1]["name"], utf8);
    EXPECT_EQ(s["keys"][1]["value"], utf8);
    EXPECT_FALSE(s["keys"][1].contains("value_hex")) << "valid UTF-8 needs no bytes beside it";
    EXPECT_EQ(s["name"], "Caf\xEF\xBF\xBD") << "the text form shows U+FFFD for the bad byte";
}

}  // namespace

namespace {

// Written a key at a time, the dump keeps the layout of one JSON value indented by two.
TEST_F(CliTest, DumpWrittenAsItGoesKeepsTheLayoutOfOneValue) {
    for (const std::string& text :
         {std::string(""), std::string("[a]\r\n[Caf\xE9]\r\nk\xE9=v\r\nx=\r\n[b]\r\nn=1\r\n")}) {
        Put("A.INI", text);
        const CliRun r = RunCli({"dump", "A.INI"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, nlohmann::ordered_json::parse(r.out).dump(2) + "\n");
    }
}

}  // namespace
