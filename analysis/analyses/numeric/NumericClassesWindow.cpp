/*
 * Runs the modeless dialog that cuts the answers of a numeric question into classes, shows them as
 * a diagram, a summary or a list of values, and stores the chosen limits with the question.
 * OpenNumericClasses resets the shared study and result table before it creates the dialog, whose
 * initialisation fills the question combo, creates the diagram window and ends in
 * RefreshNumericClasses, the full path from reading values to display. Buttons, keys and the mouse
 * then change the study returned by NumericStudy, and accepted limit changes go through
 * AfterLimitChange so that counts, texts and diagram stay in step. What belongs to the window
 * rather than to the study is kept in NumericState. CloseNumericWindow saves the limits before it
 * clears the study, and may then open a table on the same question.
 */
#include "analysis/analyses/numeric/NumericClassesWindow.h"

#include "analysis/analyses/numeric/ClassRecoding.h"
#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/analyses/numeric/NumericDialogs.h"
#include "analysis/analyses/numeric/NumericReading.h"
#include "analysis/analyses/numeric/NumericSummary.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/CellListing.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>

namespace quorin
{

namespace
{

using platform::HWND;

// The generalised table's type filter of "Tableau des valeurs": numeric questions.
constexpr int NumericValuesFilter = 24;

// State of the one window and its diagram. It outlives the dialog: closing resets the two handles
// and closeAction, while view and ascending keep their values for the next opening.
struct NumericWindowState
{
    // Null while the dialog is closed; NumericWindowText and CloseNumericClasses test it before
    // doing anything.
    HWND window = nullptr;
    // The child window that draws views 1 and 2. It stays null when its window class can't be
    // registered, so users of it test it first.
    HWND histogram = nullptr;
    // 1 shows the classes with their movable limits, 2 the title and summary as text, 3 the list
    // of values.
    int view = 1;
    // What CloseNumericWindow opens once the dialog is gone: 1 the analysis dialog, 2 the
    // generalised table, -1 nothing.
    int closeAction = -1;
    // True from a press on a limit's handle until a mouse button is released; mouse moves are
    // ignored otherwise.
    bool dragging = false;
    bool ascending = false;
    // Copy of the refusal on screen, which NumericWindowMessage hands to callers; empty when none
    // is shown.
    std::string message;
    std::vector<int> questions;
    // The lines last put in the value list, kept so that NumericListText can return them without
    // reading the control.
    std::vector<std::string> valueLines;
    // The client size the controls were last laid out for.
    int clientWidth = 0;
    int clientHeight = 0;
};

// A single static instance, so there can be one such window at a time.
NumericWindowState& NumericState()
{
    static NumericWindowState state;
    return state;
}

// Everything hidden when a question is refused. The question combo is left out on purpose of the
// rule: it must stay usable to choose another question.
constexpr std::array StudyControls = {
    NumericNonResponses, NumericLimitEdit,       NumericValidate,   NumericEdit,      NumericAdd,
    NumericRemove,       NumericIgnore,          NumericAsZero,     NumericSpread,    NumericRevert,
    NumericOptions,      NumericViewClasses,     NumericViewValues, NumericViewList,  NumericClassesTable,
    NumericValuesTable,  NumericRecode,          NumericReverse,    NumericValueList, NumericListHeader,
    NumericCharacterise, NumericNonResponseLabel};
// The controls that edit limits, shown in view 1 alone. They are also in StudyControls, so a
// refusal hides them whatever the view.
constexpr std::array LimitControls = {NumericAdd,       NumericRemove, NumericValidate, NumericEdit,
                                      NumericLimitEdit, NumericSpread, NumericRevert,   NumericOptions};

// Tells the user why a limit was not accepted. Codes 3, 4 and 5 pick screen strings 739, 740 and
// 741; the zeros fill the places of codes 0 to 2, which return early along with codes above 5,
// leaving sound and message untouched.
void ShowNumericRefusal(HWND dialog, int code)
{
    static const int texts[] = {0, 0, 0, 739, 740, 741};
    if (code < 3 || code > 5)
        return;
    NumericState().message = LoadScreenString(texts[code]);
    PlayAlertSound(3);
    SetDlgItemString(dialog, NumericMessage, NumericState().message);
    (void)ShowDlgItem(dialog, NumericMessage);
}

void HideNumericMessage(HWND dialog)
{
    NumericState().message.clear();
    (void)HideDlgItem(dialog, NumericMessage);
}

void RedrawHistogram()
{
    if (NumericState().histogram)
        platform::InvalidateRect(NumericState().histogram, nullptr, true);
}

// Puts the selected limit in the edit field with its whole text selected, so that typing replaces
// it. An index below 1 is no editable limit, and the field then keeps its text and the focus
// doesn't move.
void ShowSelectedLimit(HWND dialog)
{
    const NumericClasses& study = NumericStudy();
    const int s = study.SelectedLimit();
    if (s < 1)
        return;
    SetDlgItemString(dialog, NumericLimitEdit, FormatLimit(LimitDecimals(study), study.Value(s)));
    (void)FocusDlgItem(dialog, NumericLimitEdit);
    SelectEditText(dialog, NumericLimitEdit, 0, -1);
}

// Rebuilds the list from freshly computed statistics. It must run again after a change of values
// or of direction, since CharacteriseValue uses the line number as an index into
// ListedNumericValues.
void FillNumericValueList(HWND dialog)
{
    NumericWindowState& s = NumericState();
    const NumericClasses& study = NumericStudy();
    s.valueLines = NumericValueLines(study, ComputeNumericStatistics(study), s.ascending);
    (void)ClearList(dialog, NumericValueList);
    for (const std::string& line : s.valueLines)
        (void)AddListString(dialog, NumericValueList, line);
}

// Makes controls, diagram window and result table agree with the current view. It changes
// visibility without touching the study, so switching views loses no limits.
void ApplyNumericView(HWND dialog)
{
    const int view = NumericState().view;
    for (int id : LimitControls)
        (void)ShowDlgItemIf(dialog, id, view == 1);
    for (int id : {NumericValueList, NumericListHeader, NumericCharacterise, NumericReverse})
        (void)ShowDlgItemIf(dialog, id, view == 3);
    // Views 1 and 2 share the same child window. It is disabled in view 2, where it shows text, so
    // that clicks can't select or drag limits that aren't drawn.
    if (NumericState().histogram)
    {
        (void)platform::ShowWindow(NumericState().histogram, view == 3 ? platform::SW_HIDE : platform::SW_SHOW);
        (void)platform::EnableWindow(NumericState().histogram, view == 1);
    }
    // The table's display form follows the view: 2 for the summary, 1 for both the classes and the
    // list.
    if (ResultTable* table = CurrentResult())
        table->DisplayForm = view == 2 ? 2 : 1;
    for (int id : {NumericViewClasses, NumericViewValues, NumericViewList})
        (void)CheckDlgItem(dialog, id,
                           (id == NumericViewClasses && view == 1) || (id == NumericViewValues && view == 2) ||
                               (id == NumericViewList && view == 3));
    RedrawHistogram();
}

// Rewrites the result's title and notes from the study. View 2 paints these two texts, so they
// have to be renewed before the diagram window is redrawn. Without a table or a question nothing
// is changed.
void UpdateResultTexts(const SurveyDocument& doc)
{
    ResultTable* table = CurrentResult();
    const NumericClasses& study = NumericStudy();
    if (table == nullptr || study.question < 0)
        return;
    const QuestionRecord& q = doc.Question(study.question);
    table->Title = BuildNumericTitle(GetQuestionName(doc, study.question), q.Libelle.Get(), true);
    table->Notes = BuildNumericSummary(study, ComputeNumericStatistics(study));
}

// Rebuilds the whole window for the study's question: reads the values, refuses or accepts them,
// sets the classes, counts, and fills the display. It is called after a change of question, of the
// treatment of non-responses, of selection, of colours or of size.
void RefreshNumericClasses(HWND dialog)
{
    SurveyDocument& doc = EngineSurvey();
    NumericClasses& study = NumericStudy();
    HideNumericMessage(dialog);
    (void)ReadNumericValues(doc, study);
    // With no question chosen, screen string 1439 takes the place of the study's own refusal, so
    // both cases leave by the same branch.
    const std::string refusal = study.question < 0 ? LoadScreenString(1439) : NumericStudyRefusal(study);
    if (!refusal.empty())
    {
        NumericState().message = refusal;
        SetDlgItemString(dialog, NumericMessage, refusal);
        (void)ShowDlgItem(dialog, NumericMessage);
        // A question of -1 marks the study as empty: painting, saving, result texts and the brief
        // listing all test for it and do nothing.
        study.question = -1;
        for (int id : StudyControls)
            (void)HideDlgItem(dialog, id);
        if (NumericState().histogram)
            (void)platform::ShowWindow(NumericState().histogram, platform::SW_HIDE);
        (void)ShowDlgItem(dialog, NumericDescription);
        return;
    }
    // The limit and list controls are missing here because ApplyNumericView shows or hides them by
    // view at the end.
    for (int id : {NumericNonResponses, NumericNonResponseLabel, NumericIgnore, NumericAsZero, NumericViewClasses,
                   NumericViewValues, NumericClassesTable, NumericValuesTable, NumericRecode})
        (void)ShowDlgItem(dialog, id);
    (void)HideDlgItem(dialog, NumericViewList);
    (void)HideDlgItem(dialog, NumericDescription);
    SetDlgItemNumber(dialog, NumericNonResponses, study.nonResponses);
    (void)CheckDlgItem(dialog, NumericIgnore, !study.nonResponseAsZero);
    (void)CheckDlgItem(dialog, NumericAsZero, study.nonResponseAsZero);
    // The order matters: counting needs the limits, and the texts and the list are built from the
    // study after that. ApplyNumericView comes last because it also asks for the redraw.
    SetInitialClasses(study, doc.Question(study.question));
    CountClasses(study);
    UpdateResultTexts(doc);
    FillNumericValueList(dialog);
    ShowSelectedLimit(dialog);
    ApplyNumericView(dialog);
}

// Writes the limits back to the study's question and saves the survey when SaveClassesToQuestion
// reports true. It relies on study.question still naming the question the limits belong to, so
// call it before changing or clearing that field.
void SaveNumericClasses()
{
    NumericClasses& study = NumericStudy();
    SurveyDocument& doc = EngineSurvey();
    if (study.question < 0 || study.question >= doc.QuestionCount())
        return;
    if (SaveClassesToQuestion(study, doc.Question(study.question)))
    {
        doc.modified = true;
        // The stored limits have changed, so the selection's counts are marked as no longer valid
        // before the survey is saved.
        doc.selection.countsValid = false;
        (void)SaveSurvey(doc);
    }
}

// Common end of each accepted limit change: recount, renew the texts, redraw, then show the
// selected limit again in the edit field, formatted with the study's decimals.
void AfterLimitChange(HWND dialog)
{
    CountClasses(NumericStudy());
    UpdateResultTexts(EngineSurvey());
    RedrawHistogram();
    ShowSelectedLimit(dialog);
}

// Applies the typed limit. When it is refused, the typed text stays in the field beside the
// message, so the user can correct it.
void ValidateSelectedLimit(HWND dialog)
{
    std::string text;
    (void)GetDlgItemString(dialog, NumericLimitEdit, &text, 64);
    const int refused = SetSelectedLimit(NumericStudy(), ParseNumberText(text.c_str()));
    if (refused != LimitAccepted)
        ShowNumericRefusal(dialog, refused);
    else
        AfterLimitChange(dialog);
}

// Closes the window in a fixed order: save while the study is intact, destroy, undo the help
// context pushed on opening, clear the shared state, and last open the table asked for.
void CloseNumericWindow(HWND dialog)
{
    NumericWindowState& s = NumericState();
    SaveNumericClasses();
    platform::DestroyWindow(dialog);
    PopHelpContext();
    // Taken before the study is cleared below, because the follow-up table needs the number.
    const int question = NumericStudy().question;
    s.window = nullptr;
    s.histogram = nullptr;
    NumericStudy() = NumericClasses{};
    NumericStudy().question = -1;
    FreeResultTable();
    // Opened after the study, the handles and the result table have been released, so the next
    // window starts with none of them in use. After a refusal the question is -1 and nothing
    // opens.
    if (s.closeAction == 1 && question >= 0)
        (void)OpenAnalysisDialog(question, 1);
    else if (s.closeAction == 2 && question >= 0)
        (void)OpenGeneralisedTable(question, NumericValuesFilter);
    // Reset so that a later close with Escape doesn't open a table again.
    s.closeAction = -1;
}

// The distinct values of the list, in its order.
std::vector<double> ListedNumericValues()
{
    std::vector<double> values;
    const NumericClasses& study = NumericStudy();
    for (const double v : study.ordered)
    {
        // Comparing with the last value kept is enough to drop duplicates because equal values are
        // neighbours in study.ordered: 1, 1, 2, 5, 5 gives 1, 2, 5, and then 5, 2, 1 when the list
        // is descending.
        if (values.empty() || values.back() != v)
            values.push_back(v);
    }
    if (!NumericState().ascending)
        std::reverse(values.begin(), values.end());
    return values;
}

// The brief listing of the observations of the selected line's value; its
// previous and next answers move a line up or down, wrapping round.
void CharacteriseValue(HWND dialog)
{
    BriefListing* listing = Service<BriefListing>::Find();
    const NumericClasses& study = NumericStudy();
    SurveyDocument& doc = EngineSurvey();
    const std::vector<double> values = ListedNumericValues();
    int line = GetListSelection(dialog, NumericValueList);
    // The line is -1 when nothing is selected. ClearObservationCodes comes last in the test, so
    // the codes aren't cleared when an earlier condition already stops the listing.
    if (listing == nullptr || study.question < 0 || line < 0 || line >= static_cast<int>(values.size()) ||
        !ClearObservationCodes(doc, 1, 1))
        return;
    // The loop below overwrites the observations' cell codes with its own marks, so codes from an
    // earlier table must not be taken as current.
    CellCodesStale() = true;
    const int count = static_cast<int>(values.size());
    for (;;)
    {
        const double value = values[static_cast<std::size_t>(line)];
        ObservationCellCodes& codes = TheObservationCellCodes();
        // Each observation held gets 1 if it has the value and 0 if not, so marks from the
        // previous line are replaced on each turn. When non-responses are ignored, the missing
        // value matches no observation.
        for (int i = 0; i < doc.observationCount; i++)
            if (codes.Holds(i))
                codes.Rows(i)[0] = study.values[static_cast<std::size_t>(i)] == value &&
                                           (study.nonResponseAsZero || value != NumericMissing)
                                       ? 1u
                                       : 0u;
        BriefListingCriterion& criterion = TheBriefListingCriterion();
        criterion = BriefListingCriterion{};
        criterion.kind = BriefListingCellMembers;
        criterion.rowCategories = {0};
        const std::string title =
            FillPlaceholders(LoadPaperString(73), {GetQuestionName(doc, study.question),
                                                   FormatDecimalText(true, LimitDecimals(study), value)});
        const int answer = listing->Show(doc, title, BriefListingSteps);
        if (answer == 1)
            line = (line + 1) % count;
        else if (answer == -1)
            line = (line + count - 1) % count;
        else
            return;
        (void)SetListSelection(dialog, NumericValueList, line);
    }
}

// Dispatches the dialog's commands. Those that move limits end in AfterLimitChange; those that
// change the question, the treatment of non-responses or the stored limits need a full
// RefreshNumericClasses.
void OnNumericCommand(HWND dialog, int id, int code)
{
    NumericWindowState& s = NumericState();
    NumericClasses& study = NumericStudy();
    SurveyDocument& doc = EngineSurvey();
    // A command hides the last refusal; the controls' notifications do not.
    if (code == platform::BN_CLICKED && id != NumericLimitEdit && id != NumericQuestionCombo)
        HideNumericMessage(dialog);
    switch (id)
    {
    case NumericValidate:
        ValidateSelectedLimit(dialog);
        break;
    case NumericRecode:
        // Recoding is done with the counts switched on, so they are turned on and computed first
        // if they were hidden.
        if (!study.countsShown)
        {
            study.countsShown = true;
            CountClasses(study);
        }
        (void)RecodeIntoClasses(doc);
        break;
    case NumericClassesTable:
    case NumericValuesTable:
        // Only noted here: the table is opened by CloseNumericWindow, after this dialog has gone.
        s.closeAction = id == NumericClassesTable ? 1 : 2;
        CloseNumericWindow(dialog);
        break;
    case NumericQuestionCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            const int at = GetComboSelection(dialog, NumericQuestionCombo);
            // Choosing the question already studied does nothing, which keeps its current limits
            // from being rebuilt.
            if (at >= 0 && at < static_cast<int>(s.questions.size()) &&
                s.questions[static_cast<std::size_t>(at)] != study.question)
            {
                // Must come before study.question changes; afterwards the old limits would be
                // written to the newly chosen question.
                SaveNumericClasses();
                study.question = s.questions[static_cast<std::size_t>(at)];
                study.modified = false;
                RefreshNumericClasses(dialog);
            }
        }
        break;
    case NumericAdd:
        if (const int refused = AddLimit(study); refused != LimitAccepted)
            ShowNumericRefusal(dialog, refused);
        else
            AfterLimitChange(dialog);
        break;
    case NumericRemove:
        if (const int refused = RemoveLimit(study); refused != LimitAccepted)
            ShowNumericRefusal(dialog, refused);
        else
            AfterLimitChange(dialog);
        break;
    case NumericIgnore:
    case NumericAsZero:
        // Compares the wanted treatment with the present one, so a click on the option already set
        // doesn't rebuild the classes. With nonResponseAsZero false, NumericIgnore changes nothing
        // and NumericAsZero refreshes.
        if (study.nonResponseAsZero != (id == NumericAsZero))
        {
            study.nonResponseAsZero = id == NumericAsZero;
            RefreshNumericClasses(dialog);
        }
        break;
    case NumericEdit:
        if (EditWindowLimits() == 1)
            AfterLimitChange(dialog);
        break;
    case NumericSpread:
        study.modified = true;
        LayOutClasses(study, EqualWidths);
        AfterLimitChange(dialog);
        break;
    case NumericRevert:
        if (study.question >= 0)
        {
            // The stored limits are erased and the modified flag dropped before the refresh,
            // because SetInitialClasses is given both the study and the question to work from.
            ClearStoredClassLimits(doc.Question(study.question));
            doc.modified = true;
            doc.selection.countsValid = false;
            (void)SaveSurvey(doc);
            study.modified = false;
            RefreshNumericClasses(dialog);
        }
        break;
    case NumericViewClasses:
        s.view = 1;
        ApplyNumericView(dialog);
        break;
    case NumericViewValues:
        s.view = 2;
        ApplyNumericView(dialog);
        break;
    case NumericViewList:
        s.view = 3;
        ApplyNumericView(dialog);
        break;
    case NumericOptions:
        if (ShowClassOptions() == 1)
        {
            CountClasses(study);
            RedrawHistogram();
        }
        break;
    case NumericCharacterise:
        CharacteriseValue(dialog);
        break;
    case NumericValueList:
        if (code == platform::LBN_DBLCLK)
            CharacteriseValue(dialog);
        break;
    case NumericReverse:
        s.ascending = !s.ascending;
        FillNumericValueList(dialog);
        break;
    case platform::IDCANCEL:
        CloseNumericWindow(dialog);
        break;
    default:
        break;
    }
}

// Draws limit k: a line up to the top of the area, a triangular handle and a label. Limits 0 and
// classCount are the outer ends; they get no handle, since they can't be dragged, and a fixed text
// instead of a value.
void PaintLimit(platform::DeviceContext& dc, const NumericClasses& study, int k)
{
    const ClassLimit& limit = study.limits[static_cast<std::size_t>(k)];
    const int x = (limit.handle.left + limit.handle.right) / 2;
    dc.MoveTo(x, limit.handle.top - 2);
    dc.LineTo(x, study.areaTop);
    if (k > 0 && k < study.classCount)
    {
        const platform::Point triangle[] = {
            {limit.handle.left, limit.handle.bottom}, {limit.handle.right, limit.handle.bottom}, {x, limit.handle.top}};
        // The selected limit's handle is filled black, the others white.
        const int shade = limit.selected ? 0 : 255;
        const platform::BrushHandle previous =
            dc.SelectBrush(platform::CreateSolidBrush(platform::MakeColorRef(shade, shade, shade)));
        dc.Polygon(triangle);
        (void)dc.SelectBrush(previous);
    }
    const std::string text = k == 0                  ? LoadPaperString(74)
                             : k == study.classCount ? LoadPaperString(75)
                                                     : FormatLimit(LimitDecimals(study), limit.value);
    const platform::Size size = dc.GetTextExtent(text);
    // The label is centred on the limit. Odd limits are written one line lower than even ones, so
    // the labels of close neighbours don't run into each other.
    dc.TextOut(x - size.cx / 2, limit.handle.bottom + 2 + (k % 2) * study.lineHeight, text);
}

// View 2: the result's title, then its comment (the summary) under it.
void PaintRemarkableValues(platform::DeviceContext& dc)
{
    const ResultTable* table = CurrentResult();
    if (table == nullptr)
        return;
    platform::Rect title{ResultDrawingMargin, ResultDrawingMargin, ResultDrawingMargin + NotesMinimumWidth,
                         ResultDrawingMargin + 200};
    dc.SetBkMode(platform::TRANSPARENT);
    const int height = dc.DrawText(table->Title, title, platform::DT_LEFT | platform::DT_NOPREFIX);
    ResultTableDrawing& drawing = LastResultDrawing();
    drawing.origin = {ResultDrawingMargin, ResultDrawingMargin};
    // There is no table in this view, so a rectangle of zero width and the title's height stands
    // in for it. DrawResultNotes takes its position from this shared drawing record: a title 30
    // high puts the foot of the rectangle 30 below the margin.
    drawing.tableRect = {ResultDrawingMargin, ResultDrawingMargin, ResultDrawingMargin, ResultDrawingMargin + height};
    (void)DrawResultNotes(dc);
}

// Paints view 2 as text and view 1 as the diagram. EndPaint is outside both branches because a
// WM_PAINT left without it would keep coming back, even with nothing to draw.
void PaintHistogram(HWND window)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(window, &paint);
    const NumericClasses& study = NumericStudy();
    if (dc != nullptr && NumericState().view == 2 && study.question >= 0)
        PaintRemarkableValues(*dc);
    else if (dc != nullptr && NumericState().view == 1 && study.question >= 0)
    {
        dc->MoveTo(study.areaLeft, study.Baseline());
        dc->LineTo(study.areaRight, study.Baseline());
        if (study.countsShown)
            for (int k = 1; k <= study.classCount; k++)
            {
                // Class k lies between limits k - 1 and k and keeps its count and bar in limit k,
                // which is why the loop starts at 1. Empty classes get neither bar nor labels.
                const ClassLimit& cls = study.limits[static_cast<std::size_t>(k)];
                if (cls.count == 0)
                    continue;
                // In histogram mode the bar reaches the middle of the class's upper limit, so its
                // width follows the class; otherwise each bar has the same barWidth.
                const int right =
                    study.histogramMode ? (cls.handle.left + cls.handle.right) / 2 : cls.barX + study.barWidth;
                // FillRect leaves out the bottom row, so 1 is added for the bar to cover the
                // baseline.
                dc->FillRect(platform::Rect{cls.barX, cls.barTop, right, study.Baseline() + 1},
                             platform::MakeColorRef(0, 90, 200));
                const int centre = (cls.barX + right) / 2;
                const std::string n = "n=" + std::to_string(cls.count);
                // The width of the class: limits 10 and 25 give a difference of 15. It is written
                // just above the bar, with the count one line higher.
                const std::string a =
                    "a=" + FormatDecimalText(true, LimitDecimals(study),
                                             cls.value - study.limits[static_cast<std::size_t>(k - 1)].value);
                dc->TextOut(centre - dc->GetTextExtent(n).cx / 2, cls.barTop - 2 * study.lineHeight, n);
                dc->TextOut(centre - dc->GetTextExtent(a).cx / 2, cls.barTop - study.lineHeight, a);
            }
        // Drawn after the bars so that the lines and handles lie on top of them.
        for (int k = 0; k <= study.classCount; k++)
            PaintLimit(*dc, study, k);
    }
    platform::EndPaint(window, &paint);
}

// Looks for an inner limit under the mouse. A press on the handle selects it and starts a drag; a
// press above the handle, within its width, selects without dragging. For a handle from x 100 to
// 110 with its top at 180, a press at (105, 50) just selects. The first match ends the search.
void HitHistogram(HWND window, int x, int y)
{
    NumericClasses& study = NumericStudy();
    for (int k = 1; k < study.classCount; k++)
    {
        const HandleRect& h = study.limits[static_cast<std::size_t>(k)].handle;
        if (h.Contains(x, y))
        {
            SelectLimit(study, k);
            // Capturing the mouse keeps the moves and the release coming here when the pointer
            // leaves the window, so the drag can end properly.
            NumericState().dragging = true;
            (void)platform::SetCapture(window);
            break;
        }
        if (x >= h.left && x < h.right && y < h.top && y <= 1000)
        {
            SelectLimit(study, k);
            break;
        }
    }
    RedrawHistogram();
    if (NumericState().window)
        ShowSelectedLimit(NumericState().window);
}

platform::LRESULT HistogramProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The cast to short keeps the sign: during a captured drag the pointer can be left of or above
    // the window, and 0xFFFB must read as -5, not 65531.
    const int x = static_cast<short>(platform::LOWORD(static_cast<platform::DWORD>(lParam)));
    const int y = static_cast<short>(platform::HIWORD(static_cast<platform::DWORD>(lParam)));
    switch (message)
    {
    case platform::WM_PAINT:
        PaintHistogram(window);
        return 0;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
        HitHistogram(window, x, y);
        return 0;
    case platform::WM_MOUSEMOVE:
        if (NumericState().dragging)
        {
            DragLimit(NumericStudy(), x);
            platform::InvalidateRect(window, nullptr, true);
            // The edit field follows the drag, without the focus change that ShowSelectedLimit
            // would make on each move.
            if (NumericState().window)
                SetDlgItemString(
                    NumericState().window, NumericLimitEdit,
                    FormatLimit(LimitDecimals(NumericStudy()), NumericStudy().Value(NumericStudy().SelectedLimit())));
        }
        return 0;
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONUP:
    case platform::WM_MBUTTONUP:
        if (NumericState().dragging)
        {
            NumericState().dragging = false;
            (void)platform::ReleaseCapture();
        }
        return 0;
    default:
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

// Creates the diagram over the placeholder control NumericHistogramArea, which is hidden but kept,
// as its rectangle goes on giving the place when the window is resized. Returns null when the
// class can't be registered.
HWND CreateHistogram(HWND dialog)
{
    // The program registers the class with the main window's view classes;
    // a window opened without them registers it here.
    platform::WNDCLASS existing;
    if (!platform::GetClassInfo(HistogramClass, &existing))
    {
        platform::WNDCLASS c;
        c.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
        c.lpfnWndProc = HistogramProc;
        c.hbrBackground = platform::COLOR_WINDOW + 1;
        c.lpszClassName = HistogramClass;
        if (platform::RegisterClass(c) == 0)
            return nullptr;
    }
    platform::Rect r;
    GetDlgItemRect(dialog, NumericHistogramArea, &r);
    (void)HideDlgItem(dialog, NumericHistogramArea);
    HWND histogram =
        platform::CreateWindowEx(0, HistogramClass, "", platform::WS_CHILD | platform::WS_BORDER | platform::WS_VISIBLE,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, dialog, nullptr, nullptr, nullptr);
    NumericClasses& study = NumericStudy();
    study.areaLeft = 20;
    // A margin of 20 is kept on each side. The minimum of 40 keeps the right edge beyond the left
    // one in a very narrow window: a width of 50 gives 40, not 30.
    study.areaRight = std::max(40, r.right - r.left - 20);
    study.areaTop = 0;
    // Leaves room for at least four text lines and 20 more: with a line height of 16 the area is
    // never less than 84 high.
    study.areaBottom = std::max(4 * study.lineHeight + 20, r.bottom - r.top);
    return histogram;
}

// Shifts a control by dx and dy and enlarges it by dw and dh. The right and bottom edges take both
// amounts, so a pure move keeps the size.
void MoveNumericControl(HWND dialog, int id, int dx, int dy, int dw, int dh)
{
    platform::Rect r;
    GetDlgItemRect(dialog, id, &r);
    r.left += dx;
    r.right += dx + dw;
    r.top += dy;
    r.bottom += dy + dh;
    MoveDlgItem(dialog, id, r);
}

// The buttons under the study follow the height, the bottom ones both ways;
// the histogram and the value list take the growth.
void ResizeNumericWindow(HWND dialog)
{
    NumericWindowState& s = NumericState();
    platform::Rect client;
    platform::GetClientRect(dialog, &client);
    const int dw = client.right - client.left - s.clientWidth;
    const int dh = client.bottom - client.top - s.clientHeight;
    const bool first = s.clientWidth == 0 && s.clientHeight == 0;
    s.clientWidth = client.right - client.left;
    s.clientHeight = client.bottom - client.top;
    // The first call after the sizes are zeroed just records the starting size; otherwise the
    // whole client size would be taken as growth.
    if (first || (dw == 0 && dh == 0))
        return;
    for (int id :
         {NumericValidate, NumericAdd, NumericRemove, NumericLimitEdit, NumericIgnore, NumericAsZero, NumericEdit,
          NumericNonResponseLabel, NumericNonResponses, NumericSpread, NumericRevert, NumericViewClasses,
          NumericViewValues, NumericViewList, NumericOptions, NumericCharacterise, NumericReverse})
        MoveNumericControl(dialog, id, 0, dh, 0, 0);
    for (int id : {NumericRecode, NumericClassesTable, NumericValuesTable})
        MoveNumericControl(dialog, id, dw, dh, 0, 0);
    MoveNumericControl(dialog, NumericHistogramArea, 0, 0, dw, dh);
    MoveNumericControl(dialog, NumericValueList, 0, 0, dw, dh);
    MoveNumericControl(dialog, NumericMessage, dw, 0, 0, 0);
    MoveNumericControl(dialog, NumericListHeader, 0, 0, dw, 0);
    if (HWND histogram = s.histogram)
    {
        platform::Rect r;
        GetDlgItemRect(dialog, NumericHistogramArea, &r);
        (void)platform::SetWindowPos(histogram, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                     platform::SWP_NOZORDER);
        // The drawing area has changed, so the study is refreshed to place bars and handles within
        // the new bounds.
        NumericClasses& study = NumericStudy();
        study.areaRight = std::max(40, r.right - r.left - 20);
        study.areaBottom = std::max(4 * study.lineHeight + 20, r.bottom - r.top);
        if (study.question >= 0)
            RefreshNumericClasses(dialog);
    }
}

// Escape closes; F5 widens the diagram's bars (Shift+F5 narrows them, never
// below 1), by 1 with Ctrl held, else 5; F11 and Shift+F11 apply the typed
// limit and go on to the next inner limit, from the last back to the first.
void OnNumericKey(HWND dialog, int key)
{
    NumericClasses& study = NumericStudy();
    const bool shift = IsKeyDown(static_cast<int>(platform::VK_SHIFT));
    if (key == static_cast<int>(platform::VK_ESCAPE))
        CloseNumericWindow(dialog);
    else if (key == static_cast<int>(platform::VK_F5))
    {
        const int step = IsKeyDown(static_cast<int>(platform::VK_CONTROL)) ? 1 : 5;
        // The lower bound holds for large steps too: from 8, Shift+F5 gives 3, and then 1 rather
        // than -2.
        study.barWidth = std::max(1, study.barWidth + (shift ? -step : step));
        CountClasses(study);
        RedrawHistogram();
    }
    else if (key == static_cast<int>(platform::VK_F11) && study.SelectedLimit() >= 1)
    {
        HideNumericMessage(dialog);
        std::string text;
        (void)GetDlgItemString(dialog, NumericLimitEdit, &text, 64);
        // A refused value stops here, so the selection stays on the limit that has to be
        // corrected.
        if (const int refused = SetSelectedLimit(study, ParseNumberText(text.c_str())); refused != LimitAccepted)
        {
            ShowNumericRefusal(dialog, refused);
            return;
        }
        const int next = study.SelectedLimit() + 1;
        // Limit classCount is the outer end, so it is skipped. With 5 classes the inner limits are
        // 1 to 4, and after 4 comes 1.
        SelectLimit(study, next < study.classCount ? next : 1);
        AfterLimitChange(dialog);
    }
}

// Fills the dialog once it exists. The diagram is created before RefreshNumericClasses because
// that sets the drawing area the classes are laid out in, and the window is shown when its content
// is ready.
void InitNumericWindow(HWND dialog)
{
    NumericWindowState& s = NumericState();
    const SurveyDocument& doc = EngineSurvey();
    s.window = dialog;
    s.questions.clear();
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 4)
            s.questions.push_back(q);
    (void)MakeQuestionCombo(doc, dialog, NumericQuestionCombo, s.questions);
    const auto at = std::find(s.questions.begin(), s.questions.end(), NumericStudy().question);
    // The requested question isn't among those of type 4, or there is none: -1 makes the refresh
    // show its message and leaves the combo without a selection.
    if (at == s.questions.end())
        NumericStudy().question = -1;
    else
    {
        (void)SetComboSelection(dialog, NumericQuestionCombo, static_cast<int>(at - s.questions.begin()));
        s.view = 1;
    }
    // The caption of the template is the title, followed by the observations studied.
    char caption[256] = {};
    (void)platform::GetWindowText(dialog, caption, sizeof caption);
    SetTitleWithSampleInfo(dialog, caption, CurrentSample(doc));
    s.histogram = CreateHistogram(dialog);
    RefreshNumericClasses(dialog);
    (void)platform::ShowWindow(dialog, platform::SW_SHOW);
    FitWindowToMainArea(dialog);
}

} // namespace

HWND NumericClassesWindow()
{
    return NumericState().window;
}
HWND HistogramWindow()
{
    return NumericState().histogram;
}
std::string NumericWindowMessage()
{
    return NumericState().message;
}

// Text of what the window shows: the list in view 3, otherwise the result table. Empty when the
// window is closed.
std::string NumericWindowText()
{
    if (NumericState().window == nullptr)
        return {};
    return NumericState().view == 3 ? NumericListText() : ResultTableAsText();
}

void InstallHistogramWindow()
{
    Handlers().viewProcedures[HistogramClass] = HistogramProc;
    // The main menu's copy, report and export of the window: the classes
    // or the values shown (their picture and table), or the list of values.
    ActiveViewTransfers()[ViewKind::Histogram] =
        ActiveViewTransfer{CopyDisplayedResultPicture, NumericWindowText, TransferTableWindowToReport, true};
}

// Goes through WM_CLOSE so that the limits are saved as on any other close. SendMessage waits, so
// the window is closed when this returns.
void CloseNumericClasses()
{
    if (HWND window = NumericState().window)
        (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
}

std::string NumericListText()
{
    std::string text = FrenchText("Valeur    (effectif - pourcentage - pourcentage cumulé)") + "\r\n";
    for (const std::string& line : NumericState().valueLines)
        text += line + "\r\n";
    return text;
}

// Dialog procedure. Returning 0 leaves a message to the dialog manager's default handling.
platform::INT_PTR NumericClassesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        // Zeroed on each opening so that the resize call just after it records this dialog's own
        // size instead of comparing it with that of an earlier window.
        NumericState().clientWidth = NumericState().clientHeight = 0;
        ResizeNumericWindow(dialog);
        InitNumericWindow(dialog);
        return 1;
    case platform::WM_SIZE:
        ResizeNumericWindow(dialog);
        return 0;
    case platform::WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            KeepWindowInPlace(reinterpret_cast<platform::WINDOWPOS*>(lParam));
        return 0;
    // New system colours: the study is drawn again in them.
    case platform::WM_SYSCOLORCHANGE:
        RefreshNumericClasses(dialog);
        return 0;
    // A refusal is a warning.
    case platform::WM_CTLCOLORSTATIC:
        return platform::ColourStaticsText(wParam, lParam, {NumericMessage}, GetPaletteColor(-2));
    case platform::WM_KEYDOWN:
        OnNumericKey(dialog, static_cast<int>(wParam));
        return 1;
    case platform::WM_COMMAND:
        OnNumericCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 1;
    case platform::WM_CLOSE:
        CloseNumericWindow(dialog);
        return 1;
    default:
        if (message == SelectionChangedMessage)
        {
            RefreshNumericClasses(dialog);
            return 1;
        }
        return 0;
    }
}

// Opens the window on a question, or on the first one of type 4 when the number is negative.
// Returns 1 when the dialog is open, 0 when the active view wouldn't close or the dialog couldn't
// be created.
int OpenNumericClasses(int question)
{
    SurveyOperations& survey = Handlers().survey;
    if (survey.closeActiveView && survey.closeActiveView(false) == 0)
        return 0;
    SurveyDocument& doc = EngineSurvey();
    if (question < 0)
        for (int q = 0; q < doc.QuestionCount() && question < 0; q++)
            if (doc.Question(q).Type == 4)
                question = q;
    // The study and the result table have to be ready before the dialog is created, because
    // WM_INITDIALOG runs inside CreateModelessDialog and already uses both.
    NumericStudy() = NumericClasses{};
    NumericStudy().question = question;
    ResultTable& table = NewResultTable(1);
    table.DisplayForm = 1;
    PushHelpContext("IDD_150_CLASSENUM");
    HWND window = CreateModelessDialog("IDD_150_CLASSENUM", NumericClassesProc, 0, MainWindow());
    if (window == nullptr)
    {
        // No window will run CloseNumericWindow, so the help context and the result table are
        // given back here.
        PopHelpContext();
        FreeResultTable();
        return 0;
    }
    return 1;
}

} // namespace quorin
