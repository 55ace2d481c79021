/*
 * Shows one observation in a modal dialog as a list of answers, a picture or an open text.
 * ShowObservationViewer keeps the window's data on its stack; the dialog procedure stores the
 * pointer at WM_INITDIALOG and passes later commands to ViewerCommand. A command that changes the
 * state is followed by ViewerLoad, which fetches the content, and then by ViewerShowControls,
 * which adjusts the controls. The picture is a child window whose bitmap, zoom and scroll
 * positions sit in a map keyed by its handle, so it paints and scrolls without the dialog's data.
 */
#include "analysis/document/entry/ViewerWindow.h"

#include "analysis/document/AnswerFiles.h"
#include "analysis/document/AnswerPaging.h"
#include "analysis/document/AnswerValues.h"
#include "analysis/document/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ScrollSteps.h"
#include "analysis/document/TextTransfer.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int ViewerPlaceholder = 5;
constexpr int ViewerList = 10;
constexpr int ViewerText = 15;
constexpr int ViewerAnswersRadio = 13;
constexpr int ViewerImagesRadio = 12;
constexpr int ViewerTextsRadio = 16;
constexpr const char* ViewerPictureClass = "dib";

// Must outlive the dialog, which holds only a raw pointer to it. picture stays null when the child
// window could not be created.
struct ViewerWindowData
{
    SurveyDocument* doc = nullptr;
    ViewerState state;
    HWND picture = nullptr;
};

// The state left by the previous viewer. The next opening takes its display mode and zoom from
// here; before the first one it holds the defaults.
ViewerState& ViewerLast()
{
    static ViewerState last;
    return last;
}

// The picture of each "dib" window and the status it draws without one.
struct ViewerPicture
{
    // Null means there is nothing to draw, and status is painted instead.
    std::shared_ptr<platform::Bitmap> bitmap;
    std::string status;
    int zoom = ZoomFit;
    int scrollX = 0;
    int scrollY = 0;
};

// Looking up a window with [] creates its entry, so a message that comes before any picture is
// loaded finds an empty one.
std::map<HWND, ViewerPicture>& ViewerPictures()
{
    static std::map<HWND, ViewerPicture> pictures;
    return pictures;
}

// Both ranges from the picture and the client area; the positions are kept
// within them.
void ViewerSetScrollRanges(HWND window, ViewerPicture& p)
{
    platform::Rect client;
    platform::GetClientRect(window, &client);
    // Without a bitmap both ranges are 0, and the clamps below bring the positions back to 0.
    // std::clamp needs a range that is not negative.
    const int columns = p.bitmap ? ImageScrollRange(p.bitmap->Width(), client.right, p.zoom) : 0;
    const int rows = p.bitmap ? ImageScrollRange(p.bitmap->Height(), client.bottom, p.zoom) : 0;
    p.scrollX = std::clamp(p.scrollX, 0, columns);
    p.scrollY = std::clamp(p.scrollY, 0, rows);
    (void)platform::SetScrollRange(window, platform::SB_HORZ, 0, columns, false);
    (void)platform::SetScrollRange(window, platform::SB_VERT, 0, rows, false);
    (void)platform::SetScrollPos(window, platform::SB_HORZ, p.scrollX, true);
    (void)platform::SetScrollPos(window, platform::SB_VERT, p.scrollY, true);
}

// thumb is the position carried by the scroll message; the position now in force comes from the
// window's entry in the map.
void ViewerScrollPicture(HWND window, unsigned code, int thumb, bool horizontal)
{
    ViewerPicture& p = ViewerPictures()[window];
    const int bar = horizontal ? platform::SB_HORZ : platform::SB_VERT;
    (void)ScrollWindowPosition(window, bar, horizontal ? p.scrollX : p.scrollY, code, thumb);
}

void ViewerPaintPicture(HWND window)
{
    ViewerPicture& p = ViewerPictures()[window];
    // Recomputed on each paint, so a resize, a new bitmap or a zoom change only has to invalidate
    // the window. It must come before PlaceImage, which uses the clamped positions.
    ViewerSetScrollRanges(window, p);
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    platform::Rect client;
    platform::GetClientRect(window, &client);
    if (!p.bitmap)
    {
        // No picture: its status, centred in a band of the window.
        const int top = (client.bottom - 50) / 2;
        // A client area of 400 by 300 gives top 125 and the band 25, 125, 375, 175. With a width
        // under 50 the right edge is held at 25, so the band is empty rather than reversed.
        platform::Rect band{25, top, std::max(25, client.right - 25), top + 50};
        dc->DrawText(p.status, band, platform::DT_CENTER | platform::DT_WORDBREAK);
    }
    else
    {
        const ImagePlacement place =
            PlaceImage(p.bitmap->Width(), p.bitmap->Height(), client.right, client.bottom, p.zoom, p.scrollX, p.scrollY);
        auto source = platform::DeviceContext::CreateForBitmap(p.bitmap);
        const EntryRect& r = place.rect;
        (void)dc->StretchBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, *source, 0, 0, p.bitmap->Width(),
                             p.bitmap->Height(), platform::SRCCOPY);
        if (place.framed)
        {
            // The frame runs one pixel outside the image. For a rectangle 10, 10, 110, 60 it goes
            // through 9,9, then 110,9, then 110,60, then 9,60 and back; right and bottom are
            // already past the last image pixel, so only left and top need the -1.
            dc->SelectBrush(platform::BrushHandle());
            dc->SelectPen(platform::CreatePen(0, 1, platform::MakeColorRef(0, 0, 0)));
            dc->MoveTo(r.left - 1, r.top - 1);
            dc->LineTo(r.right, r.top - 1);
            dc->LineTo(r.right, r.bottom);
            dc->LineTo(r.left - 1, r.bottom);
            dc->LineTo(r.left - 1, r.top - 1);
        }
    }
    (void)platform::EndPaint(window, &paint);
}

platform::LRESULT ViewerPictureProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_PAINT: ViewerPaintPicture(window); return 0;
    case platform::WM_HSCROLL:
    case platform::WM_VSCROLL:
        // The high word holds 16 bits and is read as signed: 0xFFFF becomes -1, not 65535.
        ViewerScrollPicture(window, platform::LOWORD(wParam), static_cast<std::int16_t>(platform::HIWORD(wParam)),
                            message == platform::WM_HSCROLL);
        return 0;
    case platform::WM_LBUTTONDBLCLK:
    {
        ViewerPicture& p = ViewerPictures()[window];
        // Any zoom other than ZoomFit goes back to ZoomFit. The positions restart at 0 because an
        // offset measured at one zoom points elsewhere at another.
        p.zoom = p.zoom == ZoomFit ? ZoomNatural : ZoomFit;
        p.scrollX = 0;
        p.scrollY = 0;
        platform::InvalidateRect(window, nullptr, true);
        return 0;
    }
    // Releases this entry's hold on the bitmap. Window handles can be reused, so an entry left
    // behind could turn up under a later window.
    case platform::WM_DESTROY: ViewerPictures().erase(window); return 0;
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

HWND ViewerCreatePicture(HWND dialog)
{
    // Runs once per process, because a class name can't be registered twice. A failure is
    // remembered too: later calls return null without trying again.
    static const bool registered = [] {
        platform::WNDCLASS c;
        // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK and the zoom could not be
        // switched. The two redraw styles repaint the whole client area on a resize, which also
        // refreshes the scroll ranges.
        c.style = platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
        c.lpfnWndProc = ViewerPictureProc;
        c.hbrBackground = platform::COLOR_WINDOW + 1;
        c.lpszClassName = ViewerPictureClass;
        return platform::RegisterClass(c) != 0;
    }();
    if (!registered)
        return nullptr;
    platform::Rect r;
    // The placeholder control only marks the place in the template: its rectangle is taken over
    // and the control hidden.
    GetDlgItemRect(dialog, ViewerPlaceholder, &r);
    platform::ShowWindow(platform::GetDlgItem(dialog, ViewerPlaceholder), platform::SW_HIDE);
    return platform::CreateWindowEx(0, ViewerPictureClass, "",
                                    platform::WS_CHILD | platform::WS_BORDER | platform::WS_VISIBLE |
                                        platform::WS_HSCROLL | platform::WS_VSCROLL,
                                    r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, dialog, nullptr, nullptr, nullptr);
}

// Only BMP files are pictures of observations; anything else is unreadable.
void ViewerLoadPicture(ViewerWindowData& w)
{
    if (w.picture == nullptr)
        return;
    ViewerPicture& p = ViewerPictures()[w.picture];
    // Dropped before loading, so a failed load shows the status and not the previous observation's
    // picture.
    p.bitmap.reset();
    p.zoom = w.state.zoom;
    p.scrollX = 0;
    p.scrollY = 0;
    if (w.state.status == ImageFound)
    {
        std::vector<std::uint8_t> bytes;
        std::shared_ptr<platform::Bitmap> bitmap;
        // The format is judged from the bytes, not from the file's extension, and decoding is
        // tried only once they prove to be BMP.
        if (platform::ReadImageBytes(w.state.picturePath, bytes) == platform::ImageError::None &&
            platform::DetectImageFormat(bytes) == platform::ImageFormat::Bmp &&
            platform::LoadImageMemory(bytes, bitmap) == platform::ImageError::None)
            p.bitmap = bitmap;
        else
            w.state.status = ImageUnreadable;
    }
    // Has to follow the load, which may just have changed the status to ImageUnreadable.
    p.status = GetImageStatusText(w.state);
    platform::InvalidateRect(w.picture, nullptr, true);
}

void ViewerFillAnswers(ViewerWindowData& w, HWND dialog)
{
    SurveyDocument& doc = *w.doc;
    // The width is taken over all questions, hidden ones included, so the answer column stays put
    // whether or not they are listed.
    std::size_t width = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        width = std::max(width, GetQuestionListLabel(doc, q).size());
    ClearList(dialog, ViewerList);
    // The list is already cleared here, so a failed read leaves it empty instead of showing the
    // previous observation.
    if (!ReadObservation(doc, w.state.shown))
        return;
    // A copy, so every line is formatted from the record as it was read, whatever becomes of
    // doc.currentRecord during the loop.
    const std::vector<unsigned char> record = doc.currentRecord;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (ListSwitches().hideHiddenQuestions && doc.Question(q).Cachee == 1)
            continue;
        std::string label = GetQuestionListLabel(doc, q);
        // Pads with spaces: with a width of 8, "Age" gets five before the tab.
        label.resize(std::max(label.size(), width), ' ');
        AddListString(dialog, ViewerList, label + "\t " + FormatAnswer(doc, q, w.state.shown, record.data(), 200));
    }
}

void ViewerShowText(ViewerWindowData& w, HWND dialog)
{
    SurveyDocument& doc = *w.doc;
    std::string text;
    // The text is picked up from doc.openAnswers.current right after the call that reports it, as
    // that field belongs to the document and not to this window. With no question or no answer,
    // text 45 is shown.
    if (w.state.textQuestion >= 0 && GetOpenAnswerText(doc, w.state.textQuestion, w.state.shown) > 0)
        text = doc.openAnswers.current;
    SetDlgItemString(dialog, ViewerText, text.empty() ? EntryPaperText(45) : text);
}

// Loads picture, answers and text whichever of them is on display. A negative question index means
// the observation has no such content. BuildImagePath goes first because ViewerLoadPicture works
// from the path and status in the state.
void ViewerLoad(ViewerWindowData& w, HWND dialog)
{
    if (w.state.pictureQuestion >= 0)
    {
        (void)BuildImagePath(*w.doc, w.state, "");
        ViewerLoadPicture(w);
    }
    ViewerFillAnswers(w, dialog);
    if (w.state.textQuestion >= 0)
        ViewerShowText(w, dialog);
}

void ViewerShowControls(ViewerWindowData& w, HWND dialog)
{
    const ViewerControls c = UpdateViewerControls(*w.doc, w.state);
    auto enable = [dialog](int id, bool on) { platform::EnableWindow(platform::GetDlgItem(dialog, id), on); };
    auto show = [dialog](HWND window, bool on) { platform::ShowWindow(window, on ? platform::SW_SHOW : platform::SW_HIDE); };
    enable(3, c.previousEnabled);
    enable(4, c.nextEnabled);
    enable(6, c.transferEnabled);
    enable(ViewerImagesRadio, c.imagesEnabled);
    enable(ViewerTextsRadio, c.textsEnabled);
    show(w.picture, c.pictureShown);
    show(platform::GetDlgItem(dialog, ViewerList), c.listShown);
    show(platform::GetDlgItem(dialog, ViewerText), c.textShown);
    show(platform::GetDlgItem(dialog, 17), c.arrowsShown);
    show(platform::GetDlgItem(dialog, 18), c.arrowsShown);
    // ViewerTransfer reads this caption back as the header of the transferred list.
    platform::SetWindowText(dialog, c.title.c_str());
    SetDlgItemString(dialog, 14, c.countText);
}

int ViewerRadioOf(int mode) { return mode == 1 ? ViewerImagesRadio : mode == 2 ? ViewerTextsRadio : ViewerAnswersRadio; }

void ViewerInit(ViewerWindowData& w, HWND dialog)
{
    w.picture = ViewerCreatePicture(dialog);
    ViewerState& s = w.state;
    // The mode carried over from the previous viewer may not suit this survey: mode 2 with
    // textQuestion -1 falls back to the answers, mode 0.
    if ((s.displayMode == 1 && s.pictureQuestion < 0) || (s.displayMode == 2 && s.textQuestion < 0))
        s.displayMode = 0;
    // The range 12 to 16 takes in the three radio buttons 12, 13 and 16, so checking one clears
    // the other two.
    platform::CheckRadioButton(dialog, ViewerImagesRadio, ViewerTextsRadio, ViewerRadioOf(s.displayMode));
    ViewerLoad(w, dialog);
    ViewerShowControls(w, dialog);
}

// Acts only while the answers are shown; in the other modes nothing is transferred. A caption
// longer than the buffer is cut to fit.
void ViewerTransfer(ViewerWindowData& w, HWND dialog)
{
    char title[512] = "";
    platform::GetWindowText(dialog, title, sizeof title);
    const std::string header = std::string(title) + "\r\n \r\n";
    if (w.state.displayMode == 0)
        (void)TransferListBox(platform::GetDlgItem(dialog, ViewerList), header, TransferAsk);
}

// Returns true when the id was handled. Cases that break have changed the state and go on to the
// reload below; closing and transferring return at once.
bool ViewerCommand(ViewerWindowData& w, HWND dialog, int id)
{
    const bool shift = (platform::GetKeyState(platform::VK_SHIFT) & 0x8000) != 0;
    switch (id)
    {
    case 1:
    case platform::IDCANCEL:
        // Both ways of closing end with 1, so LastDialogOk becomes true for either.
        platform::EndDialog(dialog, 1);
        return true;
    case 3:
    case 4: ViewerStep(*w.doc, w.state, id == 4, shift); break;
    case ViewerAnswersRadio: w.state.displayMode = 0; break;
    case ViewerImagesRadio: w.state.displayMode = 1; break;
    case ViewerTextsRadio: w.state.displayMode = 2; break;
    case 17:
    case 18: ViewerStepQuestion(*w.doc, w.state, id == 17); break;
    case 6: ViewerTransfer(w, dialog); return true;
    default: return false;
    }
    ViewerLoad(w, dialog);
    ViewerShowControls(w, dialog);
    return true;
}

platform::INT_PTR ViewerDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        ViewerInit(*reinterpret_cast<ViewerWindowData*>(lParam), dialog);
        return 1;
    }
    // Messages can arrive before WM_INITDIALOG, when no pointer has been stored yet; w is then
    // null and they are left to the default handling.
    auto* w = reinterpret_cast<ViewerWindowData*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || w == nullptr)
        return 0;
    return ViewerCommand(*w, dialog, platform::LOWORD(wParam)) ? 1 : 0;
}

} // namespace

const ViewerState& LastViewerState() { return ViewerLast(); }

// Returns 1 when the dialog ran and 0 when it could not: no survey open and no observations,
// OpenObservationViewer refusing, or the dialog ending with -1.
int ShowObservationViewer(SurveyDocument& doc, int observation, int browseMode)
{
    if (!doc.surveyOpen && doc.observationCount == 0)
        return 0;
    ViewerWindowData w;
    w.doc = &doc;
    if (!OpenObservationViewer(doc, w.state, observation, browseMode, ViewerLast().displayMode))
        return 0;
    // Set after OpenObservationViewer has worked on the state, so the remembered zoom has the last
    // word.
    w.state.zoom = ViewerLast().zoom;
    const platform::INT_PTR end =
        RunModalDialog("IDD_333_VOIRREP", ViewerDialogProc, reinterpret_cast<platform::LPARAM>(&w));
    LastDialogOk() = end == 1;
    ViewerLast() = w.state;
    return end == -1 ? 0 : 1;
}

} // namespace quorin
