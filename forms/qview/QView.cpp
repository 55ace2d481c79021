/*
 * Shows a questionnaire as a report of titles, groups and questions, with a survey pane above it
 * and edit panes below. FillGrid turns the survey into rows and FillQuestionnaireReport turns the
 * rows into records that carry their row index; OnSelectionChanged follows this index back to the
 * row and picks the dialogs to show. The rows and the report must therefore be renewed together.
 * Layout divides the window and ends in ShowActiveTab, which decides which edit dialog is visible.
 * Printing and page setup share one set of stored print settings.
 */
#include "forms/qview/QView.h"

#include "platform/framework/DocumentBase.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/NumberText.h"
#include "forms/pages/FormPageServices.h"
#include "forms/qview/QuestionnairePanes.h"
#include "forms/qview/QuestionnaireTexts.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/lists/ReportControl.h"
#include "platform/controls/TabControl.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/print/PrintJob.h"
#include "ui/sys/PrintFailure.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "ui/sys/ShellServices.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/draw/Images.h"
#include "ui/texts/Translation.h"

#include <algorithm>

namespace {

constexpr int QViewTabsId = 101;
constexpr int QViewSurveyCaptionId = 102;
constexpr int QViewTabHeight = 22;
constexpr unsigned QViewIconsId = 32766;

// The record classes of the view's report.
class TitleReportRecord : public platform::ReportRecord
{
};

// Its texts stay black whatever the row's state.
class GroupReportRecord : public platform::ReportRecord
{
public:
    GroupReportRecord() { textColour = 0; }
};

class QuestionReportRecord : public platform::ReportRecord
{
};

// Copies by length and does not stop at a zero byte.
std::string QViewBytes(const String& text) { return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())); }

void QViewAddTab(platform::HWND tabs, const char* caption)
{
    const std::string text = QViewBytes(InterfaceText(caption));
    // The tab item takes a pointer to writable characters, so the caption is copied to a buffer
    // and ended with a zero. The buffer only has to last until SendMessage returns. The current
    // tab count serves as the index, which puts the new tab last.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back(0);
    platform::TCITEM item;
    item.mask = platform::TCIF_TEXT;
    item.pszText = copy.data();
    (void)platform::SendMessage(tabs, platform::TCM_INSERTITEM,
                                static_cast<platform::WPARAM>(platform::SendMessage(tabs, platform::TCM_GETITEMCOUNT, 0, 0)),
                                reinterpret_cast<platform::LPARAM>(&item));
}

// Fills the cells in the column order of SetUpQuestionnaireColumns; a change to one needs the same
// change in the other.
void QViewSetItems(platform::ReportRecord& record, int rowIndex, const String& number, int icon, const String& name,
                   bool boldName, const String& label, bool boldLabel, const String& column4, const String& caption)
{
    record.Item(0).text = QViewBytes(number);
    // The row index travels with the first cell. Part rows and group ends have no record, so a
    // record's position in the report says nothing about its row.
    record.Item(0).data = rowIndex;
    record.Item(1).icon = icon;
    record.Item(2).text = QViewBytes(name);
    record.Item(2).bold = boldName;
    record.Item(3).text = QViewBytes(label);
    record.Item(3).bold = boldLabel;
    record.Item(4).text = QViewBytes(column4);
    record.Item(5).text = QViewBytes(caption);
}

platform::HIMAGELIST QViewMakeIcons()
{
    // The images are 16 by 15 pixels. The handle belongs to the caller; QView destroys it in its
    // destructor.
    platform::HIMAGELIST list = platform::ImageList_Create(16, 15, platform::ILC_COLOR24 | platform::ILC_MASK, 9, 0);
    // White becomes the transparent colour. If the strip cannot be loaded, the list is returned
    // without images.
    if (auto strip = LoadPngResource(QViewIconsId))
        (void)platform::ImageList_AddMasked(list, strip.get(), platform::MakeColorRef(255, 255, 255));
    return list;
}

} // namespace

// The order of the calls fixes the column numbers used below and in QViewSetItems: 3 is the label,
// which carries the tree, and 5 the part caption.
void SetUpQuestionnaireColumns(platform::ReportControl& report)
{
    report.AddColumn({QViewBytes(InterfaceText("N°")), 25, false, true});
    report.AddColumn({"", 20, false, true});
    report.AddColumn({QViewBytes(InterfaceText("Variable")), 12, true, true});
    report.AddColumn({QViewBytes(InterfaceText("Libellé")), 44, true, true});
    report.AddColumn({QViewBytes(InterfaceText("Modalités de réponses")), 44, true, true});
    // The part caption: hidden, the rows are grouped by it.
    report.AddColumn({"", 0, false, false});
    report.SetTreeColumn(3);
    report.SetGroupingColumn(5);
}

// Goes through the rows once and carries three things along: the caption of the current part, the
// open group, and the counters for parts and questions. Part rows only change the caption and
// group ends only close the group; the other rows each make one record.
void FillQuestionnaireReport(platform::ReportControl& report, const Study& study,
                             const std::vector<QuestionnaireRow>& rows, bool numberedTitles)
{
    report.RemoveAllRecords();
    const Survey* survey = study.GetSurvey();
    if (!survey)
    {
        // The old records are already gone, so this shows an empty report when there is no survey.
        report.PopulateRows();
        return;
    }
    int parts = 0;
    int questions = 0;
    String caption;
    // Points into a record owned by the report; null outside a group. While it is set, questions
    // become its children.
    platform::ReportRecord* currentGroup = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const QuestionnaireRow& row = rows[i];
        const int index = static_cast<int>(i);
        switch (row.kind)
        {
        case QuestionnaireRow::PartRow:
            // The caption stays in force for all records up to the next part row, and the report
            // groups them by it. Parts are counted from 1.
            caption = QuestionnaireTexts::GetPartCaption(*survey, *row.part, ++parts, numberedTitles);
            break;
        case QuestionnaireRow::TitleRow:
        {
            auto record = std::make_unique<TitleReportRecord>();
            QViewSetItems(*record, index, String(), -1, String(), false, survey->GetPartLabel(*row.part), false,
                          String(), caption);
            report.AddRecord(std::move(record));
            break;
        }
        case QuestionnaireRow::GroupStartRow:
        {
            auto record = std::make_unique<GroupReportRecord>();
            const Question* first = FirstQuestionOfGroup(study, *row.group);
            // The group row shows the modalities of its first question, if that one is closed, on
            // behalf of all its questions.
            const String categories = first && first->IsClosed() ? JoinStrings(first->GetModalities()) : String();
            QViewSetItems(*record, index, String(), 0, String(row.group->Nom.Get()), true,
                          survey->GetGroupLabel(*row.group), true, categories, caption);
            // Opened from the start, so that the questions of the group can be seen.
            record->expanded = true;
            // The report takes over the record; the returned pointer is kept to hang the questions
            // on.
            currentGroup = report.AddRecord(std::move(record));
            break;
        }
        case QuestionnaireRow::GroupEndRow:
            currentGroup = nullptr;
            break;
        case QuestionnaireRow::QuestionRow:
        {
            const Question& question = *row.question;
            auto record = std::make_unique<QuestionReportRecord>();
            // Stays empty except for a date, which shows its format, and a closed question outside
            // a group, which shows its modalities. Inside a group these are already on the group's
            // row.
            String column4;
            if (question.GetType() == TypeDate)
                column4 = String(question.GetRecord().Format.Get());
            else if (question.IsClosed() && !currentGroup)
                column4 = JoinStrings(question.GetModalities());
            // The number runs on through all parts and groups and does not start again. The icon
            // is the legacy code of the question type.
            QViewSetItems(*record, index, IntegerText(++questions), QuestionTypeToLegacyCode(question.GetType()),
                          question.GetName(), true, question.GetLabel(study.translation), false, column4, caption);
            record->preview = QViewBytes(QuestionnaireTexts::GetPreviewText(*survey, question));
            if (currentGroup)
                currentGroup->AddChild(std::move(record));
            else
                report.AddRecord(std::move(record));
            break;
        }
        }
    }
    // Called once, after all records are in place, so that the displayed rows include the children
    // of the groups.
    report.PopulateRows();
}

// Creates only the dialog objects and the message maps; the windows follow in OnCreate, when there
// is a parent window.
QView::QView(Study& study)
    : study(study), header(std::make_unique<QuestionsHeaderDialog>(study)),
      title(std::make_unique<QuestionsTitleDialog>(study)), group(std::make_unique<QuestionsGroupDialog>(study)),
      question(std::make_unique<QuestionsQuestionDialog>(study)),
      controls(std::make_unique<QuestionsControlsDialog>(study))
{
    MapCommand(ToggleSurveyPaneCommand, [this] { OnToggleSurveyPane(); });
    MapCommand(ToggleEditPanesCommand, [this] { OnToggleEditPanes(); });
    MapNotify(ReportId, platform::ReportNotifySelectionChanged, [this](const platform::NMHDR&) {
        OnSelectionChanged();
        return platform::LRESULT{0};
    });
    // The report's other notifications have nothing to do here.
    for (int code : {65534, 65533, 65531, 65521, 65485, 65482, 65472, 65427})
        MapNotify(ReportId, code, [](const platform::NMHDR&) { return platform::LRESULT{0}; });
    MapNotify(QViewTabsId, platform::TCN_SELCHANGE, [this](const platform::NMHDR&) {
        ShowActiveTab();
        return platform::LRESULT{0};
    });
    // The three commands differ only in the mode: 0 asks with the print dialog, 1 prints at once
    // with the stored settings, 2 writes a PDF and opens it.
    MapCommand(57607, [this] { (void)PrintQuestionnaire(0); });
    MapCommand(57608, [this] { (void)PrintQuestionnaire(1); });
    MapCommand(57609, [this] { (void)PrintQuestionnaire(2); });
    MapCommand(57605, [this] { PageSetup(); });
}

// The view has the first say; what it does not handle goes to the study, provided the study is
// also a document. Otherwise the command counts as not handled.
bool QView::RouteCommand(platform::UINT id, platform::CommandState* update)
{
    if (OnCmdMsg(id, update))
        return true;
    auto* document = dynamic_cast<platform::DocumentBase*>(&study);
    return document != nullptr && document->OnCmdMsg(id, update);
}

// The dialogs are released here explicitly, so they go before the view's other members, whatever
// the order of declaration. The image list is a bare handle and must be destroyed by hand.
QView::~QView()
{
    header.reset();
    title.reset();
    group.reset();
    question.reset();
    controls.reset();
    if (images)
        (void)platform::ImageList_Destroy(images);
}

platform::ReportControl* QView::GetReport() const { return platform::ReportControlOf(report); }

// Registers the window classes before any window of them is created, and calls Layout only when
// all the windows exist. Any failure on the way returns false.
bool QView::OnCreate(const platform::CREATESTRUCT&)
{
    if (!platform::RegisterReportControlClass() || !platform::RegisterTabControlClass())
        return false;
    for (QuestionsPaneDialog* pane : {static_cast<QuestionsPaneDialog*>(header.get()),
                                      static_cast<QuestionsPaneDialog*>(title.get()),
                                      static_cast<QuestionsPaneDialog*>(group.get()),
                                      static_cast<QuestionsPaneDialog*>(question.get()),
                                      static_cast<QuestionsPaneDialog*>(controls.get())})
        if (!pane->Create(hwnd))
            return false;
    // The size of 100 by 100 is provisional; Layout sets the real one at the end.
    report = platform::CreateWindowEx(0, platform::ReportControlClassName, "",
                                      platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_VSCROLL |
                                          platform::WS_TABSTOP,
                                      0, 0, 100, 100, hwnd, reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(ReportId)), nullptr, nullptr);
    tabs = platform::CreateWindowEx(0, platform::TabControlClassName, "", platform::WS_CHILD | platform::WS_VISIBLE, 0,
                                    0, 100, 100, hwnd, reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(QViewTabsId)), nullptr, nullptr);
    platform::ReportControl* control = GetReport();
    if (!control || !tabs)
        return false;
    platform::LogFont description;
    // A negative height asks for the height of the characters, without the internal leading of the
    // cell.
    description.height = -13;
    description.faceName = "MS Sans Serif";
    // The font is held in a member because the report only uses it: WM_SETFONT does not hand over
    // ownership.
    reportFont = platform::CreateFontIndirect(description);
    (void)platform::SendMessage(report, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(reportFont.get()), 0);
    images = QViewMakeIcons();
    control->SetImageList(images);
    SetUpQuestionnaireColumns(*control);
    // The survey's pane has its caption as the bottom frame has its tabs: a strip of one tab.
    surveyCaption = platform::CreateWindowEx(
        0, platform::TabControlClassName, "", platform::WS_CHILD | platform::WS_VISIBLE, 0, 0, 100, QViewTabHeight, hwnd,
        reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(QViewSurveyCaptionId)), nullptr, nullptr);
    if (!surveyCaption)
        return false;
    QViewAddTab(surveyCaption, "Propriétés de l'enquête");
    // The order counts: ShowActiveTab takes tab 1 for the controls dialog and any other for the
    // edit dialog.
    for (const char* caption : {"Rédaction", "Contrôles"})
        QViewAddTab(tabs, caption);
    Layout();
    return true;
}

// The selection is handled once by hand after filling, so the panes start in a state that fits the
// report.
void QView::OnInitialUpdate()
{
    FillGrid();
    OnSelectionChanged();
}

// Renews the rows and the report in one go, since the records refer to the rows by index. Without
// a survey both end up empty.
void QView::FillGrid()
{
    const Survey* survey = study.GetSurvey();
    rows = survey ? BuildQuestionnaireRows(*survey) : std::vector<QuestionnaireRow>{};
    if (platform::ReportControl* control = GetReport())
        FillQuestionnaireReport(*control, study, rows, Service<FormPageSettings>::Get().UsesNumberedTitles());
}

// Sorts the selected rows into parts, groups and questions, then shows the dialog of one kind
// only: parts go before groups, and groups before questions. In a mixed selection the lower kinds
// are ignored.
void QView::OnSelectionChanged()
{
    platform::ReportControl* control = GetReport();
    if (!control)
        return;
    std::vector<const titrerec*> parts;
    std::vector<const grouperec*> groups;
    std::vector<Question*> questions;
    const auto& reportRows = control->GetRows();
    for (int selected : control->GetSelectedRows())
    {
        const platform::ReportRow& reportRow = reportRows[static_cast<std::size_t>(selected)];
        // Stays -1 when no row can be found for the selection; such a row is skipped.
        int index = -1;
        if (reportRow.record)
            index = static_cast<int>(reportRow.record->Item(0).data);
        else if (reportRow.firstRecordIndex >= 0 && reportRow.firstRecordIndex < static_cast<int>(reportRows.size()))
        {
            // A part caption: the nearest part row before its first record.
            const platform::ReportRecord* first = reportRows[static_cast<std::size_t>(reportRow.firstRecordIndex)].record;
            index = first && first->FindItem(0) ? static_cast<int>(first->FindItem(0)->data) : -1;
            // With a part at row 4, its title at 5 and a first record that points to 5, the search
            // goes back one step and ends at 4.
            while (index > 0 && rows[static_cast<std::size_t>(index)].kind != QuestionnaireRow::PartRow)
                --index;
            // The search may stop at row 0 without having met a part; the caption then selects
            // nothing.
            if (index >= 0 && rows[static_cast<std::size_t>(index)].kind != QuestionnaireRow::PartRow)
                index = -1;
        }
        if (index < 0 || index >= static_cast<int>(rows.size()))
            continue;
        const QuestionnaireRow& row = rows[static_cast<std::size_t>(index)];
        switch (row.kind)
        {
        case QuestionnaireRow::PartRow:
        case QuestionnaireRow::TitleRow: parts.push_back(row.part); break;
        case QuestionnaireRow::GroupStartRow:
        case QuestionnaireRow::GroupEndRow: groups.push_back(row.group); break;
        case QuestionnaireRow::QuestionRow: questions.push_back(row.question); break;
        }
    }
    // Both panes are emptied first, so nothing from the last selection remains: a part has no
    // controls dialog, and an empty selection has none at all.
    ShowInPane(EditPane, nullptr);
    ShowInPane(ControlsPane, nullptr);
    if (!parts.empty())
    {
        // The dialog gets its content before it is shown.
        title->ShowPart(parts);
        ShowInPane(EditPane, title.get());
    }
    else if (!groups.empty())
    {
        group->ShowGroup(groups);
        // One controls dialog serves groups and questions, so it must be told each time which of
        // them it now shows.
        controls->ShowGroup(groups);
        ShowInPane(EditPane, group.get());
        ShowInPane(ControlsPane, controls.get());
    }
    else if (!questions.empty())
    {
        question->ShowQuestion(questions);
        controls->ShowQuestion(questions);
        ShowInPane(EditPane, question.get());
        ShowInPane(ControlsPane, controls.get());
    }
}

// Only records which dialog belongs to the pane; whether it can be seen depends on the active tab
// and on the panes being open. Any pane other than EditPane is taken as the controls pane.
void QView::ShowInPane(int pane, QuestionsPaneDialog* dialog)
{
    (pane == EditPane ? editDialog : controlsDialog) = dialog;
    ShowActiveTab();
}

// Null can mean that the pane is closed, that the selection gives it no dialog, or that the number
// is unknown.
QuestionsPaneDialog* QView::GetPaneDialog(int pane) const
{
    if (pane == SurveyPane)
        return surveyPaneShown ? header.get() : nullptr;
    if (!editPanesShown)
        return nullptr;
    return pane == EditPane ? editDialog : pane == ControlsPane ? controlsDialog : nullptr;
}

bool QView::IsPaneShown(int pane) const { return pane == SurveyPane ? surveyPaneShown : editPanesShown; }

void QView::ShowActiveTab()
{
    if (!hwnd)
        return;
    const int tab = static_cast<int>(platform::SendMessage(tabs, platform::TCM_GETCURSEL, 0, 0));
    // The active tab chooses between the two dialogs, and either may be null when the selection
    // has none. Closed panes show no dialog.
    QuestionsPaneDialog* shown = !editPanesShown ? nullptr : tab == 1 ? controlsDialog : editDialog;
    // The four dialogs share one place, so the others are hidden before the chosen one appears.
    // The survey dialog is not among them; Layout looks after it.
    for (QuestionsPaneDialog* pane : {static_cast<QuestionsPaneDialog*>(title.get()),
                                      static_cast<QuestionsPaneDialog*>(group.get()),
                                      static_cast<QuestionsPaneDialog*>(question.get()),
                                      static_cast<QuestionsPaneDialog*>(controls.get())})
        if (pane != shown)
            pane->Show(false);
    if (shown)
    {
        platform::Rect client;
        (void)platform::GetClientRect(hwnd, &client);
        // The tab strip starts EditPanesHeight above the bottom edge and is 22 high; the dialog
        // takes the space from there down.
        shown->Move(platform::Rect{0, client.bottom - EditPanesHeight + QViewTabHeight, client.right, client.bottom});
        shown->Show(true);
    }
}

// Places everything from the client size and the two pane switches: the survey strip and dialog on
// top, the edit tabs and dialog at the bottom, the report in between. It must run after each
// change to the size or the switches.
void QView::Layout()
{
    if (!hwnd)
        return;
    platform::Rect client;
    (void)platform::GetClientRect(hwnd, &client);
    // A closed pane takes no height, and the report gains it. In a window too low for all panes
    // the report's height is held at 0 instead of turning negative.
    const int top = surveyPaneShown ? QViewTabHeight + SurveyPaneHeight : 0;
    const int bottom = editPanesShown ? EditPanesHeight : 0;
    header->Show(surveyPaneShown);
    (void)platform::ShowWindow(surveyCaption, surveyPaneShown ? platform::SW_SHOW : platform::SW_HIDE);
    if (surveyPaneShown)
    {
        (void)platform::MoveWindow(surveyCaption, 0, 0, client.right, QViewTabHeight, true);
        header->Move(platform::Rect{0, QViewTabHeight, client.right, top});
    }
    (void)platform::MoveWindow(report, 0, top, client.right, std::max(0, client.bottom - top - bottom), true);
    (void)platform::ShowWindow(tabs, editPanesShown ? platform::SW_SHOW : platform::SW_HIDE);
    if (editPanesShown)
        (void)platform::MoveWindow(tabs, 0, client.bottom - bottom, client.right, QViewTabHeight, true);
    // The dialog at the bottom depends on the client size as well, so it is moved here too.
    ShowActiveTab();
}

void QView::OnSize(platform::UINT, int, int) { Layout(); }

// Passes the focus on to the report, so the keyboard works there.
void QView::OnSetFocus(platform::HWND) { (void)platform::SetFocus(report); }

// The child windows are destroyed together with the view, so their handles are dropped here.
void QView::OnDestroy()
{
    report = nullptr;
    tabs = nullptr;
    surveyCaption = nullptr;
}

void QView::OnToggleSurveyPane()
{
    surveyPaneShown = !surveyPaneShown;
    Layout();
}

void QView::OnToggleEditPanes()
{
    editPanesShown = !editPanesShown;
    // Panes that open again start on the first tab; the dialog that belongs to it is then shown
    // through Layout.
    if (editPanesShown)
        (void)platform::SendMessage(tabs, platform::TCM_SETCURSEL, 0, 0);
    Layout();
}

// Returns false when there is no report, when the user cancels the dialog, or when printing fails.
bool QView::PrintQuestionnaire(int mode)
{
    platform::ReportControl* control = GetReport();
    if (!control)
        return false;
    // Works on a copy, so the choices made for this print do not change the stored setup.
    platform::PrintSettings settings = printSetup;
    settings.documentName = QViewBytes(InterfaceText("Questionnaire").ToUTF8());
    settings.dpi = 96;
    if (mode == 0)
    {
        platform::PRINTDLG question;
        question.hwndOwner = GetHandle();
        question.Flags = platform::PD_NOSELECTION | platform::PD_NOPAGENUMS;
        question.settings = settings;
        if (!platform::PrintDlg(&question))
            return false;
        // The dialog's answer replaces the whole set, so the document name and the resolution are
        // set once more.
        settings = question.settings;
        settings.documentName = QViewBytes(InterfaceText("Questionnaire").ToUTF8());
        settings.dpi = 96;
    }
    String preview;
    if (mode == 2)
    {
        // Each preview in a run goes to the same path in the temporary folder.
        preview = GetRunTempFolder() + "/questionnaire.pdf";
        settings.outputFile = preview.ToUTF8().GetText();
    }
    // A false result ends here, before the preview is opened.
    if (!ReportPrintFailure(control->Print(settings)))
        return false;
    if (mode == 2)
        (void)ShellOpen(preview);
    return true;
}

// Uses the print dialog to choose printer and paper without printing. Cancelling leaves the stored
// setup as it was; what is stored becomes the starting point of the next PrintQuestionnaire.
void QView::PageSetup()
{
    platform::PRINTDLG question;
    question.hwndOwner = GetHandle();
    question.Flags = platform::PD_NOSELECTION | platform::PD_NOPAGENUMS | platform::PD_DISABLEPRINTTOFILE;
    question.settings = printSetup;
    if (!platform::PrintDlg(&question))
        return;
    // Only where and on what paper: no range, copies or file stay for the next print.
    printSetup.printerName = question.settings.printerName;
    printSetup.paperCode = question.settings.paperCode;
    printSetup.orientation = question.settings.orientation;
}
