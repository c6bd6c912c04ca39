#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// The name of one case of a table in its test's name, from the words that describe it: each
// run of characters a test name may not hold becomes one '_', so "UTF-16LE, CR LF" is
// "UTF_16LE_CR_LF". Stable from build to build, unlike the bytes of the case, so that
// `ctest -R` and `--rerun-failed` find the case again.
inline std::string CaseName(std::string_view what) {
    std::string name;
    for (const char c : what) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

// The name generator of a table whose cases say what they are in a member `what`.
struct NameFromWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.what);
    }
};
