/*
 * Fills a dialog's text and count controls from one dictionary file. The text goes through the
 * shared Dictionary() buffer, which still holds it after a successful call, so callers may read it
 * there instead of loading the file again.
 */
#include "analysis/text/dict/DictionaryDisplay.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/dict/DictionaryTexts.h"

namespace quorin
{

bool ShowDictionaryInDialog(platform::HWND dialog, int kind, const std::string& path, int textId, int countId,
                            const char* noneText)
{
    // Cleared before the early returns, so a failure leaves no count from the dictionary shown
    // before.
    if (countId != 0)
        SetDlgItemString(dialog, countId, std::string());
    if (path.empty())
    {
        SetDlgItemString(dialog, textId, LexiconScreenText(noneText));
        return false;
    }
    if (!LoadDictionaryText(path))
    {
        SetDlgItemString(dialog, textId, LexiconScreenText("Dictionnaire introuvable"));
        return false;
    }
    SetDlgItemString(dialog, textId, Dictionary().text);
    if (countId != 0)
        SetDlgItemString(dialog, countId, DictionaryCountText(kind, Dictionary().text));
    return true;
}

} // namespace quorin
