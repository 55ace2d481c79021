/*
 * Gives French literals in the screen language, with "%0D" expanded after translation, as
 * translated texts carry it too.
 */
#include "analysis/text/dict/DictionaryTexts.h"

#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"

namespace quorin
{

std::string LexiconScreenText(const char* utf8)
{
    std::string text = TranslateScreenText(FrenchText(utf8), 1024);
    (void)ReplaceText(text, "%0D", "\r\n", 0, true);
    return text;
}

} // namespace quorin
