/*
 * Exercises a report control: grouping and folding, column widths, selection, preview lines,
 * painting, printing and the start of a drag. The fixture makes a 400 by 300 window and reaches
 * the control in two ways, through the control object for records and rows and through window
 * messages for mouse, keys and size. Tests add records, call PopulateRows and then address rows by
 * index. An index counts the rows shown at that moment, group headers included, so folding a row
 * shifts the indices after it.
 */
#include "platform/controls/lists/ReportControl.h"

#include "tests/platform/controls/ControlTestSupport.h"

#include "platform/image/Bitmap.h"
#include "platform/print/PrintJob.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace controltest;

namespace {

// Item 0 is the visible name and item 1 the text of the hidden column that tests group by.
// Ownership passes to the caller, who moves the record into the control or a parent record.
std::unique_ptr<ReportRecord> ReportRecordOf(const std::string& name, const std::string& group,
                                             const std::string& preview = "")
{
    auto record = std::make_unique<ReportRecord>();
    record->Item(0).text = name;
    record->Item(1).text = group;
    record->preview = preview;
    return record;
}

// The rows as "name" for records (indented by depth) and "[caption]" for group headers.
std::vector<std::string> ReportRowTexts(const ReportRecords& records)
{
    std::vector<std::string> texts;
    // A row without a record is a group header. A child at depth 2 reads "..q1".
    for (const ReportRow& row : records.GetRows())
        texts.push_back(row.record ? std::string(static_cast<std::size_t>(row.depth), '.') + row.record->Item(0).text
                                   : "[" + row.groupCaption + "]");
    return texts;
}

// Each test gets its own window. Destroying the parent destroys the child window too, so the
// control pointer must not be used after TearDown.
class ReportControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = MakeParent();
        ASSERT_TRUE(RegisterReportControlClass());
        window = MakeControl(ReportControlClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 100,
                             Rect{0, 0, 400, 300}, parent);
        control = ReportControlOf(window);
        ASSERT_NE(control, nullptr);
        // The values are caption, width, whether the column shares the spare width, and whether it
        // is shown. Column 1 is hidden and serves for grouping.
        control->AddColumn({"Nom", 100, false, true});
        control->AddColumn({"", 0, false, false});
        control->AddColumn({"Libellé", 50, true, true});
        control->AddColumn({"Modalités", 150, true, true});
        control->SetTreeColumn(2);
        // Notices from the setup are dropped, so the counts in the tests start at zero.
        NotifyCodes().clear();
    }
    void TearDown() override { DestroyWindow(parent); }
    // Sends just the button press, so the selection must change on the press and not on the
    // release. The point lies 2 pixels below the row's top.
    void Click(int row, UINT keys = 0)
    {
        const Rect rect = control->GetRowRect(row);
        SendMessage(window, WM_LBUTTONDOWN, keys, MAKELPARAM(300, rect.top + 2));
    }
    int SelectionNotices() const
    {
        // Each comparison adds 1 or 0.
        int count = 0;
        for (int code : NotifyCodes())
            count += code == ReportNotifySelectionChanged;
        return count;
    }

    HWND parent = nullptr;
    HWND window = nullptr;
    ReportControl* control = nullptr;
};

} // namespace

TEST_F(ReportControlTest, GroupsByTheHiddenColumnInOrderOfFirstRecord)
{
    control->SetGroupingColumn(1);
    // An empty group text forms a group of its own, with an empty caption.
    control->AddRecord(ReportRecordOf("a", ""));
    control->AddRecord(ReportRecordOf("b", "1. Partie"));
    auto group = ReportRecordOf("g", "1. Partie");
    group->expanded = true;
    group->AddChild(ReportRecordOf("q1", "1. Partie"));
    group->AddChild(ReportRecordOf("q2", "1. Partie"));
    control->AddRecord(std::move(group));
    control->AddRecord(ReportRecordOf("c", "2. Suite"));
    control->PopulateRows();
    EXPECT_EQ(ReportRowTexts(*control), (std::vector<std::string>{"[]", ".a", "[1. Partie]", ".b", ".g", "..q1",
                                                                   "..q2", "[2. Suite]", ".c"}));
    // Row 2 is the header "[1. Partie]", and its first record stands right after it at row 3.
    EXPECT_EQ(control->GetRows()[2].firstRecordIndex, 3);
    // A group header and a record with children fold and unfold.
    control->ToggleRow(4);
    EXPECT_EQ(ReportRowTexts(*control),
              (std::vector<std::string>{"[]", ".a", "[1. Partie]", ".b", ".g", "[2. Suite]", ".c"}));
    control->ToggleRow(2);
    EXPECT_EQ(ReportRowTexts(*control), (std::vector<std::string>{"[]", ".a", "[1. Partie]", "[2. Suite]", ".c"}));
    // The group is unfolded first, which puts "g" back at row 4. It comes back folded, so the
    // second toggle returns its children: 7 + 2 = 9 rows.
    control->ToggleRow(2);
    control->ToggleRow(4);
    EXPECT_EQ(control->GetRows().size(), 9u);
}

TEST_F(ReportControlTest, AutoSizedColumnsShareTheWidthAndHiddenOnesTakeNone)
{
    // The new size travels in the message itself; the window is not resized.
    SendMessage(window, WM_SIZE, 0, MAKELPARAM(400, 300));
    const std::vector<int> widths = control->GetColumnWidths();
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_EQ(widths[0], 100);
    EXPECT_EQ(widths[1], 0);
    // The fixed column leaves 400 - 100 = 300, shared in the ratio 50 to 150: 75 and 225.
    EXPECT_EQ(widths[2], 75);
    EXPECT_EQ(widths[3], 225);
    SendMessage(window, WM_SIZE, 0, MAKELPARAM(120, 300));
    // Only 20 are left beside the fixed column, so a plain share would be 5.
    EXPECT_EQ(control->GetColumnWidths()[2], 50); // never narrower than given
}

TEST_F(ReportControlTest, ClicksSelectOneToggleWithControlAndExtendWithShift)
{
    for (const char* name : {"a", "b", "c", "d"})
        control->AddRecord(ReportRecordOf(name, ""));
    control->PopulateRows();
    Click(1);
    EXPECT_EQ(control->GetSelectedRows(), (std::vector<int>{1}));
    Click(3, MK_CONTROL);
    EXPECT_EQ(control->GetSelectedRows(), (std::vector<int>{1, 3}));
    Click(3, MK_CONTROL);
    EXPECT_EQ(control->GetSelectedRows(), (std::vector<int>{1}));
    // The anchor is the row clicked last.
    Click(0, MK_SHIFT);
    // The second control click took row 3 out of the selection but left it as the anchor, so the
    // range runs from 3 up to 0.
    EXPECT_EQ(control->GetSelectedRows(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SelectionNotices(), 4);
    Click(0, MK_SHIFT); // the same selection: no notice
    EXPECT_EQ(SelectionNotices(), 4);
    // The shift click left the focus on row 0, so Down goes to row 1 and replaces the range.
    SendMessage(window, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(control->GetSelectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(SelectionNotices(), 5);
}

TEST_F(ReportControlTest, PreviewLineDoublesTheRowAndHitTestingFollowsIt)
{
    control->AddRecord(ReportRecordOf("a", "", "Obligatoire"));
    control->AddRecord(ReportRecordOf("b", ""));
    control->PopulateRows();
    const Rect first = control->GetRowRect(0);
    const Rect second = control->GetRowRect(1);
    // The preview takes one more line of the same height as the record's own.
    EXPECT_EQ(first.Height(), 2 * second.Height());
    EXPECT_EQ(second.top, first.bottom);
    // A rectangle's bottom belongs to the next row: bottom - 1 still hits row 0, and bottom hits
    // row 1. Points outside the rows give -1.
    EXPECT_EQ(control->RowAt(Point{10, first.bottom - 1}), 0);
    EXPECT_EQ(control->RowAt(Point{10, second.top}), 1);
    EXPECT_EQ(control->RowAt(Point{10, second.bottom + 1}), -1);
    EXPECT_EQ(control->RowAt(Point{10, 1}), -1); // the captions
}

TEST_F(ReportControlTest, PaintsThePaletteAndSelection)
{
    control->SetGroupingColumn(1);
    control->AddRecord(ReportRecordOf("a", "Partie"));
    control->AddRecord(ReportRecordOf("b", "Partie"));
    control->PopulateRows();
    // Row 0 is the group header, so row 2 is record "b".
    control->SelectRowAndNotify(2, false, false);
    auto picture = SavePicture(parent, "report-control.png");
    ASSERT_NE(picture, nullptr);
    // Drops the alpha byte so that just the colour is compared.
    const auto rgb = [](std::uint32_t argb) { return argb & 0xFFFFFF; };
    // x = 395 is near the right edge, away from the short texts, so the row's background is read:
    // header, selected row, then plain row.
    EXPECT_EQ(rgb(PixelAt(*picture, parent, window, Point{395, control->GetRowRect(0).top + 1})), 0xE0E0FFu);
    EXPECT_EQ(rgb(PixelAt(*picture, parent, window, Point{395, control->GetRowRect(2).top + 1})), 0x4A3DA6u);
    EXPECT_EQ(rgb(PixelAt(*picture, parent, window, Point{395, control->GetRowRect(1).top + 1})), 0xFFFFFFu);
}

TEST_F(ReportControlTest, PrintsEveryRowToPdf)
{
    // Far more rows than the window can show, so printing cannot depend on what is visible.
    for (int i = 0; i < 500; ++i)
        control->AddRecord(ReportRecordOf("q" + std::to_string(i), ""));
    control->PopulateRows();
    const auto folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "reportcontrol";
    std::filesystem::create_directories(folder);
    PrintSettings settings;
    settings.outputFile = (folder / "report.pdf").string();
    settings.dpi = 72;
    // A file left by an earlier run would let the size check pass without any printing.
    std::filesystem::remove(settings.outputFile);
    ASSERT_EQ(control->Print(settings), PrintError::None);
    EXPECT_GT(std::filesystem::file_size(settings.outputFile), 1000u);
}

TEST_F(ReportControlTest, FoldingKeepsTheSelectionOfTheRowsThatStay)
{
    control->SetGroupingColumn(1);
    control->AddRecord(ReportRecordOf("a", "1. Partie"));
    control->AddRecord(ReportRecordOf("b", "1. Partie"));
    control->AddRecord(ReportRecordOf("c", "2. Suite"));
    control->PopulateRows();
    // [1. Partie] a b [2. Suite] c
    ASSERT_TRUE(control->SelectRow(0, false));
    // The second argument adds the row to the selection instead of replacing it.
    ASSERT_TRUE(control->SelectRow(4, true));
    control->ToggleRow(0);
    EXPECT_EQ(ReportRowTexts(*control), (std::vector<std::string>{"[1. Partie]", "[2. Suite]", ".c"}));
    // Folding removes rows 1 and 2, so "c" moves from 4 to 2 and takes its selection and focus
    // along.
    EXPECT_EQ(control->GetSelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(control->GetFocusedRow(), 2);
    control->ToggleRow(0);
    EXPECT_EQ(control->GetSelectedRows(), (std::vector<int>{0, 4}));
    // A new population still starts without selection.
    control->PopulateRows();
    EXPECT_TRUE(control->GetSelectedRows().empty());
}

TEST_F(ReportControlTest, MovingAwayWithTheButtonHeldBeginsOneDrag)
{
    for (const char* name : {"a", "b"})
        control->AddRecord(ReportRecordOf(name, ""));
    control->PopulateRows();
    auto drags = [] {
        int count = 0;
        for (int code : NotifyCodes())
            count += code == ReportNotifyBeginDrag;
        return count;
    };
    const Rect rect = control->GetRowRect(1);
    // The press at 300 is where the distance is measured from: the next move is 2 and 1 pixels
    // away, the one after it 20 and 10.
    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, rect.top + 2));
    SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(302, rect.top + 3));
    EXPECT_EQ(drags(), 0); // within the slack
    SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(320, rect.top + 12));
    SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(340, rect.top + 22));
    // The second long move belongs to the same press and must not report again.
    EXPECT_EQ(drags(), 1);
    // Released, then moved: no drag; moved without the button: none either.
    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, rect.top + 2));
    SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(300, rect.top + 2));
    SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(340, rect.top + 22));
    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, rect.top + 2));
    // A move without the button ends the pending drag, so the later move with the button flag set
    // does not start one.
    SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(340, rect.top + 22));
    SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(360, rect.top + 32));
    EXPECT_EQ(drags(), 1);
}
