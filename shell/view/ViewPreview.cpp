/*
 * Runs the print preview window, of which one at most is held, in ViewPreviewShown.
 * ShowViewPreview closes the old preview, opens a new one and stores it only if its window could
 * be made. Clicks reach Press through OnCommand; it changes the page or zoom and asks for a
 * repaint, and OnPaint draws that page with the sheet's own paint calls. Open registers the
 * preview and notes the sheet's identity, and Forget undoes both once, whether the window or the
 * object goes first.
 */
#include "shell/view/ViewPreview.h"

#include "core/text/String.h"
#include "objects/RenderFlags.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "shell/view/ViewPrint.h"
#include "ui/draw/DC.h"

#include <algorithm>
#include <memory>

namespace
{

// The buttons are 24 high and start at 4, which centres them in this bar; OnPaint places the page
// area below it.
constexpr int ViewPreviewBarHeight = 32;
constexpr int ViewPreviewButtonWidth = 100;
constexpr int ViewPreviewMargin = 8;
constexpr int ViewPreviewGrey = 0x808080;

struct ViewPreviewButtonText
{
    ViewPreview::Button id;
    const char* text;
};

// The order here is the order on the bar, from the left. The six visible buttons end at 8 + 6 *
// 100 + 5 * 4 = 628, inside the 800 wide window that Open asks for.
constexpr ViewPreviewButtonText ViewPreviewButtons[] = {
    {ViewPreview::PrintButton, "Imprimer..."},    {ViewPreview::NextButton, "Suivante"},
    {ViewPreview::PreviousButton, "Précédente"},  {ViewPreview::ZoomInButton, "Zoom avant"},
    {ViewPreview::ZoomOutButton, "Zoom arrière"}, {ViewPreview::CloseButton, "Fermer"},
    {ViewPreview::PageCountButton, ""},
};

std::unique_ptr<ViewPreview>& ViewPreviewShown()
{
    static std::unique_ptr<ViewPreview> shown;
    return shown;
}

// The printed page at the preview's scale, as the printer gets it: no page
// frames, numbers, bands or handles.
void PaintViewPreviewPage(Sheet& sheet, DC& dc, int page, const platform::Rect& target)
{
    const platform::Rect paper = sheet.GetFullPageRect(page);
    // The white paper is filled before the mapping is set, because target is in window pixels;
    // what follows is in sheet units.
    dc.FillRectangle(target, 0xFFFFFF);
    dc.SetMapping(paper, target);
    dc.SetGdiPlusMode(sheet.UsesAntiAliasing());
    // Must be declared before the paint calls, as it works for the rest of this scope.
    ScopedOutputRendering printing;
    sheet.PaintReadingFrame(dc, -1, page);
    sheet.PaintBackground(dc, page);
    sheet.PaintMaskObjects(dc, -1, page, false);
    sheet.PaintObjects(dc, paper, -1, -1, false);
}

} // namespace

ViewPreview::ViewPreview(View& view) : view(view) {}

ViewPreview::~ViewPreview()
{
    // Destroying the window can call OnDestroy and so Forget again; the second call finds
    // registered false and does nothing.
    Forget();
    if (GetHandle())
        (void)DestroyWindow();
}

int ViewPreview::GetPageCount() const
{
    Sheet* sheet = view.GetSheet();
    // At least 1, even without a sheet, so that the last page index in Press is never negative.
    return sheet ? std::max(sheet->pageCount, 1) : 1;
}

bool ViewPreview::Open(platform::HWND owner)
{
    // The view must have a sheet here; unlike the other methods, this one does not test for null.
    Sheet& sheet = *view.GetSheet();
    view.EndEdit(false);
    PrintingStopped() = false;
    // Kept so that Forget can put the identity back when the preview closes.
    savedIdentity = sheet.scannerId;
    (void)sheet.Recalculate(false);
    sheet.DeselectAll();
    const platform::Rect area{60, 60, 60 + 800, 60 + 900};
    const String title = Literal("Aperçu avant impression");
    if (!CreateEx(0, nullptr, title.GetText(), platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, area, owner))
        return false;
    SetPreviewView(&view);
    registered = true;
    CreateButtons();
    EnableButtons();
    return true;
}

void ViewPreview::CreateButtons()
{
    int x = ViewPreviewMargin;
    for (const ViewPreviewButtonText& button : ViewPreviewButtons)
    {
        const String text = Literal(button.text);
        const bool shown = button.id != PageCountButton;
        // For a child window the menu argument is the control's id, which GetItem and OnCommand
        // use to find the button again.
        const platform::HWND made = platform::CreateWindowEx(
            0, "Button", text.GetText(),
            platform::WS_CHILD | platform::BS_PUSHBUTTON | (shown ? platform::WS_VISIBLE : 0u), x, 4,
            ViewPreviewButtonWidth, ViewPreviewBarHeight - 8, GetHandle(),
            reinterpret_cast<platform::HMENU>(static_cast<platform::UINT_PTR>(button.id)), nullptr, nullptr);
        (void)made;
        // The hidden button takes no room on the bar.
        if (shown)
            x += ViewPreviewButtonWidth + 4;
    }
}

void ViewPreview::EnableButtons()
{
    const auto enable = [this](Button id, bool on) {
        if (platform::HWND button = GetItem(id))
            (void)platform::EnableWindow(button, on);
    };
    // With 3 pages, page 2 is the last: 2 + 1 < 3 is false and the button goes grey.
    enable(NextButton, page + 1 < GetPageCount());
    enable(PreviousButton, page > 0);
    enable(ZoomInButton, zoom < 2);
    enable(ZoomOutButton, zoom > 0);
}

void ViewPreview::Press(Button button)
{
    switch (button)
    {
    // The limits are applied here as well as by greying the buttons, because Press can also be
    // called directly.
    case NextButton: page = std::min(page + 1, GetPageCount() - 1); break;
    case PreviousButton: page = std::max(page - 1, 0); break;
    case ZoomInButton: zoom = std::min(zoom + 1, 2); break;
    case ZoomOutButton: zoom = std::max(zoom - 1, 0); break;
    case PrintButton:
    {
        // The print goes through the print dialog once the preview is closed.
        View& printed = view;
        // Closing destroys this object when it is the preview shown. The view is therefore held in
        // a local reference, and no member may be used after this call.
        CloseViewPreview(&printed);
        CurrentPrintRequest() = SheetPrintRequest{-1, -1, false};
        (void)printed.Print();
        return;
    }
    case CloseButton: CloseViewPreview(&view); return;
    case PageCountButton: return;
    }
    EnableButtons();
    if (GetHandle())
        (void)platform::InvalidateRect(GetHandle(), nullptr, false);
}

bool ViewPreview::OnCommand(platform::UINT id, platform::UINT code, platform::HWND)
{
    if (code != platform::BN_CLICKED || id < PrintButton || id > PageCountButton)
        return false;
    Press(static_cast<Button>(id));
    return true;
}

void ViewPreview::OnSize(platform::UINT, int, int)
{
    // The scale depends on the window's size, so all of it is drawn again.
    if (GetHandle())
        (void)platform::InvalidateRect(GetHandle(), nullptr, false);
}

bool ViewPreview::OnPaint(platform::HDC dc, const platform::Rect&)
{
    Sheet* sheet = view.GetSheet();
    platform::Rect client;
    (void)platform::GetClientRect(GetHandle(), &client);
    const int width = client.Width();
    const int height = client.Height() - ViewPreviewBarHeight;
    if (!sheet || !dc || width <= 0 || height <= 0)
        return true;
    // The drawing covers only the area below the bar, so its y = 0 is the window's y = 32.
    DC drawing(width, height);
    drawing.FillRectangle({0, 0, width, height}, ViewPreviewGrey);
    // The whole page fits the window; each zoom step enlarges it by half.
    const platform::Rect paper = sheet->GetFullPageRect(page);
    // An area of 816 by 1016 and a paper of 1000 by 2000 give 0.8 and 0.5, so the page is drawn at
    // 0.5, 500 wide, with left at 158.
    const double fit = std::min(double(width - 2 * ViewPreviewMargin) / std::max(paper.Width(), 1),
                                double(height - 2 * ViewPreviewMargin) / std::max(paper.Height(), 1));
    // In a window smaller than its margins fit is negative, and the floor of 0.01 keeps the scale
    // positive.
    const double scale = std::max(fit, 0.01) * (1.0 + 0.5 * zoom);
    const int pageWidth = std::max(1, static_cast<int>(paper.Width() * scale));
    const int pageHeight = std::max(1, static_cast<int>(paper.Height() * scale));
    // A page wider than the area starts at the margin and runs past the right side.
    const int left = std::max(ViewPreviewMargin, (width - pageWidth) / 2);
    const platform::Rect target{left, ViewPreviewMargin, left + pageWidth, ViewPreviewMargin + pageHeight};
    PaintViewPreviewPage(*sheet, drawing, page, target);
    dc->DrawBitmap(*drawing.GetBitmap(), 0, ViewPreviewBarHeight);
    return true;
}

void ViewPreview::Forget()
{
    if (!registered)
        return;
    // Cleared first, so that the steps below run once for each successful Open.
    registered = false;
    SetPreviewView(nullptr);
    // As a print that ends early: closed before its last page, the preview stopped.
    PrintingStopped() = page + 1 < GetPageCount();
    if (Sheet* sheet = view.GetSheet())
        sheet->scannerId = savedIdentity;
}

// The object outlives its window here: it stays in ViewPreviewShown until CloseViewPreview resets
// it, which is why other methods test the handle.
void ViewPreview::OnDestroy() { Forget(); }

ViewPreview* ShowViewPreview(View& view)
{
    // The old preview must go first: its Forget clears the program's preview view, which would
    // otherwise undo the registration of the new one.
    CloseViewPreview(nullptr);
    auto preview = std::make_unique<ViewPreview>(view);
    if (!preview->Open(view.GetHandle()))
        return nullptr;
    ViewPreviewShown() = std::move(preview);
    return ViewPreviewShown().get();
}

ViewPreview* GetViewPreview() { return ViewPreviewShown().get(); }

void CloseViewPreview(const View* view)
{
    std::unique_ptr<ViewPreview>& shown = ViewPreviewShown();
    if (shown && (!view || &shown->GetView() == view))
        shown.reset();
}
