/*
 * Converts between stored bytes and the QString on screen. Reading tries ASCII, then UTF-8, then
 * falls back to Windows-1252 through kHighControls; the way back searches the same table, so both
 * directions agree. EditedBytes picks the encoding of an edited text by the bytes it was shown
 * from.
 */
#include "ui/text_codec.h"

#include <algorithm>

#include <QStringDecoder>

namespace ui {
namespace {

// The characters of the bytes 80 to 9F in Windows-1252; the rest match Latin-1. The unassigned
// bytes keep their own number.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

QString BytesToDisplay(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (IsAscii(bytes)) {
        return QString::fromLatin1(bytes.data(), size);  // the common case, and the fast one
    }
    if (profile::IsUtf8(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8.decode(QByteArrayView(bytes.data(), size));
    }
    QString ansi(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        // Only 80 to 9F go through the table: 85 takes entry 5, U+2026, while E9 becomes U+00E9
        // directly.
        ansi[i] = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b});
    }
    return ansi;
}

std::string DisplayToBytes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::optional<std::string> DisplayToWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += static_cast<char>(u);
            continue;
        }
        // U+2026 sits at entry 5 and gives back 85. U+0081 is found too, as its own entry, but
        // U+0085 has none and ends the conversion.
        const auto* hit = std::find(std::begin(kHighControls), std::end(kHighControls), u);
        if (hit == std::end(kHighControls)) {
            return std::nullopt;
        }
        bytes += static_cast<char>(0x80 + (hit - std::begin(kHighControls)));
    }
    return bytes;
}

std::string EditedBytes(const QString& text, std::string_view shown, std::size_t capacity) {
    if (!profile::IsUtf8(shown)) {
        if (std::optional<std::string> bytes = DisplayToWindows1252(text)) {
            // Each character is one byte here, so a plain cut cannot split one.
            bytes->resize(std::min(bytes->size(), capacity));
            // A typed "Ã©" gives C3 A9, which would read back as the UTF-8 for "é"; such a result
            // is dropped and the text goes out as UTF-8.
            if (!profile::IsUtf8(*bytes)) {
                return *bytes;
            }
        }
    }
    return std::string(CutUtf8(DisplayToBytes(text), capacity));
}

}  // namespace ui
