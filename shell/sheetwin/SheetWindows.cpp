/*
 * Gives each shown sheet one framed window and keeps these windows in a registry that owns them.
 * ShowSheet raises the existing window or opens a new one. A window goes by one of two roads:
 * CloseSheetView releases and deletes it directly, while the close box destroys the window first
 * and PostNcDestroy then deletes the object. Both pass through ReleaseSheetWindow, which clears
 * the registry's pointers and stores the placement in the sheet.
 */
#include "shell/sheetwin/SheetWindows.h"

#include "platform/framework/Application.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/frame/ChildWnd.h"
#include "shell/view/View.h"
#include "shell/view/ViewPrint.h"
#include "study/Study.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// One sheet's frame and its view, as long as the window lives.
class SheetWindow : public ChildWnd
{
public:
    explicit SheetWindow(Sheet& sheet) : view(std::make_unique<View>(sheet)) {}
    ~SheetWindow() override
    {
        destroying = true;
        // Leaves view null before the frame is destroyed, so a size message arriving meanwhile is
        // ignored by OnSize.
        view.reset();
        if (hwnd)
            (void)DestroyWindow();
    }

    // On failure the object is left to the caller, whose deletion of it also destroys a frame
    // already created.
    bool Open()
    {
        Sheet& sheet = *view->GetSheet();
        // A copy, because the test for a maximised window further down needs the placement as it
        // was before the window existed.
        const platform::Rect saved = sheet.viewRect;
        const platform::Rect placed = saved.IsEmpty() ? DefaultSheetWindowRect : saved;
        if (!CreateInMainFrame(placed))
            return false;
        if (!view->Create(hwnd))
            return false;
        SetActiveView(view.get());
        view->OnInitialUpdate();
        (void)platform::ShowWindow(hwnd, platform::SW_SHOW);
        // An empty saved rectangle that is not the never-shown mark was a maximised window.
        if (saved.IsEmpty() && saved.left != -1)
            Maximise();
        view->framedMaximised = IsMaximised();
        return true;
    }
    View& GetView() { return *view; }

protected:
    void OnSize(platform::UINT kind, int cx, int cy) override
    {
        ChildWnd::OnSize(kind, cx, cy);
        // The frame can be sized before Open has created the view's window, or after the
        // destructor has dropped the view.
        if (view && view->GetHandle())
        {
            (void)platform::MoveWindow(view->GetHandle(), 0, 0, cx, cy, true);
            view->framedMaximised = IsMaximised();
        }
    }
    void OnChildActivate(bool active) override;
    // The close box and Ctrl+F4: the window goes, and with it this object.
    bool OnClose() override;
    void PostNcDestroy() override;

private:
    std::unique_ptr<View> view;
    // Set while the registry deletes the object: its window then goes without
    // the object deleting itself once more.
    bool destroying = false;
};

// Only the list owns its windows. The active and preview pointers are borrowed and must be cleared
// before what they point to is deleted.
struct SheetWindowRegistry
{
    std::vector<std::unique_ptr<SheetWindow>> windows;
    SheetWindow* active = nullptr;
    View* preview = nullptr;
};

SheetWindowRegistry& SheetWindows()
{
    static SheetWindowRegistry registry;
    return registry;
}

SheetWindow* FindSheetWindow(const Sheet* sheet)
{
    // Window and sheet are matched through the sheet's view pointer, so a sheet without a view has
    // no window here.
    if (!sheet || !sheet->view)
        return nullptr;
    for (const auto& window : SheetWindows().windows)
        if (&window->GetView() == sheet->view)
            return window.get();
    return nullptr;
}

void ActivateSheetWindow(SheetWindow& window)
{
    SheetWindows().active = &window;
    window.Activate();
    (void)platform::SetFocus(window.GetView().GetHandle());
}

// The user brought another sheet's window to the front.
void SheetWindow::OnChildActivate(bool active)
{
    SheetWindowRegistry& registry = SheetWindows();
    // Losing activation clears the pointer only if it still names this window. When B is activated
    // before A hears of its own deactivation, B stays the active one.
    if (active)
        registry.active = this;
    else if (registry.active == this)
        registry.active = nullptr;
    ChildWnd::OnChildActivate(active);
}

// The registry lets go of a window about to close: it is no longer the
// active or the previewed one, and its sheet keeps the window's placement.
void ReleaseSheetWindow(SheetWindow& window)
{
    SheetWindowRegistry& registry = SheetWindows();
    if (registry.active == &window)
        registry.active = nullptr;
    if (registry.preview == &window.GetView())
        registry.preview = nullptr;
    Sheet* sheet = window.GetView().GetSheet();
    // A maximised window is stored as an empty rectangle, which Open takes as the sign to maximise
    // again; otherwise the frame's own rectangle is kept.
    if (sheet)
        sheet->viewRect = window.IsMaximised() ? platform::Rect{} : window.GetView().GetFrameRect(sheet->viewRect);
}

// Deletes the window's object; its window goes with it when it is still there.
void DeleteSheetWindow(SheetWindow& window)
{
    std::vector<std::unique_ptr<SheetWindow>>& windows = SheetWindows().windows;
    const auto held = std::find_if(windows.begin(), windows.end(), [&window](const auto& w) { return w.get() == &window; });
    if (held == windows.end())
        return;
    // Out of the list first: the window's last messages may look the list up.
    std::unique_ptr<SheetWindow> gone = std::move(*held);
    windows.erase(held);
    gone.reset();
}

bool SheetWindow::OnClose()
{
    // A refusal to close also returns true; the window and its registry entry then stay as they
    // were.
    if (!CanClose())
        return true;
    // The placement has to be taken while the window still exists. After DestroyWindow this object
    // is gone, so no member may be used past that call.
    ReleaseSheetWindow(*this);
    (void)DestroyWindow(); // deletes this object (PostNcDestroy)
    return true;
}

void SheetWindow::PostNcDestroy()
{
    ChildWnd::PostNcDestroy();
    // When the destructor is what destroyed the window, the flag is set and the deletion is
    // already under way. Otherwise this call ends the object's life and must remain the last
    // statement.
    if (!destroying)
        DeleteSheetWindow(*this);
}

} // namespace

View* FindSheetView(const Sheet* sheet)
{
    SheetWindow* window = FindSheetWindow(sheet);
    return window ? &window->GetView() : nullptr;
}

bool ShowSheet(Sheet* sheet)
{
    if (!sheet)
        return false;
    if (SheetWindow* window = FindSheetWindow(sheet))
    {
        ActivateSheetWindow(*window);
        return true;
    }
    // Kept out of the registry until Open succeeds, so a window that failed to open is never found
    // there and is deleted on return.
    auto window = std::make_unique<SheetWindow>(*sheet);
    if (!window->Open())
        return false;
    // Taken before the pointer is moved into the list; the window object itself does not move. The
    // title is set only after that, because UpdateSheetTitle finds the window through the
    // registry.
    SheetWindow& shown = *window;
    SheetWindows().windows.push_back(std::move(window));
    (void)UpdateSheetTitle(sheet);
    ActivateSheetWindow(shown);
    return true;
}

void CloseSheetView(Sheet* sheet)
{
    SheetWindow* window = FindSheetWindow(sheet);
    if (!window)
        return;
    // Release comes first, since it reads the placement from the window that the next call
    // deletes.
    ReleaseSheetWindow(*window);
    DeleteSheetWindow(*window);
}

void MaximiseSheetWindow(Sheet* sheet)
{
    if (SheetWindow* window = FindSheetWindow(sheet))
    {
        window->Maximise();
        window->GetView().framedMaximised = window->IsMaximised();
    }
}

void ShowSheetWindow(Sheet* sheet, int command)
{
    if (SheetWindow* window = FindSheetWindow(sheet))
        (void)platform::ShowWindow(window->GetHandle(), command);
}

// A modified sheet N in folder F of study S gives "S - F - N *"; without a folder, "S - N *".
String MakeSheetTitle(const Sheet& sheet)
{
    String title = sheet.GetStudy() ? sheet.GetStudy()->GetName() : String();
    title += " - ";
    if (!sheet.folder.IsEmpty())
    {
        title += sheet.folder;
        title += " - ";
    }
    title += sheet.GetNameInCurrentLanguage();
    if (sheet.modified)
        title += " *";
    return title;
}

// Returns 1 whenever the sheet has a window, even if the title was already right and was not set
// again.
int UpdateSheetTitle(Sheet* sheet)
{
    SheetWindow* window = FindSheetWindow(sheet);
    if (!window)
        return 0;
    const String title = MakeSheetTitle(*sheet);
    if (window->GetText() != title.GetText())
        window->SetText(title.GetText());
    return 1;
}

Sheet* GetActiveSheet()
{
    const SheetWindowRegistry& registry = SheetWindows();
    // A preview takes precedence over the active window for as long as it is set.
    if (registry.preview)
        return registry.preview->GetSheet();
    return registry.active ? registry.active->GetView().GetSheet() : nullptr;
}

void SetPreviewView(View* view) { SheetWindows().preview = view; }

bool PrintSheet(Sheet* sheet, int record, int page, bool direct)
{
    if (!sheet)
        return false;
    // Remembered before ShowSheet makes the printed sheet active, so that the user's sheet can be
    // brought back at the end.
    Sheet* active = GetActiveSheet();
    const bool hadWindow = FindSheetWindow(sheet) != nullptr;
    if (!ShowSheet(sheet))
        return false;
    // The request travels through shared state that is filled just before Print and reset right
    // after it, so a later print does not inherit this record and page.
    CurrentPrintRequest() = SheetPrintRequest{record, page, direct};
    const bool printed = FindSheetView(sheet)->Print();
    CurrentPrintRequest() = SheetPrintRequest{};
    // Only a window opened for this print is closed again; one the user already had stays open.
    if (!hadWindow)
        CloseSheetView(sheet);
    if (active)
        (void)ShowSheet(active);
    return printed;
}
