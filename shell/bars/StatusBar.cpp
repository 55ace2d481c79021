/*
 * Builds the frame's status bar and the texts of its panes. ComputeStatusPanes turns the state of
 * the desktop into five strings, and UpdatePanes sends on those that differ from the ones last
 * shown. CreatePanes comes first, because a text recorded before the window exists would later
 * count as already written. The message pane is part 0 of the control and goes its own way through
 * SetMessageText, so text i of the array belongs to part i + 1.
 */
#include "shell/bars/StatusBar.h"

#include "platform/controls/bars/StatusBar.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/frame/DesktopContext.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <string>

namespace
{

String StatusNumber(int n) { return String(std::to_string(n).c_str()); }

String StatusCountText(int n, int stringId) { return StatusNumber(n) + " " + LoadStringID(stringId); }

String DropStatusMarkers(const String& text)
{
    std::string s(text.GetText(), static_cast<size_t>(text.GetLength()));
    // The search starts again from the beginning after each removal, so a marker formed by one is
    // removed too: "<<B>B>" becomes "<B>" and then nothing.
    for (const char* marker : {"<B>", "</B>"})
        for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker))
            s.erase(at, std::char_traits<char>::length(marker));
    return String::FromBytes(s.data(), static_cast<int>(s.size()));
}

} // namespace

String MakeStatusLine(const String& text)
{
    std::string s(text.GetText(), static_cast<size_t>(text.GetLength()));
    std::string line;
    size_t start = 0;
    bool first = true;
    // The test is <= so that an empty last line still counts: "A\n" gives "A" and three blanks. An
    // empty text passes once and gives an empty line. "A\r\nB" gives "A   B", the carriage return
    // being dropped with the line end.
    while (start <= s.size())
    {
        size_t end = s.find('\n', start);
        if (end == std::string::npos)
            end = s.size();
        std::string part = s.substr(start, end - start);
        if (!part.empty() && part.back() == '\r')
            part.pop_back();
        if (!first)
            line += "   ";
        line += part;
        first = false;
        start = end + 1;
    }
    return DropStatusMarkers(String::FromBytes(line.data(), static_cast<int>(line.size())));
}

StatusPaneTexts ComputeStatusPanes(const DesktopContext& context, const String& statusText)
{
    StatusPaneTexts panes;
    if (context.HasActiveSheet())
    {
        panes[0] = StatusCountText(context.GetActiveSheetPageCount(), 34368);
        platform::Rect rect;
        // An empty or inverted rectangle leaves both the place and the size pane blank.
        if (context.GetSelectionRect(rect) && rect.right > rect.left && rect.bottom > rect.top)
        {
            // The page is the one at the top edge of the selection. With the page's corner at
            // 20,1000, a selection starting at 120,1050 shows "100,50".
            const platform::Point page = context.GetPageTopLeft(rect.top);
            panes[1] = StatusNumber(rect.left - page.x) + "," + StatusNumber(rect.top - page.y);
            panes[2] = StatusNumber(rect.right - rect.left) + "x" + StatusNumber(rect.bottom - rect.top);
        }
        const int kind = context.GetActiveSheetKind();
        if (kind != 4 && kind != 5)
            panes[3] = context.DescribeSample();
    }
    else if (context.HasActiveStudy())
    {
        panes[0] = StatusCountText(context.GetActiveStudyQuestionCount(), 34457);
        // The questionnaire window shows the questions and changes none: its
        // greyed "Questionnaire" items say where questions are made.
        if (context.IsQuestionnaireWindowActive())
        {
            panes[1] = Literal("Les questions se créent dans l'étape de conception de quorin");
            (void)TranslateText(panes[1]);
        }
    }
    if (!statusText.IsEmpty() && context.HasActiveStudy())
        panes[4] = MakeStatusLine(context.ExpandFields("[" + statusText + "]"));
    return panes;
}

bool StatusBar::CreatePanes(platform::HWND frame)
{
    using namespace platform;
    if (!RegisterStatusBarClass())
        return false;
    // The size given here is provisional.
    window = CreateWindowEx(0, StatusBarClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, frame,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(WindowId)), nullptr, nullptr);
    if (window == nullptr)
        return false;
    // The blanks of the pane strings set the widths (an average character
    // of the interface font is about 6 pixels wide).
    int edges[6];
    int right = 0;
    int widths[5];
    // A pane string of 20 characters gives 20 * 6 + 8 = 128 pixels.
    for (int i = 0; i < 5; ++i)
        widths[i] = LoadStringID(35128 + i).GetLength() * 6 + 8;
    Rect client;
    GetClientRect(frame, &client);
    int total = 0;
    for (int w : widths)
        total += w;
    // The message pane takes what the other five leave, but at least 100 pixels; in a narrow frame
    // the last panes then run past the right edge. A client width of 1000 with 600 for the five
    // panes puts the first edge at 400.
    right = std::max(client.right - total, 100);
    edges[0] = right;
    for (int i = 0; i < 5; ++i)
    {
        right += widths[i];
        edges[i + 1] = right;
    }
    // An edge of -1 makes the last part reach to the end of the bar, replacing the edge computed
    // for it above.
    edges[5] = -1;
    SendMessage(window, SB_SETPARTS, 6, reinterpret_cast<LPARAM>(edges));
    return true;
}

bool StatusBar::IsVisible() const
{
    // The window's own flag: the frame itself may not show yet.
    return window != nullptr && (platform::GetWindowLong(window, platform::GWL_STYLE) & platform::WS_VISIBLE) != 0;
}

void StatusBar::SetVisible(bool visible)
{
    if (window != nullptr)
        platform::ShowWindow(window, visible ? platform::SW_SHOWNA : platform::SW_HIDE);
}

void StatusBar::SetMessageText(const String& text)
{
    // TranslateText changes its argument, so it works on a copy.
    String translated = text;
    TranslateText(translated);
    if (window != nullptr)
        platform::SendMessage(window, platform::SB_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(translated.GetText()));
}

void StatusBar::UpdatePanes(const StatusPaneTexts& texts)
{
    for (int i = 0; i < 5; ++i)
    {
        // Skipping equal texts spares the control needless repaints when the panes are updated
        // often.
        if (texts[i] == shown[i])
            continue;
        shown[i] = texts[i];
        ++paneWrites;
        if (window != nullptr)
            platform::SendMessage(window, platform::SB_SETTEXT, static_cast<platform::WPARAM>(i + 1),
                                  reinterpret_cast<platform::LPARAM>(texts[i].GetText()));
    }
}

String StatusBar::GetPaneText(int pane) const
{
    // Panes are numbered from 1 as in the control; 0, the message pane, is not recorded and gives
    // an empty string like other numbers out of range.
    if (pane < 1 || pane > 5)
        return String();
    return shown[pane - 1];
}
