#pragma once

#include "platform/controls/bars/Tooltip.h"
#include "platform/framework/WindowBase.h"

// A list box whose entries show their whole text in a tooltip while the mouse
// rests on them (for texts wider than the list).
class ListBoxToolTip : public platform::WindowBase
{
public:
    ListBoxToolTip() = default;
    ~ListBoxToolTip() override;

    // Binds the list box and turns its tooltips on; false when it cannot be bound.
    [[nodiscard]] bool Attach(platform::HWND listBox);
    [[nodiscard]] bool SubclassDlgItem(int controlId, platform::HWND parent);

    // The entry under a point of the client area, or -1; for an entry the
    // tool gets its rectangle, its index as id, the list box as window and a
    // text by callback.
    int OnToolHitTest(platform::Point point, platform::TOOLINFO* info) const;
    platform::HWND GetToolTip() const { return tip; }

    // The text an entry's tooltip shows, cut to the 80-character buffer.
    static constexpr int TipTextSize = 80;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool OnNotify(const platform::NMHDR& header, platform::LRESULT& result) override;

private:
    void EnableToolTips();
    void FollowMouse(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
    void RemoveTool();

    platform::HWND tip = nullptr;
    int currentTool = -1;
    bool tracking = false;
};
