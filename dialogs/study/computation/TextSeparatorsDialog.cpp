#include "dialogs/study/computation/TextSeparatorsDialog.h"

namespace
{

constexpr int TextSeparatorsWords = 5;
constexpr int TextSeparatorsAnswers = 6;

// An edit left as "###" keeps the separators it stood for.
void TextSeparatorsRead(const String& typed, String& value)
{
    if (typed != "###")
        value = typed.UnescapeCaret();
}

} // namespace

TextSeparatorsDialog::TextSeparatorsDialog(String& wordSeparators, String& answerSeparators)
    : Dialog("IDD_TEXT_SEPARATORS"), wordSeparators(wordSeparators), answerSeparators(answerSeparators)
{
}

bool TextSeparatorsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(TextSeparatorsWords, wordSeparators.EscapeCaret());
    SetItemText(TextSeparatorsAnswers, answerSeparators.EscapeCaret());
    return true;
}

void TextSeparatorsDialog::OnOK()
{
    TextSeparatorsRead(GetItemText(TextSeparatorsWords), wordSeparators);
    TextSeparatorsRead(GetItemText(TextSeparatorsAnswers), answerSeparators);
    Dialog::OnOK();
}
