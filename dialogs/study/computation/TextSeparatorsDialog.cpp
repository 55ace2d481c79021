/*
 * Edits two separator strings that the caller owns and this dialog holds by reference. Opening
 * shows each one escaped, and OK converts the typed texts back and overwrites both strings. The
 * two helpers convert in opposite directions, so a change to one needs the matching change in the
 * other.
 */
#include "dialogs/study/computation/TextSeparatorsDialog.h"

namespace
{

constexpr int TextSeparatorsWords = 5;
constexpr int TextSeparatorsAnswers = 6;

// "###" stands for no separator at all, both ways.
constexpr const char* NoSeparators = "###";

String TextSeparatorsShown(const String& value)
{
    return value.IsEmpty() ? String(NoSeparators) : value.EscapeCaret();
}

void TextSeparatorsRead(const String& typed, String& value)
{
    // The mark is compared with the text as typed, before any unescaping, because it is not caret
    // notation.
    value = typed == NoSeparators ? String() : typed.UnescapeCaret();
}

} // namespace

TextSeparatorsDialog::TextSeparatorsDialog(String& wordSeparators, String& answerSeparators)
    : Dialog("IDD_TEXT_SEPARATORS"), wordSeparators(wordSeparators), answerSeparators(answerSeparators)
{
}

bool TextSeparatorsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(TextSeparatorsWords, TextSeparatorsShown(wordSeparators));
    SetItemText(TextSeparatorsAnswers, TextSeparatorsShown(answerSeparators));
    return true;
}

void TextSeparatorsDialog::OnOK()
{
    TextSeparatorsRead(GetItemText(TextSeparatorsWords), wordSeparators);
    TextSeparatorsRead(GetItemText(TextSeparatorsAnswers), answerSeparators);
    Dialog::OnOK();
}
