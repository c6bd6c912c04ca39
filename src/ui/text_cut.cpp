/*
 * Cuts bytes to a capacity, judging the encoding on the whole input, since a plain cut could split
 * a character.
 */
#include "ui/text_cut.h"

#include <QStringDecoder>

#include "ui/text_codec.h"

namespace ui {

namespace {

bool IsValidUtf8(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: converting its result to a QString runs the decoder, and hasError() has
    // nothing to report before that.
    [[maybe_unused]] const QString text =
        utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !utf8.hasError();
}

}  // namespace

std::string CutText(std::string_view bytes, std::size_t capacity) {
    if (bytes.size() <= capacity) {
        return std::string(bytes);
    }
    if (IsValidUtf8(bytes)) {
        return std::string(CutUtf8(bytes, capacity));
    }
    return std::string(bytes.substr(0, capacity));
}

}  // namespace ui
