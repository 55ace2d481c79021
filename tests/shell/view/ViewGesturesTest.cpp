#include "tests/shell/view/ViewTestSupport.h"

#include "objects/drawn/Relation.h"
#include "platform/win/MessageBox.h"
#include "shell/view/edit/ViewCursors.h"
#include "objects/drawn/Shape.h"
#include "objects/drawn/TextBox.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/controls/bars/Tooltip.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/Messages.h"
#include "survey/Question.h"
#include "platform/win/Windows.h"
#include "platform/controls/StandardControls.h"
#include "shell/view/ViewObjectProperties.h"
#include "SuiteResources.h"
#include "shell/view/edit/ViewTextEditor.h"

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace viewtest;

namespace
{

// The flags are positional: Shift is first, Control second and the held left button last. The
// third is not set by any of these helpers.
GestureKeys Shift() { return GestureKeys{true, false, false, false}; }
GestureKeys Control() { return GestureKeys{false, true, false, false}; }
GestureKeys LeftHeld() { return GestureKeys{false, false, false, true}; }

// A tree node as the gestures see it: its kind and its rectangle.
class GestureTreeNode : public Object
{
public:
    using Object::Object;
    // The empty layout leaves the rectangle as the test assigned it, so the node stays under the
    // point pressed.
    void Layout(DC&) override {}
};

} // namespace

// Selecting is not an edit: after both the Shift drag and the plain click the undo list is still
// empty.
TEST_F(ViewTest, ClickOnEmptySpaceDeselectsAndAnchors)
{
    View& shown = Open();
    Object* first = AddShape({100, 100, 200, 150}, true);
    Object* second = AddShape({300, 300, 400, 350});

    // With Shift the selection stays and the rectangle toggles what it meets.
    shown.LeftButtonDown({250, 250}, Shift());
    EXPECT_TRUE(first->selected);
    // The press alone starts the rubber band, before the mouse has moved.
    EXPECT_TRUE(shown.HasRubberBand());
    shown.MouseMove({450, 450}, Shift());
    shown.LeftButtonUp({450, 450}, Shift());
    EXPECT_FALSE(shown.HasRubberBand());
    // The band runs from 250 to 450 both ways. The first shape ends at x 200 and is not met, so it
    // keeps its selection; the second, at 300 to 400, is met and toggled on.
    EXPECT_TRUE(first->selected);
    EXPECT_TRUE(second->selected);
    // The anchor is where the button went down, not where the drag ended at 450.
    EXPECT_EQ(shown.GetPasteAnchor(), (platform::Point{250, 250}));

    shown.LeftButtonDown({500, 500}, {});
    shown.LeftButtonUp({500, 500}, {});
    EXPECT_FALSE(first->selected);
    EXPECT_FALSE(second->selected);
    EXPECT_EQ(shown.GetPasteAnchor(), (platform::Point{500, 500}));
    // A new anchor comes with a zero offset, so the next paste starts on the anchor itself before
    // later ones cascade.
    EXPECT_EQ(shown.GetPasteOffset(), (platform::Point{0, 0}));
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 0);
}

TEST_F(ViewTest, ArrowKeysMoveTheSelectionWithOneSnapshotEach)
{
    View& shown = Open();
    Object* shape = AddShape({100, 100, 200, 150}, true);
    // The rows act on one shape in turn, so each corner builds on the row before. A plain arrow
    // moves by 1 and Shift by 10: 100 becomes 101, then 111, and Shift+Left brings it back to 101.
    const struct
    {
        unsigned key;
        GestureKeys keys;
        platform::Point topLeft;
    } cases[] = {
        {platform::VK_RIGHT, {}, {101, 100}},
        {platform::VK_RIGHT, Shift(), {111, 100}},
        {platform::VK_UP, {}, {111, 99}},
        {platform::VK_LEFT, Shift(), {101, 99}},
        {platform::VK_DOWN, Shift(), {101, 109}},
    };
    int snapshots = 0;
    for (const auto& c : cases)
    {
        EXPECT_TRUE(shown.KeyDown(c.key, c.keys));
        EXPECT_EQ((platform::Point{shape->rect.left, shape->rect.top}), c.topLeft);
        // The expected count grows with each row, which ties exactly one snapshot to each key.
        EXPECT_EQ(shown.GetUndoFiles().GetCount(), ++snapshots);
    }
    // A key the view does not use is reported as unhandled and must not add a snapshot.
    EXPECT_FALSE(shown.KeyDown('A', {}));
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), snapshots);
}

// Runs the same press twice, first released on the spot and then dragged, to show that only the
// second reaches the undo list.
TEST_F(ViewTest, DragsTakeASnapshotOnlyWhenSomethingMoved)
{
    View& shown = Open();
    Object* shape = AddShape({100, 100, 200, 150});
    // Shapes are grabbed by the band inside their outline.
    shown.LeftButtonDown({101, 120}, {});
    EXPECT_TRUE(shape->selected);
    // The press already selects the shape and records it as the dragged object; the release clears
    // that pointer again.
    EXPECT_EQ(shown.GetDragObject(), shape);
    shown.LeftButtonUp({101, 120}, {});
    EXPECT_EQ(shown.GetDragObject(), nullptr);
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 0);

    shown.LeftButtonDown({101, 120}, {});
    shown.MouseMove({131, 160}, LeftHeld());
    shown.LeftButtonUp({131, 160}, {});
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 1);
    // The shape moves by the mouse's own distance, 131 - 101 = 30 across and 160 - 120 = 40 down,
    // not to the mouse's position.
    EXPECT_EQ(shape->rect.left, 130);
    EXPECT_EQ(shape->rect.top, 140);
}

// A Ctrl press on an object starts a relation and the release over another object completes it.
// Refused attempts must leave no object, no snapshot and no armed insertion behind.
TEST_F(ViewTest, RelationsNeedTwoNewEnds)
{
    View& shown = Open();
    Object* first = AddShape({100, 100, 200, 150});
    Object* second = AddShape({400, 100, 500, 150});
    Object* masked = AddShape({100, 400, 200, 450});
    masked->mask = 1;
    auto made = std::make_unique<GestureTreeNode>(&sheet, KindTreeNode);
    made->rect = {100, 550, 200, 600};
    sheet.AttachObject(std::move(made));

    // The order of the rows matters: the third creates the relation that makes the fourth, the
    // same pair drawn backwards, be refused.
    const struct
    {
        platform::Point from;
        platform::Point to;
        bool made;
    } cases[] = {
        {{101, 120}, {600, 600}, false}, // released over empty space
        {{101, 120}, {102, 130}, false}, // over its own end
        {{101, 120}, {401, 120}, true},
        {{401, 120}, {101, 120}, false}, // the two are related already
        {{101, 420}, {401, 120}, false}, // a mask object starts none
        {{150, 575}, {401, 120}, false}, // nor does a tree node
    };
    for (const auto& c : cases)
    {
        // Counted afresh for each row, because the accepted relation is itself an object of the
        // sheet and stays there for the later rows.
        const std::size_t before = sheet.GetObjects().size();
        const int snapshots = shown.GetUndoFiles().GetCount();
        shown.LeftButtonDown(c.from, Control());
        shown.MouseMove(c.to, LeftHeld());
        shown.LeftButtonUp(c.to, {});
        EXPECT_EQ(sheet.GetObjects().size(), before + (c.made ? 1 : 0)) << c.to.x;
        EXPECT_EQ(shown.GetUndoFiles().GetCount(), snapshots + (c.made ? 1 : 0));
        // Holds for accepted and refused rows alike, so the next press starts from a view with no
        // insertion pending.
        EXPECT_FALSE(shown.IsInsertionArmed());
    }
    // Confirms that the one added object links these two shapes, which the object count alone does
    // not show.
    EXPECT_NE(sheet.FindRelationBetween(first, second), nullptr);
}

TEST_F(ViewTest, AutoScrollNearTheBottomEdge)
{
    View& shown = Open(900, 600);
    sheet.pageCount = 4;
    // The scroll sizes follow the page count only when updated; four pages give the view room to
    // scroll down.
    shown.UpdateScrollSizes();
    const platform::Rect visible = shown.GetVisibleRect();
    // No press comes first: a move with the button held, 3 above the visible bottom, is enough to
    // start scrolling.
    shown.MouseMove({300, visible.bottom - 3}, LeftHeld());
    EXPECT_TRUE(shown.IsAutoScrolling());
    // The first step is taken by the move itself. Each further tick adds the same 35, giving 70
    // and then 105.
    EXPECT_EQ(shown.GetScrollPosition().y, 35);
    shown.AutoScrollTick();
    EXPECT_EQ(shown.GetScrollPosition().y, 70);
    // The platform's timer 1 drives it: due within a few of its 10 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    platform::MSG tick;
    // The filter lets through WM_TIMER alone, and only one message is taken, so exactly one step
    // follows however many ticks fell due during the sleep.
    ASSERT_TRUE(platform::PeekMessage(&tick, shown.GetHandle(), platform::WM_TIMER, platform::WM_TIMER, platform::PM_REMOVE));
    EXPECT_EQ(tick.wParam, 1u);
    (void)platform::DispatchMessage(&tick);
    EXPECT_EQ(shown.GetScrollPosition().y, 105);
    shown.MouseMove({300, 300}, LeftHeld());
    EXPECT_FALSE(shown.IsAutoScrolling());
    // Once the mouse is back well inside the window, a late tick must not scroll any more: the
    // position stays at 105.
    shown.AutoScrollTick();
    EXPECT_EQ(shown.GetScrollPosition().y, 105);
}

// The double click takes the place of the press: no LeftButtonDown comes before the move and the
// release.
TEST_F(ViewTest, DoubleClickOnEmptySpaceDrawsATextBox)
{
    View& shown = Open();
    shown.DoubleClick({200, 200}, {});
    EXPECT_EQ(shown.GetTrackState(), 8);
    shown.MouseMove({320, 260}, LeftHeld());
    shown.LeftButtonUp({320, 260}, {});
    // An assertion rather than an expectation, because the next line reads the first object.
    ASSERT_EQ(sheet.GetObjects().size(), 1u);
    const Object& box = *sheet.GetObjects()[0];
    EXPECT_EQ(box.GetKind(), KindTextBox);
    EXPECT_TRUE(box.selected);
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 1);
}

// Asks ChooseCursor directly for a point and key state, without moving the mouse, so the view's
// choice is checked apart from message handling.
TEST_F(ViewTest, CursorsByGesture)
{
    View& shown = Open();
    AddShape({100, 100, 200, 150});
    EXPECT_EQ(shown.ChooseCursor({600, 600}, {}), CursorArrow);
    std::vector<std::unique_ptr<Object>> tool;
    tool.push_back(MakeObject(KindShape, &sheet));
    shown.ArmInsertion(std::move(tool));
    EXPECT_EQ(shown.ChooseCursor({600, 600}, {}), CursorInsertShape);
    // Ending the edit drops the armed tool; otherwise its cursor would still be chosen in the
    // checks that follow.
    shown.EndEdit(false);
    EXPECT_FALSE(shown.IsInsertionArmed());
    tool.push_back(MakeObject(KindRelation, &sheet));
    shown.ArmInsertion(std::move(tool));
    // An armed relation tool has two cursors, one over empty space and one over an object that can
    // serve as an end.
    EXPECT_EQ(shown.ChooseCursor({600, 600}, {}), CursorRelationStart);
    EXPECT_EQ(shown.ChooseCursor({101, 120}, {}), CursorRelation);
    shown.EndEdit(false);
    const platform::Rect header = sheet.GetHeaderRect(0);
    EXPECT_EQ(shown.ChooseCursor({header.left + 2, header.bottom}, {}), CursorBand);

    // Ctrl over a line: an inner vertex can be removed, a segment takes a new vertex.
    std::unique_ptr<Object> made = MakeObject(KindShape, &sheet);
    // The typed pointer stays usable after the object is moved into the sheet, since only the
    // ownership changes hands.
    auto* line = dynamic_cast<ShapeObject*>(made.get());
    ASSERT_NE(line, nullptr);
    line->shapeType = ShapePoints;
    for (platform::Point p : {platform::Point{100, 300}, platform::Point{200, 300}, platform::Point{300, 400}})
        (void)line->points.Add(p);
    // The rectangle is set by hand to the bounds of the three points: x from 100 to 300 and y from
    // 300 to 400.
    line->rect = {100, 300, 300, 400};
    sheet.AttachObject(std::move(made));
    // The points pressed are the middle vertex at (200, 300), the midpoint of the first segment at
    // (150, 300) and the line's first point at (100, 300).
    const struct
    {
        platform::Point at;
        GestureKeys keys;
        int cursor;
    } rows[] = {
        {{200, 300}, Control(), CursorRemoveVertex},
        {{150, 300}, Control(), CursorAddVertex},
        {{100, 300}, Control(), static_cast<int>(platform::IDC_ARROW)}, // an end stays
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.at.x << "," << row.at.y << (row.keys.control ? " ctrl" : ""));
        EXPECT_EQ(shown.ChooseCursor(row.at, row.keys), row.cursor);
    }
}

namespace
{

// A display that keeps the cursor pictures it is given.
class CursorPictureDisplay : public platform::Display
{
public:
    const char* GetName() const override { return "cursor pictures"; }
    bool IsHeadless() const override { return true; }
    platform::Size GetScreenSize() const override { return {1280, 1024}; }
    bool PumpEvents() override { return false; }
    // Stores width, height, then the hot spot's x and y, the order the expected arrays use. A
    // second picture for the same id would replace the first.
    void SetCursorImage(unsigned id, const platform::Bitmap& image, platform::Point hotSpot) override
    {
        pictures[id] = {image.Width(), image.Height(), hotSpot.x, hotSpot.y};
    }
    std::map<unsigned, std::array<int, 4>> pictures;
};

} // namespace

// Needs no sheet or view, so it is a plain TEST that installs its own display and afterwards puts
// a headless one back.
TEST(ViewCursorPictures, EveryOwnCursorHasItsPicture)
{
    auto owned = std::make_unique<CursorPictureDisplay>();
    // Taken before the move, because SetDisplay receives the ownership and the local pointer is
    // empty afterwards.
    CursorPictureDisplay& display = *owned;
    platform::SetDisplay(std::move(owned));
    resources::RegisterSuiteResources();
    InstallViewCursorPictures();
    // A copy, not a reference: the map belongs to the display that the next line replaces.
    const std::map<unsigned, std::array<int, 4>> pictures = display.pictures;
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    for (unsigned id : {32774u, 32775u, 32776u, 32779u, 32780u, 32781u, 32782u, 32783u, 32784u, 32785u, 32786u, 32787u,
                        32788u, 32789u, 32791u})
    {
        // Stops here when the id is missing, since at() would throw on it.
        ASSERT_EQ(pictures.count(id), 1u) << id;
        EXPECT_EQ(pictures.at(id), (std::array<int, 4>{32, 32, 0, 0})) << id << ": the arrow's tip is the hot spot";
    }
    // Left out of the list above because its hot spot is the centre, 16 of 32, and not the corner.
    ASSERT_EQ(pictures.count(32790u), 1u);
    EXPECT_EQ(pictures.at(32790u), (std::array<int, 4>{32, 32, 16, 16})) << "the band cursor's middle";
    // The fifteen ids of the list and the band cursor make sixteen, so a picture under an
    // unexpected id fails here.
    EXPECT_EQ(pictures.size(), 16u);
}

namespace
{

// An input object's questions, as the forms give them.
class TooltipInput : public SheetInput
{
public:
    // Hands out the member itself, so a test that changes the list between two mouse moves changes
    // what the view reads next.
    const std::vector<Question*>& GetShownQuestions() const override { return shown; }
    std::vector<Question*> GetVisibleQuestions(int) const override { return shown; }
    Visibility GetVisibility(int) const override { return Visibility::Accepted; }
    bool IsLocked() const override { return false; }
    bool HasEntryControl() const override { return true; }
    RoutingTarget GetRoutingTarget(int) const override { return {}; }
    void AddScannerItems(ScannerItems&, int, int) const override {}
    // The pointers are not owned; the questions must outlive the input.
    std::vector<Question*> shown;
};

// An input object that keeps its rectangle when the view lays it out.
class TooltipEntry : public Object
{
public:
    using Object::Object;
    void Layout(DC&) override {}
};

// Gives the input role to entries alone and null to objects of other kinds. The input is borrowed
// and must be set before the mouse reaches the entry.
class TooltipRoles : public DrawnObjectRoles
{
public:
    SheetInput* AsInput(Object& object) const override { return object.GetKind() == KindEntry ? input : nullptr; }
    SheetInput* input = nullptr;
};

} // namespace

// Moves the mouse over an entry and off it, reading the tip back from the tooltip control. The
// long name makes the joined text exceed both the 8-bit and the wide limit.
TEST_F(ViewTest, TheTipOverAnInputNamesItsQuestionsAndGoesOffIt)
{
    Question first(nullptr), second(nullptr), third(nullptr);
    first.SetNameText("Age");
    second.SetNameText(String(std::string(200, 'S').c_str()));
    third.SetNameText("Region");
    TooltipInput input;
    input.shown = {&first};
    TooltipRoles tipRoles;
    tipRoles.input = &input;
    ScopedService<SheetObjectRoles> installed{&tipRoles};
    ASSERT_TRUE(platform::RegisterStandardControls());
    View& shown = Open();
    auto entry = std::make_unique<TooltipEntry>(&sheet, KindEntry);
    entry->rect = {100, 100, 300, 160};
    sheet.AttachObject(std::move(entry));

    // Turns a logical point into client and then screen coordinates, injects the move and empties
    // the message queue, so the view and its tooltip have handled it before the tip is read.
    auto moveTo = [&](platform::Point logical) {
        platform::Point screen = shown.LogicalToDevice(logical);
        (void)platform::ClientToScreen(shown.GetHandle(), &screen);
        platform::InjectMouse(platform::WM_MOUSEMOVE, screen);
        platform::MSG message;
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&message);
    };
    // Returns the number of tools and the text of tool 1. With no tooltip window yet it returns
    // zero and an empty text, so a missing tip fails as a comparison.
    auto tip = [&]() -> std::pair<int, std::string> {
        platform::HWND tooltip = shown.GetTooltipWindow();
        if (!tooltip)
            return {0, ""};
        // Larger than the 160 characters expected at most, so a cut seen in the result comes from
        // the view's answer and not from this buffer.
        char text[200] = {};
        platform::TOOLINFO tool;
        tool.hwnd = shown.GetHandle();
        tool.uId = 1;
        tool.lpszText = text;
        (void)platform::SendMessage(tooltip, platform::TTM_GETTEXT, sizeof text, reinterpret_cast<platform::LPARAM>(&tool));
        return {static_cast<int>(platform::SendMessage(tooltip, platform::TTM_GETTOOLCOUNT, 0, 0)), text};
    };
    moveTo({150, 120});
    EXPECT_EQ(tip(), (std::pair<int, std::string>{1, "Age"}));
    input.shown = {&first, &second, &third};
    // One pixel further, still inside the entry, so that a new mouse move makes the view look at
    // the changed list.
    moveTo({151, 121});
    const auto [tools, text] = tip();
    EXPECT_EQ(tools, 1);
    // The third name is left out since both cuts fall before it: "Age, " takes 5 characters,
    // leaving 154 of the S for the wide text and 74 for the narrow one.
    const std::string full = "Age, " + std::string(200, 'S');
    EXPECT_EQ(text, full.substr(0, 159)) << "the wide request: cut to 160 characters with the terminator";
    // The 8-bit request asked directly: 80 bytes with the terminator.
    platform::NMTTDISPINFO narrow;
    narrow.hdr.hwndFrom = shown.GetTooltipWindow();
    narrow.hdr.code = static_cast<platform::UINT>(platform::TTN_GETDISPINFO);
    (void)platform::SendMessage(shown.GetHandle(), platform::WM_NOTIFY, 0, reinterpret_cast<platform::LPARAM>(&narrow));
    ASSERT_NE(narrow.lpszText, nullptr);
    EXPECT_EQ(std::string(narrow.lpszText), full.substr(0, 79));
    platform::NMTTDISPINFOW wide;
    // Same sender, other code: only the notification code decides whether the 8-bit or the wide
    // text is asked for.
    wide.hdr = narrow.hdr;
    wide.hdr.code = static_cast<platform::UINT>(platform::TTN_GETDISPINFOW);
    (void)platform::SendMessage(shown.GetHandle(), platform::WM_NOTIFY, 0, reinterpret_cast<platform::LPARAM>(&wide));
    ASSERT_NE(wide.lpszText, nullptr);
    EXPECT_EQ(std::u16string(wide.lpszText).size(), 159u);
    moveTo({600, 600});
    EXPECT_EQ(tip().first, 0) << "off the input, no tool";
}

// Checks the cursor really set on the platform after a mouse message, where CursorsByGesture only
// checks the view's choice.
TEST_F(ViewTest, TheMouseOverTheViewShowsTheGesturesCursor)
{
    View& shown = Open();
    // Unlike the tooltip helper it runs no message loop: the cursor is read straight after the
    // injected move.
    auto moveTo = [&](platform::Point logical) {
        platform::Point screen = shown.LogicalToDevice(logical);
        (void)platform::ClientToScreen(shown.GetHandle(), &screen);
        platform::InjectMouse(platform::WM_MOUSEMOVE, screen);
        return platform::GetCursorId(platform::GetCursor());
    };
    EXPECT_EQ(moveTo({600, 600}), static_cast<unsigned>(CursorArrow));
    std::vector<std::unique_ptr<Object>> tool;
    tool.push_back(MakeObject(KindShape, &sheet));
    shown.ArmInsertion(std::move(tool));
    EXPECT_EQ(moveTo({610, 600}), static_cast<unsigned>(CursorInsertShape));
    shown.EndEdit(false);
    EXPECT_EQ(moveTo({600, 610}), static_cast<unsigned>(CursorArrow));
}

namespace
{

// Records the kind and page of each request instead of showing a dialog, and answers false, as for
// a dialog that changed nothing.
class FakeObjectProperties : public ViewObjectProperties
{
public:
    bool Open(Sheet&, unsigned kind, const String& page) override
    {
        opened.push_back({kind, page.GetText()});
        return false;
    }
    std::vector<std::pair<unsigned, std::string>> opened;
};

} // namespace

// The same EditText call takes one of two ways according to the sheet's zoom: the properties when
// zoomed, an edit control over the box at real size.
TEST_F(ViewTest, EditTextInPlaceOrThroughTheProperties)
{
    ASSERT_TRUE(platform::RegisterStandardControls());
    FakeObjectProperties properties;
    ScopedService<ViewObjectProperties> installed{&properties};
    View& shown = Open();
    std::unique_ptr<Object> made = MakeObject(KindTextBox, &sheet);
    auto* box = dynamic_cast<LegendObject*>(made.get());
    ASSERT_NE(box, nullptr);
    box->SetText("Bonjour");
    sheet.AttachObject(std::move(made));
    // Set after attaching and before the recalculation, which the test needs to succeed before it
    // edits the box.
    box->rect = {100, 100, 300, 160};
    ASSERT_TRUE(sheet.Recalculate(false));

    // Zoomed: the properties open on "Contenu".
    shown.contextObject = box;
    sheet.zoom[0] = 2;
    // True although the properties answered false: the result tells that the command was handled,
    // not that the text changed.
    EXPECT_TRUE(shown.EditText());
    ASSERT_EQ(properties.opened.size(), 1u);
    EXPECT_EQ(properties.opened[0].first, KindTextBox);
    EXPECT_EQ(properties.opened[0].second, "Contenu");
    EXPECT_FALSE(shown.IsEditingText());

    // Real size: in place, and the edit commands go to the control.
    sheet.zoom[0] = -1;
    shown.contextObject = box;
    ASSERT_TRUE(shown.EditText());
    EXPECT_TRUE(shown.IsEditingText());
    EXPECT_TRUE(shown.CanUndo());
    // While the text is edited, the commands below report success but leave the sheet's snapshot
    // count alone.
    const int snapshots = shown.GetUndoFiles().GetCount();
    EXPECT_TRUE(shown.Undo());
    EXPECT_TRUE(shown.Copy());
    EXPECT_TRUE(shown.Cut());
    EXPECT_TRUE(shown.Paste());
    EXPECT_TRUE(shown.DeleteSelection());
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), snapshots);
    ASSERT_NE(shown.GetTextEditor(), nullptr);
    const platform::HWND editor = shown.GetTextEditor()->GetHandle();
    platform::SetWindowText(editor, "Au revoir");
    // Select all takes the control's text, not the sheet's objects.
    Object* other = AddShape({400, 400, 500, 450});
    (void)platform::SendMessage(editor, platform::EM_SETSEL, 2, 2);
    shown.SelectAll();
    platform::DWORD start = 0;
    platform::DWORD end = 0;
    (void)platform::SendMessage(editor, platform::EM_GETSEL, reinterpret_cast<platform::WPARAM>(&start),
                                reinterpret_cast<platform::LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // The whole of "Au revoir" is nine characters, so the selection runs from 0 to 9.
    EXPECT_EQ(end, 9u);
    EXPECT_FALSE(other->selected);
    shown.EndEdit(false);
    EXPECT_FALSE(shown.IsEditingText());
    // Ending the edit with false still stores the control's text in the box; here the argument
    // does not mean cancel.
    EXPECT_STREQ(box->GetText().GetText(), "Au revoir");
}

TEST_F(ViewTest, ATitleInsertionAnsweredNoKeepsOnlyTheTitles)
{
    View& shown = Open();
    std::vector<std::unique_ptr<Object>> tool;
    tool.push_back(MakeObject(KindTitle, &sheet));
    tool.push_back(MakeObject(KindTextBox, &sheet));
    tool.push_back(MakeObject(KindTitle, &sheet));
    // MakeObject may return null for a kind it cannot make; the test is then skipped rather than
    // failed.
    if (!tool[0] || !tool[1] || !tool[2])
        GTEST_SKIP() << "titles are not among the drawn kinds";
    shown.ArmInsertion(std::move(tool));
    // Queued before the click, because the question comes up during the gesture and nobody is
    // there to answer it.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    shown.LeftButtonDown({200, 200}, {});
    shown.LeftButtonUp({200, 200}, {});
    EXPECT_EQ(sheet.CountObjects(KindTitle, false, true), 2);
    EXPECT_EQ(sheet.CountObjects(KindTextBox, false, true), 0);
}

TEST_F(ViewTest, TheWindowShowsTheSelectionRectangleAndTheBandLineWhileTheyAreDragged)
{
    View& shown = Open();
    ASSERT_NE(shown.PaintBackBuffer(), nullptr);
    // Picks one 8-bit channel of an ARGB value: shift 0 gives blue and shift 16 gives red.
    auto channel = [](std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); };
    // Reads the window's own buffer, fetched anew at each call, since the drag's marks are looked
    // for there. Without a buffer it returns 0, which fails the blue check.
    auto shownPixel = [&](platform::Point logical) {
        const std::shared_ptr<platform::Bitmap> window = platform::GetWindowBuffer(shown.GetHandle());
        const platform::Point device = shown.LogicalToDevice(logical);
        return window ? window->GetPixel(device.x, device.y) : 0u;
    };

    // Filled and outlined in blue at a fifth: the page's white turns pale blue, the edge more so.
    shown.LeftButtonDown({250, 250}, {});
    shown.MouseMove({450, 450}, LeftHeld());
    const std::uint32_t inside = shownPixel({350, 350});
    // This point lies on the band's top side at y 250, while the one before is in its middle.
    const std::uint32_t edge = shownPixel({350, 250});
    EXPECT_EQ(channel(inside, 0), 0xFF) << "blue";
    // Blue at a fifth over white leaves red at about 255 * 4 / 5 = 204, between the two bounds,
    // while blue itself stays at 255.
    EXPECT_LT(channel(inside, 16), 0xF0) << "tinted, not the page's white";
    EXPECT_GT(channel(inside, 16), 0x80) << "at a fifth only";
    EXPECT_LT(channel(edge, 16), channel(inside, 16)) << "outlined";
    shown.LeftButtonUp({450, 450}, {});

    // The header band's line follows the mouse, dotted.
    ASSERT_NE(shown.PaintBackBuffer(), nullptr);
    const platform::Rect header = sheet.GetHeaderRect(0);
    shown.LeftButtonDown({header.left + 2, header.bottom}, {});
    ASSERT_TRUE(shown.HasBandDrag());
    const int y = header.bottom + 20;
    shown.MouseMove({header.left + 2, y}, LeftHeld());
    int dark = 0;
    int lightAbove = 0;
    // Samples 40 columns: a dotted line needs only 10 of them dark, but 8 rows up all 40 must be
    // white.
    for (int x = header.left + 40; x < header.left + 80; ++x)
    {
        dark += channel(shownPixel({x, y - 1}), 16) < 0xC0 ? 1 : 0;
        lightAbove += channel(shownPixel({x, y - 8}), 16) > 0xF0 ? 1 : 0;
    }
    EXPECT_GE(dark, 10) << "a dotted line where the band is dragged";
    EXPECT_EQ(lightAbove, 40) << "the page stays white beside it";
    shown.LeftButtonUp({header.left + 2, y}, {});
}
