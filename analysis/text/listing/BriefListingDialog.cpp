/*
 * Runs the modal dialog that lists and characterises a group of observations, and the smaller
 * dialog that edits its options. Both public openers go through OpenListing, which fills the one
 * shared ListingRun before the dialog procedure starts, since the procedure finds its document
 * there. A command that changes the shared settings or the characterised question falls through to
 * Refresh, which counts the group again and rewrites header, text and chart; the other commands
 * act at once or end the dialog with a code. OpenListing turns that code into the caller's result,
 * and the shown text and last description stay readable after the dialog has closed.
 */
#include "analysis/text/listing/BriefListingDialog.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/EntryWindow.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/text/listing/ListingChart.h"
#include "analysis/text/listing/ListingCounts.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

// The state the dialog procedure, the layout and the public readers share. OpenListing resets the
// fields of one opening (document, title, style, shown text, opened flag), while placement and
// description live on from one opening to the next.
struct ListingRun
{
    // Borrowed from the caller of OpenListing, and dereferenced by the dialog code without a null
    // test, so it must be set before the dialog runs.
    SurveyDocument* doc = nullptr;
    std::string title;
    int style = 0;
    std::string shown;
    bool opened = false;
    ListingCounts counts;
    std::string description;
    bool stratum = false; // the stratum listing: no mode, specificities, correction or description
    HWND chart = nullptr; // the graph mode's chart window
    bool charted = false; // the chart shows in place of the text
    // The dialog's last place and size, kept for the run (empty before the first).
    platform::Rect placement{};
    // The client size the controls were last laid out for.
    int clientWidth = 0;
    // Zero width or height means that no layout has been recorded yet, and LayOutListing then
    // moves nothing.
    int clientHeight = 0;
};

// One instance for the whole process, made at the first call; its address does not change, so
// references to it may be held across calls.
ListingRun& Run()
{
    static ListingRun run;
    return run;
}

bool Characterisable(int type) { return type != 6 && type != 7 && type != 8; }

// Takes the first question of a type that can be characterised. When there is none it still
// returns question 0 as long as the survey has a question, so that the combo has a selection; -1
// means a survey without questions.
int DefaultQuestion(const SurveyDocument& doc)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (Characterisable(doc.Question(q).Type))
            return q;
    return doc.QuestionCount() > 0 ? 0 : -1;
}

// Brings the whole dialog in line with the settings: visible controls, counts, header, text and
// chart. It counts all observations again at each call, so whatever changes a setting has just to
// call it afterwards.
void Refresh(HWND dialog)
{
    ListingRun& run = Run();
    SurveyDocument& doc = *run.doc;
    BriefListingSettings& s = TheBriefListingSettings();
    // The chosen question outlives the dialog and may come from a document with more questions, so
    // its number is checked here before it is used as an index.
    if (CharacterisedQuestion() < 0 || CharacterisedQuestion() >= doc.QuestionCount())
        CharacterisedQuestion() = DefaultQuestion(doc);
    // The four display choices belong to mode 2. The stratum listing keeps the specificities
    // hidden even there, because this loop would otherwise show again what Initialise has hidden.
    for (int id : {ListingObservations, ListingDistribution, ListingSpecificities, ListingChart})
        ShowDlgItemIf(dialog, id, s.mode == 2 && !(run.stratum && id == ListingSpecificities));
    ShowDlgItemIf(dialog, ListingQuestionCombo, s.mode == 2);
    // Outside mode 2 the question is -1: CountListing then still fills the group's size and
    // members, but no category or number counts.
    run.counts = CountListing(doc, s.mode == 2 ? CharacterisedQuestion() : -1, s);
    const ListingCounts& c = run.counts;
    // The counts must be fresh before this point, since header and text are both written from
    // them.
    const std::string header = ListingHeader(doc, run.title, c, s);
    const std::string text = BuildListingText(doc, c, s);
    run.shown = header + "\r\n\r\n" + text;
    SetDlgItemString(dialog, ListingHeaderLabel, header);
    SetDlgItemString(dialog, ListingText, text);
    EnableDlgItemIf(dialog, ListingDetail, !c.members.empty());
    // The graph mode: the chart and its style in place of the text, and
    // "Transférer..." copies the picture.
    const bool graph = s.mode == 2 && s.display == 32;
    ShowDlgItemIf(dialog, ListingChartStyle, graph);
    // Three conditions decide for the chart: graph mode, a question that can be drawn, and a live
    // chart window. If one fails, the text control stays visible and carries the listing instead.
    run.charted = graph && HasListingChart(doc, c.question) && platform::IsWindow(run.chart);
    if (run.charted)
        DrawListingChart(doc, c, s);
    // Text and chart cover the same place, so exactly one of them is shown.
    ShowDlgItemIf(dialog, ListingText, !run.charted);
    if (run.chart != nullptr)
        (void)platform::ShowWindow(run.chart, run.charted ? platform::SW_SHOW : platform::SW_HIDE);
    // One button serves both uses; ListingProc looks at run.charted again to decide what a click
    // transfers.
    SetDlgItemString(dialog, ListingTransfer, run.charted ? "Copier" : "Transf\xE9rer...");
}

// The listing takes the growth of the client area; the buttons keep to the
// bottom edge, the last three and the chart style to the right one too.
void LayOutListing(HWND dialog)
{
    // Works by differences from the last recorded client size. Growing from 400 x 300 to 500 x 340
    // gives dx = 100 and dy = 40: the text gets both, the header widens by 100 and the left-hand
    // buttons move down 40.
    ListingRun& run = Run();
    platform::Rect client{};
    (void)platform::GetClientRect(dialog, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (run.clientWidth > 0 && run.clientHeight > 0)
    {
        const int dx = width - run.clientWidth;
        const int dy = height - run.clientHeight;
        ShiftDlgItems(dialog, {ListingHeaderLabel}, 0, 0, dx, 0);
        ShiftDlgItems(dialog, {ListingText}, 0, 0, dx, dy);
        ShiftDlgItems(dialog, {ListingChartStyle}, dx, 0, 0, 0);
        ShiftDlgItems(dialog, {ListingPrevious, ListingNext, ListingProfile, ListingDetail, ListingCorrect, ListingDescribe},
                         0, dy, 0, 0);
        ShiftDlgItems(dialog, {ListingTransfer, ListingOptions, platform::IDCANCEL}, dx, dy, 0, 0);
        if (platform::IsWindow(run.chart))
        {
            // The chart copies the rectangle of the text item, so it must be placed after that
            // item has been resized.
            platform::Rect frame{};
            GetDlgItemRect(dialog, ListingText, &frame);
            (void)platform::MoveWindow(run.chart, frame.left, frame.top, frame.right - frame.left,
                                       frame.bottom - frame.top, true);
        }
    }
    // Recorded after each layout, the first one included, so that the next difference starts from
    // the positions the controls now have.
    run.clientWidth = width;
    run.clientHeight = height;
}

// "&Détailler...": the viewer steps through the group's observations, which
// are its marked ones while it runs; the entry marks are put back after.
void BrowseGroup(SurveyDocument& doc, const std::vector<int>& members)
{
    // The viewer opens on members.front(), which needs a member.
    if (members.empty())
        return;
    std::vector<std::int32_t> kept = doc.entryMarks;
    // The marks are sized to the observation count and start at 0, which drops the user's own
    // marks for the time of the viewer; members outside that range are skipped below.
    doc.entryMarks.assign(static_cast<std::size_t>(std::max(0, doc.observationCount)), 0);
    for (int i : members)
        if (i >= 0 && i < doc.observationCount)
            doc.entryMarks[static_cast<std::size_t>(i)] = 1;
    (void)ShowObservationViewer(doc, members.front(), 2);
    doc.entryMarks = std::move(kept);
}

// Prepares the controls once per opening. The chart window and the combos must exist before the
// closing Refresh, which shows or hides them and draws into the chart.
void Initialise(HWND dialog)
{
    ListingRun& run = Run();
    SurveyDocument& doc = *run.doc;
    ShowDlgItemIf(dialog, ListingPrevious, run.style == 1);
    ShowDlgItemIf(dialog, ListingNext, run.style == 1);
    ShowDlgItemIf(dialog, ListingProfile, run.style == 2);
    if (run.stratum)
    {
        platform::SetWindowText(dialog, "Aper\xE7u sur les r\xE9sultats");
        for (int id : {ListingNumbersMode, ListingVariableMode, ListingWholeMode, ListingSpecificities, ListingCorrect,
                       ListingDescribe})
            (void)HideDlgItem(dialog, id);
    }
    run.chart = CreateListingChart(dialog, ListingText);
    ClearCombo(dialog, ListingChartStyle);
    for (const char* style : {"Barres accol\xE9" "es", "Barres des \xE9" "carts"})
        AddComboString(dialog, ListingChartStyle, style);
    SetComboSelection(dialog, ListingChartStyle, TheBriefListingSettings().chartKind == DifferenceBars ? 1 : 0);
    ClearCombo(dialog, ListingQuestionCombo);
    for (int q = 0; q < doc.QuestionCount(); q++)
        AddComboString(dialog, ListingQuestionCombo,
                       std::string(doc.Question(q).Variable.Get()) + " : " + doc.Question(q).Libelle.Get());
    // Refresh makes the same check, but the combo needs a valid selection before Refresh runs.
    if (CharacterisedQuestion() < 0 || CharacterisedQuestion() >= doc.QuestionCount())
        CharacterisedQuestion() = DefaultQuestion(doc);
    SetComboSelection(dialog, ListingQuestionCombo, CharacterisedQuestion());
    const BriefListingSettings& s = TheBriefListingSettings();
    // A mode other than 1 or 3 checks the variable button, and a display other than 4, 16 or 32
    // checks the distribution, so one button of each set is checked whatever the settings hold.
    CheckDlgItem(dialog, s.mode == 1 ? ListingNumbersMode : s.mode == 3 ? ListingWholeMode : ListingVariableMode, 1);
    CheckDlgItem(dialog,
                 s.display == 4    ? ListingObservations
                 : s.display == 16 ? ListingSpecificities
                 : s.display == 32 ? ListingChart
                                   : ListingDistribution,
                 1);
    Refresh(dialog);
}

// In the command switch, a case that breaks has changed what is listed and reaches the Refresh at
// the end; a case that returns leaves the listing as it is or ends the dialog.
platform::INT_PTR ListingProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        ListingRun& run = Run();
        // Tells OpenListing that the dialog really came up, which the end code alone cannot tell.
        run.opened = true;
        // The zero size makes the first LayOutListing record the template's size without moving
        // anything. The saved placement is applied after that, so the resulting WM_SIZE moves the
        // controls by the difference between the two sizes.
        run.clientWidth = run.clientHeight = 0;
        Initialise(dialog);
        LayOutListing(dialog);
        const platform::Rect& at = run.placement;
        if (at.right > at.left && at.bottom > at.top)
            (void)platform::SetWindowPos(dialog, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                                         platform::SWP_NOZORDER);
        return 1;
    }
    if (message == platform::WM_SIZE)
    {
        LayOutListing(dialog);
        return 1;
    }
    // The window still has its rectangle while it is being destroyed, so every way of closing
    // passes here and saves the placement for the next opening.
    if (message == platform::WM_DESTROY)
    {
        (void)platform::GetWindowRect(dialog, &Run().placement);
        return 0;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // WM_COMMAND carries the control's number in the low word of wParam and the notification code
    // in the high word.
    const int id = static_cast<int>(wParam & 0xFFFF);
    const int notification = static_cast<int>((wParam >> 16) & 0xFFFF);
    BriefListingSettings& s = TheBriefListingSettings();
    switch (id)
    {
    case ListingNumbersMode: s.mode = 1; break;
    case ListingVariableMode: s.mode = 2; break;
    case ListingWholeMode: s.mode = 3; break;
    case ListingObservations: s.display = 4; break;
    case ListingDistribution: s.display = 8; break;
    case ListingSpecificities: s.display = 16; break;
    case ListingChart: s.display = 32; break;
    case ListingQuestionCombo:
        // A combo also notifies focus changes and its list opening or closing; recounting is worth
        // doing for a new selection alone.
        if (notification != platform::CBN_SELCHANGE)
            return 0;
        // The combo was filled with one entry per question in order, so the row is the question
        // number. A row of -1 is put right by Refresh.
        CharacterisedQuestion() = GetComboSelection(dialog, ListingQuestionCombo);
        break;
    case ListingChartStyle:
        if (notification != platform::CBN_SELCHANGE)
            return 0;
        s.chartKind = GetComboSelection(dialog, ListingChartStyle) == 1 ? DifferenceBars : AdjacentBars;
        break;
    case ListingTransfer:
        if (Run().charted)
        {
            (void)TransferListingChart();
            return 1;
        }
        (void)TransferEditText(platform::GetDlgItem(dialog, ListingText),
                               ListingHeader(*Run().doc, Run().title, Run().counts, s) + "\r\n\r\n");
        return 1;
    case ListingOptions:
        // Mode 2 has its own options dialog; the other modes run the general tabulation options
        // command if a handler is registered. The refresh follows even after a cancel, which costs
        // a recount and changes nothing.
        if (s.mode == 2)
            (void)EditListingOptions(*Run().doc);
        else if (const auto general = Handlers().analysis.commands.find(TabulationOptionsCommand);
                 general != Handlers().analysis.commands.end() && general->second)
            (void)general->second(TabulationOptionsCommand);
        break;
    case ListingDetail: BrowseGroup(*Run().doc, Run().counts.members); return 1;
    case ListingCorrect:
        // The survey's first observation in the entry window, then the caller goes on (3).
        (void)RunEntryWindow(*Run().doc, 1);
        platform::EndDialog(dialog, 3);
        return 1;
    case ListingPrevious: platform::EndDialog(dialog, -1); return 1;
    case ListingNext:
    case ListingProfile: platform::EndDialog(dialog, 1); return 1;
    // The description is stored before the dialog ends, so the caller can fetch it with
    // LastGroupDescription once it receives 3.
    case ListingDescribe:
        // The description of the characterised question in the group, then the dialog ends.
        if (CharacterisedQuestion() >= 0)
            Run().description = DescribeGroupByQuestion(*Run().doc, CharacterisedQuestion(), s);
        platform::EndDialog(dialog, 3);
        return 1;
    case platform::IDOK:
    case platform::IDCANCEL: platform::EndDialog(dialog, 0); return 1;
    default: return 0;
    }
    Refresh(dialog);
    return 1;
}

// Declared ahead because the two public openers call it before its definition further down.
int OpenListing(SurveyDocument& doc, const std::string& title, int style, bool stratum);

// Lets code that knows just the BriefListing interface open this dialog; its mode argument is
// passed on as the button style, not as the settings' mode.
class ListingService : public BriefListing
{
public:
    int Show(SurveyDocument& doc, const std::string& title, int mode) override
    {
        return ShowBriefListing(doc, title, mode);
    }
};

} // namespace

// Returns a reference so that callers can both read and set the choice, which is kept between
// openings.
int& CharacterisedQuestion()
{
    static int question = -1;
    return question;
}

int ShowBriefListing(SurveyDocument& doc, const std::string& title, int style)
{
    return OpenListing(doc, title, style, false);
}

// Borrows the shared settings and criterion for one run. Mode, display and criterion are put back
// afterwards, while other changes made in the dialog, such as the options or the characterised
// question, remain.
int ShowStratumListing(SurveyDocument& doc)
{
    BriefListingSettings& s = TheBriefListingSettings();
    const int mode = s.mode;
    const int display = s.display;
    s.mode = 2;
    s.display = 8;
    BriefListingCriterion& group = TheBriefListingCriterion();
    const BriefListingCriterion kept = group;
    // Starting from a default criterion drops the previous group's data. GroupSelection has no
    // case of its own in IsInListingGroup, so each selected observation belongs to the group.
    group = BriefListingCriterion{};
    group.kind = GroupSelection;
    const int end = OpenListing(doc, "Toutes les observations de la strate courante", 0, true);
    group = kept;
    s.mode = mode;
    s.display = display;
    return end;
}

namespace
{

int OpenListing(SurveyDocument& doc, const std::string& title, int style, bool stratum)
{
    ListingRun& run = Run();
    run.stratum = stratum;
    run.doc = &doc;
    run.title = title;
    run.style = style;
    run.shown.clear();
    run.opened = false;
    // The options and the entry window it opens may filter the question lists their own way.
    SaveQuestionTypeFilters();
    const platform::INT_PTR end = RunModalDialog(BriefListingTemplate, ListingProc);
    RestoreQuestionTypeFilters();
    // A dialog that could not be made ends with -1 too: that is no "previous".
    if (!run.opened)
        return 0;
    // Passes on the three codes callers act on and turns any other end into 0.
    return end == -1 || end == 1 || end == 3 ? static_cast<int>(end) : 0;
}

} // namespace

// The header and text of the last Refresh, still available after closing and cleared by the next
// opening. In graph mode it holds the text version, which is built even when the chart covers it.
std::string CurrentListingText() { return Run().shown; }

std::string LastGroupDescription() { return Run().description; }

namespace
{

// Carries the document to OptionsProc, because RunModalDialog is given just a template and a
// procedure.
struct OptionsRun
{
    SurveyDocument* doc = nullptr;
};

OptionsRun& Options()
{
    static OptionsRun run;
    return run;
}

// Types 2 and 3 allow several answers, so their percentages can be based on observations or on
// citations; an index out of range gives false.
bool IsMultiple(const SurveyDocument& doc, int q)
{
    return q >= 0 && q < doc.QuestionCount() && (doc.Question(q).Type == 2 || doc.Question(q).Type == 3);
}

// The controls are filled from the settings at the start and written back on OK alone, so a cancel
// leaves the settings untouched.
platform::INT_PTR OptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    BriefListingSettings& s = TheBriefListingSettings();
    // Evaluated for every message, even the first, so EditListingOptions must set the document
    // before it runs the dialog.
    const bool multiple = IsMultiple(*Options().doc, CharacterisedQuestion());
    if (message == platform::WM_INITDIALOG)
    {
        ClearCombo(dialog, OptionIndicator);
        for (const char* kind : {"Rapport des fr\xE9quences", "Contribution au chi2", "Comparaison des fr\xE9quences"})
            AddComboString(dialog, OptionIndicator, kind);
        // The entries stand in the order of specificityKind, 0 to 2, so the row serves directly as
        // the value.
        SetComboSelection(dialog, OptionIndicator, s.specificityKind);
        EnableDlgItemIf(dialog, OptionIndicator, s.display == 16 || s.display == 32);
        CheckDlgItem(dialog, !multiple || s.percentOfObservations ? OptionObservations : OptionCitations, 1);
        EnableDlgItemIf(dialog, OptionObservations, multiple);
        EnableDlgItemIf(dialog, OptionCitations, multiple);
        CheckDlgItem(dialog, s.significanceAs == 2 ? OptionSymbols : OptionNumbers, 1);
        CheckDlgItem(dialog, OptionSort, s.sortCategories ? 1 : 0);
        CheckDlgItem(dialog, OptionIgnoreEmpty, s.ignoreEmptyCategories ? 1 : 0);
        CheckDlgItem(dialog, OptionIgnoreNoAnswer, s.ignoreNoAnswer ? 1 : 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
    {
        const int kind = GetComboSelection(dialog, OptionIndicator);
        // With no row selected the combo gives a value outside 0 to 2, and the earlier indicator
        // is kept.
        s.specificityKind = kind >= 0 && kind <= 2 ? kind : s.specificityKind;
        // A single question counts its observations: the citations are one each.
        s.percentOfObservations = !multiple || IsDlgItemChecked(dialog, OptionObservations) != 0;
        s.significanceAs = IsDlgItemChecked(dialog, OptionSymbols) != 0 ? 2 : 1;
        s.sortCategories = IsDlgItemChecked(dialog, OptionSort) != 0;
        s.ignoreEmptyCategories = IsDlgItemChecked(dialog, OptionIgnoreEmpty) != 0;
        s.ignoreNoAnswer = IsDlgItemChecked(dialog, OptionIgnoreNoAnswer) != 0;
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    }
    if (id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    return 0;
}

} // namespace

bool EditListingOptions(SurveyDocument& doc)
{
    Options().doc = &doc;
    return RunModalDialog(ListingOptionsTemplate, OptionsProc) == platform::IDOK;
}

// The service is static because Install receives its address, which has to stay valid after this
// function returns.
void InstallBriefListing()
{
    static ListingService service;
    Service<BriefListing>::Install(&service);
}

} // namespace quorin
