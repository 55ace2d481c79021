/*
 * Runs the classification window: it makes classifications of the survey's observations, shows one
 * of them, and turns its classes into a variable, a table of means or a listing. The window's
 * state is one static object, while the runs sit in the shared list returned by Classifications(),
 * with the saved runs, the index of the current one and the working run on display. Each change
 * takes the same path: the working run is replaced, ResetClassNames rebuilds the names to match
 * it, and FillClassificationWindow redraws the lot. Opening clears the list and makes the first
 * run before the dialog exists; closing frees the list again.
 */
#include "analysis/analyses/classify/ClassificationWindow.h"

#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/chooser/ListingRequestRun.h"
#include "analysis/analyses/classify/ClassVariable.h"
#include "analysis/analyses/classify/ClassificationData.h"
#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/analyses/classify/ClassificationTexts.h"
#include "analysis/analyses/classify/CriteriaDialog.h"
#include "analysis/analyses/classify/RandomDraws.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/ListViewText.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/windows/CellListing.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"


namespace quorin
{

namespace
{

using platform::HWND;

// The single instance is a function static, so it outlives the window: what one window leaves here
// is still there when the next one opens, unless it is reset.
struct ClassificationWindowState
{
    // Set during WM_INITDIALOG and cleared on closing, so it is null while the criteria dialog and
    // the first run are in progress.
    HWND window = nullptr;
    // The client size the controls were last laid out for.
    int clientWidth = 0;
    int clientHeight = 0;
    // True from before the criteria dialog until the window closes, so it can be true while window
    // is still null; the early exits of OpenClassificationWindow put it back.
    bool open = false;
    // "Analyser..." asked for the table of means by class once closed.
    bool meansOnClose = false;
    // The caption as the dialog was created with it. Retitling starts from this text, so that
    // sample details do not pile up in the caption.
    std::string baseCaption;
    // The chart fonts the class list and the comment show in, held while
    // the window lives (a change of the chart font setting makes new ones).
    platform::FontHandle listFont;
    platform::FontHandle commentFont;
    // Entry c belongs to class c + 1 of the working run, which is also row c of the class list.
    std::vector<std::string> names;
};

ClassificationWindowState& ClassificationState()
{
    static ClassificationWindowState state;
    return state;
}

// Turns the preferences into bounds for the search. The smallest count and the repetitions are
// raised to at least 1. The largest is capped at MaxClassificationClasses + 1 because it is one
// past the last count: the wait dialog's total in RunClassification counts largest - smallest
// values.
SearchSettings SearchFromPreferences()
{
    const Preferences& p = Prefs();
    SearchSettings search;
    search.smallest = std::max(1, p.autonueesmin);
    search.largest = std::min(p.autonueesmax, MaxClassificationClasses + 1);
    search.repetitions = std::max(1, p.autonueesfois);
    search.exponents = {p.puissnb, p.puisscarres, p.puissrepart, p.puissconcent};
    return search;
}

std::vector<std::string> ClassificationCriteriaNames(const SurveyDocument& doc, const std::vector<int>& criteria)
{
    std::vector<std::string> names;
    for (int q : criteria)
        names.push_back(GetQuestionName(doc, q));
    return names;
}

// Null when the current index is negative or beyond the saved runs. The pointer leads into the
// saved list, so do not keep it across a call that adds runs or frees them.
const Classification* CurrentClassification()
{
    const ClassificationList& list = Classifications();
    if (list.current < 0 || list.current >= static_cast<int>(list.saved.size()))
        return nullptr;
    return &list.saved[static_cast<std::size_t>(list.current)];
}

// Gives each class of the working run its default name and drops what the user typed. It has to
// run after the working run changes and before the window is filled, since the table takes its
// names from here.
void ResetClassNames()
{
    std::vector<std::string>& names = ClassificationState().names;
    names.clear();
    for (int c = 0; c < Classifications().work.k; c++)
        names.push_back(DefaultClassName(c + 1));
}

// Redraws the window from the shared list. The criteria and the texts come from the current saved
// run, the class rows from the working run, so the two must describe the same classification when
// this is called.
void FillClassificationWindow(HWND dialog)
{
    SurveyDocument& doc = EngineSurvey();
    const Classification* current = CurrentClassification();
    // The result table, when there is one, carries the same title and comment as the window, so
    // they are renewed with each run shown.
    if (ResultTable* table = CurrentResult())
    {
        table->Title = ClassificationTitleText(doc);
        table->Notes = ClassificationCommentText(doc);
    }
    SetDlgItemString(dialog, ClassificationComment, ClassificationCommentText(doc));
    HWND list = platform::GetDlgItem(dialog, ClassificationClassList);
    const std::vector<std::string> criteria =
        current ? ClassificationCriteriaNames(doc, current->criteria) : std::vector<std::string>{};
    (void)FillListViewFromText(nullptr, list, BuildClassTable(Classifications().work, criteria, ClassNames()), nullptr,
                               FitColumnsToContentAndHeader, true);
    ClearCombo(dialog, ClassificationRunsCombo);
    // The lines go in by order of the saved runs: the current index is used as the combo's
    // selection, and the selection is later handed to RestoreClassification as an index.
    for (const Classification& c : Classifications().saved)
    {
        const std::string partition =
            c.fromPartition && c.partitionQuestion >= 0 ? GetQuestionName(doc, c.partitionQuestion) : std::string();
        AddComboString(dialog, ClassificationRunsCombo,
                       ClassificationLine(partition, c.run.k, c.run.homogeneity, c.run.distribution, c.run.dispersion));
    }
    (void)SetComboSelection(dialog, ClassificationRunsCombo, Classifications().current);
    // A first row is selected at once so that the rename and detail buttons have a class to act
    // on; without classes there is no row to select.
    if (Classifications().work.k > 0)
        SelectListViewItemOnly(list, 0);
}

void RunClassificationAgain(HWND dialog)
{
    if (RunClassification(EngineSurvey()) == 1)
        ResetClassNames();
    FillClassificationWindow(dialog);
}

// Opens the label of the selected class for editing. The typed name is not read here: it arrives
// later in OnClassListNotify, as LVN_ENDLABELEDIT.
void RenameSelected(HWND dialog)
{
    HWND list = platform::GetDlgItem(dialog, ClassificationClassList);
    const int item = GetListViewSelection(list);
    if (item >= 0)
    {
        // A list view must have the focus before it accepts LVM_EDITLABEL, and clicking the button
        // has just taken the focus away.
        platform::SetFocus(list);
        (void)platform::SendMessage(list, platform::LVM_EDITLABEL, static_cast<platform::WPARAM>(item), 0);
    }
}

void DetailClasses(HWND dialog);

// Handles two notifications of the class list, a double click and the end of a label edit, and
// returns 0 for everything else.
platform::INT_PTR OnClassListNotify(HWND dialog, platform::LPARAM lParam)
{
    const auto* header = reinterpret_cast<const platform::NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != ClassificationClassList)
        return 0;
    if (header->code == static_cast<platform::UINT>(platform::NM_DBLCLK))
    {
        DetailClasses(dialog);
        return 1;
    }
    if (header->code == static_cast<platform::UINT>(platform::LVN_ENDLABELEDIT))
    {
        const auto* info = reinterpret_cast<const platform::NMLVDISPINFO*>(lParam);
        std::vector<std::string>& names = ClassificationState().names;
        // The text is null when the user cancels the edit. An empty name is turned down too, and
        // the old label then stays in both the list and the names.
        if (info->item.pszText != nullptr && info->item.pszText[0] != '\0' && info->item.iItem >= 0 &&
            info->item.iItem < static_cast<int>(names.size()))
        {
            names[static_cast<std::size_t>(info->item.iItem)] = info->item.pszText;
            // A dialog procedure's own return value only says that the message was handled. The
            // answer to the list goes through DWL_MSGRESULT, where 1 makes it keep the new label.
            platform::SetWindowLongPtr(dialog, platform::DWL_MSGRESULT, 1);
            return 1;
        }
    }
    return 0;
}

// The brief listing of the selected class's observations; "previous" and
// "next" move to the class before or after it, wrapping round.
void DetailClasses(HWND dialog)
{
    // Works by writing each observation's class as its first row code, then asking the brief
    // listing for the members of one row category. Changing class therefore only changes the
    // category asked for; the codes are written once.
    BriefListing* listing = Service<BriefListing>::Find();
    const KMeansRun& run = Classifications().work;
    SurveyDocument& doc = EngineSurvey();
    HWND list = platform::GetDlgItem(dialog, ClassificationClassList);
    int shown = GetListViewSelection(list);
    // ClearObservationCodes stands last so that the shared codes are left alone when there is no
    // listing, no class or no selected row.
    if (listing == nullptr || run.k <= 0 || shown < 0 || !ClearObservationCodes(doc, 1, 1))
        return;
    ObservationCellCodes& codes = TheObservationCellCodes();
    // Bounded by both the document and the run, whose lengths may differ; an observation without a
    // held code is passed over.
    for (int i = 0; i < doc.observationCount && static_cast<std::size_t>(i) < run.observationClass.size(); i++)
        if (codes.Holds(i))
            codes.Rows(i)[0] = static_cast<std::uint32_t>(run.observationClass[static_cast<std::size_t>(i)]);
    // The tabulation's cell listing collects its own codes again.
    CellCodesStale() = true;
    for (;;)
    {
        BriefListingCriterion& criterion = TheBriefListingCriterion();
        // The criterion is a shared object, so it is emptied on each pass before this listing's
        // fields are set.
        criterion = BriefListingCriterion{};
        criterion.kind = BriefListingCellMembers;
        criterion.rowCategories = {shown};
        const std::string name = static_cast<std::size_t>(shown) < ClassNames().size()
                                     ? ClassNames()[static_cast<std::size_t>(shown)]
                                     : DefaultClassName(shown + 1);
        const int answer = listing->Show(doc, FillPlaceholders(LoadPaperString(241), {name}), BriefListingSteps);
        // Rows count from 0. With 4 classes, next from row 3 gives (3 + 1) % 4 = 0 and previous
        // from row 0 gives (0 + 3) % 4 = 3; adding k - 1 instead of subtracting 1 keeps the
        // remainder from going negative. Other answers end the listing.
        if (answer == 1)
            shown = (shown + 1) % run.k;
        else if (answer == -1)
            shown = (shown + run.k - 1) % run.k;
        else
            return;
    }
}

// The classification variable; with Ctrl held the listing of it with every
// closed question that is not a scale; else, on numeric criteria, the table
// of means of the criteria by class, opened as the window closes.
void AnalyseClasses(HWND dialog, SurveyDocument& doc)
{
    // The variable comes first because both analyses need its index; a refused name ends the
    // command here with nothing opened.
    const int made = CreateClassificationVariable(doc);
    if (made < 0)
        return;
    // Ctrl is read after the variable has been made, hence after the name was asked, so what
    // counts is the key's state at that moment.
    if (!IsKeyDown(static_cast<int>(platform::VK_CONTROL)))
    {
        const Classification* current = CurrentClassification();
        // Criteria types other than 0 may admit closed questions, which have no place in this
        // table of means. The variable has been made all the same and the window stays open.
        if (current == nullptr || TheClassificationSettings().criteriaType != 0)
            return;
        // The request is left in the shared choice of questions, with the new variable as the row
        // question, and meansOnClose tells CloseClassification to act on it. All this must precede
        // WM_CLOSE, which frees the list that current points into.
        QuestionChoice& chosen = ChosenQuestions();
        chosen.MeansRowQuestion = made;
        chosen.CriteriaList = current->criteria;
        chosen.CriteriaCount = static_cast<int>(current->criteria.size());
        ClassificationState().meansOnClose = true;
        (void)platform::SendMessage(dialog, platform::WM_CLOSE, 0, 0);
        return;
    }
    // The new variable heads the list and counts towards the limit of MaxClassificationCriteria
    // questions; the test against made keeps it from being listed twice.
    std::vector<int> questions{made};
    for (int q = 0; q < doc.QuestionCount() && questions.size() < MaxClassificationCriteria; q++)
        if (q != made && IsClosedQuestion(doc, q) && doc.Question(q).Type != 5)
            questions.push_back(q);
    (void)RunListingRequest(doc, questions);
}

// The comment and the class list take the growth of the client area in width.
void ResizeClassificationWindow(HWND dialog)
{
    // Moves right edges by the difference from the last recorded width: from 600 to 650, both
    // controls gain 50. A recorded width of 0 means nothing has been laid out yet, so the first
    // call only notes the size.
    ClassificationWindowState& s = ClassificationState();
    platform::Rect client;
    platform::GetClientRect(dialog, &client);
    const int grown = client.right - client.left - s.clientWidth;
    if (s.clientWidth > 0 && grown != 0)
        for (int id : {static_cast<int>(ClassificationComment), static_cast<int>(ClassificationClassList)})
        {
            platform::Rect r;
            GetDlgItemRect(dialog, id, &r);
            // At least 20 wide, so that a large shrink cannot put the right edge left of the left
            // one.
            r.right = std::max(r.left + 20, r.right + grown);
            MoveDlgItem(dialog, id, r);
        }
    s.clientWidth = client.right - client.left;
    s.clientHeight = client.bottom - client.top;
}

// The labels and the list of runs in the dialog font, the class list in the
// chart text font, the comment in the chart label font.
void SetClassificationFonts(HWND dialog)
{
    ClassificationWindowState& s = ClassificationState();
    char caption[256] = {};
    (void)platform::GetWindowText(dialog, caption, static_cast<int>(sizeof caption));
    s.baseCaption = caption;
    if (platform::HFONT font = GetSharedFont(SharedFont::Interface))
        for (int id : {18, 12, static_cast<int>(ClassificationRunsCombo)})
            SetDlgItemFont(dialog, id, font);
    s.listFont = GetChartFont(ChartFont::Text);
    s.commentFont = GetChartFont(ChartFont::Label);
    SetDlgItemFont(dialog, ClassificationClassList, s.listFont.get());
    SetDlgItemFont(dialog, ClassificationComment, s.commentFont.get());
}

// The caption names the sample the classification is now made on.
void RetitleClassificationWindow(HWND dialog)
{
    // Both counts are set to the number of selected observations, in place of those CurrentSample
    // returned.
    SampleDescription sample = CurrentSample(EngineSurvey());
    sample.selectedCount = SelectedObservationCount();
    sample.passingCount = sample.selectedCount;
    SetTitleWithSampleInfo(dialog, ClassificationState().baseCaption, sample);
}

// The one place where the window is taken down, reached from WM_CLOSE, Escape and IDCANCEL. The
// window goes first, because its controls still use the fonts released further down.
void CloseClassification(HWND dialog)
{
    ClassificationWindowState& s = ClassificationState();
    platform::DestroyWindow(dialog);
    PopHelpContext();
    s.window = nullptr;
    s.open = false;
    s.listFont.reset();
    s.commentFont.reset();
    FreeClassifications(Classifications());
    FreeResultTable();
    // Means analysis opens last, when the window, its fonts, the runs and the result table are
    // gone. The flag is cleared beforehand so that a later close does not open it again.
    if (s.meansOnClose)
    {
        s.meansOnClose = false;
        (void)OpenMeansAnalysis();
    }
}

} // namespace

std::vector<std::string>& ClassNames()
{
    return ClassificationState().names;
}

HWND ClassificationWindow()
{
    return ClassificationState().window;
}

// SendMessage returns only once WM_CLOSE has been handled, so the window is already destroyed when
// the caller goes on. Without a window nothing happens.
void CloseClassificationWindow()
{
    if (HWND window = ClassificationState().window)
        (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
}

int RunClassification(SurveyDocument& doc)
{
    ClassificationSettings& settings = TheClassificationSettings();
    ClassificationData data;
    // The criteria dialog stores a partition question whatever the mode, so it is passed on in
    // partition mode only; -1 stands for none.
    const int partition = settings.mode == PartitionMode ? settings.partitionQuestion : -1;
    // When the data cannot be read, the runs made earlier still count, so the answer stays 1 if
    // there are any.
    if (!ReadClassificationData(doc, settings.criteria, partition, data))
        return Classifications().saved.empty() ? 0 : 1;
    ClassificationList& list = Classifications();
    if (settings.mode == AutomaticSearchMode)
    {
        // The wait dialog's total is ten steps for each class count and repetition: from 3 up to
        // but not including 8, with 2 repetitions, (8 - 3) * 2 * 10 = 100. If the smallest is not
        // below the largest, the total is 0 and not negative.
        const SearchSettings search = SearchFromPreferences();
        OpenWaitDialog(0, std::max(0, search.largest - search.smallest) * search.repetitions * 10);
        const bool found = RunAutomaticSearch(list, data, settings, search, ClassificationGenerator(),
                                              [](int done, int total) { return StepWaitDialog(done, total) != 0; });
        CloseWaitDialog();
        return found ? 1 : 0;
    }
    ShowWaitCursor();
    KMeansRun run;
    // One run with a fixed number of classes. In partition mode that number was derived from the
    // question's categories by CheckClassCriteriaChoice. The non-response setting is handed over
    // inverted, and only a run that succeeds is saved.
    if (ComputeClassification(data, settings.classCount, settings.mode == PartitionMode, !settings.ignoreNonResponses,
                              SearchFromPreferences().exponents, ClassificationGenerator(), run))
        SaveClassification(list, settings, run);
    RestoreCursor();
    return list.saved.empty() ? 0 : 1;
}

std::string ClassificationTitleText(const SurveyDocument& doc)
{
    const Classification* current = CurrentClassification();
    return current ? BuildClassificationTitle(ClassificationCriteriaNames(doc, current->criteria)) : std::string();
}

std::string ClassificationCommentText(const SurveyDocument& doc)
{
    const Classification* current = CurrentClassification();
    if (current == nullptr)
        return "";
    ClassificationDescription description;
    description.criteriaNames = ClassificationCriteriaNames(doc, current->criteria);
    description.excludedCount = current->run.excludedCount;
    if (current->fromPartition && current->partitionQuestion >= 0)
        description.partitionName = GetQuestionName(doc, current->partitionQuestion);
    return BuildClassificationComment(description);
}

// Empty without a current run. Otherwise the table takes its criteria from that run, its rows from
// the working one and its names as the user has them now.
std::string GetClassificationText(const SurveyDocument& doc)
{
    const Classification* current = CurrentClassification();
    if (current == nullptr)
        return "";
    return "\r\n\r\n" +
           BuildClassTable(Classifications().work, ClassificationCriteriaNames(doc, current->criteria), ClassNames()) +
           "\r\n\r\n";
}

// The text brings its own CR LF pairs, so four line ends separate title and table, and four more
// follow the table's last line before the comment. Everything is joined first and written in a
// single call.
bool AppendClassificationToFile(const SurveyDocument& doc, const std::string& path)
{
    return AppendToFileDurably(path, ClassificationTitleText(doc) + "\r\n\r\n" + GetClassificationText(doc) +
                                         "\r\n\r\n" + ClassificationCommentText(doc));
}

int CreateClassificationVariable(SurveyDocument& doc)
{
    const ClassificationList& list = Classifications();
    // Without a current run or classes, the user is not even asked for a name.
    if (list.current < 0 || list.work.k <= 0)
        return -1;
    ClassVariableSpec spec;
    spec.name = LoadPaperString(239);
    if (!AskTableVariableName(doc, spec.name))
        return -1;
    spec.label = ClassificationVariableLabel(ClassificationTitleText(doc));
    spec.categoryCount = list.work.k;
    // Works on a copy brought to exactly one name per class, so that the categories match
    // categoryCount. With 3 classes and the names "A" and "", the result is "A" followed by the
    // default names of classes 2 and 3.
    std::vector<std::string> names = ClassNames();
    names.resize(static_cast<std::size_t>(list.work.k));
    for (int c = 0; c < list.work.k; c++)
        if (names[static_cast<std::size_t>(c)].empty())
            names[static_cast<std::size_t>(c)] = DefaultClassName(c + 1);
    spec.categories = ClassificationCategories(names);
    // Copied before the document is changed, so the function below reads codes that do not depend
    // on the shared run.
    const std::vector<int> classes = list.work.observationClass;
    return AppendClassVariable(doc, spec,
                               [&classes](int observation, const unsigned char*)
                               {
                                   // An observation outside the run gets 0: with 100 codes,
                                   // observation 99 has the last one and observation 100 gets 0.
                                   return observation >= 0 && static_cast<std::size_t>(observation) < classes.size()
                                              ? classes[static_cast<std::size_t>(observation)]
                                              : 0;
                               });
}

// Returns 1 for what it handles and 0 for the rest. WM_COMMAND alone leaves the first switch and
// is sorted by control in the second.
platform::INT_PTR ClassificationWindowProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_SIZE:
        ResizeClassificationWindow(dialog);
        return 0;
    case platform::WM_INITDIALOG:
        ClassificationState().window = dialog;
        // The width left by an earlier window would otherwise be taken for a change of size. The
        // resize call below then records the starting width, before FitWindowToMainArea can alter
        // the size, so that change reaches the controls through WM_SIZE.
        ClassificationState().clientWidth = 0;
        SetClassificationFonts(dialog);
        ResizeClassificationWindow(dialog);
        FillClassificationWindow(dialog);
        (void)platform::ShowWindow(dialog, platform::SW_SHOW);
        FitWindowToMainArea(dialog);
        return 1;
    case platform::WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            KeepWindowInPlace(reinterpret_cast<platform::WINDOWPOS*>(lParam));
        return 0;
    case platform::WM_NOTIFY:
        return OnClassListNotify(dialog, lParam);
    case platform::WM_CLOSE:
        CloseClassification(dialog);
        return 1;
    case platform::WM_KEYDOWN:
        if (wParam == platform::VK_ESCAPE)
            CloseClassification(dialog);
        return 1;
    case platform::WM_COMMAND:
        break;
    default:
        // The set of selected observations has changed: the same settings are run again on it,
        // without asking for the criteria.
        if (message == SelectionChangedMessage)
        {
            RetitleClassificationWindow(dialog);
            RunClassificationAgain(dialog);
            return 1;
        }
        return 0;
    }
    const int id = platform::LOWORD(wParam);
    const int code = platform::HIWORD(wParam);
    SurveyDocument& doc = EngineSurvey();
    switch (id)
    {
    case platform::IDCANCEL:
        CloseClassification(dialog);
        return 1;
    case ClassificationVariableButton:
        (void)CreateClassificationVariable(doc);
        return 1;
    case ClassificationAnalyseButton:
        AnalyseClasses(dialog, doc);
        return 1;
    case ClassificationRenameButton:
        RenameSelected(dialog);
        return 1;
    case ClassificationDetailButton:
        DetailClasses(dialog);
        return 1;
    case ClassificationOtherButton:
    {
        // After an automatic search, the dialog is offered with a fixed class count, so that
        // another classification means one run and not the whole search again. The mode stays
        // switched even if the dialog is cancelled.
        ClassificationSettings& settings = TheClassificationSettings();
        if (settings.mode == AutomaticSearchMode)
            settings.mode = ClassCountMode;
        if (RunClassCriteriaDialog(doc, settings))
            RunClassificationAgain(dialog);
        return 1;
    }
    case ClassificationRunsCombo:
        // Other notifications of the combo are only acknowledged. A chosen run is restored under
        // default names, so names typed for the run left behind are not kept.
        if (code == platform::CBN_SELCHANGE)
        {
            RestoreClassification(Classifications(), GetComboSelection(dialog, ClassificationRunsCombo));
            ResetClassNames();
            FillClassificationWindow(dialog);
        }
        return 1;
    default:
        return 0;
    }
}

// Everything the window shows is prepared before it is created, and each step that fails returns
// 0. With skipDialog the settings are used as they stand.
int OpenClassificationWindow(bool skipDialog)
{
    ClassificationWindowState& s = ClassificationState();
    SurveyOperations& survey = Handlers().survey;
    // The handler may be unset; when it is set, an answer of 0 stops the opening before any state
    // is touched.
    if (survey.closeActiveView && survey.closeActiveView(false) == 0)
        return 0;
    SurveyDocument& doc = EngineSurvey();
    s.open = true;
    FreeClassifications(Classifications());
    // The fixed seed restarts the draws at each opening, so the same data and settings give the
    // same first result. Further runs in the same window carry on with the sequence.
    ClassificationGenerator().Seed(1);
    if (!skipDialog && !RunClassCriteriaDialog(doc, TheClassificationSettings()))
    {
        s.open = false;
        return 0;
    }
    (void)NewResultTable(0);
    if (RunClassification(doc) != 1)
    {
        FreeResultTable();
        s.open = false;
        return 0;
    }
    // Names and help context must be ready now, because WM_INITDIALOG is handled inside
    // CreateModelessDialog and fills the class list from them. The context is popped below if
    // creation fails, otherwise by CloseClassification.
    ResetClassNames();
    PushHelpContext("IDD_213_NUEES1");
    HWND window = CreateModelessDialog("IDD_213_NUEES1", ClassificationWindowProc, 0, MainWindow());
    if (window == nullptr)
    {
        PopHelpContext();
        FreeClassifications(Classifications());
        s.open = false;
        return 0;
    }
    return 1;
}

} // namespace quorin
