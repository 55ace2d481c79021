/*
 * Runs the options dialog shared by export and import, and the smaller dialog for the three
 * separator characters. Each works on a local copy of the shared exchange settings, reached
 * through the dialog's user data, and the copy is written back only on OK. The options dialog also
 * turns its selected questions into marks on the survey, export or transfer marks depending on the
 * direction. The separators dialog can be opened from inside the options dialog, and its confirmed
 * characters must then be copied into the outer dialog's pending settings.
 */
#include "analysis/document/exchange/ExchangeOptionsDialog.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <string>

namespace quorin
{

namespace
{

using platform::HWND;

// What the options dialog works on while open: the survey by pointer, so marks land on it
// directly, and the settings by value, so Cancel can drop them.
struct ExchangeOptionsState
{
    SurveyDocument* doc = nullptr;
    bool import = false;
    ExchangeSettings settings;
};

ExchangeOptionsState* ExchangeStateOf(HWND dialog)
{
    return reinterpret_cast<ExchangeOptionsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

bool ExchangeHasQuestionOfTypes(const SurveyDocument& doc, std::initializer_list<int> types)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
        for (int type : types)
            if (doc.Question(q).Type == type)
                return true;
    return false;
}

// A telephone-interview exchange takes the questions without "G-" in
// their name, and those of "G-Téléphone".
bool IsTelephoneExchangeQuestion(const std::string& name)
{
    // A name such as "G-Age" is left out, "Age" and "G-T\xE9l\xE9phone" are taken. The accented
    // letters are single bytes, so the name has to be in the same one-byte encoding to match.
    return name.find("G-") == std::string::npos || name.find("G-T\xE9l\xE9phone") != std::string::npos;
}

void ShowExchangeSelectionCount(HWND dialog)
{
    SetDlgItemString(dialog, ExchangeSelectedCount, SelectionCountText(GetListSelectedCount(dialog, ExchangeQuestionList)));
}

void ShowExchangeSeparators(HWND dialog, const ExchangeSettings& settings)
{
    SetDlgItemString(dialog, ExchangeSeparatorsText, DescribeSeparators(settings));
}

// Shows or hides a group box and its choices together.
void ShowExchangeGroup(HWND dialog, std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        (void)ShowDlgItemIf(dialog, id, show);
}

// Tolerant comparison only matters when category labels are read, so the box needs both an import
// and the label choice. It reads the radio button itself, which must therefore be set beforehand.
void ShowTolerantBox(HWND dialog, const ExchangeOptionsState& state)
{
    (void)ShowDlgItemIf(dialog, ExchangeTolerantBox,
                        state.import && IsDlgItemChecked(dialog, ExchangeClosedLabel) == 1);
}

void FillExchangeQuestionList(HWND dialog, const SurveyDocument& doc)
{
    const bool telephone = TelephoneExchangeAsked();
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        // The question index is stored with the row at the position the list returned, and
        // TakeExchangeOptions reads it back from there. Nothing here depends on rows and questions
        // having the same order.
        const int at = AddListString(dialog, ExchangeQuestionList, GetQuestionListLabel(doc, q));
        (void)platform::SendDlgItemMessage(dialog, ExchangeQuestionList, platform::LB_SETITEMDATA,
                                           static_cast<platform::WPARAM>(at), q);
        (void)SelectListItems(dialog, ExchangeQuestionList, at,
                              !telephone || IsTelephoneExchangeQuestion(doc.Question(q).Variable.Get()));
    }
    ShowExchangeSelectionCount(dialog);
}

void SetUpExchangeModes(HWND dialog, const SurveyDocument& doc, ExchangeSettings& settings)
{
    const bool values = doc.hasCategoryValues;
    // Mode 2 writes category values, which this survey may lack; it then falls back to 1, the
    // numbers. Only the dialog's copy changes, and the matching third button is disabled below.
    for (int* mode : {&settings.closedMode, &settings.scaleMode})
        if (*mode == 2 && !values)
            *mode = 1;
    // A group without questions of its types is hidden, yet its radio button is still checked
    // below, so TakeExchangeOptions reads its mode back unchanged.
    ShowExchangeGroup(dialog, {ExchangeClosedGroup, ExchangeClosedLabel, ExchangeClosedLabel + 1, ExchangeClosedLabel + 2},
                      ExchangeHasQuestionOfTypes(doc, {1, 2, 3}));
    ShowExchangeGroup(dialog, {ExchangeScaleGroup, ExchangeScaleLabel, ExchangeScaleLabel + 1, ExchangeScaleLabel + 2},
                      ExchangeHasQuestionOfTypes(doc, {5}));
    (void)EnableDlgItemIf(dialog, ExchangeClosedLabel + 2, values);
    (void)EnableDlgItemIf(dialog, ExchangeScaleLabel + 2, values);
    (void)platform::CheckRadioButton(dialog, ExchangeClosedLabel, ExchangeClosedLabel + 2,
                                     ExchangeClosedLabel + settings.closedMode);
    (void)platform::CheckRadioButton(dialog, ExchangeScaleLabel, ExchangeScaleLabel + 2,
                                     ExchangeScaleLabel + settings.scaleMode);
}

void SetUpImportChoices(HWND dialog, const SurveyDocument& doc, ExchangeSettings& settings)
{
    ShowExchangeGroup(dialog, {ExchangeDecimalGroup, ExchangeDecimalComma, ExchangeDecimalPoint, ExchangeStratumOnly},
                      false);
    // With no observations there is nothing to update, so the import is forced to create new ones
    // and both choices are locked.
    if (doc.observationCount <= 0)
    {
        settings.importUpdates = false;
        DisableDlgItem(dialog, ExchangeCreateChoice);
        DisableDlgItem(dialog, ExchangeModifyChoice);
    }
    (void)platform::CheckRadioButton(dialog, ExchangeCreateChoice, ExchangeModifyChoice,
                                     settings.importUpdates ? ExchangeModifyChoice : ExchangeCreateChoice);
    (void)CheckDlgItem(dialog, ExchangeTolerantBox, settings.tolerantLabels ? 1 : 0);
}

void SetUpExportChoices(HWND dialog, const SurveyDocument& doc, ExchangeSettings& settings)
{
    ShowExchangeGroup(dialog, {ExchangeCreateChoice, ExchangeModifyChoice, ExchangeTolerantBox}, false);
    (void)ShowDlgItemIf(dialog, ExchangeDecimalGroup, ExchangeHasQuestionOfTypes(doc, {4}));
    (void)ShowDlgItemIf(dialog, ExchangeDecimalComma, ExchangeHasQuestionOfTypes(doc, {4}));
    (void)ShowDlgItemIf(dialog, ExchangeDecimalPoint, ExchangeHasQuestionOfTypes(doc, {4}));
    (void)platform::CheckRadioButton(dialog, ExchangeDecimalComma, ExchangeDecimalPoint,
                                     settings.exportDecimalComma ? ExchangeDecimalComma : ExchangeDecimalPoint);
    // Each export starts with the restriction on, whatever was chosen last time. The box is
    // checked even while hidden, so without a current stratum OK still reads it as on.
    settings.restrictToStratum = true;
    (void)CheckDlgItem(dialog, ExchangeStratumOnly, 1);
    (void)ShowDlgItemIf(dialog, ExchangeStratumOnly, doc.selection.currentStratum > 0);
}

void InitExchangeOptions(HWND dialog, ExchangeOptionsState& state)
{
    SurveyDocument& doc = *state.doc;
    platform::SetWindowText(dialog, LoadScreenString(state.import ? 5401 : 5402).c_str());
    // The modes come first because ShowTolerantBox looks at the radio button checked here.
    SetUpExchangeModes(dialog, doc, state.settings);
    if (state.import)
        SetUpImportChoices(dialog, doc, state.settings);
    else
        SetUpExportChoices(dialog, doc, state.settings);
    ShowTolerantBox(dialog, state);
    (void)CheckDlgItem(dialog, ExchangeNamesLine, state.settings.namesLine ? 1 : 0);
    FillExchangeQuestionList(dialog, doc);
    ShowExchangeSeparators(dialog, state.settings);
}

int ExchangeCheckedOfThree(HWND dialog, int first)
{
    // Relies on the three buttons having consecutive ids, so the offset is the mode: for the
    // closed questions, 31 gives 0 (label), 32 gives 1 (number), 33 gives 2 (value). With none
    // checked the answer is 0.
    for (int k = 0; k < 3; k++)
        if (IsDlgItemChecked(dialog, first + k) == 1)
            return k;
    return 0;
}

void TakeExchangeOptions(HWND dialog, ExchangeOptionsState& state)
{
    ExchangeSettings& settings = state.settings;
    settings.closedMode = ExchangeCheckedOfThree(dialog, ExchangeClosedLabel);
    settings.scaleMode = ExchangeCheckedOfThree(dialog, ExchangeScaleLabel);
    settings.namesLine = IsDlgItemChecked(dialog, ExchangeNamesLine) == 1;
    // Only the controls of the current direction are read; the other direction's settings keep
    // their values, since their controls are hidden.
    if (state.import)
    {
        settings.importUpdates = IsDlgItemChecked(dialog, ExchangeModifyChoice) == 1;
        settings.tolerantLabels = IsDlgItemChecked(dialog, ExchangeTolerantBox) == 1;
    }
    else
    {
        // Tests the point button, so the comma is the result when neither is checked.
        settings.exportDecimalComma = IsDlgItemChecked(dialog, ExchangeDecimalPoint) != 1;
        settings.restrictToStratum = IsDlgItemChecked(dialog, ExchangeStratumOnly) == 1;
    }
    SurveyDocument& doc = *state.doc;
    // Old marks are removed from all questions first, otherwise one deselected in the list would
    // stay marked from an earlier run. Just the mark of the current direction is touched.
    for (int q = 0; q < doc.QuestionCount(); q++)
        state.import ? SetTransferMark(doc, q, false) : SetExportMark(doc, q, false);
    const int count = GetListCount(dialog, ExchangeQuestionList);
    for (int at = 0; at < count; at++)
    {
        if (IsListItemSelected(dialog, ExchangeQuestionList, at) != 1)
            continue;
        // The stored item data gives the question, not the row number.
        const int q = static_cast<int>(
            platform::SendDlgItemMessage(dialog, ExchangeQuestionList, platform::LB_GETITEMDATA, at, 0));
        state.import ? SetTransferMark(doc, q, true) : SetExportMark(doc, q, true);
    }
}

platform::INT_PTR ExchangeOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitExchangeOptions(dialog, *reinterpret_cast<ExchangeOptionsState*>(lParam));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // Commands sent before WM_INITDIALOG has stored the pointer find null and are ignored.
    ExchangeOptionsState* state = ExchangeStateOf(dialog);
    if (state == nullptr)
        return 0;
    switch (const int id = platform::LOWORD(wParam); id)
    {
    case ExchangeSelectNone:
    case ExchangeSelectAll:
        (void)SelectListItems(dialog, ExchangeQuestionList, -1, id == ExchangeSelectAll);
        ShowExchangeSelectionCount(dialog);
        return 1;
    // Any notification from the list refreshes the count, without looking at which one it is.
    case ExchangeQuestionList: ShowExchangeSelectionCount(dialog); return 1;
    case ExchangeSeparatorsButton:
    {
        // The separators dialog works on the program's settings: the choice
        // holds whether or not this dialog is confirmed.
        if (RunSeparatorsDialog() == 1)
        {
            // OK later assigns the whole pending copy over the shared settings, so without these
            // three copies it would bring the old separators back. The other fields are left alone
            // because they may hold choices not yet confirmed.
            const ExchangeSettings& chosen = TheExchangeSettings();
            state->settings.fieldSeparator = chosen.fieldSeparator;
            state->settings.recordSeparator = chosen.recordSeparator;
            state->settings.missingChar = chosen.missingChar;
        }
        ShowExchangeSeparators(dialog, state->settings);
        return 1;
    }
    // The three closed-question buttons decide whether the tolerant box applies, so each click
    // updates it.
    case ExchangeClosedLabel:
    case ExchangeClosedLabel + 1:
    case ExchangeClosedLabel + 2: ShowTolerantBox(dialog, *state); return 1;
    case platform::IDOK:
        // Reads the controls while the dialog still exists; the settings are published only after
        // RunModalDialog has returned IDOK.
        TakeExchangeOptions(dialog, *state);
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

// A separator in the dialog's notation; a blank shows as the character 8.
std::string ExchangeSeparatorShown(char c) { return FormatSeparatorNotation(std::string(1, c == ' ' ? '\x08' : c)); }

// The first character of the notation, or the old one when the edit is empty.
char ExchangeSeparatorRead(HWND dialog, int id, char old)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 4);
    // Blanks are skipped by the parser, so an edit holding only blanks counts as empty and keeps
    // the old character. A blank separator has to be typed as "^b".
    const std::string characters = ParseSeparatorNotation(text);
    if (characters.empty())
        return old;
    // Only one character is kept: "^p" parses to a carriage return and a line feed, and the
    // carriage return is the result.
    return characters[0] == '\x08' ? ' ' : characters[0];
}

platform::INT_PTR ExchangeSeparatorsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // During WM_INITDIALOG the user data is not filled yet, so the pointer comes from lParam;
    // afterwards it comes from the window.
    auto* settings = reinterpret_cast<ExchangeSettings*>(
        message == platform::WM_INITDIALOG ? lParam : platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SetDlgItemString(dialog, SeparatorFieldEdit, ExchangeSeparatorShown(settings->fieldSeparator));
        SetDlgItemString(dialog, SeparatorRecordEdit, ExchangeSeparatorShown(settings->recordSeparator));
        SetDlgItemString(dialog, SeparatorMissingEdit, ExchangeSeparatorShown(settings->missingChar));
        return 1;
    }
    if (message != platform::WM_COMMAND || settings == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK:
        // Each edit falls back to its own previous character, so clearing one changes nothing for
        // it.
        settings->fieldSeparator = ExchangeSeparatorRead(dialog, SeparatorFieldEdit, settings->fieldSeparator);
        settings->recordSeparator = ExchangeSeparatorRead(dialog, SeparatorRecordEdit, settings->recordSeparator);
        settings->missingChar = ExchangeSeparatorRead(dialog, SeparatorMissingEdit, settings->missingChar);
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0; // the preset buttons do nothing
    }
}

} // namespace

int RunExchangeOptionsDialog(SurveyDocument& doc, bool import)
{
    // Lives on this stack frame for the whole modal call, which is what makes the raw pointer in
    // lParam valid.
    ExchangeOptionsState state;
    state.doc = &doc;
    state.import = import;
    state.settings = TheExchangeSettings();
    if (RunModalDialog(ExchangeOptionsTemplate, ExchangeOptionsProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        platform::IDOK)
        return 0;
    // The shared object takes every field, while StoreExchangeSettings passes on only those the
    // program settings have a place for.
    TheExchangeSettings() = state.settings;
    StoreExchangeSettings(state.settings);
    return 1;
}

int RunSeparatorsDialog()
{
    // A copy, so that Cancel leaves the shared separators as they were.
    ExchangeSettings settings = TheExchangeSettings();
    if (RunModalDialog(SeparatorsTemplate, ExchangeSeparatorsProc, reinterpret_cast<platform::LPARAM>(&settings)) !=
        platform::IDOK)
        return 0;
    // Only the three characters are taken over; the store below writes the other fields as they
    // stand in the shared settings, not as pending in an open options dialog.
    ExchangeSettings& kept = TheExchangeSettings();
    kept.fieldSeparator = settings.fieldSeparator;
    kept.recordSeparator = settings.recordSeparator;
    kept.missingChar = settings.missingChar;
    StoreExchangeSettings(kept);
    return 1;
}

} // namespace quorin
