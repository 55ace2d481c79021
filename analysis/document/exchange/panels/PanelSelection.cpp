/*
 * Runs the dialog that picks panelists and turns them into observations of the open survey.
 * SelectPanelists loads both sides and passes them to the dialog procedure in one context; the
 * flags in the panel state, one per panel observation, say who is retained. A search sets the
 * flags, the Remove and Put buttons change single ones, and OK hands them to
 * AddPanelistObservations. The list is a view of those flags, and its lines carry the panelist's
 * index after the last tab. The search options sit in one settings object that outlives the
 * dialog.
 */
#include "analysis/document/exchange/panels/PanelSelection.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/exchange/DisplayVariables.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/exchange/ProfileEditor.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/TextEditing.h"
#include "core/BusyCursor.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <strings.h>

namespace quorin
{

namespace
{

constexpr std::size_t PanelistLineWidth = 500;
constexpr std::size_t PanelistValueWidth = 50;

// The pointers refer to locals of SelectPanelists and to its caller's state, so a context is good
// only while that function runs.
struct PanelSelectContext
{
    PanelSide* panel = nullptr;
    PanelSide* survey = nullptr;
    PanelState* state = nullptr;
    // The panel's question for the key, or -1 when there is none; BuildPanelistLine then leaves
    // the key out.
    int keyQuestion = -1;
    std::vector<int> shown; // the other panel questions whose values the lines show
};

// A flag counts as retained when it is not zero, whatever its value.
int CountRetainedPanelists(const std::vector<std::int32_t>& retained)
{
    int n = 0;
    for (const std::int32_t flag : retained)
        n += flag != 0 ? 1 : 0;
    return n;
}

std::string PanelistValueText(PanelSide& panel, int q, int i)
{
    // Cut first and collapsed afterwards: the 50 characters are counted in the full text, so the
    // shown value can be shorter than that.
    std::string value = PanelFieldText(panel, q, i).substr(0, PanelistValueWidth);
    CollapseWhitespace(value, true);
    return value;
}

int PanelistOfLine(const std::string& line)
{
    // The list can leave panelists out, so a line's position is not the panelist's index; the
    // number after the last tab is. A line without a tab gives -1, which the caller's range test
    // rejects.
    const std::size_t tab = line.rfind('\t');
    return tab == std::string::npos ? -1 : std::atoi(line.c_str() + tab + 1);
}

void ShowRetainedPanelistCount(platform::HWND dialog, const PanelSelectContext& context)
{
    SetDlgItemString(dialog, PanelSelectCount,
                     FillPlaceholders(LoadScreenString(13085),
                                      {std::to_string(CountRetainedPanelists(context.state->retained))}));
    (void)ShowDlgItemIf(dialog, PanelSelectCount, true);
}

void FillPanelistList(platform::HWND dialog, PanelSelectContext& context)
{
    (void)ClearList(dialog, PanelSelectList);
    const std::vector<std::int32_t>& retained = context.state->retained;
    // The panel's count and the number of flags both limit the loop, so a flag vector of another
    // length cannot lead outside either.
    for (int i = 0; i < context.panel->Count() && i < static_cast<int>(retained.size()); i++)
    {
        const bool kept = retained[static_cast<std::size_t>(i)] != 0;
        if (kept || PanelSelection().showAll)
            (void)AddListString(dialog, PanelSelectList,
                                BuildPanelistLine(*context.panel, context.keyQuestion, context.shown, i, kept));
    }
    FitListHorizontalExtent(dialog, PanelSelectList);
}

FilterRecord* ChosenPanelStratum(const PanelSelectContext& context)
{
    const auto& strata = context.panel->doc.selection.strata;
    // Strata count from 1 in the settings and from 0 in the vector: number 3 reads element 2. A
    // number of 0 or past the end gives no stratum. The record returned stays owned by the panel.
    const int n = PanelSelection().stratum;
    return n >= 1 && n <= static_cast<int>(strata.size()) ? strata[static_cast<std::size_t>(n - 1)].get() : nullptr;
}

void UpdatePanelSelectControls(platform::HWND dialog, const PanelSelectContext& context)
{
    // Remove and Put need a selected line; the transfer, the variables and the two display choices
    // need a list that is not empty. Call this after a change to the list, its selection, the
    // restriction box or the stratum, or the controls show the earlier situation.
    const bool selected = GetListSelectedCount(dialog, PanelSelectList) > 0;
    const bool items = GetListCount(dialog, PanelSelectList) > 0;
    (void)EnableDlgItemIf(dialog, PanelSelectRemove, selected);
    (void)EnableDlgItemIf(dialog, PanelSelectPut, selected);
    for (int id : {PanelSelectTransfer, PanelSelectEditVariables, PanelSelectShowAll, PanelSelectShowRetained})
        (void)EnableDlgItemIf(dialog, id, items);
    (void)EnableDlgItemIf(dialog, PanelSelectNumber, IsDlgItemChecked(dialog, PanelSelectRestrict) == 1);
    FilterRecord* stratum = ChosenPanelStratum(context);
    SetDlgItemString(dialog, PanelSelectConditions, stratum != nullptr ? DescribeFilter(context.panel->doc, *stratum) : "");
}

// The panel's last stratum is the working "Sélection courante" (added when it is not).
void EnsureCurrentSelectionStratum(PanelSide& panel)
{
    auto& strata = panel.doc.selection.strata;
    const std::string name = LoadScreenString(13381);
    // The name is compared without regard to case. When the stratum is already there, the
    // remembered stratum number is left alone.
    if (!strata.empty() && strcasecmp(strata.back()->Nom.Get(), name.c_str()) == 0)
        return;
    (void)NewFilter(panel.doc);
    // The new record is taken from pendingFilter and moved to the end of the strata. As the last
    // one, its number equals the new size, and it becomes the chosen stratum.
    strata.push_back(std::move(panel.doc.selection.pendingFilter));
    strata.back()->Nom.Set(name.c_str());
    PanelSelection().stratum = static_cast<int>(strata.size());
}

void OpenPanelSelection(platform::HWND dialog, PanelSelectContext& context)
{
    PanelSelectionSettings& settings = PanelSelection();
    AddComboString(dialog, PanelSelectMode, LoadScreenString(13086));
    AddComboString(dialog, PanelSelectMode, LoadScreenString(13087));
    (void)SetComboSelection(dialog, PanelSelectMode, settings.mode);
    SetDlgItemNumber(dialog, PanelSelectNumber, settings.number);
    (void)CheckDlgItem(dialog, PanelSelectRestrict, settings.restrict ? 1 : 0);
    (void)CheckDlgItem(dialog, PanelSelectShowAll, settings.showAll ? 1 : 0);
    (void)CheckDlgItem(dialog, PanelSelectShowRetained, settings.showAll ? 0 : 1);
    // The strata, the number and the panelists read like the program's lists.
    if (platform::HFONT list = GetSharedFont(SharedFont::Questionnaire); list != nullptr)
        for (int id : {PanelSelectStratum, PanelSelectNumber, PanelSelectList})
            SetDlgItemFont(dialog, id, list);
    // This has to come before the number is checked and the combo box filled, since it may add a
    // stratum and change the chosen number.
    EnsureCurrentSelectionStratum(*context.panel);
    const auto& strata = context.panel->doc.selection.strata;
    // The number may have been remembered from another panel. With 7 remembered and 3 strata
    // present, the last one, 3, is taken.
    if (settings.stratum < 1 || settings.stratum > static_cast<int>(strata.size()))
        settings.stratum = static_cast<int>(strata.size());
    for (int n = 1; n <= static_cast<int>(strata.size()); n++)
        AddComboString(dialog, PanelSelectStratum, StratumName(context.panel->doc, n));
    (void)SetComboSelection(dialog, PanelSelectStratum, settings.stratum - 1);
    // Strata are edited with the data tools' condition editor, when there is one.
    (void)EnableDlgItemIf(dialog, PanelSelectEditStratum, Service<ObservationProfileEditor>::Find() != nullptr);
    (void)ShowDlgItemIf(dialog, PanelSelectCount, false);
    FillPanelistList(dialog, context);
    UpdatePanelSelectControls(dialog, context);
}

void EditChosenStratum(platform::HWND dialog, PanelSelectContext& context)
{
    ObservationProfileEditor* editor = Service<ObservationProfileEditor>::Find();
    if (editor == nullptr || ChosenPanelStratum(context) == nullptr)
        return;
    (void)editor->EditObservationProfile(context.panel->doc, PanelSelection().stratum, true);
    UpdatePanelSelectControls(dialog, context);
}

void EditShownVariables(platform::HWND dialog, PanelSelectContext& context)
{
    if (SelectDisplayVariables(context.panel->doc, context.shown))
        FillPanelistList(dialog, context);
    UpdatePanelSelectControls(dialog, context);
}

void SearchFromDialog(platform::HWND dialog, PanelSelectContext& context)
{
    FilterRecord* stratum = ChosenPanelStratum(context);
    if (stratum == nullptr)
        return;
    PanelSelectionSettings& settings = PanelSelection();
    // A negative position, which stands for no choice in the box, counts as mode 0.
    settings.mode = std::max(GetComboSelection(dialog, PanelSelectMode), 0);
    settings.restrict = IsDlgItemChecked(dialog, PanelSelectRestrict) == 1;
    settings.number = ReadDlgItemCount(dialog, PanelSelectNumber);
    // The result only decides on the message; the flags and the count of dropped panelists are set
    // either way, so the list is refilled in both cases.
    if (SearchPanelists(*context.panel, *context.survey, context.state->key, *stratum, context.state->retained,
                        settings))
        ShowShellMessage(13089,
                         "# pan\xE9listes s\xE9lectionnables sont d\xE9j\xE0 dans la s\xE9lection et n'appara\xEEtront pas dans la liste",
                         {std::to_string(settings.alreadyPresent)});
    FillPanelistList(dialog, context);
    ShowRetainedPanelistCount(dialog, context);
    UpdatePanelSelectControls(dialog, context);
}

void SetRetainedForSelected(platform::HWND dialog, PanelSelectContext& context, bool retain)
{
    std::vector<std::int32_t>& retained = context.state->retained;
    for (int line = 0; line < GetListCount(dialog, PanelSelectList); line++)
    {
        if (IsListItemSelected(dialog, PanelSelectList, line) != 1)
            continue;
        std::string text;
        GetListItemText(dialog, PanelSelectList, line, &text);
        const int i = PanelistOfLine(text);
        // A line already in the wanted state is skipped. An index of 0 or more also means that a
        // tab was found, so the text is not empty and text[0] can be written below.
        if (i < 0 || i >= static_cast<int>(retained.size()) || (retained[static_cast<std::size_t>(i)] != 0) == retain)
            continue;
        // Flag and line change together and the list is not rebuilt: a removed panelist stays
        // visible, without its x, until the list is next filled.
        retained[static_cast<std::size_t>(i)] = retain ? 1 : 0;
        text[0] = retain ? 'x' : ' ';
        ReplaceListItem(dialog, PanelSelectList, line, text);
        (void)SelectListItems(dialog, PanelSelectList, line, true);
    }
    ShowRetainedPanelistCount(dialog, context);
}

void TransferPanelistList(platform::HWND dialog)
{
    std::string text = LoadScreenString(13100);
    for (int line = 0; line < GetListCount(dialog, PanelSelectList); line++)
    {
        std::string item;
        GetListItemText(dialog, PanelSelectList, line, &item);
        // The index after the last tab is dropped first, and the semicolons then become tabs. A
        // line reading "x  K12 ; Paris" is thus split into two columns where the semicolon stood.
        item = item.substr(0, item.rfind('\t'));
        for (char& c : item)
            c = c == ';' ? '\t' : c;
        text += item + "\r\n";
    }
    std::string path;
    if (MakeTempFileName(&path) == 0)
        return;
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // TransferTextFile is given its path. Binary mode leaves the line endings exactly as built
    // above.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    (void)TransferTextFile(path, 0);
}

// False when the user declined the creation.
bool CreatePanelists(PanelSelectContext& context)
{
    // With nobody retained there is nothing to ask or write, and the result lets the dialog close.
    const int n = CountRetainedPanelists(context.state->retained);
    if (n == 0)
        return true;
    const int mode = PanelSelection().mode;
    // Replacing the observations (mode 1) and adding to them have their own question, and the same
    // number picks the text and identifies the prompt.
    const std::string question = FillPlaceholders(LoadScreenString(mode == 1 ? 13097 : 13098), {std::to_string(n)});
    if (!Service<DocumentPrompts>::Get().AskYesNo(mode == 1 ? 13097 : 13098, question.c_str()))
        return false;
    // Shown only once the question is answered, and lifted when the function returns.
    const ScopedBusyCursor busy;
    (void)AddPanelistObservations(*context.panel, *context.survey, context.state->retained, mode);
    return true;
}

platform::INT_PTR PanelSelectProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam)
{
    // One pointer serves the procedure, which therefore supports a single open dialog at a time.
    // It is set in WM_INITDIALOG, before any command can use it.
    static PanelSelectContext* context = nullptr;
    if (message == platform::WM_INITDIALOG)
    {
        context = reinterpret_cast<PanelSelectContext*>(lParam);
        OpenPanelSelection(dialog, *context);
        return 1;
    }
    if (message != platform::WM_COMMAND || context == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const int notification = platform::HIWORD(wParam);
    switch (id)
    {
    case PanelSelectStratum:
        if (notification == platform::CBN_SELCHANGE)
        {
            // Combo box positions start at 0, stratum numbers at 1.
            PanelSelection().stratum = GetComboSelection(dialog, PanelSelectStratum) + 1;
            UpdatePanelSelectControls(dialog, *context);
        }
        return 1;
    case PanelSelectEditStratum: EditChosenStratum(dialog, *context); return 1;
    case PanelSelectEditVariables: EditShownVariables(dialog, *context); return 1;
    case PanelSelectSearch: SearchFromDialog(dialog, *context); return 1;
    case PanelSelectRemove: SetRetainedForSelected(dialog, *context, false); return 1;
    case PanelSelectPut: SetRetainedForSelected(dialog, *context, true); return 1;
    // The notification code is not looked at: whatever the list reports may have changed the
    // selection on which Remove and Put depend.
    case PanelSelectList: UpdatePanelSelectControls(dialog, *context); return 1;
    case PanelSelectShowAll:
    case PanelSelectShowRetained:
        PanelSelection().showAll = IsDlgItemChecked(dialog, PanelSelectShowAll) == 1;
        FillPanelistList(dialog, *context);
        UpdatePanelSelectControls(dialog, *context);
        return 1;
    case PanelSelectTransfer: TransferPanelistList(dialog); return 1;
    case PanelSelectRestrict: UpdatePanelSelectControls(dialog, *context); return 1;
    case platform::IDOK:
        // Read again here because the mode may have been changed since the last search, or no
        // search made at all. A declined question leaves the dialog open with its flags untouched.
        PanelSelection().mode = std::max(GetComboSelection(dialog, PanelSelectMode), 0);
        if (CreatePanelists(*context))
            (void)platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

} // namespace

PanelSelectionSettings& PanelSelection()
{
    // Created on the first call and handed out by reference, so the dialog's handlers all work on
    // the same values.
    static PanelSelectionSettings settings;
    return settings;
}

std::string BuildPanelistLine(PanelSide& panel, int keyQuestion, const std::vector<int>& shown, int i, bool retained)
{
    // A retained panelist 7 with key K12 and the value Paris gives "x  K12 ; Paris", with the part
    // after the mark padded to 500 characters, then a tab and 7. The key question is skipped among
    // the shown ones, so it does not appear twice.
    std::string text = keyQuestion >= 0 ? PanelistValueText(panel, keyQuestion, i) : std::string();
    for (const int q : shown)
        if (q != keyQuestion)
            text += " ; " + PanelistValueText(panel, q, i);
    // A longer text is not cut, so the index has no fixed column and must be looked for behind the
    // last tab.
    if (text.size() < PanelistLineWidth)
        text.resize(PanelistLineWidth, ' ');
    return std::string(1, retained ? 'x' : ' ') + "  " + text + "\t" + std::to_string(i);
}

bool SearchPanelists(PanelSide& panel, const PanelSide& survey, const std::string& key, FilterRecord& stratum,
                     std::vector<std::int32_t>& retained, PanelSelectionSettings& settings)
{
    settings.number = std::max(settings.number, 0);
    (void)EvaluateFilter(panel.doc, stratum, retained);
    // Panelists already present are dropped before the random reduction, so that the draw keeps
    // only people who can still be added. Mode 1 replaces the observations, so nobody counts as
    // present there.
    settings.alreadyPresent = settings.mode == 0 ? RemoveAlreadyPresent(panel, survey, key, retained) : 0;
    int kept = CountRetainedPanelists(retained);
    if (settings.restrict)
        kept = RandomReducePanelists(retained, settings.number);
    // With 30 found, 5 of them present and a restriction to 10, the remaining 25 are reduced to
    // exactly 10 and no message is due. A restriction to 40 leaves 25, so the message is due. A
    // number of 0 restricts nothing.
    const bool exactly = settings.restrict && settings.number != 0 && kept == settings.number;
    return !exactly && settings.alreadyPresent > 0;
}

int SelectPanelists(SurveyDocument& doc, PanelState& state)
{
    PanelSide panel;
    PanelSide survey;
    if (PreparePanelSides(doc, state, panel, survey) != 1)
        return 0;
    // The members are set by position, so this list must follow the order in which the context
    // declares them.
    PanelSelectContext context{&panel, &survey, &state, FindPanelVariable(panel.doc, state.key), {}};
    (void)MatchQuestionsByName(panel, survey);
    // The panel was the target of the matching, so its questionMatch holds the survey's
    // counterpart of each panel question. Those that have one are the columns shown at first.
    for (int q = 0; q < static_cast<int>(panel.questionMatch.size()); q++)
        if (panel.questionMatch[static_cast<std::size_t>(q)] >= 0)
            context.shown.push_back(q);
    // One flag per panel observation, with nobody retained: the list opens empty unless it is set
    // to show all panelists.
    state.retained.assign(static_cast<std::size_t>(panel.Count()), 0);
    const platform::INT_PTR end =
        RunModalDialog(PanelSelectTemplate, PanelSelectProc, reinterpret_cast<platform::LPARAM>(&context));
    // The flags are indexes into this panel only, so they are dropped after OK and Cancel alike.
    state.retained.clear();
    LastDialogOk() = end == platform::IDOK;
    if (end != platform::IDOK)
        return 0;
    // The observations were written to the survey's files from a separate side, so the open
    // document has to be read again to hold them.
    ReopenAfterPanelWork(doc, state);
    return 1;
}

} // namespace quorin
