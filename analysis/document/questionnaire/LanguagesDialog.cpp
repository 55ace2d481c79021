/*
 * Lets the user mark which languages the survey has and applies the difference on OK. Two sets of
 * marks, one per language record, are taken from the slot map: one stays as it was at opening and
 * the other follows the toggles. The buttons, the summary of changes and the final update are
 * worked out from these marks, so the document is not touched while the dialog is open. List lines
 * are added in language order, and a line number is used directly as a language index.
 */
#include "analysis/document/questionnaire/LanguagesDialog.h"

#include "analysis/document/questionnaire/LanguageCombos.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

// These control numbers have to agree with the dialog template that RunLanguagesDialog opens.
constexpr int LanguagesRemoveButton = 3;
constexpr int LanguagesAddButton = 4;
constexpr int LanguagesList = 13;
constexpr int LanguagesChanges = 23;
constexpr int LanguagesOtherScripts = 101;

// The dialog window holds only a pointer to this state, which lives in RunLanguagesDialog for as
// long as the modal dialog runs.
struct LanguagesDialogState
{
    std::vector<char> initial;
    std::vector<char> marks;
};

std::string LanguagesDialogLine(int language, char mark)
{
    return std::string(1, mark) + "   " + GetLanguageCode(language) + " - " + GetLanguageName(language);
}

void LanguagesReplaceMark(std::string& text, const std::string& value)
{
    // Only the first '#' is replaced, so successive calls fill successive places in the text.
    if (const std::size_t at = text.find('#'); at != std::string::npos)
        text.replace(at, 1, value);
}

// The codes of the languages whose mark went from one to the other, joined by ';'.
std::string LanguagesChangedCodes(const std::vector<char>& initial, const std::vector<char>& marks, char from, char to)
{
    std::string codes;
    // A language counts only when both its old and new marks match, so one toggled twice is left
    // out.
    for (std::size_t i = 0; i < marks.size() && i < initial.size(); i++)
        if (initial[i] == from && marks[i] == to)
            codes += (codes.empty() ? "" : ";") + GetLanguageCode(static_cast<int>(i));
    return codes;
}

void LanguagesShowButtons(HWND dialog, const LanguagesDialogState& s)
{
    const int line = GetListSelection(dialog, LanguagesList);
    // With no line selected the mark is taken as '*', which disables both buttons just as the
    // current language does.
    const char mark = line >= 0 && line < static_cast<int>(s.marks.size()) ? s.marks[static_cast<std::size_t>(line)] : '*';
    (void)EnableDlgItemIf(dialog, LanguagesRemoveButton, mark == 'x');
    (void)EnableDlgItemIf(dialog, LanguagesAddButton, mark == ' ');
}

void LanguagesInit(HWND dialog, const LanguagesDialogState& s)
{
    // The order of insertion matters: LanguagesToggle and LanguagesShowButtons use the selected
    // line as an index into the marks.
    for (std::size_t i = 0; i < s.marks.size(); i++)
        (void)AddListString(dialog, LanguagesList, LanguagesDialogLine(static_cast<int>(i), s.marks[i]));
    std::string other;
    (void)GetDlgItemString(dialog, LanguagesOtherScripts, &other, 512);
    LanguagesReplaceMark(other, Languages().otherScriptLanguages);
    SetDlgItemString(dialog, LanguagesOtherScripts, other);
    SetDlgItemString(dialog, LanguagesChanges, "");
    (void)SetListSelection(dialog, LanguagesList, 0);
    LanguagesShowButtons(dialog, s);
}

void LanguagesToggle(HWND dialog, LanguagesDialogState& s)
{
    const int line = GetListSelection(dialog, LanguagesList);
    if (!ToggleLanguageMark(s.marks, line))
        return;
    // The mark is part of the line's text, so the line is rewritten and then selected again.
    ReplaceListItem(dialog, LanguagesList, line, LanguagesDialogLine(line, s.marks[static_cast<std::size_t>(line)]));
    (void)SetListSelection(dialog, LanguagesList, line);
    // The summary is rebuilt against the opening marks, so undoing a toggle also removes its name
    // from the text.
    SetDlgItemString(dialog, LanguagesChanges, LanguageChangesText(s.initial, s.marks));
    LanguagesShowButtons(dialog, s);
}

platform::INT_PTR LanguagesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The state pointer is stored at initialisation for the later messages; a message that
        // comes before it finds null and is left unhandled.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        LanguagesInit(dialog, *reinterpret_cast<LanguagesDialogState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<LanguagesDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case LanguagesList:
        // A double click toggles the line, while any other notification from the list only brings
        // the buttons up to date.
        if (platform::HIWORD(wParam) == platform::LBN_DBLCLK)
            LanguagesToggle(dialog, *s);
        else
            LanguagesShowButtons(dialog, *s);
        return 1;
    case LanguagesAddButton:
    // Both buttons share one action because the mark itself decides the direction; the enabled
    // button is the one that fits it.
    case LanguagesRemoveButton: LanguagesToggle(dialog, *s); return 1;
    case platform::IDOK: platform::EndDialog(dialog, 1); return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

} // namespace

std::vector<char> SurveyLanguageMarks(const SurveyDocument& doc)
{
    const std::vector<int> slots = BuildLanguageSlotMap(doc);
    std::vector<char> marks(slots.size(), ' ');
    // Slot -1 becomes '*', a translation entry of 0 or more 'x', and -2 a blank.
    for (std::size_t i = 0; i < slots.size(); i++)
        marks[i] = slots[i] == -1 ? '*' : slots[i] >= 0 ? 'x' : ' ';
    return marks;
}

bool ToggleLanguageMark(std::vector<char>& marks, int line)
{
    if (line < 0 || line >= static_cast<int>(marks.size()))
        return false;
    char& mark = marks[static_cast<std::size_t>(line)];
    if (mark == '*')
        return false;
    mark = mark == 'x' ? ' ' : 'x';
    return true;
}

std::string LanguageChangesText(const std::vector<char>& initial, const std::vector<char>& marks)
{
    std::string added;
    std::string removed;
    for (std::size_t i = 0; i < marks.size() && i < initial.size(); i++)
    {
        if (initial[i] == ' ' && marks[i] == 'x')
            added += GetLanguageName(static_cast<int>(i)) + " ; ";
        else if (initial[i] == 'x' && marks[i] == ' ')
            removed += GetLanguageName(static_cast<int>(i)) + " ; ";
    }
    if (added.empty() && removed.empty())
        return std::string();
    std::string text = TranslateScreenText(FrenchText("Langues ajoutées : #%0DLangues supprimées : #"), 512);
    // The added names go first, and even an empty list uses up its '#', so that the removed names
    // land on the second one.
    LanguagesReplaceMark(text, added);
    LanguagesReplaceMark(text, removed);
    return text;
}

void ApplyLanguageMarks(SurveyDocument& doc, const std::vector<char>& initial, const std::vector<char>& marks)
{
    // Both lists are worked out from the marks before the document changes, and they hold codes,
    // not entry indexes, so adding entries first does not disturb the removal list.
    const std::string added = LanguagesChangedCodes(initial, marks, ' ', 'x');
    const std::string removed = LanguagesChangedCodes(initial, marks, 'x', ' ');
    if (!added.empty())
        AddSurveyLanguages(doc, added);
    if (!removed.empty())
        RemoveSurveyLanguages(doc, removed);
}

int RunLanguagesDialog(SurveyDocument& doc)
{
    LanguagesDialogState state;
    state.initial = SurveyLanguageMarks(doc);
    state.marks = state.initial;
    const platform::INT_PTR end =
        RunModalDialog(LanguagesDialogTemplate, LanguagesProc, reinterpret_cast<platform::LPARAM>(&state));
    // Any end other than OK drops the marks and leaves the document as it was.
    if (end != 1)
        return 0;
    ApplyLanguageMarks(doc, state.initial, state.marks);
    return 1;
}

} // namespace quorin
