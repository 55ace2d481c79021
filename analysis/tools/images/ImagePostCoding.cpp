/*
 * Shows the images one observation at a time and records the categories clicked for each. A child
 * window draws the boxes; its procedure reaches the running PostCoding through Current(), while
 * the dialog's own procedure uses the window's user data. Load fills the boxes, caption, image and
 * layout for the current observation, Click changes the boxes in memory, and Store must accept
 * them before Command moves to another observation or closes. Layout, hit test and the choice of
 * the next observation work from their arguments alone and need no open window.
 */
#include "analysis/tools/images/ImagePostCoding.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/viewer/ImageWindow.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/categories/CategoryEditor.h"
#include "analysis/tools/images/ImageCoding.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int DoneButton = 1;
constexpr int CategoriesButton = 5;
constexpr int CaptionStatic = 6;
constexpr int PreviousButton = 7;
constexpr int NextButton = 8;
constexpr int CategoryArea = 11;
constexpr int GoToButton = 13;
constexpr int ImageArea = 14;
constexpr int ErrorLine = 99;
constexpr const char* BoxesClass = "qvnimageboxes";

// Lives on the stack of RunImagePostCoding for one run. layout[k] and boxes.checked[k] both stand
// for category k + 1. clickedInRun is kept beside boxes because Load replaces boxes at each
// observation.
struct PostCoding
{
    SurveyDocument* doc = nullptr;
    PostCodingView view;
    CategoryBoxes boxes;
    bool clickedInRun = false;
    std::vector<platform::Rect> layout;
};

// The boxes window is created without a parameter, so its procedure finds the state here; null
// means that no run is open.
PostCoding*& Current()
{
    static PostCoding* current = nullptr;
    return current;
}

void ShowError(PostCoding& s)
{
    SetDlgItemString(s.view.window, ErrorLine, FrenchText("Il y a trop de modalités cochées !"));
    (void)ShowDlgItem(s.view.window, ErrorLine);
}

void LayOut(PostCoding& s)
{
    platform::Rect client;
    platform::GetClientRect(s.view.boxes, &client);
    s.layout = LayoutCategoryBoxes(static_cast<int>(s.boxes.checked.size()), client);
    platform::InvalidateRect(s.view.boxes, nullptr, true);
}

void Load(PostCoding& s)
{
    const bool clicked = s.clickedInRun;
    s.boxes = LoadBoxes(*s.doc, s.view.observation);
    s.boxes.clicked = clicked;
    SetDlgItemString(s.view.window, CaptionStatic,
                     FillPlaceholders(FrenchText("Observation n° #"), {std::to_string(s.view.observation + 1)}));
    (void)ShowImageFile(s.view.image, ImageFileOf(*s.doc, s.view.observation));
    LayOut(s);
}

// Leaving an observation: refused while too many boxes are checked.
bool Store(PostCoding& s)
{
    if (s.boxes.TooMany())
    {
        ShowError(s);
        return false;
    }
    // Until the first click, moving through the observations writes nothing. After it, each
    // observation left is written, changed or not.
    if (s.clickedInRun)
        (void)StoreBoxes(*s.doc, s.view.observation, s.boxes);
    return true;
}

void PaintBoxes(HWND window)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(window, &paint);
    PostCoding* s = Current();
    if (dc != nullptr && s != nullptr)
    {
        (void)dc->SetBkMode(platform::TRANSPARENT);
        const int coding = ImageCoding().codingVariable;
        for (std::size_t k = 0; k < s->layout.size() && k < s->boxes.checked.size(); k++)
        {
            const platform::Rect& r = s->layout[k];
            // In a row starting at 40 the square runs from 43 to 55, and the tick stays inside it:
            // from (left + 4, 49) through (left + 7, 52) to (left + 12, 45).
            const int top = r.top + 3;
            dc->SelectPen(platform::CreatePen(0, 1, platform::MakeColorRef(0, 0, 0)));
            dc->SelectBrush(platform::BrushHandle());
            dc->Rectangle(r.left + 2, top, r.left + 14, top + 12);
            if (s->boxes.checked[k])
            {
                dc->MoveTo(r.left + 4, top + 6);
                dc->LineTo(r.left + 7, top + 9);
                dc->LineTo(r.left + 12, top + 2);
            }
            const std::string caption =
                std::to_string(k + 1) + ". " + GetCategoryLabel(*s->doc, coding, static_cast<int>(k) + 1);
            platform::Rect text{r.left + 18, r.top, r.right, r.bottom};
            dc->DrawText(caption, text, platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER);
        }
    }
    (void)platform::EndPaint(window, &paint);
}

void Click(PostCoding& s, int x, int y)
{
    const int c = CategoryBoxAt(s.layout, x, y);
    if (c == 0)
        return;
    ToggleBox(s.boxes, c);
    s.clickedInRun = true;
    platform::InvalidateRect(s.view.boxes, nullptr, true);
    // The extra box stays checked: the user is warned at once, and Store refuses to leave the
    // observation until enough boxes are unchecked.
    if (s.boxes.TooMany())
    {
        PlayAlertSound(1);
        ShowError(s);
    }
}

platform::LRESULT BoxesProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_PAINT: PaintBoxes(window); return 0;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
        // The coordinates are signed 16-bit values; without the cast to short, -1 would read as
        // 65535.
        if (Current() != nullptr)
            Click(*Current(), static_cast<short>(platform::LOWORD(static_cast<platform::WPARAM>(lParam))),
                  static_cast<short>(platform::HIWORD(static_cast<platform::WPARAM>(lParam))));
        return 0;
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

HWND CreateBoxesWindow(HWND dialog)
{
    // The static initialiser registers the class once per process, since registering the same name
    // again would fail; later runs reuse the result.
    static const bool registered = [] {
        platform::WNDCLASS c;
        c.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
        c.lpfnWndProc = BoxesProc;
        c.hbrBackground = platform::COLOR_BTNFACE + 1;
        c.lpszClassName = BoxesClass;
        return platform::RegisterClass(c) != 0;
    }();
    if (!registered)
        return nullptr;
    platform::Rect r;
    GetDlgItemRect(dialog, CategoryArea, &r);
    platform::ShowWindow(platform::GetDlgItem(dialog, CategoryArea), platform::SW_HIDE);
    return platform::CreateWindowEx(0, BoxesClass, "", platform::WS_CHILD | platform::WS_VISIBLE, r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, dialog, nullptr, nullptr, nullptr);
}

void MoveTo(PostCoding& s, int observation)
{
    s.view.observation = observation;
    Load(s);
}

void Command(HWND dialog, PostCoding& s, int id)
{
    (void)HideDlgItem(dialog, ErrorLine);
    switch (id)
    {
    // Both ways of closing store first and end with DoneButton, so RunImagePostCoding returns 1
    // for either; with too many boxes checked the dialog stays open.
    case DoneButton:
    case platform::IDCANCEL:
        if (Store(s))
            platform::EndDialog(dialog, DoneButton);
        break;
    case PreviousButton:
    case NextButton:
        if (Store(s))
            MoveTo(s, NextCodingObservation(*s.doc, s.view.observation, id == NextButton));
        break;
    case GoToButton:
    {
        if (!Store(s))
            break;
        std::string typed = std::to_string(s.view.observation + 1);
        if (AskString(FrenchText("Aller à l'observation n° :"), typed, true) != 1)
            break;
        // Observations are numbered from 1 on screen and from 0 in the code: 12 typed goes to
        // index 11. A number out of range leaves the window where it is.
        const int n = ParseLeadingInt(typed) - 1;
        if (n >= 0 && n < s.doc->observationCount)
            MoveTo(s, n);
        break;
    }
    case CategoriesButton:
        if (EditQuestionCategories(*s.doc, ImageCoding().codingVariable))
            MoveTo(s, s.view.observation);
        break;
    default: break;
    }
}

platform::INT_PTR PostCodingProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        auto* s = reinterpret_cast<PostCoding*>(lParam);
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        // Load writes to the window, the image and the boxes, so all three handles must be set
        // before it is called.
        s->view.window = dialog;
        (void)HideDlgItem(dialog, ErrorLine);
        s->view.image = CreateImageWindow(dialog, ImageArea);
        s->view.boxes = CreateBoxesWindow(dialog);
        Current() = s;
        Load(*s);
        return 1;
    }
    auto* s = reinterpret_cast<PostCoding*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    Command(dialog, *s, platform::LOWORD(wParam));
    return 1;
}

PostCodingView& ShownView()
{
    static PostCodingView view;
    return view;
}

} // namespace

std::vector<platform::Rect> LayoutCategoryBoxes(int count, const platform::Rect& area)
{
    std::vector<platform::Rect> boxes;
    // Columns are filled from top to bottom. Twelve boxes in an area five rows high and 300 wide
    // take (12 + 4) / 5 = 3 columns of 100, and k = 7 goes to column 1, row 2, both from 0. With a
    // count of 0 the lower limit keeps columns at 1, so the width is not divided by zero.
    const int height = std::max(BoxRowHeight, area.bottom - area.top);
    const int perColumn = std::max(1, height / BoxRowHeight);
    const int columns = std::max(1, (count + perColumn - 1) / perColumn);
    const int width = std::max(1, (area.right - area.left) / columns);
    for (int k = 0; k < count; k++)
    {
        const int left = area.left + (k / perColumn) * width;
        const int top = area.top + (k % perColumn) * BoxRowHeight;
        boxes.push_back({left, top, left + width, top + BoxRowHeight});
    }
    return boxes;
}

int CategoryBoxAt(const std::vector<platform::Rect>& boxes, int x, int y)
{
    // Right and bottom edges are exclusive, so a point on the border of two boxes belongs to one
    // of them. The result counts from 1, as ToggleBox expects, which leaves 0 for a miss.
    for (std::size_t k = 0; k < boxes.size(); k++)
        if (x >= boxes[k].left && x < boxes[k].right && y >= boxes[k].top && y < boxes[k].bottom)
            return static_cast<int>(k) + 1;
    return 0;
}

int NextCodingObservation(SurveyDocument& doc, int from, bool forward)
{
    if (forward)
        return FindNextObservation(doc, from, 0, NavigateForwardWrapping);
    const int back = FindNextObservation(doc, from, 0, NavigateBackward);
    // Getting from back is taken to mean that nothing earlier was found. The search then starts
    // again past the end: with 10 observations it starts from 10, so that index 9 can be reached.
    return back != from ? back : FindNextObservation(doc, doc.observationCount, 0, NavigateBackward);
}

int RunImagePostCoding(SurveyDocument& doc)
{
    if (doc.observationCount > 0 && doc.selection.selectedCount == 0)
        PrepareObservations(doc);
    PostCoding state;
    state.doc = &doc;
    const auto result = RunModalDialog("IDD_151_RECODEIMAGE", PostCodingProc, reinterpret_cast<platform::LPARAM>(&state));
    // state is about to leave the stack, so Current() must not keep pointing to it; clearing the
    // view makes CurrentPostCoding return default values after closing.
    ShownView() = {};
    Current() = nullptr;
    return result == DoneButton ? 1 : 0;
}

const PostCodingView& CurrentPostCoding()
{
    PostCoding* s = Current();
    if (s != nullptr)
        ShownView() = s->view;
    return ShownView();
}

} // namespace quorin::tools
