/*
 * Shows a column of foldable groups holding links and hosted child windows. Adding or changing
 * groups, links and controls only alters the stored model; Layout turns it into the list of placed
 * rectangles, moves, shows or hides the children and asks for a redraw. Painting and hit testing
 * both read that list, so a click matches what is drawn as long as Layout follows each change. A
 * click on a caption flips its group and lays out again, while one on a link sends its tag to the
 * parent.
 */
#include "platform/controls/bars/TaskPanel.h"

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace platform {

namespace {

using namespace controls;

Rect TaskPanelClient(HWND hwnd)
{
    Rect rect;
    (void)GetClientRect(hwnd, &rect);
    return rect;
}

} // namespace

// The index returned is the group's lasting number: groups are only ever appended. A reference
// from GetGroup, however, can dangle once another group is added.
int TaskPanel::AddGroup(const std::string& caption)
{
    TaskPanelGroup group;
    group.caption = caption;
    groups.push_back(group);
    return static_cast<int>(groups.size()) - 1;
}

// The group must be an index from AddGroup, as GetGroup does not check it. The tag must not be 0,
// which marks a caption in the placed list.
void TaskPanel::AddLink(int group, const std::string& text, int image, int tag)
{
    GetGroup(group).links.push_back({text, image, tag, true});
}

// Searches groups in order and gives the first match, so tags should be unique across the whole
// panel. The pointer holds until a link or group is added.
TaskPanelLink* TaskPanel::FindLink(int tag)
{
    for (TaskPanelGroup& group : groups)
        for (TaskPanelLink& link : group.links)
            if (link.tag == tag)
                return &link;
    return nullptr;
}

void TaskPanel::AddControl(int group, HWND control, int height)
{
    GetGroup(group).controls.push_back({control, std::max(0, height)});
}

// A negative height counts as 0, and an unknown control changes nothing. The window itself moves
// at the next Layout.
void TaskPanel::SetControlHeight(HWND control, int height)
{
    for (TaskPanelGroup& group : groups)
        for (TaskPanelControl& hosted : group.controls)
            if (hosted.hwnd == control)
                hosted.height = std::max(0, height);
}

void TaskPanel::SetControlVisible(HWND control, bool visible)
{
    for (TaskPanelGroup& group : groups)
        for (TaskPanelControl& hosted : group.controls)
            if (hosted.hwnd == control)
                hosted.visible = visible;
}

bool TaskPanel::IsControlVisible(HWND control) const
{
    for (const TaskPanelGroup& group : groups)
        for (const TaskPanelControl& hosted : group.controls)
            if (hosted.hwnd == control)
                return hosted.visible;
    return false;
}

// 0 stands both for a control the panel does not host and for one of zero height.
int TaskPanel::GetControlHeight(HWND control) const
{
    for (const TaskPanelGroup& group : groups)
        for (const TaskPanelControl& hosted : group.controls)
            if (hosted.hwnd == control)
                return hosted.height;
    return 0;
}

// Ignores an index out of range and does not lay out by itself; the caller does that, as the click
// handler shows.
void TaskPanel::SetGroupExpanded(int group, bool expanded)
{
    if (group >= 0 && group < GetGroupCount())
        GetGroup(group).expanded = expanded;
}

void TaskPanel::Layout()
{
    placed.clear();
    // Before the first message has set hwnd there is no client area to measure, so a width of 200
    // stands in. WM_SIZE lays out again with the real one.
    const int width = hwnd ? TaskPanelClient(hwnd).Width() : 200;
    int y = Margin;
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        TaskPanelGroup& group = groups[g];
        const bool open = group.visible && group.expanded;
        if (group.visible)
        {
            // An open group with two links and no controls, placed first, has its caption at y 6
            // to 28 and its links at 28 to 46 and 46 to 64; the next group starts at 64 + 6 = 70.
            placed.push_back({Rect{Margin, y, width - Margin, y + CaptionHeight}, static_cast<int>(g), 0});
            y += CaptionHeight;
        }
        if (open)
            for (const TaskPanelLink& link : group.links)
                if (link.visible)
                {
                    placed.push_back({Rect{Margin, y, width - Margin, y + LinkHeight}, static_cast<int>(g), link.tag});
                    y += LinkHeight;
                }
        for (const TaskPanelControl& hosted : group.controls)
        {
            if (!hosted.hwnd)
                continue;
            // The loop also runs for folded and hidden groups, since their child windows would
            // otherwise stay on screen. Shown controls are moved before they are made visible, and
            // a height of 50 takes up 52 pixels with the gap.
            const bool shown = open && hosted.visible;
            if (shown)
            {
                (void)MoveWindow(hosted.hwnd, Margin, y, std::max(0, width - 2 * Margin), hosted.height, true);
                y += hosted.height + 2;
            }
            (void)ShowWindow(hosted.hwnd, shown ? SW_SHOW : SW_HIDE);
        }
        if (group.visible)
            y += Margin;
    }
    if (hwnd)
        Redraw(hwnd);
}

int TaskPanel::LinkAt(Point point) const
{
    // Captions, with tag 0, are passed over, which leaves 0 free to mean that no link was hit.
    for (const Placed& p : placed)
        if (p.tag != 0 && p.rect.Contains(point))
            return p.tag;
    return 0;
}

int TaskPanel::CaptionAt(Point point) const
{
    for (const Placed& p : placed)
        if (p.tag == 0 && p.rect.Contains(point))
            return p.group;
    return -1;
}

void TaskPanel::Paint()
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    DeviceContext& dc = *paint.Dc();
    // WM_ERASEBKGND is answered without erasing, so the whole client area has to be filled here.
    dc.FillRect(TaskPanelClient(hwnd), MakeColorRef(214, 223, 247));
    (void)dc.SelectFont(ControlFont(hwnd));
    (void)dc.SetBkMode(TRANSPARENT);
    for (const Placed& p : placed)
    {
        Rect text = p.rect;
        text.left += 4;
        if (p.tag == 0)
        {
            // An index from an earlier Layout still fits, because no group is ever removed.
            const TaskPanelGroup& group = groups[static_cast<std::size_t>(p.group)];
            dc.FillRect(p.rect, MakeColorRef(255, 255, 255));
            (void)dc.SetTextColor(MakeColorRef(33, 93, 198));
            (void)dc.DrawText(group.caption, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            Rect sign{p.rect.right - 16, p.rect.top, p.rect.right - 2, p.rect.bottom};
            (void)dc.DrawText(group.expanded ? "-" : "+", sign, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            continue;
        }
        const TaskPanelLink* link = nullptr;
        for (const TaskPanelLink& candidate : groups[static_cast<std::size_t>(p.group)].links)
            if (candidate.tag == p.tag)
                link = &candidate;
        // The placed list holds tags, not pointers, so a link taken out of its group since the
        // last Layout is simply not drawn.
        if (!link)
            continue;
        // An image number below 0 means none. The text is indented by 4 + 18 = 22 pixels either
        // way, so links line up with or without images.
        if (images && link->image >= 0)
            (void)ImageList_Draw(images, link->image, paint.Dc(), p.rect.left + 2, p.rect.top + 1, 0);
        text.left += 18;
        (void)dc.SetTextColor(MakeColorRef(0, 0, 255));
        (void)dc.DrawText(link->text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

LRESULT TaskPanel::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kept from each message, since Layout and Paint take no window argument and callers may run
    // Layout directly.
    hwnd = window;
    switch (message)
    {
    case WM_SIZE: Layout(); return 0;
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    {
        const Point at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int group = CaptionAt(at);
        if (group >= 0)
        {
            SetGroupExpanded(group, !GetGroup(group).expanded);
            Layout();
            return 0;
        }
        // A tag of 0 means the click hit neither a caption nor a link, and nothing is sent. The
        // panel's window goes along in lParam, so a parent with several panels can tell them
        // apart.
        if (const int tag = LinkAt(at))
            (void)SendMessage(GetParent(hwnd), TaskPanelNotifyClick, static_cast<WPARAM>(tag),
                              reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
        // The hosted controls' notices go on to the panel's owner.
        return SendMessage(GetParent(hwnd), message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
        // So does the colour of hosted statics; without an answer they draw as usual.
        if (const LRESULT answer = SendMessage(GetParent(hwnd), message, wParam, lParam))
            return answer;
        break;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TaskPanel* TaskPanelOf(HWND hwnd)
{
    // The class name is compared first because only a window of this class has a TaskPanel as its
    // state. Null and windows of other classes give null, so callers must check the result.
    char name[32] = {};
    if (!hwnd || GetClassName(hwnd, name, sizeof name) <= 0 || std::string(name) != TaskPanelClassName)
        return nullptr;
    return StateOf<TaskPanel>(hwnd);
}

LRESULT TaskPanelWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<TaskPanel>(hwnd, message, wParam, lParam,
                                        [](HWND window, TaskPanel& panel, UINT m, WPARAM w, LPARAM l) {
                                            return panel.Handle(window, m, w, l);
                                        });
}

bool RegisterTaskPanelClass() { return RegisterControlClass(TaskPanelClassName, TaskPanelWindowProc, 0); }

} // namespace platform
