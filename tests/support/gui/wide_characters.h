#pragma once

#include <QString>

// Characters of two, three and four bytes of UTF-8, for the limits that count the bytes a text
// is stored in: each is put at the very end of the room.
struct Wide {
    const char* name;
    QString text;  // one character
    int bytes;     // in UTF-8
};

inline const Wide kWide[] = {
    {"e acute", QString::fromUtf8("\xC3\xA9"), 2},
    {"euro sign", QString::fromUtf8("\xE2\x82\xAC"), 3},
    {"grinning face", QString::fromUtf8("\xF0\x9F\x98\x80"), 4},
};
