#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

// "Séparateurs": the characters that cut a text into words and into answers,
// shown and typed in the caret notation ("^t", "^p", "^w"...).
class TextSeparatorsDialog : public Dialog
{
public:
    TextSeparatorsDialog(String& wordSeparators, String& answerSeparators);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    String& wordSeparators;
    String& answerSeparators;
};
