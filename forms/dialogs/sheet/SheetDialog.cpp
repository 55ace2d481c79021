/*
 * Runs a modal viewer on one sheet, which it may change freely because a copy is read back at the
 * end. The constructor takes the copy and maps the buttons; OnInitDialog then stretches the
 * template, creates the sheet window and shows page 0. ShowPage keeps page history, media, scroll
 * position and buttons in step. Clicks in the sheet window arrive at OnSheetClick and become a
 * card command, a text edit or the object's click action. Reading the copy replaces the sheet's
 * objects, so media is stopped and context dropped before a switch or a revert.
 */
#include "forms/dialogs/sheet/SheetDialog.h"

#include "core/text/NumberText.h"
#include "forms/dialogs/FormClickActions.h"
#include "forms/dialogs/sheet/SheetActionsDialog.h"
#include "forms/dialogs/sheet/SheetPrintDialog.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "objects/StudyObjects.h"
#include "objects/fields/Expand.h"
#include "objects/drawn/TextBox.h"
#include "objects/media/MediaObject.h"
#include "platform/controls/Static.h"
#include "platform/display/Clipboard.h"
#include "platform/display/ClipboardPictures.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/app/ProgramValues.h"
#include "platform/win/MessageBox.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "shell/view/commands/ViewStudyCommands.h"
#include "study/document/Document.h"
#include "study/document/DocumentShell.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "study/WorkStages.h"
#include "survey/files/DBase.h"
#include "ui/draw/DC.h"
#include "ui/controls/IconButton.h"
#include "ui/draw/Font.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <string>

namespace {

// Kinds are bits, so a set of them is tested with & against GetKind or handed whole to a search or
// count.
constexpr unsigned SheetDialogCardKinds =
    KindVariableCard | KindTreeNode | KindGroupCard | KindCompoundTable | KindCharacteristics;
constexpr unsigned SheetDialogActionKinds = KindShape | KindTextBox | KindExternal | KindMedia;
// The kinds ClearProfile marks as modified when the sheet's profile goes.
constexpr unsigned SheetDialogProfileKinds = SheetDialogCardKinds | KindRelation | KindExternal;

// What the viewer does of an object's click action: the page, view and
// closing actions; the data-entry ones do nothing without an observation.
class ViewerClickTarget : public FormClickTarget
{
public:
    // The target lives on the stack of OnSheetClick for one click, so a plain reference to the
    // dialog is enough.
    explicit ViewerClickTarget(SheetDialog& dialog, std::function<void(int)> press,
                               std::function<void(const String&)> switchTo)
        : dialog(dialog), press(std::move(press)), switchTo(std::move(switchTo))
    {
    }
    void PlayMedia(Object& object) override
    {
        if (auto* media = dynamic_cast<MediaObject*>(&object))
        {
            const SheetScrolling& s = dialog.GetSheetWindow().GetScrolling();
            media->PlayMedia(dialog.GetSheetWindow().GetHandle(), s.originX, s.originY, true);
        }
        // Runs for an object that is no MediaObject too.
        dialog.GetSheetWindow().FocusItem(0);
    }
    void Finish() override { dialog.Finish(); }
    void Cancel() override { press(platform::IDCANCEL); }
    // Pressing a button by its id runs the handler mapped to it: 4 prints, 6 and 7 turn the page,
    // as if the user had clicked there.
    void PrintRecord() override { press(4); }
    void MoveToRecord(int, const String&, Object&) override {}
    void PreviousPage() override { press(6); }
    void NextPage() override { press(7); }
    // The jump is pushed on the history, so the back button can return to the page it started
    // from.
    void GoToPage(int page) override { dialog.ShowPage(page, true, false); }
    void SwitchSheet(const String& name) override { switchTo(name); }
    void ToggleAnswer(Object&) override {}
    void RunEntryLibrary(const String&, const String&) override {}

private:
    SheetDialog& dialog;
    std::function<void(int)> press;
    std::function<void(const String&)> switchTo;
};

// The lower left corner of the control in screen coordinates, which TrackPopupMenu expects, so
// that a menu drops down below its button.
platform::Point SheetDialogMenuPoint(platform::HWND control)
{
    platform::Rect rect;
    (void)platform::GetWindowRect(control, &rect);
    return {rect.left, rect.bottom};
}

// The icons of the band's buttons, by control.
struct SheetDialogIcon
{
    int control;
    unsigned icon;
};
// A control listed here may be absent from a derived dialog's template; AttachIconButton then
// skips it.
constexpr SheetDialogIcon SheetDialogIcons[] = {{1, 33061}, {2, 33062},  {4, 33063},  {5, 33064},
                                                {6, 33065}, {7, 33114},  {13, 32967}, {14, 33115},
                                                {15, 33116}, {16, 32960}, {17, 32989}};

// The work stage of exploration, where views are shown and changed.
constexpr int ExplorationStage = 4;
constexpr unsigned SheetDialogTablesCommand = 35059;

} // namespace

SheetDialog::SheetDialog(Sheet& shown, int templateId)
    : Dialog(platform::MAKEINTRESOURCE(templateId)), study(shown.GetStudy()), sheet(&shown), survey(shown.GetSurvey())
{
    // Kept within 0 to 2 because PlaceControls multiplies the height gained by it: 0 leaves the
    // band at the top, 1 moves it to the bottom, 2 pushes it below the window.
    toolbar = std::clamp(sheet->toolbar, 0, 2);
    // The copy is taken before the sheet window gets the sheet, so the window starts on a sheet
    // already recomputed when it has a study.
    copy.Take(*sheet);
    window.SetSheet(sheet);
    // PreviousPage and NextPage are virtual and called through the lambda, so a derived dialog's
    // own versions run from these buttons.
    MapCommand(6, [this] { PreviousPage(); });
    MapCommand(7, [this] { NextPage(); });
    MapCommand(4, [this] {
        // The current page is read at the click, not when the command is mapped.
        SheetPrintDialog print(*sheet, pages.GetCurrent());
        (void)print.DoModal(Window::GetHandle());
    });
    MapCommand(5, [this] { ChooseCopy(); });
    MapCommand(9, [this] { ChooseView(); });
    MapCommand(15, [this] { ClearProfile(); });
    MapCommand(16, [this] { ShowCardProperties(); });
    MapCommand(10, [this] { ChooseStrata(); });
    MapCommand(11, [this] { ShowStudyTables(); });
    MapCommand(12, [this] { RunActions(); });
    MapCommand(13, [this] { EnterExploration(); });
    MapCommand(14, [this] { (void)ChooseProfile(String(), GetItemRect(14)); });
    MapCommand(17, [this] { (void)CopySheetToOffice(*sheet); });
}

SheetDialog::~SheetDialog()
{
    // Profile, card and page changes made here do not outlive the dialog.
    RestoreCopy();
}

platform::INT_PTR SheetDialog::DoModal(platform::HWND ownerWindow)
{
    // Stored before the base call, because OnInitDialog runs inside it and PlaceControls needs the
    // owner's rectangle.
    owner = ownerWindow;
    return Dialog::DoModal(ownerWindow);
}

void SheetDialog::PlaceControls()
{
    // Measured before the window is moved: this is the template's own size, from which the growth
    // and the band's height follow. A second run would take the enlarged client for the template
    // and reserve the whole of it for the band.
    const platform::Rect before = Window::GetClientRect();
    templateClient = {before.Width(), before.Height()};
    platform::Rect target = area;
    // Full screen wins over an area set by the caller.
    if (fullScreen || target.IsEmpty())
    {
        if (!fullScreen && owner != nullptr)
            (void)platform::GetWindowRect(owner, &target);
        else
            target = {0, 0, platform::GetSystemMetrics(platform::SM_CXSCREEN),
                      platform::GetSystemMetrics(platform::SM_CYSCREEN)};
    }
    Window::Move(target);
    // Read again after the move, since the growth has to be in client units, without the frame.
    const platform::Rect client = Window::GetClientRect();
    const int grownX = client.Width() - templateClient.cx;
    const int grownY = client.Height() - templateClient.cy;
    growth = {grownX, grownY};
    for (int id = 1; id <= 19; ++id)
    {
        if (id == 3 || !GetItem(id).GetHandle())
            continue;
        platform::Rect rect = GetItemRect(id);
        // Controls keep their side of the band. With a template 600 wide and a client of 1000,
        // grownX is 400: control 1 moves right by 400, control 6 by 200, and control 18 stays at
        // the left but gets 400 wider.
        const bool right = id == 1 || id == 2 || id == 4 || id == 5 || id == 13 || id == 17;
        const bool centred = id == 6 || id == 7 || id == 8;
        const int dx = right ? grownX : centred ? grownX / 2 : 0;
        // With a template 40 high and a client of 740, grownY is 700: toolbar 1 moves the band
        // down by 700 to the bottom edge, toolbar 2 by 1400, out of view.
        rect.Offset(dx, toolbar * grownY);
        if (id == 18)
            rect.right += grownX;
        MoveItem(id, rect);
    }
    // The sheet gets what the band leaves; with toolbar 2 no band is reserved and it fills the
    // client.
    platform::Rect sheetArea = client;
    if (toolbar == 0)
        sheetArea.top += templateClient.cy;
    else if (toolbar == 1)
        sheetArea.bottom -= templateClient.cy;
    if (!window.GetHandle())
        (void)window.Create(Window::GetHandle(), sheetArea, *this);
    else
        window.Move(sheetArea);
}

bool SheetDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The style changes before PlaceControls moves the window and measures its client.
    if (fullScreen)
        (void)platform::SetWindowLong(Window::GetHandle(), platform::GWL_STYLE,
                                      platform::GetWindowLong(Window::GetHandle(), platform::GWL_STYLE) &
                                          ~platform::WS_CAPTION);
    // The window says which survey database it shows; the template's word
    // stays for a sheet without one.
    else if (const auto* database = dynamic_cast<const DBase*>(survey))
        (void)platform::SetWindowText(Window::GetHandle(), database->GetDisplayName().GetText());
    PlaceControls();
    for (const SheetDialogIcon& button : SheetDialogIcons)
        AttachIconButton(button.control, button.icon);
    window.UpdateScrolling();
    SetItemFont(8, boldFont);
    SetItemFont(18, boldFont);
    // Exploration is offered when the study is a Document and its stage is allowed, as
    // EnterExploration does its work through the Document.
    ShowItem(13, dynamic_cast<Document*>(study) != nullptr && IsStageAllowed(ExplorationStage));
    UpdateStatusLine();
    ShowPage(0, false, true);
    // False keeps the dialog manager from moving the focus to the first control, so the focus left
    // by ShowPage stays.
    return false;
}

// Goes through the objects of the whole sheet, whatever their page. It has to run while they still
// exist, so callers stop media before reading the copy back.
void SheetDialog::StopMedia()
{
    for (const auto& object : sheet->GetObjects())
        if (auto* media = dynamic_cast<MediaObject*>(object.get()))
            media->PlayMedia(nullptr, 0, 0, false);
}

void SheetDialog::ShowPage(int page, bool push, bool clear)
{
    // The history moves first, because the steps below ask it for the current page.
    pages.Show(page, push, clear);
    StopMedia();
    // Scrolled back before the origin is read, so that the new page's media is placed for the
    // unscrolled sheet.
    window.ScrollTo(0, 0);
    const SheetScrolling& s = window.GetScrolling();
    sheet->StartPageMedia(pages.GetCurrent(), window.GetHandle(), s.originX, s.originY);
    UpdateNavigation();
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
    window.FocusItem(0);
}

void SheetDialog::UpdateNavigation()
{
    const PageControls controls = GetPageControls(pages, sheet->pageCount, sheet->progress);
    ShowItem(6, controls.showPages);
    ShowItem(7, controls.showPages);
    EnableItem(6, controls.enableBack);
    EnableItem(7, controls.enableNext);
    ShowItem(8, controls.showIndicator);
    // Without text the control's place is just repainted; PaintPageProgress draws its bar there.
    if (controls.showIndicator)
        SetItemText(8, controls.indicator);
    else
        InvalidateItem(8, true);
}

bool SheetDialog::PaintPageProgress(platform::HDC dc)
{
    if (dc == nullptr || sheet->progress != 2 || sheet->pageCount <= 1 || !GetItem(8).GetHandle())
        return false;
    constexpr int BarWidth = 64;
    constexpr int BarHeight = 8;
    const platform::Rect indicator = GetItemRect(8);
    // The bar is centred on the control: an indicator from 300 to 400 gives (700 - 64) / 2 = 318,
    // so the bar runs from 318 to 382.
    const int left = (indicator.left + indicator.right - BarWidth) / 2;
    const int top = (indicator.top + indicator.bottom - BarHeight) / 2;
    DC draw(*dc);
    sheet->DrawEntryProgress(draw, {left, top, left + BarWidth, top + BarHeight}, pages.GetCurrent());
    return true;
}

bool SheetDialog::OnPaint(platform::HDC dc, const platform::Rect&) { return PaintPageProgress(dc); }

void SheetDialog::UpdateStatusLine()
{
    if (GetItem(18).GetHandle())
    {
        const Expand text(Literal("[Population étudiée] : [Nombre d'observations] observations"));
        String expanded;
        // Without a study there is nothing to expand from, and the line is set to an empty text.
        if (study != nullptr)
        {
            StudyObjectServices services(*study);
            (void)text.ExpandFields(&services, sheet, nullptr, -1, pages.GetCurrent(), expanded, false);
        }
        SetItemText(18, expanded);
    }
    const bool ownProfile = !sheet->profile.expression.IsEmpty();
    // A template without the properties button has no single-card mode: control 15 then depends on
    // the sheet's own profile alone.
    if (!GetItem(16).GetHandle())
    {
        ShowItem(15, ownProfile);
        return;
    }
    // With exactly one card, its properties (16) take the place of choosing (14) and clearing (15)
    // a profile; with none or several it is the other way round.
    const bool oneCard = sheet->CountObjects(SheetDialogCardKinds) == 1;
    ShowItem(16, oneCard);
    ShowItem(14, !oneCard);
    ShowItem(15, !oneCard && ownProfile);
}

void SheetDialog::SwitchSheet(Sheet& other)
{
    // The order matters: media and context refer to objects that RestoreCopy replaces, and
    // RestoreCopy works on the current sheet, so it must run before the pointer changes. The new
    // sheet is copied before it is shown. The band stays where the first sheet's toolbar value put
    // it.
    StopMedia();
    context = nullptr;
    RestoreCopy();
    sheet = &other;
    survey = other.GetSurvey();
    TakeSheetOver();
    window.SetSheet(sheet);
    // Called after the copy and the window have the new sheet and before its first page is shown,
    // so an override finds the new objects.
    OnSheetObjectsRead();
    ShowPage(0, false, true);
    window.UpdateScrolling();
    UpdateStatusLine();
}

void SheetDialog::ReadSheetBack()
{
    // The copy is kept as it is, so the sheet can be reverted again later. The caller refreshes
    // the status line and the view.
    StopMedia();
    context = nullptr;
    RestoreCopy();
    OnSheetObjectsRead();
}

void SheetDialog::RestoreCopy()
{
    // Reading the copy replaces every object: the sheet's window must not
    // keep one of them as its context, dragged or edited object.
    if (View* view = copy.IsTaken() ? FindSheetView(sheet) : nullptr)
        for (const auto& object : sheet->GetObjects())
            view->ForgetObject(object.get());
    (void)copy.Restore(*sheet);
}

void SheetDialog::TakeSheetOver()
{
    copy = SheetCopy();
    copy.Take(*sheet);
}

void SheetDialog::Finish() { EndDialog(platform::IDOK); }

bool SheetDialog::OnClose()
{
    // Finish is virtual, so closing the window takes the same way out as OK, including what a
    // derived dialog does first.
    Finish();
    return true;
}

// A window gets its destroy message before its children go, so the sheet window that media plays
// in still exists here.
void SheetDialog::OnDestroy() { StopMedia(); }

void SheetDialog::PreviousPage()
{
    // Back has already moved the history to the earlier page, so ShowPage must not push it again.
    if (pages.Back())
        ShowPage(pages.GetCurrent(), false, false);
}

void SheetDialog::NextPage()
{
    // Pages count from 0: on a sheet of 3 pages, page 2 is the last and 2 + 1 < 3 stops here.
    if (pages.GetCurrent() + 1 < sheet->pageCount)
        ShowPage(pages.GetCurrent() + 1, true, false);
}

Object* SheetDialog::HitObject(platform::Point point)
{
    const int page = pages.GetCurrent();
    // Cards are tried first, so a card wins over a shape, text box or media object at the same
    // point.
    if (Object* card = sheet->FindActionObjectAt(point.x, point.y, KindVariableCard | KindGroupCard, record, page))
        return card;
    return sheet->FindActionObjectAt(point.x, point.y, SheetDialogActionKinds, record, page);
}

platform::HCURSOR SheetDialog::GetCursorAt(platform::Point point)
{
    // Uses the same hit test as OnSheetClick, so the cursor changes just where a click finds an
    // object.
    if (HitObject(point) != nullptr)
        return platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(32777));
    return platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(platform::IDC_ARROW));
}

void SheetDialog::OnSheetClick(platform::Point point)
{
    Object* object = HitObject(point);
    if (object == nullptr)
        return;
    const unsigned kind = object->GetKind();
    if (kind == KindVariableCard || kind == KindGroupCard)
    {
        // The context is set first because RunCardCommand works on the context card.
        context = object;
        (void)RunCardCommand(kind == KindGroupCard ? 35028u : 35043u);
        return;
    }
    // A text box that is not an editable legend goes on to its click action below.
    if (auto* legend = kind == KindTextBox ? dynamic_cast<LegendObject*>(object) : nullptr;
        legend != nullptr && legend->editable != 0)
    {
        (void)EditLegendText(*legend);
        return;
    }
    // The press callback sends the command a real button click would send, so mapped and
    // overridden handlers run alike. SendMessage returns after the handler has finished.
    ViewerClickTarget target(
        *this,
        [this](int id) {
            (void)platform::SendMessage(Window::GetHandle(), platform::WM_COMMAND,
                                        platform::MAKEWPARAM(static_cast<unsigned>(id), platform::BN_CLICKED),
                                        reinterpret_cast<platform::LPARAM>(GetItem(id).GetHandle()));
        },
        [this](const String& name) {
            // An unknown name or the sheet already shown does nothing, so a link to itself does
            // not reset the dialog.
            if (study != nullptr && study->sheets)
                if (Sheet* other = study->sheets->FindByName(name); other != nullptr && other != sheet)
                    SwitchSheet(*other);
        });
    // The object must not be used after this call: the action may switch sheets, which replaces
    // the objects of the sheet it came from.
    RunFormClickAction(*object, sheet->pageCount, target);
}

void SheetDialog::ChooseView()
{
    if (study == nullptr || !study->sheets)
        return;
    const platform::HMENU menu = platform::CreatePopupMenu();
    // Menu ids are positions in this list plus one, not sheet indexes, as sheets of other kinds
    // are left out. With the second of three sheets skipped, ids 1 and 2 mean sheets 0 and 2.
    std::vector<Sheet*> views;
    for (int i = 0; i < study->sheets->GetCount(); ++i)
    {
        Sheet* view = study->sheets->GetAt(i);
        if (view == nullptr || view->kind < 0 || view->kind > 3)
            continue;
        views.push_back(view);
        const String name = view->GetNameInCurrentLanguage();
        (void)platform::AppendMenu(menu, platform::MF_STRING | (view == sheet ? platform::MF_CHECKED : 0u),
                                   views.size(), name.GetText());
    }
    const platform::Point at = SheetDialogMenuPoint(GetItem(9).GetHandle());
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_LEFTALIGN, at.x, at.y, 0,
                                                owner != nullptr ? owner : Window::GetHandle(), nullptr);
    (void)platform::DestroyMenu(menu);
    // A dismissed menu returns 0, which is why the ids start at 1. Choosing the checked view again
    // changes nothing.
    if (chosen >= 1 && chosen <= static_cast<int>(views.size()) && views[chosen - 1] != sheet)
        SwitchSheet(*views[chosen - 1]);
}

void SheetDialog::ChooseCopy()
{
    const platform::HMENU menu = platform::CreatePopupMenu();
    const char* items[] = {"Copier texte", "Copier image"};
    for (unsigned i = 0; i < 2; ++i)
    {
        String text = Literal(items[i]);
        (void)TranslateText(text);
        (void)platform::AppendMenu(menu, platform::MF_STRING, i + 1, text.GetText());
    }
    const platform::Point at = SheetDialogMenuPoint(GetItem(5).GetHandle());
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_LEFTALIGN, at.x, at.y, 0,
                                                Window::GetHandle(), nullptr);
    (void)platform::DestroyMenu(menu);
    // A result of 0, from a menu closed without a choice, matches neither branch.
    if (chosen == 1)
        (void)CopyTextToClipboard(sheet->GetPageText(0, pages.GetCurrent(), false), true);
    else if (chosen == 2)
        (void)CopyPagePicture();
}

bool SheetDialog::CopyPagePicture()
{
    // The objects drawn as on a form page, within the current page's content,
    // as a PNG picture: no program here reads enhanced metafiles.
    const platform::Rect area =
        platform::IntersectRects(sheet->GetObjectsRect(0, false, false), sheet->GetContentRect(pages.GetCurrent()));
    if (area.IsEmpty())
        return false;
    DC dc(area.Width(), area.Height());
    Sheet::FillWindowColour(dc, {0, 0, area.Width(), area.Height()});
    // Shifts the drawing so that the corner of the area falls on the bitmap's first pixel: with an
    // area starting at 40, 30, a point at 50, 45 lands on pixel 10, 15.
    dc.SetOrigin(-area.left, -area.top);
    dc.SetGdiPlusMode(sheet->UsesAntiAliasing());
    {
        // Output rendering lasts for this block alone and ends before the bitmap is read.
        ScopedOutputRendering formPage;
        sheet->PaintObjects(dc, area, record, -1, false);
    }
    const std::shared_ptr<platform::Bitmap> bitmap = dc.GetBitmap();
    std::vector<std::uint8_t> png;
    // Checked before the clipboard is emptied, so a failed encoding leaves its old content in
    // place.
    if (!bitmap || platform::EncodePng(*bitmap, png) != platform::ImageError::None)
        return false;
    platform::Clipboard::Empty();
    return platform::SetClipboardPicture(
        platform::ClipboardPicture::Png,
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

void SheetDialog::ClearProfile()
{
    // Changes the shown sheet, not the copy: reverting or closing brings the earlier profile back.
    sheet->profile = Profile();
    sheet->profile.active = 0;
    // Marked before Recalculate, so the objects that follow the profile are known as out of date
    // when it runs.
    for (const auto& object : sheet->GetObjects())
        if ((object->GetKind() & SheetDialogProfileKinds) != 0)
            object->MarkModified();
    (void)sheet->Recalculate(true);
    UpdateStatusLine();
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
}

// The page indicator, the status line and the observation number are drawn in blue.
platform::LRESULT SheetDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {8, 18, 19}, 0xFF0000);
    return Dialog::WindowProc(message, wParam, lParam);
}

void SheetDialog::ShowStudyTables()
{
    // The study's command of the survey's dictionary and data.
    if (auto* document = dynamic_cast<Document*>(study))
        (void)document->OnCmdMsg(SheetDialogTablesCommand, nullptr);
    (void)sheet->Recalculate(true);
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
}

void SheetDialog::EnterExploration()
{
    if (auto* document = dynamic_cast<Document*>(study))
    {
        (void)document->GoToStage(ExplorationStage, sheet, 1, false);
        // The application enters exploration once this dialog is gone.
        Service<DocumentShell>::Get().SetPendingFormAction(0, 0, ExplorationStage);
    }
    EndDialog(platform::IDOK);
}

void SheetDialog::AttachIconButton(int control, unsigned icon)
{
    const platform::HWND item = GetItem(control).GetHandle();
    if (item == nullptr)
        return;
    // The button types are values within BS_TYPEMASK, not separate bits, so the old type is
    // cleared before BS_OWNERDRAW is set; the other style bits stay.
    const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(item, platform::GWL_STYLE));
    (void)platform::SetWindowLong(item, platform::GWL_STYLE,
                                  static_cast<long>((style & ~platform::BS_TYPEMASK) | platform::BS_OWNERDRAW));
    auto button = std::make_unique<IconButton>();
    // Kept in the dialog's list because the IconButton object has to live as long as the control
    // it subclasses.
    if (button->SubclassWithIcon(control, icon, Window::GetHandle()))
        iconButtons.push_back(std::move(button));
}

void SheetDialog::RunActions()
{
    // Computing again writes the survey: only when this program holds it alone.
    SheetActionsDialog dialog(GetProgramValues().dataLockMode == 2);
    // Cancel comes through here too: its id, 2, is none of the actions 3 to 5, so ApplyAction
    // merely recomputes, repaints and takes the focus back.
    ApplyAction(static_cast<int>(dialog.DoModal(Window::GetHandle())));
}

void SheetDialog::ApplyAction(int action)
{
    if (action == SheetActionsDialog::SimulateAction)
    {
        Object* first = nullptr;
        // The first card in the sheet's object order, not by position; without a card on the page
        // nothing is simulated.
        for (const auto& object : sheet->GetObjects())
            if ((object->GetKind() == KindVariableCard || object->GetKind() == KindGroupCard) &&
                object->pageIndex == pages.GetCurrent())
            {
                first = object.get();
                break;
            }
        if (first != nullptr)
        {
            context = first;
            (void)RunCardCommand(first->GetKind() == KindGroupCard ? 35028u : 35043u);
        }
    }
    else if (action == SheetActionsDialog::RecomputeAction && study != nullptr)
    {
        // The message appears on success alone; the sheet is recomputed below in either case.
        if (study->Recompute(nullptr, true))
        {
            String done = Literal("Calcul des variables effectué.");
            (void)TranslateText(done);
            (void)platform::MessageBox(Window::GetHandle(), done.GetText(), "",
                                       platform::MB_OK | platform::MB_ICONINFORMATION);
        }
    }
    else if (action == SheetActionsDialog::RevertAction)
    {
        // The objects are read again: the context card is gone with the simulations.
        ReadSheetBack();
        // The sheet's own profile may have come back with the copy, so buttons 14 to 16 are set
        // again.
        UpdateStatusLine();
    }
    (void)sheet->Recalculate(true);
    (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
    (void)platform::SetFocus(window.GetHandle());
}
