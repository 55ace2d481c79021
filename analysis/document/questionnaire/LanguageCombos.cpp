/*
 * Fills and reads the combo boxes that choose a language, and carries out a choice made in the
 * questionnaire's own selector. A slot map built from the document gives each language record a
 * value, and that value is written into the combo line after a tab, so the line itself carries
 * what is needed to act on it later. Reading a choice therefore needs only the line's text, not
 * its position. After a choice is handled the selector is filled again from a fresh map, since a
 * switch of language changes the slots.
 */
#include "analysis/document/questionnaire/LanguageCombos.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <strings.h>

namespace quorin
{

namespace
{

// The language record of exactly that code (case ignored), -1 when none.
int LanguageOfCode(const std::string& code)
{
    // An empty code stops here, so it cannot match a language record whose own code is empty.
    if (code.empty())
        return -1;
    for (int i = 0; i < LanguageCount(); i++)
        if (strcasecmp(GetLanguageCode(i).c_str(), code.c_str()) == 0)
            return i;
    return -1;
}

std::string LanguageComboLine(int language)
{
    return GetLanguageCode(language) + " - " + GetLanguageName(language);
}

// Returns the position the combo box gave the line, which the callers keep for the selection.
platform::LRESULT AddLanguageComboLine(platform::HWND dialog, int control, const std::string& line)
{
    return platform::SendDlgItemMessage(dialog, control, platform::CB_ADDSTRING, 0,
                                        reinterpret_cast<platform::LPARAM>(line.c_str()));
}

std::string LanguageComboText(platform::HWND dialog, int control, int line)
{
    const platform::LRESULT length =
        platform::SendDlgItemMessage(dialog, control, platform::CB_GETLBTEXTLEN, static_cast<platform::WPARAM>(line), 0);
    // The combo box answers a negative value for a line that does not exist.
    if (length < 0)
        return std::string();
    // CB_GETLBTEXT also writes a terminating null, so the buffer has one character more than the
    // length until the resize below drops it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    platform::SendDlgItemMessage(dialog, control, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(line),
                                 reinterpret_cast<platform::LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace

std::vector<int> BuildLanguageSlotMap(const SurveyDocument& doc)
{
    std::vector<int> map(static_cast<std::size_t>(std::max(LanguageCount(), 0)), -2);
    // While a survey is open the printed texts' language is that of its current texts.
    int current = LanguageOfCode(doc.questionnaire.Langue.Get());
    // When the questionnaire's own code matches no language record, the paper language stands in
    // for it. That index comes from a setting, hence the range check before it is used.
    if (current < 0)
        current = Languages().paperLanguage;
    if (current >= 0 && current < static_cast<int>(map.size()))
        map[static_cast<std::size_t>(current)] = -1;
    const auto& entries = doc.questionnaire.Traductions;
    // Entries are written after the current language, and a later entry for the same language
    // replaces an earlier one. An index from LanguageOfCode is below LanguageCount, so it fits the
    // map without an upper check.
    for (std::size_t k = 0; k < entries.size(); k++)
    {
        const OwnedText& code = entries[k].texts[SlotLanguage];
        const int language = code ? LanguageOfCode(code->GetText()) : -1;
        if (language >= 0)
            map[static_cast<std::size_t>(language)] = static_cast<int>(k);
    }
    return map;
}

void FillQuestionnaireLanguageCombo(const SurveyDocument& doc, platform::HWND dialog, int control, bool withEditor)
{
    platform::SendDlgItemMessage(dialog, control, platform::CB_RESETCONTENT, 0, 0);
    const std::vector<int> map = BuildLanguageSlotMap(doc);
    int selected = -1;
    for (std::size_t language = 0; language < map.size(); language++)
    {
        if (map[language] == -2)
            continue;
        // The slot value after the tab is the line's key; the blanks push it out of sight.
        const std::string line = LanguageComboLine(static_cast<int>(language)) + std::string(40, ' ') + "\t" +
                                 std::to_string(map[language]);
        // Languages outside the questionnaire are skipped, so the line's position can differ from
        // the language index and is taken from the combo box.
        const platform::LRESULT at = AddLanguageComboLine(dialog, control, line);
        if (map[language] == -1)
            selected = static_cast<int>(at);
    }
    if (withEditor)
    {
        AddLanguageComboLine(dialog, control, "-----------------");
        AddLanguageComboLine(dialog, control, LoadScreenString(4198));
    }
    // A selection still at -1 leaves the combo box with no line selected.
    platform::SendDlgItemMessage(dialog, control, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(selected), 0);
}

void FillLanguageCombo(platform::HWND dialog, int control, const std::string& code)
{
    platform::SendDlgItemMessage(dialog, control, platform::CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (int language = 0; language < LanguageCount(); language++)
    {
        const platform::LRESULT at = AddLanguageComboLine(dialog, control, LanguageComboLine(language));
        // The first language with the code keeps the selection if several records share it.
        if (selected < 0 && strcasecmp(GetLanguageCode(language).c_str(), code.c_str()) == 0)
            selected = static_cast<int>(at);
    }
    platform::SendDlgItemMessage(dialog, control, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(selected), 0);
}

int ReadLanguageComboChoice(platform::HWND dialog, int control, int* entry)
{
    const platform::LRESULT line = platform::SendDlgItemMessage(dialog, control, platform::CB_GETCURSEL, 0, 0);
    if (line < 0)
        return 0;
    const std::string text = LanguageComboText(dialog, control, static_cast<int>(line));
    // The key follows the last tab: a line ending in a tab and "2" gives entry 2, and one ending
    // in "-1" stands for the current texts.
    const std::size_t tab = text.rfind('\t');
    // The separator and "Traductions..." carry no key.
    if (tab == std::string::npos)
        return -1;
    if (entry)
        *entry = std::atoi(text.c_str() + tab + 1);
    return 1;
}

void OnQuestionnaireLanguageChange(SurveyDocument& doc, platform::HWND dialog, int control)
{
    int entry = -1;
    const int choice = ReadLanguageComboChoice(dialog, control, &entry);
    if (choice < 0)
    {
        // The command is posted, not sent, so this handler finishes and refills the combo before
        // the main window acts on it.
        if (MainWindow() != nullptr)
            (void)platform::PostMessage(MainWindow(), platform::WM_COMMAND, TranslationsCommand, 0);
    }
    else if (choice > 0 && entry >= 0)
    {
        // Only an entry of 0 or more names another language; -1 is the one already current and
        // needs no switch.
        SwitchQuestionnaireLanguage(doc, entry);
        if (DocumentHooks* hooks = FindDocumentHooks())
            hooks->RefreshDesignerState();
    }
    // The refill runs in every case: it shows the new slots after a switch, and otherwise puts the
    // selection back on the current language.
    FillQuestionnaireLanguageCombo(doc, dialog, control, true);
}

} // namespace quorin
