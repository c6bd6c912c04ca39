#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace ui {

// Limits what the user types or pastes into a line edit to a number of bytes of UTF-8, the
// form in which the text is stored, so that the field never shows more than its field in the
// file can hold. A paste that would pass the limit goes in as far as it fits, whole
// characters only, as an edit control with a text limit takes it; the edit still counts as
// the user's. A keystroke or paste of which nothing fits, and that replaces nothing, is
// refused: the text and its modified flag stay as they were. A longer text the program puts in
// (Expect, then setText) is shown whole, and typing can then keep or shorten it but not make it
// longer.
class TypingLimit : public QValidator {
    Q_OBJECT

  public:
    TypingLimit(QLineEdit* edit, qsizetype bytes);

    // The text the program is about to set.
    void Expect(const QString& text);

    State validate(QString& input, int& pos) const override;

    // The UTF-8 length of `text`.
    static qsizetype Bytes(QStringView text);

  private:
    qsizetype limit_;
    QString shown_;  // the text before the edit being validated
};

}  // namespace ui
