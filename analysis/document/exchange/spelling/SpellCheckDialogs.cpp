/*
 * Runs two modal dialogs for the spell check: one collects the options and the questions to check,
 * the other asks what to do with one unknown word. RunSpellCheckDialog shows the first, whose OK
 * writes the choices into the shared SpellCheckOptions and the questions' selected flags before
 * the check starts. Decide shows the second and hands back a SpellDecision. Both pass a state
 * struct on the caller's stack through lParam; the dialog procedure stores that pointer in
 * DWL_USER at WM_INITDIALOG and fetches it again for later commands.
 */
#include "analysis/document/exchange/spelling/SpellCheckDialogs.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/LanguageCombos.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/texts/Languages.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

// Input and result of one unknown-word dialog. The decision starts as Stop, so a dialog that ends
// without a chosen button stops the check.
struct UnknownWordState
{
    std::string word;
    std::vector<std::string> suggestions;
    std::string text;
    SpellDecision decision{SpellDecision::Stop, ""};
};

// Passes the string's own buffer, so the string must live until the message has been handled;
// SendDlgItemMessage returns only after that.
platform::LPARAM SpellTextParam(const std::string& text) { return reinterpret_cast<platform::LPARAM>(text.c_str()); }

// Reads the field when a button is pressed, so a typed correction counts as much as a picked
// suggestion.
std::string UnknownWordReplacement(HWND dialog)
{
    std::string text;
    (void)GetDlgItemString(dialog, ReplacementField, &text, 256);
    return text;
}

// Fills the fields on opening, copies a picked suggestion into the replacement field, and turns a
// button into a decision stored in the caller's state before closing. It returns 0 for whatever it
// leaves to the dialog manager.
platform::INT_PTR UnknownWordProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const auto* state = reinterpret_cast<UnknownWordState*>(lParam);
        SetDlgItemString(dialog, UnknownWordField, state->word);
        SetDlgItemString(dialog, UnknownWordText, state->text);
        // Without suggestions the word itself is offered, ready to be edited.
        SetDlgItemString(dialog, ReplacementField, state->suggestions.empty() ? state->word : state->suggestions[0]);
        for (const std::string& s : state->suggestions)
            (void)platform::SendDlgItemMessage(dialog, SuggestionList, platform::LB_ADDSTRING, 0, SpellTextParam(s));
        if (!state->suggestions.empty())
            (void)platform::SendDlgItemMessage(dialog, SuggestionList, platform::LB_SETCURSEL, 0, 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // Null for a command that arrives before WM_INITDIALOG has stored the pointer, hence the tests
    // of state below.
    auto* state = reinterpret_cast<UnknownWordState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    const int id = platform::LOWORD(wParam);
    if (id == SuggestionList && platform::HIWORD(wParam) == platform::LBN_SELCHANGE && state)
    {
        // LB_GETCURSEL gives -1 when nothing is selected, so the sign is tested before the cast to
        // an unsigned index.
        const auto at = platform::SendDlgItemMessage(dialog, SuggestionList, platform::LB_GETCURSEL, 0, 0);
        if (at >= 0 && static_cast<std::size_t>(at) < state->suggestions.size())
            SetDlgItemString(dialog, ReplacementField, state->suggestions[static_cast<std::size_t>(at)]);
        return 1;
    }
    SpellDecision decision{SpellDecision::Stop, ""};
    switch (id)
    {
    case ReplaceOnceButton: decision = {SpellDecision::Replace, UnknownWordReplacement(dialog)}; break;
    case ReplaceAllButton: decision = {SpellDecision::ReplaceAll, UnknownWordReplacement(dialog)}; break;
    case IgnoreButton: decision = {SpellDecision::Ignore, ""}; break;
    case AddWordButton: decision = {SpellDecision::AddToDictionary, ""}; break;
    case platform::IDCANCEL: break;
    default: return 0;
    }
    if (state)
        state->decision = decision;
    platform::EndDialog(dialog, id == platform::IDCANCEL ? platform::IDCANCEL : platform::IDOK);
    return 1;
}

// Carries the preselected mode into the options dialog and the confirmed one out; doc is borrowed
// and must be set before the dialog opens.
struct SpellOptionsState
{
    SurveyDocument* doc = nullptr;
    int mode = 0;
};

bool SpellBoxChecked(HWND dialog, int id) { return platform::IsDlgButtonChecked(dialog, id) == platform::BST_CHECKED; }

void ShowSpellSelectionCount(HWND dialog)
{
    const auto selected = platform::SendDlgItemMessage(dialog, SpellQuestionList, platform::LB_GETSELCOUNT, 0, 0);
    SetDlgItemString(dialog, SpellSelectionCount, SelectionCountText(static_cast<int>(selected)));
}

// Works out which controls are enabled from the ticks as they stand, so it has to run after each
// change to the radio buttons or to option boxes 3 and 4.
void UpdateSpellCheckControls(HWND dialog, const SurveyDocument& doc)
{
    const auto enable = [dialog](int id, bool on) { platform::EnableWindow(platform::GetDlgItem(dialog, id), on); };
    enable(SpellCharactersEdit, SpellBoxChecked(dialog, SpellFirstOptionBox + 3));
    const bool dictionary = SpellBoxChecked(dialog, SpellFirstOptionBox + 4);
    enable(SpellDictionaryPath, dictionary);
    enable(SpellDictionaryButton, dictionary);
    const bool answers = SpellBoxChecked(dialog, SpellAnswersChoice);
    enable(SpellQuestionList, answers);
    enable(SpellListCaption, answers);
    enable(SpellAnswersChoice, doc.observationCount > 0 && doc.textQuestionCount > 0);
}

// Lists only the questions of type 6 and restores each one's selected flag as its selection in the
// list.
void FillSpellQuestionList(HWND dialog, SurveyDocument& doc)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (doc.Question(q).Type != 6)
            continue;
        const std::string label = GetQuestionListLabel(doc, q);
        const auto at = platform::SendDlgItemMessage(dialog, SpellQuestionList, platform::LB_ADDSTRING, 0,
                                                     SpellTextParam(label));
        (void)platform::SendDlgItemMessage(dialog, SpellQuestionList, platform::LB_SETITEMDATA,
                                           static_cast<platform::WPARAM>(at), q);
        (void)platform::SendDlgItemMessage(dialog, SpellQuestionList, platform::LB_SETSEL,
                                           doc.Runtime(q).selected ? 1 : 0, at);
    }
    ShowSpellSelectionCount(dialog);
}

void SelectEverySpellQuestion(HWND dialog, bool on)
{
    (void)platform::SendDlgItemMessage(dialog, SpellQuestionList, platform::LB_SETSEL, on ? 1 : 0, -1);
    // A selection changed by message sends no LBN_SELCHANGE, so the count has to be refreshed
    // here.
    ShowSpellSelectionCount(dialog);
}

void InitSpellOptions(HWND dialog, SpellOptionsState& state)
{
    SurveyDocument& doc = *state.doc;
    SpellCheckOptions& options = TheSpellCheckOptions();
    FillSpellQuestionList(dialog, doc);
    if (options.characters.empty())
        options.characters = "\\ / _ -";
    SetDlgItemString(dialog, SpellCharactersEdit, options.characters);
    FillLanguageCombo(dialog, SpellLanguageCombo, GetLanguageCode(Languages().paperLanguage));
    // Box n shows bit n of the options: bits 9 (1 + 8) ticks boxes 0 and 3, which are controls 21
    // and 24.
    for (int bit = 0; bit < 5; bit++)
        (void)platform::CheckDlgButton(dialog, SpellFirstOptionBox + bit,
                                       (options.bits >> bit) & 1 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    SetDlgItemString(dialog, SpellDictionaryPath, options.dictionary);
    platform::ShowWindow(platform::GetDlgItem(dialog, SpellHint), platform::SW_HIDE);
    (void)platform::CheckRadioButton(dialog, SpellQuestionnaireChoice, SpellAnswersChoice,
                                     state.mode == 1 ? SpellAnswersChoice : SpellQuestionnaireChoice);
    if (platform::HFONT bold = GetSharedFont(SharedFont::InterfaceBold); bold != nullptr)
        for (int id : {SpellQuestionnaireChoice, SpellAnswersChoice})
            SetDlgItemFont(dialog, id, bold);
    // The personal dictionary is always the one of the settings folder.
    platform::EnableWindow(platform::GetDlgItem(dialog, SpellFirstOptionBox + 4), false);
    // Must come last: it reads the ticks set above, and setting them by code sends no command that
    // would trigger it.
    UpdateSpellCheckControls(dialog, doc);
}

// OK: false while the answers are to be checked and no question is chosen.
bool TakeSpellOptions(HWND dialog, SpellOptionsState& state)
{
    SurveyDocument& doc = *state.doc;
    const bool answers = SpellBoxChecked(dialog, SpellAnswersChoice);
    const auto count = platform::SendDlgItemMessage(dialog, SpellQuestionList, platform::LB_GETCOUNT, 0, 0);
    std::vector<int> chosen;
    for (int at = 0; at < count; at++)
        if (platform::SendDlgItemMessage(dialog, SpellQuestionList, platform::LB_GETSEL, at, 0) > 0)
            chosen.push_back(static_cast<int>(
                platform::SendDlgItemMessage(dialog, SpellQuestionList, platform::LB_GETITEMDATA, at, 0)));
    // Tested before anything is stored, so a refused OK leaves the flags and the options as they
    // were.
    if (answers && chosen.empty())
    {
        platform::ShowWindow(platform::GetDlgItem(dialog, SpellHint), platform::SW_SHOW);
        return false;
    }
    // The flags of all questions are cleared first, including those of types the list does not
    // show; only the chosen lines are set again.
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Runtime(q).selected = 0;
    for (int q : chosen)
        if (q >= 0 && q < doc.QuestionCount())
            doc.Runtime(q).selected = 1;
    SpellCheckOptions& options = TheSpellCheckOptions();
    state.mode = answers ? 1 : 0;
    options.mode = state.mode;
    (void)GetDlgItemString(dialog, SpellLanguageCombo, &options.language, 256);
    options.bits = 0;
    // The reverse of InitSpellOptions: boxes 0 and 3 ticked give 1 | 8 = 9.
    for (int bit = 0; bit < 5; bit++)
        options.bits |= SpellBoxChecked(dialog, SpellFirstOptionBox + bit) ? 1 << bit : 0;
    (void)GetDlgItemString(dialog, SpellCharactersEdit, &options.characters, 256);
    return true;
}

// Routes the dialog's messages to the helpers above. Commands read the state from DWL_USER, and
// nothing is done while that is still null.
platform::INT_PTR SpellOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitSpellOptions(dialog, *reinterpret_cast<SpellOptionsState*>(lParam));
        return 1;
    }
    // The notice about the checker in the first interface colour, the hint in the second.
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        // For this message lParam is the handle of the control being painted and wParam its device
        // context, not the state pointer.
        const platform::HWND control = reinterpret_cast<platform::HWND>(lParam);
        const bool hint = control == platform::GetDlgItem(dialog, SpellHint);
        return platform::ColourStaticsText(wParam, lParam, {hint ? SpellHint : SpellNotice},
                                           GetPaletteColor(hint ? -2 : -1));
    }
    if (message != platform::WM_COMMAND)
        return 0;
    auto* state = reinterpret_cast<SpellOptionsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (state == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case SpellSelectNone: SelectEverySpellQuestion(dialog, false); return 1;
    case SpellSelectAll: SelectEverySpellQuestion(dialog, true); return 1;
    case SpellQuestionList: ShowSpellSelectionCount(dialog); return 1;
    case SpellFirstOptionBox + 3:
    case SpellFirstOptionBox + 4:
    case SpellQuestionnaireChoice:
    case SpellAnswersChoice: UpdateSpellCheckControls(dialog, *state->doc); return 1;
    case platform::IDOK:
        // When no question is chosen for the answers the dialog stays open, with the hint shown by
        // TakeSpellOptions.
        if (TakeSpellOptions(dialog, *state))
            platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

} // namespace

// Blocks until the user has decided, which keeps the local state valid for the dialog procedure. A
// dialog that could not be opened counts as Stop.
SpellDecision ProgramSpellCheckDialog::Decide(const std::string& word, const std::vector<std::string>& suggestions,
                                              const std::string& text)
{
    UnknownWordState state{word, suggestions, text, {SpellDecision::Stop, ""}};
    if (RunModalDialog(UnknownWordTemplate, UnknownWordProc, reinterpret_cast<platform::LPARAM>(&state)) < 0)
        return {SpellDecision::Stop, ""};
    return state.decision;
}

// Cancel, or a dialog that fails to open, returns 0 and clears LastDialogOk; after a check,
// LastDialogOk is true only when texts were replaced.
int RunSpellCheckDialog(SurveyDocument& doc, int mode)
{
    SpellOptionsState state;
    state.doc = &doc;
    // Falls back to the questionnaire when there are no observations or no text questions, the
    // same condition that disables the answers choice.
    state.mode = doc.observationCount > 0 && doc.textQuestionCount > 0 ? mode : 0;
    if (RunModalDialog(SpellOptionsTemplate, SpellOptionsProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        platform::IDOK)
    {
        LastDialogOk() = false;
        return 0;
    }
    const std::string language = GetLanguageCode(Languages().paperLanguage);
    const int replaced = state.mode == 1 ? SpellCheckAnswers(doc, language) : SpellCheckQuestionnaire(doc, language);
    LastDialogOk() = replaced == 1;
    return replaced;
}

} // namespace quorin
