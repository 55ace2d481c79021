/*
 * Gives grid tests a parent window that records what its grid reports, a fixture that builds the
 * grid, and helpers that run the message queue. Notifications arrive in ParentProc, which answers
 * requests for text itself and adds the others to the list behind Heard(). That list is shared by
 * the whole test program, so the fixture empties it before and after each test. A test calls
 * MakeGrid before anything that uses the grid, SizeCells included.
 */
#pragma once

#include "ui/grid/GridCtrl.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace gridtest
{

// For a cache hint, row and column hold the first and last row of the hinted range instead of a
// cell.
struct Notification
{
    int code;
    int row;
    int column;
};

// What the parent window heard from its grids.
inline std::vector<Notification>& Heard()
{
    // A static inside an inline function is one object for the whole program, so every test file
    // that includes this header sees the same list.
    static std::vector<Notification> heard;
    return heard;
}

inline platform::LRESULT ParentProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    if (message == platform::WM_NOTIFY)
    {
        const auto* hdr = reinterpret_cast<const platform::NMHDR*>(lParam);
        const int code = static_cast<int>(hdr->code);
        // Answered at once and left out of the list, so painting does not bury the events under
        // test. Row 5, column 3 gets "r5c3".
        if (code == GRIDN_GETDISPINFO)
        {
            auto* info = reinterpret_cast<GridDispInfo*>(lParam);
            info->text = "r" + std::to_string(info->row) + "c" + std::to_string(info->column);
            return 0;
        }
        // This notification carries a different structure, so it must be picked out before the
        // general cast below. Rows 1 to 10 are recorded as {code, 1, 10}.
        if (code == GRIDN_CACHEHINT)
        {
            const auto* hint = reinterpret_cast<const GridCacheHint*>(lParam);
            Heard().push_back({code, hint->range.minRow, hint->range.maxRow});
            return 0;
        }
        // Any other code is read as a GridNotifyItem whoever sent it, so only controls that send
        // that structure belong in this parent.
        const auto* item = reinterpret_cast<const GridNotifyItem*>(lParam);
        Heard().push_back({code, item->row, item->column});
        return 0;
    }
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// Takes every waiting message, with a bound so that a repeating timer cannot hold the test.
inline void Pump()
{
    testsupport::PumpPending();
}

// A top-level window holding one grid of the given client size.
class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "GridTestParent";
        platform::WNDCLASS existing;
        // A class name can be registered only once per process, and every test of the fixture
        // comes through here.
        if (!platform::GetClassInfo(wc.lpszClassName, &existing))
        {
            ASSERT_NE(platform::RegisterClass(wc), 0);
        }
        parent = platform::CreateWindowEx(0, "GridTestParent", "Grille", platform::WS_POPUP | platform::WS_VISIBLE,
                                          20, 20, 420, 320, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        Heard().clear();
    }
    void TearDown() override
    {
        // The grid is destroyed while its parent still exists. The list is cleared after the pump,
        // so that late notifications do not reach the next test.
        grid.reset();
        platform::DestroyWindow(parent);
        Pump();
        Heard().clear();
    }
    // A grid without frame, so that its client area is the size given.
    void MakeGrid(int rows, int cols, int fixedRows, int fixedCols, int width = 300, int height = 200)
    {
        grid = std::make_unique<GridCtrl>(rows, cols, fixedRows, fixedCols);
        ASSERT_TRUE(grid->Create(platform::Rect{0, 0, width, height}, parent, 77,
                                 platform::WS_CHILD | platform::WS_VISIBLE));
        // A style change alone does not move the frame; SWP_FRAMECHANGED has it worked out again,
        // so that the client area takes the full size.
        platform::SetWindowLong(grid->GetHandle(), platform::GWL_EXSTYLE, 0);
        platform::SetWindowPos(grid->GetHandle(), nullptr, 0, 0, width, height,
                               platform::SWP_NOZORDER | platform::SWP_FRAMECHANGED);
        Pump();
    }
    // Every column that wide and every row that high; false at the first that cannot be set.
    [[nodiscard]] bool SizeCells(int columnWidth, int rowHeight)
    {
        for (int col = 0; col < grid->GetColumnCount(); ++col)
            if (!grid->SetColumnWidth(col, columnWidth))
                return false;
        for (int row = 0; row < grid->GetRowCount(); ++row)
            if (!grid->SetRowHeight(row, rowHeight))
                return false;
        return true;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Notification& n : Heard())
            codes.push_back(n.code);
        return codes;
    }
    platform::HWND parent = nullptr;
    std::unique_ptr<GridCtrl> grid;
};

// Like the application's loop: the window chain sees each message first.
inline void PumpAsApplication()
{
    platform::MSG msg;
    // The bound ends the loop even if handling a message keeps posting new ones.
    for (int i = 0; i < 2000 && platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE); ++i)
    {
        // A message taken here is neither translated nor dispatched, so it yields no character
        // message either.
        if (platform::WindowBase::PreTranslateTree(msg))
            continue;
        platform::TranslateMessage(&msg);
        platform::DispatchMessage(&msg);
    }
}

// The queue is emptied between press and release, so the effects of the key going down are
// complete before it comes up.
inline void Press(unsigned key)
{
    platform::InjectKey(key, true);
    PumpAsApplication();
    platform::InjectKey(key, false);
    PumpAsApplication();
}

} // namespace gridtest
