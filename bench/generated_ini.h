#pragma once

#include <cstddef>
#include <string>

// The generated .INI file the benchmarks share: sections "Section 0", "Section 1", ... of ten
// keys each ("Key0=Value of key 0 in section 0"), CR LF line ends, and one large section
// "[Large]" of target / 250 keys in the middle, until the text reaches `target` bytes.
struct GeneratedIni {
    std::string text;
    int sections = 0;    // of ten keys
    int largeKeys = 0;   // keys of [Large]
    std::string middle;  // the section just after [Large]
    std::string last;    // the last section
};

inline GeneratedIni GenerateIni(std::size_t target) {
    GeneratedIni g;
    std::string& text = g.text;
    text.reserve(target + 4096);
    g.largeKeys = static_cast<int>(target / 250);
    bool largeDone = false;
    int s = 0;
    while (text.size() < target) {
        if (!largeDone && text.size() >= target / 2) {
            text += "[Large]\r\n";
            for (int k = 0; k < g.largeKeys; ++k) {
                text += "Large" + std::to_string(k) + "=v\r\n";
            }
            largeDone = true;
            g.middle = "Section " + std::to_string(s);
        }
        text += "[Section " + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 10; ++k) {
            text += "Key" + std::to_string(k) + "=Value of key " + std::to_string(k) +
                    " in section " + std::to_string(s) + "\r\n";
        }
        ++s;
    }
    g.sections = s;
    g.last = "Section " + std::to_string(s - 1);
    return g;
}
