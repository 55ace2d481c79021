/*
 * Lets the user choose the stage in which an open study is worked on, or enters one directly when
 * a start stage is waiting. Run is the entry point: it either goes through EnterAutomatically or
 * shows the modal chooser, whose buttons and lists lead to Enter. Enter passes the stage and the
 * sheet selected in the matching list to the document, and closes the dialog only if the document
 * accepts. The vectors forms and views mirror the lines of the two list boxes, so a line's index
 * finds its sheet. Commands run from the dialog may open windows of their own, which Quit closes
 * before the dialog itself.
 */
#include "dialogs/study/start/StageDialog.h"

#include "dialogs/study/start/PaintedWindow.h"
#include "core/Service.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/app/ProgramValues.h"
#include "shell/app/WinApp.h"
#include "study/document/Document.h"
#include "study/document/DocumentShell.h"
#include "study/StudyServices.h"
#include "study/WorkStages.h"
#include "survey/files/DBase.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int StageTitleId = 32;
constexpr int StageSurveyLineId = 33;
constexpr int StageCountsLineId = 34;
// The document's own commands that the dialog runs without leaving.
constexpr unsigned StageTablesCommand = 35059;
constexpr unsigned StageImportCommand = 35060;

// Links a button to the stage it enters, so that visibility and default choices come from one
// table.
struct StageButton
{
    int id;
    int stage;
};

// Stage 2 appears twice, and the order matters: StageButtonOf takes the first match, so data entry
// stands for that stage and the scanner button does not.
constexpr StageButton stageButtons[] = {
    {StageDialog::EditQuestionnaireId, 6}, {StageDialog::DefineFormsId, 1}, {StageDialog::EnterDataId, 2},
    {StageDialog::ScannerId, 2},           {StageDialog::ConsultId, 3},     {StageDialog::ExploreId, 4},
    {StageDialog::ResultsId, 5},
};

// Gives 0 for a stage that is not in the table.
int StageButtonOf(int stage)
{
    for (const StageButton& button : stageButtons)
        if (button.stage == stage)
            return button.id;
    return 0;
}

// Either setting is enough, and the application object may be missing, in which case the program
// values alone decide.
bool IsStageReaderMode()
{
    const WinApp* app = WinApp::Current();
    return GetProgramValues().readerMode || (app != nullptr && app->readerMode);
}

// Stages 1 to 3 take their sheet from the forms list, 4 and 5 from the views list. Stage 6 works
// without a sheet, so callers test for it before they use this answer.
bool IsFormsStage(int stage)
{
    return stage >= 1 && stage <= 3;
}

// The sheets of one family (forms: kinds 4 and 5; views: 0 to 3) in the
// order of the study's list.
std::vector<Sheet*> CollectStageSheets(const StudySheets* sheets, bool forms)
{
    std::vector<Sheet*> found;
    // A study without sheets gives an empty list rather than an error. Sheets of a kind outside 0
    // to 5 belong to neither family and are left out.
    if (!sheets)
        return found;
    for (int i = 0; i < sheets->GetCount(); ++i)
    {
        Sheet* sheet = sheets->GetAt(i);
        const int kind = sheets->GetKind(sheet);
        if (forms ? (kind == 4 || kind == 5) : (kind >= 0 && kind <= 3))
            found.push_back(sheet);
    }
    return found;
}

// The group of buttons moved vertically so that it is centred on the list.
void CentreStageButtons(const Window& dialog, int listId, std::initializer_list<int> buttons)
{
    // For buttons from 100 to 180 and a list from 60 to 260 the shift is 160 - 140 = 20, so the
    // group moves down to 120 to 200. Hidden buttons count as well, since their rectangles are
    // read without regard to visibility.
    int top = 0;
    int bottom = 0;
    bool first = true;
    for (const int id : buttons)
    {
        const platform::Rect rect = dialog.GetItemRect(id);
        // The first rectangle replaces the zeros outright; otherwise the initial top of 0 would
        // win every comparison with a positive one.
        top = first ? rect.top : std::min(top, rect.top);
        bottom = first ? rect.bottom : std::max(bottom, rect.bottom);
        first = false;
    }
    const platform::Rect list = dialog.GetItemRect(listId);
    const int shift = (list.top + list.bottom) / 2 - (top + bottom) / 2;
    // A second pass, because the shift must be known for the whole group before a button moves.
    // Giving all of them the same shift keeps their spacing.
    for (const int id : buttons)
    {
        platform::Rect rect = dialog.GetItemRect(id);
        rect.top += shift;
        rect.bottom += shift;
        dialog.MoveItem(id, rect);
    }
}

// For list box messages that need no lParam, which is sent as 0.
platform::LRESULT SendStageList(const Window& dialog, int listId, unsigned message, platform::WPARAM wParam)
{
    return platform::SendMessage(dialog.GetItem(listId).GetHandle(), message, wParam, 0);
}

} // namespace

// Only connects controls to actions; the controls themselves do not exist until the dialog is
// shown. The data entry and scanner buttons enter the same stage and differ in the second argument
// alone.
StageDialog::StageDialog(Document& document) : Dialog("IDD_STUDY_STAGES"), document(document)
{
    MapCommand(EditQuestionnaireId, [this] { Enter(6, false); });
    MapCommand(DefineFormsId, [this] { Enter(1, false); });
    MapCommand(EnterDataId, [this] { Enter(2, false); });
    MapCommand(ScannerId, [this] { Enter(2, true); });
    MapCommand(ConsultId, [this] { Enter(3, false); });
    MapCommand(ExploreId, [this] { Enter(4, false); });
    MapCommand(ResultsId, [this] { Enter(5, false); });
    MapCommand(QuitId, [this] { Quit(); });
    MapCommand(TablesId, [this] { RunNestedCommand(StageTablesCommand); });
    // "this->document" is needed here: inside the constructor the bare name means the parameter,
    // which the lambda does not capture.
    MapCommand(ImportId, [this] {
        (void)this->document.OnCmdMsg(StageImportCommand, nullptr);
        (void)platform::InvalidateRect(Window::GetHandle(), nullptr, true);
    });
    MapControl(FormsListId, platform::LBN_SELCHANGE, [this] { OnFormSelected(); });
    // A double click on a form tries stages 1, 2 and 3 in that order, and one on a view tries 4,
    // then 5.
    MapControl(FormsListId, platform::LBN_DBLCLK, [this] { EnterFirstAllowed({1, 2, 3}); });
    MapControl(ViewsListId, platform::LBN_DBLCLK, [this] { EnterFirstAllowed({4, 5}); });
}

// True means that a stage was entered. In the modal case only Enter ends the dialog with IDOK;
// leaving and quitting both give false.
bool StageDialog::Run()
{
    DocumentShell& shell = Service<DocumentShell>::Get();
    if (const int stage = TakeStartStage())
    {
        const bool entered = EnterAutomatically(stage);
        // The waiting menu command is fetched even when the stage was refused, but it runs only
        // after a successful entry.
        const String command = shell.TakePendingMenuCommand();
        if (entered && !command.IsEmpty())
            (void)shell.RunMenuCommandByText(command);
        return entered;
    }
    // No stage is in force while the user chooses one; whatever the choice,
    // the studies still open get their windows back (the idle pass then
    // narrows the bars to the active window).
    shell.ShowWorkArea(false);
    const bool entered = DoModal(nullptr) == platform::IDOK;
    shell.ShowWorkArea(true);
    return entered;
}

// The view number counts from 0 within the family of the stage: with number 1 and stage 2, the
// second form is opened. A number of -1, stage 6 or a number past the end leaves the sheet null,
// and the stage is still tried.
bool StageDialog::EnterAutomatically(int stage)
{
    Sheet* sheet = nullptr;
    const int viewNumber = GetProgramValues().viewNumber;
    if (viewNumber != -1 && stage != 6)
    {
        const std::vector<Sheet*> family = CollectStageSheets(document.sheets.get(), IsFormsStage(stage));
        if (viewNumber >= 0 && viewNumber < static_cast<int>(family.size()))
            sheet = family[static_cast<size_t>(viewNumber)];
    }
    return document.GoToStage(stage, sheet, 0, true);
}

// The order counts: the lists are filled before OnFormSelected reads their selection, and the
// buttons are shown by stage before it narrows the scanner and import buttons further.
bool StageDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    AttachButtons();
    // The title and the two lines are painted: their items only hold the
    // place and the texts.
    for (const int id : {StageTitleId, StageSurveyLineId, StageCountsLineId})
        ShowItem(id, false);
    SetItemFont(FormsListId, closeFont);
    SetItemFont(ViewsListId, closeFont);
    background = LoadPngResource(BackgroundPicture);
    SetItemText(StageTitleId, document.Study::GetTitle());
    const bool reader = IsStageReaderMode();
    // For a reader, leaving and quitting are the same act, as OnCancel shows, so one button is
    // enough: the quit button gets the closing text and the cancel button is hidden.
    if (reader)
    {
        SetItemText(QuitId, InterfaceText("Fermer"));
        ShowItem(platform::IDCANCEL, false);
    }
    for (const StageButton& button : stageButtons)
        ShowItem(button.id, IsStageAllowed(button.stage));
    ShowItem(ImportId, IsStageAllowed(2));
    const bool formsListed = IsStageAllowed(1) || IsStageAllowed(2) || IsStageAllowed(3);
    const bool viewsListed = IsStageAllowed(4) || IsStageAllowed(5);
    if (formsListed)
        FillList(FormsListId, forms, true);
    if (viewsListed)
        FillList(ViewsListId, views, false);
    // Done whether or not the lists are shown, from the places the template gave the controls.
    CentreStageButtons(*this, FormsListId, {DefineFormsId, EnterDataId, ScannerId, ConsultId});
    CentreStageButtons(*this, ViewsListId, {ExploreId, ResultsId});
    // A list with no lines is hidden even when its stages are allowed.
    ShowItem(FormsListId, formsListed && !forms.empty());
    ShowItem(ViewsListId, viewsListed && !views.empty());
    // Consulting and results need at least one record. Their buttons are disabled rather than
    // hidden, and EnterFirstAllowed respects that state when it picks a stage.
    const bool observations = document.database && document.database->GetRecordCount() > 0;
    EnableItem(ConsultId, observations);
    EnableItem(ResultsId, observations);
    // Called by hand so that the scanner button matches the line selected by FillList, instead of
    // waiting for the user's first selection.
    OnFormSelected();
    ShowSurveyLines();
    return true;
}

void StageDialog::AttachButtons()
{
    // The stage buttons with their bullets, the two closing ones as plain texts.
    for (const int id : {EditQuestionnaireId, DefineFormsId, EnterDataId, ScannerId, ConsultId, ExploreId, ResultsId,
                         TablesId, ImportId, QuitId, static_cast<int>(platform::IDCANCEL)})
    {
        const bool closing = id == QuitId || id == platform::IDCANCEL;
        // Both kinds are held as TextButton, so the font can be set the same way and drawing goes
        // through the virtual DrawItem.
        std::unique_ptr<TextButton> button =
            closing ? std::make_unique<TextButton>() : std::make_unique<BulletButton>();
        button->font = closing ? closeFont : stageFont;
        // As in the about dialog, a button whose control cannot be attached is dropped instead of
        // kept.
        if (button->Subclass(id, Window::GetHandle()))
            buttons.push_back(std::move(button));
    }
}

// The dialog paints itself first, then deals with its two lists. Draw requests that DrawListItem
// declines, such as those of the buttons, go on to the base class.
platform::LRESULT StageDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    platform::LRESULT painted = 0;
    if (HandlePaintedWindow(Window::GetHandle(), message, background != nullptr, [this](DC& dc) { Paint(dc); },
                            painted))
        return painted;
    switch (message)
    {
    case platform::WM_DRAWITEM:
        if (lParam != 0 && DrawListItem(*reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam)))
            return 1;
        break;
    case platform::WM_CTLCOLORLISTBOX:
        // The lists' own colour also below their lines: a list of one line
        // must not look like a heading over an empty box.
        if (IsStageList(reinterpret_cast<platform::HWND>(lParam)))
        {
            reinterpret_cast<platform::HDC>(wParam)->SetBkColor(ListBackground);
            return 1;
        }
        break;
    default:
        break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void StageDialog::Paint(DC& dc)
{
    const platform::Rect client = GetClientRect();
    if (background)
        dc.DrawImageRect(*background, client);
    // The title in the place of its item, moved so that the place ends
    // TitleBottom pixels below the top.
    const platform::Rect title = GetItemRect(StageTitleId);
    // The height of the item is taken off so that the place keeps its size and only moves
    // vertically; the left edge stays where the template put it.
    const int top = client.top + TitleBottom - title.Height();
    dc.DrawText(titleFont, TitleColor, GetItemText(StageTitleId), title.left, top + dc.GetTextMetrics(titleFont).ascent);
    const std::array<platform::Rect, 2> lines = GetSurveyLineBoxes(dc);
    const platform::TextMetrics metrics = dc.GetTextMetrics(lineFont);
    // Same order as the boxes: index 0 is the upper line with the survey's name, index 1 the lower
    // one with the counts.
    const int ids[] = {StageSurveyLineId, StageCountsLineId};
    for (size_t i = 0; i < lines.size(); ++i)
        dc.DrawText(lineFont, 0, GetItemText(ids[i]), lines[i].left, lines[i].top + metrics.ascent);
}

std::array<platform::Rect, 2> StageDialog::GetSurveyLineBoxes(DC& dc)
{
    // Centred at the bottom, the lower one 8 pixels up, the upper one a line above it.
    const platform::Rect client = GetClientRect();
    const platform::TextMetrics metrics = dc.GetTextMetrics(lineFont);
    std::array<platform::Rect, 2> boxes;
    int bottom = client.bottom - 8;
    const int ids[] = {StageCountsLineId, StageSurveyLineId};
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const int width = dc.MeasureTextWidth(lineFont, GetItemText(ids[i]));
        const int left = client.left + (client.Width() - width) / 2;
        // The loop works upwards from the bottom but stores backwards, so the result reads from
        // top to bottom as Paint expects.
        boxes[boxes.size() - 1 - i] = {left, bottom - metrics.height, left + width, bottom};
        bottom -= metrics.height;
    }
    return boxes;
}

// The null test comes first because a list that does not exist could have a null handle too, and
// would then match.
bool StageDialog::IsStageList(platform::HWND control) const
{
    return control != nullptr &&
           (control == GetItem(FormsListId).GetHandle() || control == GetItem(ViewsListId).GetHandle());
}

// True means that the item was drawn here; false leaves the request to the base class. A request
// without a device context is declined as well.
bool StageDialog::DrawListItem(const platform::DRAWITEMSTRUCT& item)
{
    const int id = static_cast<int>(item.CtlID);
    if ((id != FormsListId && id != ViewsListId) || item.hDC == nullptr)
        return false;
    DC dc(ToOwnerDrawItem(item), false);
    // The selected line on a band of the title's colour: a lone line in the
    // title's colour on the list's own would read as a heading over an empty box.
    const bool selected = item.itemID != static_cast<platform::UINT>(-1) && (item.itemState & platform::ODS_SELECTED) != 0;
    dc.FillRectangle(item.rcItem, selected ? TitleColor : ListBackground);
    // Windows sends the item number -1 for a list without lines. There is no text to fetch then,
    // so filling the background is all that is drawn.
    if (item.itemID == static_cast<platform::UINT>(-1))
        return true;
    const String text = GetListBoxText(GetItem(id).GetHandle(), static_cast<int>(item.itemID));
    const platform::TextMetrics metrics = dc.GetTextMetrics(closeFont);
    const int baseline = item.rcItem.top + (item.rcItem.Height() - metrics.height) / 2 + metrics.ascent;
    dc.DrawText(closeFont, selected ? SelectedTextColor : 0, text, item.rcItem.left + 2, baseline);
    return true;
}

// The names are added in the order of the collected sheets, and SelectedSheet depends on that
// match: sorting the list box would make its lines point to the wrong sheets.
void StageDialog::FillList(int listId, std::vector<Sheet*>& listed, bool formsFamily)
{
    const StudySheets* sheets = document.sheets.get();
    listed = CollectStageSheets(sheets, formsFamily);
    Strings names;
    for (Sheet* sheet : listed)
        names.Add(sheets->GetName(sheet).GetText());
    FillListBox(GetItem(listId).GetHandle(), names);
    // Also guards the null case: without a sheets object the collection is empty, so the pointer
    // is never used.
    if (listed.empty())
        return;
    const Sheet* current = formsFamily ? sheets->GetCurrentFormSheet() : sheets->GetCurrentViewSheet();
    // Starts at the first line, which stays selected when the current sheet is not in this family.
    size_t selected = 0;
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i] == current)
            selected = i;
    (void)SendStageList(*this, listId, platform::LB_SETCURSEL, selected);
}

// The list box answers -1 when nothing is selected. That, like an index past the end, becomes
// null, which Enter passes on as "no particular sheet".
Sheet* StageDialog::SelectedSheet(int listId, const std::vector<Sheet*>& listed) const
{
    const auto index = static_cast<int>(SendStageList(*this, listId, platform::LB_GETCURSEL, 0));
    return index >= 0 && index < static_cast<int>(listed.size()) ? listed[static_cast<size_t>(index)] : nullptr;
}

// Runs at each change of selection and once at the start. When data entry is not allowed it
// changes nothing, as OnInitDialog has already hidden both buttons by their stage.
void StageDialog::OnFormSelected()
{
    if (!IsStageAllowed(2))
        return;
    const Sheet* form = SelectedSheet(FormsListId, forms);
    // The scanner is offered only for a selected form of kind 4 that is marked for it. A non-null
    // form means there is a sheets object, so the kind can be asked for.
    const bool scannerForm = form != nullptr && document.sheets->GetKind(form) == 4 && form->scanner;
    ShowItem(ScannerId, scannerForm);
    ShowItem(ImportId, Service<DocumentShell>::Get().IsImportAllowed());
}

// Sets the hidden items whose texts Paint draws. With 12 questions and 340 records the second line
// reads "12 variables - 340 observations" before translation. Without a database both items keep
// the texts they had.
void StageDialog::ShowSurveyLines()
{
    if (!document.database)
        return;
    const DBase& survey = *document.database;
    SetItemText(StageSurveyLineId, InterfaceText("Etude") + " \"" + survey.GetDisplayName() + "\"");
    SetItemText(StageCountsLineId, IntegerText(survey.GetQuestionCount()) + " " + InterfaceText("variables") + " - " +
                                       IntegerText(survey.GetRecordCount()) + " " + InterfaceText("observations"));
}

// Checks the permission again although forbidden buttons are hidden. The sheet may be null, for
// stage 6 or when no line is selected.
void StageDialog::Enter(int stage, bool scanner)
{
    if (!IsStageAllowed(stage))
        return;
    Sheet* sheet = nullptr;
    if (stage != 6)
        sheet = IsFormsStage(stage) ? SelectedSheet(FormsListId, forms) : SelectedSheet(ViewsListId, views);
    // A stage that could not be entered leaves the choice open.
    if (document.GoToStage(stage, sheet, scanner ? 1 : 0, true))
        EndDialog(platform::IDOK);
}

// Picks the first stage that is both allowed and has an enabled button. It stops there even if the
// document refuses the stage, so one key press or double click never tries several stages in a
// row. If stage 1 is forbidden and 2 allowed, a double click on a form starts data entry.
void StageDialog::EnterFirstAllowed(const std::vector<int>& stages)
{
    for (const int stage : stages)
    {
        const int button = StageButtonOf(stage);
        if (IsStageAllowed(stage) && platform::IsWindowEnabled(GetItem(button).GetHandle()))
        {
            Enter(stage, false);
            return;
        }
    }
}

// Enter uses a fixed order of preference: the questionnaire first, then exploring, then defining
// forms, with results, data entry and consulting after them.
void StageDialog::OnOK()
{
    EnterFirstAllowed({6, 4, 1, 5, 2, 3});
}

void StageDialog::OnCancel()
{
    // In reader mode closing the chooser in any way ends the program.
    if (IsStageReaderMode())
        Quit();
    else
        EndDialog(platform::IDCANCEL);
}

// The command runs inside this call, so nestedRunning is true exactly while its windows can be
// open. During that time a click on the quit button can still arrive here.
void StageDialog::RunNestedCommand(unsigned command)
{
    // The windows shown before the command: those it shows run their own
    // loop above this dialog's until they close.
    nestedBefore.clear();
    for (platform::HWND top = platform::GetTopWindow(nullptr); top != nullptr;
         top = platform::GetWindow(top, platform::GW_HWNDNEXT))
        nestedBefore.push_back(top);
    nestedRunning = true;
    (void)document.OnCmdMsg(command, nullptr);
    nestedRunning = false;
    // The handles are dropped because they mean nothing once the command is over: windows may
    // close and Windows may reuse their values.
    nestedBefore.clear();
}

// Does nothing outside a nested command, when there is no list of earlier windows to compare with.
void StageDialog::EndNestedDialogs()
{
    if (!nestedRunning)
        return;
    // The windows are gathered first and ended afterwards, so that closing one does not disturb
    // the walk through the window order. This dialog is left out explicitly, as Quit ends it
    // itself.
    std::vector<platform::HWND> opened;
    for (platform::HWND top = platform::GetTopWindow(nullptr); top != nullptr;
         top = platform::GetWindow(top, platform::GW_HWNDNEXT))
        if (top != Window::GetHandle() && std::find(nestedBefore.begin(), nestedBefore.end(), top) == nestedBefore.end())
            opened.push_back(top);
    for (const platform::HWND dialog : opened)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
}

// Marks the program as quitting before closing the windows, so the flag is already set when Run
// returns false to its caller.
void StageDialog::Quit()
{
    if (WinApp* app = WinApp::Current())
        app->quitPending = true;
    // "Quitter" clicked while the database sheet it opened is still up: the
    // sheet closes too, else its loop would keep the program waiting.
    EndNestedDialogs();
    EndDialog(platform::IDCANCEL);
}
