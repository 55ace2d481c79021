/*
 * Runs the dialog that chooses which elements of a result are transferred, on a headless display
 * and without a user. Since a modal dialog holds up its caller, each test first queues a step with
 * Answer and then starts the dialog; the step notes what the boxes show, changes some of them and
 * posts the closing button. Afterwards the test compares the noted boxes, the resulting set of
 * element bits and the automatic flag. That flag outlives a dialog and decides whether the next
 * one opens, so the fixture clears it around every test.
 */
#include "analysis/tabulation/windows/TransferElementsWindow.h"

#include "analysis/tabulation/output/ResultTransfer.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quorin;
using platform::HWND;

namespace
{

// What the open dialog showed of one box.
struct TransferBoxSeen
{
    bool visible = false;
    bool enabled = false;
    bool checked = false;
};

class TransferElementsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        InstallTransferElementsDialog();
        // Left true by the test that accepts with the automatic box, this would make
        // ChooseTransferElements return at once, and the dialogs of later tests would not open.
        UseTransferChoicesAutomatically() = false;
    }
    void TearDown() override
    {
        UseTransferChoicesAutomatically() = false;
        Service<TransferElementsDialog>::Install(nullptr);
    }
    // The cast holds because SetUp installs a HeadlessDisplay before any test body runs.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Reads boxes 11 to 15 and 30 of the open dialog, lets act click, then ends it with the button.
    void Answer(std::function<void(HWND)> act, int button)
    {
        // The step runs after Answer has returned, so act and button are captured by value. The
        // boxes are read before act, which makes seen the state on opening. The button is posted
        // rather than sent, so the step finishes before the dialog handles it and closes.
        Display().QueueStep([this, act, button] {
            HWND dialog = platform::GetActiveWindow();
            char caption[256] = "";
            platform::GetWindowText(dialog, caption, sizeof caption);
            shownCaption = caption;
            for (int id = 11; id <= 15; id++)
                seen[id - 11] = Seen(dialog, id);
            seenAutomatic = Seen(dialog, TransferAutomaticBox);
            if (act)
                act(dialog);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    static TransferBoxSeen Seen(HWND dialog, int id)
    {
        // Must run while the dialog is open: its boxes go with it, and a box in a hidden window
        // does not count as visible.
        HWND box = platform::GetDlgItem(dialog, id);
        return {platform::IsWindowVisible(box) != 0, platform::IsWindowEnabled(box) != 0,
                platform::IsDlgButtonChecked(dialog, id) == platform::BST_CHECKED};
    }
    static std::function<void(HWND)> Toggle(std::initializer_list<int> ids)
    {
        // The ids are copied because the array behind an initializer_list lives only until the end
        // of the calling statement, while the returned function runs later, inside the dialog.
        std::vector<int> list(ids);
        return [list](HWND dialog) {
            for (int id : list)
            {
                const bool on = platform::IsDlgButtonChecked(dialog, id) == platform::BST_CHECKED;
                (void)platform::CheckDlgButton(dialog, id, on ? platform::BST_UNCHECKED : platform::BST_CHECKED);
            }
        };
    }

    std::string shownCaption;
    // Box id minus 11 is the index, so box 13 is seen[2].
    TransferBoxSeen seen[5];
    TransferBoxSeen seenAutomatic;
};

TEST_F(TransferElementsWindowTest, OpensFromTheSetHidesAndDisables)
{
    TransferElementsBoxes boxes = OpenTransferElementsBoxes(TransferTitle | TransferChart | TransferTable,
                                                            TransferLegend, false);
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_FALSE(Service<TransferElementsDialog>::Get().Run(boxes));
    // One byte per accented letter, as the window returns them. A hex escape runs on through any
    // following hex digit, so it works here only because m, a space and r come next.
    EXPECT_EQ(shownCaption, "El\xE9ments \xE0 transf\xE9rer");
    struct Case
    {
        int box;
        bool visible, enabled, checked;
    };
    const Case cases[] = {
        {11, true, true, true},   // title from the set
        {12, true, true, false},  // subtitle not in the set
        {13, true, true, true},   // table
        {14, true, false, false}, // no chart: unchecked and disabled
        {15, false, true, false}, // legend hidden
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(seen[c.box - 11].visible, c.visible);
        EXPECT_EQ(seen[c.box - 11].enabled, c.enabled);
        EXPECT_EQ(seen[c.box - 11].checked, c.checked);
    }
    EXPECT_FALSE(seenAutomatic.checked);
    // The chart bit is missing although the set asked for it: it was dropped on opening, as there
    // is no chart, and not by the cancel.
    EXPECT_EQ(boxes.checked, TransferTitle | TransferTable) << "cancel leaves the boxes as they were";
}

TEST_F(TransferElementsWindowTest, OkTakesTheCheckedBoxesAndTheAutomaticFlag)
{
    int set = TransferTitle | TransferTable;
    // Toggling turns the title off and the subtitle and legend on. The table is not touched and
    // stays, which gives the three bits expected below.
    Answer(Toggle({11, 12, 15, TransferAutomaticBox}), platform::IDOK);
    ASSERT_TRUE(ChooseTransferElements(set, 0));
    EXPECT_EQ(set, TransferSubtitle | TransferTable | TransferLegend);
    EXPECT_TRUE(UseTransferChoicesAutomatically());
    EXPECT_EQ(LastDialogAccepted(), 1);

    // From now on the choice is taken at once: no dialog runs.
    int again = TransferTitle;
    // No step is queued here, so a dialog that did open would have nothing to close it.
    ASSERT_TRUE(ChooseTransferElements(again, 0));
    EXPECT_EQ(again, TransferTitle);
}

TEST_F(TransferElementsWindowTest, CancelChangesNothing)
{
    int set = TransferTitle | TransferTable;
    // The same kind of changes as in the accepted case, the automatic box included, so that each
    // of them has something to undo.
    Answer(Toggle({11, 13, TransferAutomaticBox}), platform::IDCANCEL);
    EXPECT_FALSE(ChooseTransferElements(set, 0));
    EXPECT_EQ(set, TransferTitle | TransferTable);
    EXPECT_FALSE(UseTransferChoicesAutomatically());
    EXPECT_EQ(LastDialogAccepted(), 0);
}

TEST_F(TransferElementsWindowTest, ChartBoxNeverCountsWithoutAChart)
{
    // Even a chart box checked behind the dialog's back gives no bit 8.
    TransferElementsBoxes boxes = OpenTransferElementsBoxes(TransferTable, 0, false);
    // CheckDlgButton sets the state directly, so it works on the chart box even though that box is
    // disabled.
    Answer(
        [](HWND dialog) { (void)platform::CheckDlgButton(dialog, 14, platform::BST_CHECKED); }, platform::IDOK);
    ASSERT_TRUE(Service<TransferElementsDialog>::Get().Run(boxes));
    EXPECT_EQ(AcceptTransferElementsBoxes(boxes, false), TransferTable);
}

} // namespace
