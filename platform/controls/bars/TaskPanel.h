#pragma once

#include "platform/controls/lists/ImageList.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The task panel ("TaskPanel"): groups one below the other, each a caption
// that folds and unfolds it, link items (a text, an image of the panel's
// list and a tag) and hosted child controls of given heights. A click on a
// link sends TaskPanelNotifyClick to the parent, the link's tag in wParam.
// The theme number (0 to 13) is kept for the callers; one look is drawn.
// The state lives in the window; TaskPanelOf gives it.

namespace platform {

constexpr const char* TaskPanelClassName = "TaskPanel";
constexpr UINT TaskPanelNotifyClick = 10220;

struct TaskPanelLink
{
    std::string text;
    int image = -1;
    int tag = 0;
    bool visible = true;
};

struct TaskPanelControl
{
    HWND hwnd = nullptr;
    int height = 0;
    // A hidden control stays hidden and takes no room in its open group.
    bool visible = true;
};

struct TaskPanelGroup
{
    std::string caption;
    bool expanded = true;
    bool visible = true;
    std::vector<TaskPanelLink> links;
    std::vector<TaskPanelControl> controls;
};

class TaskPanel
{
public:
    int AddGroup(const std::string& caption);
    TaskPanelGroup& GetGroup(int index) { return groups[static_cast<std::size_t>(index)]; }
    int GetGroupCount() const { return static_cast<int>(groups.size()); }
    void AddLink(int group, const std::string& text, int image, int tag);
    TaskPanelLink* FindLink(int tag);
    // The control is a child of the panel; its height is kept across foldings.
    void AddControl(int group, HWND control, int height);
    void SetControlHeight(HWND control, int height);
    int GetControlHeight(HWND control) const;
    void SetControlVisible(HWND control, bool visible);
    bool IsControlVisible(HWND control) const;
    void SetGroupExpanded(int group, bool expanded);
    void SetImageList(HIMAGELIST list) { images = list; }
    void SetTheme(int number) { theme = number < 0 ? 0 : number > 13 ? 13 : number; }
    int GetTheme() const { return theme; }

    // Places the groups, their links and controls; hides the controls of
    // folded or hidden groups. Call after changing groups or links.
    void Layout();
    // The tag of the link at a client point (0 none); the group whose caption is there (-1 none).
    int LinkAt(Point point) const;
    int CaptionAt(Point point) const;

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr int CaptionHeight = 22;
    static constexpr int LinkHeight = 18;
    static constexpr int Margin = 6;

private:
    void Paint();
    struct Placed
    {
        Rect rect;
        int group = -1;
        int tag = 0; // 0: a caption
    };

    HWND hwnd = nullptr;
    std::vector<TaskPanelGroup> groups;
    std::vector<Placed> placed;
    HIMAGELIST images = nullptr;
    int theme = 11;
};

TaskPanel* TaskPanelOf(HWND hwnd);
LRESULT TaskPanelWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterTaskPanelClass();

} // namespace platform
