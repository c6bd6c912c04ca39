#include "ui/text_codec.h"

#include <QStringDecoder>

namespace ui {

QString BytesToDisplay(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), size));
    if (!utf8.hasError()) {
        return text;
    }
    return QString::fromLatin1(bytes.data(), size);
}

std::string DisplayToBytes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string_view CutUtf8(std::string_view bytes, std::size_t capacity) {
    if (bytes.size() <= capacity) {
        return bytes;
    }
    std::size_t end = capacity;
    // Step back over continuation bytes to the start of the sequence the cut falls in.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
        --end;
    }
    return bytes.substr(0, end);
}

}  // namespace ui
