/*
 * Drives the commands that act on a view's objects: fonts and colours, zoom, clicks and drags,
 * preview, undo, format copying, media and placement. The tests run a command by its numeric id or
 * call the view directly, then check the sheet, the enabled state and the number of snapshots,
 * which tells whether the command ended the editing. Dialogs, the shell opener and the media
 * device are replaced by controllable ones. Some of these replacements are set through global
 * functions, so the tests that install them put them back before they end.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "platform/controls/dialogs/ColorDialog.h"
#include "shell/view/commands/ViewOperationCommands.h"
#include "objects/cards/ResultCardKinds.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/ViewPreview.h"
#include "shell/view/ViewPrint.h"
#include "tests/objects/media/FakeMediaDevice.h"
#include "shell/view/commands/ViewFormAnalysis.h"
#include "platform/win/Windows.h"
#include "platform/win/Messages.h"
#include "platform/controls/StandardControls.h"
#include "ui/sys/ShellServices.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

using namespace viewcmdtest;

namespace
{

// The third flag is the Alt key; the others stay off so that the click differs from a plain one in
// this key alone.
GestureKeys OperationAlt() { return GestureKeys{false, false, true, false}; }

// The text boxes' font, size, style and text colour, read back through the sheet.
struct OperationFont
{
    std::string face;
    int size;
    int style;
    int colour;
};

// Reads through the selection, so the box of interest has to be selected when this is called.
// Converting to plain strings and integers lets a test keep the values from before a command and
// compare them afterwards.
OperationFont SelectionFont(const Sheet& sheet)
{
    return {Text(sheet.GetSelectionFontName().ToString()), sheet.GetSelectionFontSize().ToInt(),
            sheet.GetSelectionFontStyle().ToInt(), sheet.GetSelectionTextColour().ToInt()};
}

// A group card whose top 20 units are its title, where cards are dropped.
class OperationTitledGroup : public Object
{
public:
    explicit OperationTitledGroup(ObjectSheet* sheet) : Object(sheet, KindGroupCard) {}
    int HitPart(int x, int y) override
    {
        // The outside test comes first, because the comparison below looks at y alone. With a top
        // of 100, y = 110 gives part 3, the title, and y = 300 gives part 1, the body.
        if (!rect.Contains({x, y}))
            return -1;
        return y < rect.top + 20 ? 3 : 1;
    }
};

class RecordingFormAnalysis : public ViewFormAnalysis
{
public:
    // Keeps the address rather than any content, so the test can check that the command passed on
    // this very sheet.
    void Analyse(Sheet& sheet) override { analysed.push_back(&sheet); }
    std::vector<Sheet*> analysed;
};

} // namespace

TEST_F(ViewCommandsTest, FormAnalysisRunsOnFormsWithoutEndingTheEditing)
{
    Open();
    RecordingFormAnalysis analysis;
    ScopedService<ViewFormAnalysis> analysisService{&analysis};
    // Kinds 0 and 2 leave the command greyed, while kind 4 below enables it. The number is
    // streamed into the message because the loop would otherwise not tell which kind failed.
    for (int kind : {0, 2})
    {
        sheet.kind = kind;
        EXPECT_FALSE(Update(35115).IsEnabled()) << kind;
    }
    sheet.kind = 4;
    EXPECT_TRUE(Update(35115).IsEnabled());
    Run(35115);
    ASSERT_EQ(analysis.analysed.size(), 1u);
    EXPECT_EQ(analysis.analysed[0], &sheet);
    EXPECT_EQ(Snapshots(), 0);
    sheet.kind = 0;
}

TEST_F(ViewCommandsTest, IdsWithoutADialogHaveTheirRules)
{
    Open();
    // The zoom box takes its text from the caller; no in-place item exists to close.
    EXPECT_TRUE(Update(35251).IsEnabled());
    EXPECT_FALSE(Update(35074).IsEnabled());
    for (unsigned id : {35246u, 35243u, 35244u, 35076u, 35032u, 57696u, 35105u})
        EXPECT_TRUE(Update(id).IsEnabled()) << id;
}

TEST_F(ViewCommandsTest, TheZoomBoxTakesATypedPercent)
{
    View& shown = Open();
    struct Case
    {
        const char* typed;
        bool taken;
        int mode;
        int percent;
    } cases[] = {
        {"150 %", true, 2, 150}, {" 75", true, 2, 75}, {"100", true, -1, 100},
        {"abc", false, -1, 100}, {"", false, -1, 100}, {"0", false, -1, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Puts the zoom back to real size, mode -1 at 100 percent, before each entry. Refused
        // texts such as "abc" or "0" must leave exactly that state, while " 75" has to end in mode
        // 2 at 75 percent.
        shown.ZoomRealSize();
        EXPECT_EQ(RunViewZoomBox(shown, String(c.typed)), c.taken);
        EXPECT_EQ(sheet.zoom[0], c.mode);
        EXPECT_EQ(shown.GetZoomPercent(), c.percent);
    }
}

// The study's font dialog with colours opens on the selection's font and
// the frame's colours; OK applies face, size, style, text and background colour.
TEST_F(ViewCommandsTest, TheFontDialogAppliesItsChoiceOnOK)
{
    Open();
    LegendObject* box = TextBox();
    const OperationFont before = SelectionFont(sheet);
    const int backgroundBefore = box->background;
    // An empty answer stands for a cancelled dialog. The snapshot is still expected, since it is
    // taken before the dialog opens.
    sheetDialogs.fontAnswer.reset();
    Run(57696);
    EXPECT_EQ(Snapshots(), 1) << "the snapshot taken before the dialog stays";
    EXPECT_EQ(SelectionFont(sheet).face, before.face);
    EXPECT_EQ(Text(sheetDialogs.fontOpenedOn[0].ToString()), before.face) << "opened on the selection's face";
    EXPECT_EQ(sheetDialogs.fontOpenedOn[1].ToInt(), before.size);

    // The order is face, size, style, an empty value, background and text colour. The two colours
    // differ, so swapping them on the way to the box would fail the checks below.
    sheetDialogs.fontAnswer = ViewSheetDialogs::FontValues{Variant(String("Serif")), Variant(14), Variant(3), Variant(),
                                                           Variant(0x00FF00), Variant(0x0000FF)};
    Run(57696);
    EXPECT_EQ(Snapshots(), 2);
    const OperationFont after = SelectionFont(sheet);
    EXPECT_EQ(after.face, "Serif");
    EXPECT_EQ(after.size, 14);
    EXPECT_EQ(after.style, 3) << "bold and italic";
    EXPECT_EQ(after.colour, 0x0000FF);
    EXPECT_NE(box->background, backgroundBefore);
    EXPECT_EQ(box->background, 0x00FF00) << "the background colour is applied too";
}

TEST_F(ViewCommandsTest, TheBackgroundPickerColoursTheSelectionOnOK)
{
    Open();
    LegendObject* box = TextBox();
    const int before = box->background;
    // Returning false plays the part of Cancel. The box must keep its colour, although the command
    // has already taken its snapshot.
    platform::SetColorDialogAnswer([](platform::CHOOSECOLOR&) { return false; });
    Run(35105);
    EXPECT_EQ(box->background, before);
    EXPECT_EQ(Snapshots(), 1) << "the snapshot taken before the dialog stays";
    platform::SetColorDialogAnswer([](platform::CHOOSECOLOR& choose) {
        choose.rgbResult = 0x00FF00;
        return true;
    });
    Run(35105);
    // The answer function is global, so it is removed here; otherwise it would go on answering
    // colour dialogs in later tests of the same process.
    platform::SetColorDialogAnswer(nullptr);
    EXPECT_EQ(box->background, 0x00FF00);
    EXPECT_EQ(Snapshots(), 2);
}

TEST_F(ViewCommandsTest, AltClickRunsTheActionOfTheClickedObject)
{
    View& shown = Open();
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/view-alt-click";
    std::filesystem::create_directories(folder);
    const std::string opener = folder + "/opener.sh";
    const std::string heard = folder + "/heard.txt";
    // The script appends its first argument to a file, which makes an opened address visible from
    // outside the process. It is written and made executable before it is installed as the opener,
    // since the system refuses to run a file without that permission.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" >> " << heard << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    SetShellOpener(opener.c_str());
    struct Case
    {
        const char* name;
        int action;
        bool alt;
        bool opened;
        bool drags;
    } cases[] = {
        {"address with Alt", ActionAddress, true, true, true},
        {"address without Alt", ActionAddress, false, false, true},
        {"view with Alt: nothing else happens", ActionGoToView, true, false, false},
        {"view without Alt", ActionGoToView, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // What an earlier case wrote is removed, because the check below looks only at whether the
        // file has content and not at which case produced it.
        std::filesystem::remove(heard);
        while (!sheet.GetObjects().empty())
            sheet.RemoveObject(sheet.GetObjects().front().get());
        Object* shape = AddShape({100, 100, 200, 150});
        shape->action = c.action;
        shape->param1 = c.action == ActionAddress ? "https://example.org/a" : "Résultats";
        // The press lands one unit inside the left edge of the shape, at x = 101 with the edge at
        // 100. A click taken over by the Alt action must still select the shape, but may leave no
        // drag behind it.
        shown.LeftButtonDown({101, 120}, c.alt ? OperationAlt() : GestureKeys{});
        EXPECT_TRUE(shape->selected);
        EXPECT_EQ(shown.GetDragObject() != nullptr, c.drags);
        shown.LeftButtonUp({101, 120}, {});
        // Existence alone is not enough: the shell creates the file for the redirection before
        // printf writes to it, so an empty file means the opener is still at work.
        auto written = [&] { return std::filesystem::exists(heard) && std::filesystem::file_size(heard) > 0; };
        // The opener runs as a separate process, so its output can arrive after the click has
        // returned.
        if (c.opened)
            (void)testsupport::WaitUntil(written);
        // An absence cannot be waited for, so an opener started by mistake gets 50 ms to show
        // itself before the file is checked.
        if (!c.opened)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(written(), c.opened);
    }
    SetShellOpener("");
}

TEST_F(ViewCommandsTest, ACardDraggedOntoAGroupHeadingJoinsItUnderTheCursor)
{
    View& shown = Open(1400, 900);
    auto* group = Attach<OperationTitledGroup>(false);
    group->rect = {600, 100, 900, 400};
    Object* card = AddShape({100, 500, 300, 700});
    struct Case
    {
        const char* name;
        bool card;
        platform::Point release;
        bool joined;
    } cases[] = {
        // The grab point is 60 units inside the card: its own top-left stays off the title.
        {"the cursor on the title", true, {700, 110}, true},
        {"the cursor on the group's body", true, {700, 300}, false},
        {"not a card", false, {700, 110}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sheet.DeselectAll();
        // A variable card and a plain shape start from the same rectangle, so the third case
        // differs from the first only in the type of the object dragged.
        Object* dragged = c.card ? static_cast<Object*>(Variable(false)) : AddShape({100, 500, 300, 700});
        dragged->rect = {100, 500, 300, 700};
        int handle = -1;
        platform::Point grab{-1, -1};
        // Searches row by row for a point where the sheet reports the dragged object itself and a
        // handle number of at most 0. If the first point tried, (150, 560), already fits,
        // releasing at (700, 110) moves the card by (550, -450). Its top-left then lies at (650,
        // 50), above the group's top of 100, so joining can only come from the cursor being on the
        // title.
        for (int y = 560; y < 700 && grab.x < 0; y += 1)
            for (int x = 150; x < 300 && grab.x < 0; x += 1)
                if (sheet.HandleAt(x, y, handle) == dragged && handle <= 0)
                    grab = {x, y};
        // Stops the test if the search found nothing, because a press at (-1, -1) would make every
        // later expectation meaningless.
        ASSERT_GE(grab.x, 0);
        shown.LeftButtonDown(grab, {});
        ASSERT_EQ(shown.GetDragObject(), dragged);
        shown.MouseMove(c.release, GestureKeys{false, false, false, true});
        shown.LeftButtonUp(c.release, {});
        bool stayed = false;
        // A card that joins the group leaves the sheet's list. Only addresses are compared here,
        // so the loop does not depend on the card still being alive.
        for (const auto& object : sheet.GetObjects())
            stayed = stayed || object.get() == dragged;
        EXPECT_EQ(stayed, !c.joined);
        EXPECT_EQ(group->selected != 0, c.joined);
        EXPECT_EQ(shown.GetDragObject(), nullptr);
        // Removal is limited to an object still in the list; one that joined the group is no
        // longer the sheet's to remove.
        if (stayed)
            sheet.RemoveObject(dragged);
    }
    (void)card;
}

TEST_F(ViewCommandsTest, ThePreviewShowsItsButtonsAndIsTheActiveSheetWhileOpen)
{
    // The buttons are standard control windows, whose classes have to be registered before windows
    // of them can be created.
    ASSERT_TRUE(platform::RegisterStandardControls());
    Open();
    AddShape({100, 100, 200, 150}, true);
    Run(57609);
    ViewPreview* preview = GetViewPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(GetActiveSheet(), &sheet);
    EXPECT_FALSE(sheet.HasSelection()) << "the preview starts with nothing selected";
    struct Case
    {
        ViewPreview::Button id;
        const char* text;
        bool visible;
    } cases[] = {
        {ViewPreview::PrintButton, "Imprimer...", true},    {ViewPreview::NextButton, "Suivante", true},
        {ViewPreview::PreviousButton, "Précédente", true},  {ViewPreview::ZoomInButton, "Zoom avant", true},
        {ViewPreview::ZoomOutButton, "Zoom arrière", true}, {ViewPreview::CloseButton, "Fermer", true},
        {ViewPreview::PageCountButton, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const platform::HWND button = preview->GetItem(c.id);
        ASSERT_NE(button, nullptr);
        char text[64] = {};
        (void)platform::GetWindowText(button, text, sizeof text);
        // The expected caption passes through the same conversions as other program texts, so
        // accented captions such as "Précédente" compare in one encoding.
        EXPECT_EQ(std::string(text), Text(Literal(c.text)));
        EXPECT_EQ(platform::IsWindowVisible(button), c.visible);
    }
    // One printed page: no next page; the zoom goes in twice and back.
    EXPECT_EQ(preview->GetPageCount(), 1);
    EXPECT_FALSE(platform::IsWindowEnabled(preview->GetItem(ViewPreview::NextButton)));
    // Pressing the disabled button must have no effect: the page index stays 0, the single page
    // there is.
    preview->Press(ViewPreview::NextButton);
    EXPECT_EQ(preview->GetPage(), 0);
    // The third press meets a button already disabled at step 2, so three presses still end at 2
    // and one press back gives 1.
    for (int i = 0; i < 3; ++i)
        preview->Press(ViewPreview::ZoomInButton);
    EXPECT_EQ(preview->GetZoomStep(), 2);
    EXPECT_FALSE(platform::IsWindowEnabled(preview->GetItem(ViewPreview::ZoomInButton)));
    preview->Press(ViewPreview::ZoomOutButton);
    EXPECT_EQ(preview->GetZoomStep(), 1);

    preview->Press(ViewPreview::CloseButton);
    EXPECT_EQ(GetViewPreview(), nullptr);
    EXPECT_NE(GetActiveSheet(), &sheet);
}

TEST_F(ViewCommandsTest, APreviewClosedBeforeItsLastPageCountsAsStopped)
{
    ASSERT_TRUE(platform::RegisterStandardControls());
    Open();
    AddShape({100, 100, 200, 150}, false);
    // The second shape has the same size but lies 1123 units lower, which spreads the sheet over
    // the two pages asserted below.
    AddShape({100, 1123 + 100, 200, 1123 + 150}, false);
    struct Case
    {
        int nextPresses;
        bool stopped;
    } cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases)
    {
        ViewPreview* preview = ShowViewPreview(*view);
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->GetPageCount(), 2);
        // With two pages a single press reaches the last one, so closing then counts as finished.
        // With no press the last page was never shown and the printing counts as stopped.
        for (int i = 0; i < c.nextPresses; ++i)
            preview->Press(ViewPreview::NextButton);
        preview->Press(ViewPreview::CloseButton);
        EXPECT_EQ(PrintingStopped(), c.stopped) << c.nextPresses;
    }
}

TEST_F(ViewCommandsTest, AViewThatGoesClosesItsPreview)
{
    Open();
    ASSERT_NE(ShowViewPreview(*view), nullptr);
    EXPECT_EQ(GetActiveSheet(), &sheet);
    // The preview is left open on purpose while its view is destroyed. Both the preview pointer
    // and the active sheet have to become null, or they would refer to something that is gone.
    view.reset();
    EXPECT_EQ(GetViewPreview(), nullptr);
    EXPECT_EQ(GetActiveSheet(), nullptr);
}

TEST_F(ViewCommandsTest, FormatCopyTakesNoSnapshotAndItsPasteOne)
{
    Open();
    LegendObject* source = TextBox();
    source->font = Font(String("Serif"), 20, 1);
    LegendObject* target = TextBox(false);
    target->font = Font(String("Sans"), 9, 0);
    Run(35104);
    EXPECT_EQ(Snapshots(), 0);
    // The selection moves from source to target before the paste. The font is read back through
    // the selection, so "Serif" at size 20 can then only come from the target, which started as
    // "Sans" at 9.
    source->SetSelected(false);
    target->SetSelected(true);
    Run(35110);
    EXPECT_EQ(Snapshots(), 1);
    EXPECT_EQ(Text(sheet.GetSelectionFontName().ToString()), "Serif");
    EXPECT_EQ(sheet.GetSelectionFontSize().ToInt(), 20);
    Run(35113);
    EXPECT_EQ(Snapshots(), 1) << "choosing as the format takes none";
}

TEST_F(ViewCommandsTest, TheEndOfAVideoOnTheViewPlaysItAgain)
{
    View& shown = Open();
    std::vector<std::string> log;
    FakeMediaDevice device(log);
    ASSERT_TRUE(device.Open("film.avi", "AVIVideo"));
    // Opening the device may already have logged something; the cases are to hear only what the
    // notification causes.
    log.clear();
    // Replay needs both the successful code and the id of this device. The second case changes the
    // code, the third shifts the id by 1000, and neither may produce a log entry.
    struct Case
    {
        platform::WPARAM code;
        unsigned device;
        std::vector<std::string> heard;
    } cases[] = {
        {platform::MediaNotifySuccessful, device.GetId(), {"seek", "play in view"}},
        {2, device.GetId(), {}},
        {platform::MediaNotifySuccessful, device.GetId() + 1000, {}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        (void)platform::SendMessage(shown.ViewBase::GetHandle(), platform::MM_MCINOTIFY, c.code,
                                    static_cast<platform::LPARAM>(c.device));
        EXPECT_EQ(log, c.heard);
    }
}

namespace
{

// Undo gives back a cut card, in its place; so do undoing a deletion and a paste.
// The cards' kinds known before the sheet is made, as in the program.
class ViewUndoTest : public ViewCommandsTest
{
protected:
    // Runs once for the suite, before any fixture object exists, so the kinds are registered by
    // the time a sheet is built. The base set-up goes first because this function hides the
    // inherited one, which would otherwise not run.
    static void SetUpTestSuite()
    {
        ViewCommandsTest::SetUpTestSuite();
        RegisterResultCardKinds();
    }
};

TEST_F(ViewUndoTest, UndoGivesBackACutCard)
{
    View& shown = Open();
    VariableObject* card = Variable(false);
    card->rect = {100, 100, 400, 300};
    VariableObject* neighbour = Variable(false);
    neighbour->rect = {450, 100, 750, 300};
    ASSERT_TRUE(sheet.Recalculate(false));
    // Read after the recalculation, which may adjust the rectangle assigned above, so the
    // comparison after the undo uses the place the card really had.
    const platform::Rect place = card->rect;
    card->SetSelected(true);
    ASSERT_TRUE(shown.Cut());
    ASSERT_EQ(sheet.GetObjects().size(), 1u);
    ASSERT_TRUE(shown.CanUndo());
    ASSERT_TRUE(shown.Undo());
    ASSERT_EQ(sheet.GetObjects().size(), 2u);
    int cards = 0;
    for (const auto& object : sheet.GetObjects())
        if (object->GetKind() == KindVariableCard)
        {
            ++cards;
            // The limit of 420 lies between the two left edges, 100 for the cut card and 450 for
            // its neighbour, and so picks out the card given back without relying on its old
            // pointer.
            if (object->rect.left < 420)
                EXPECT_EQ(object->rect, place) << "back where it was";
        }
    EXPECT_EQ(cards, 2);
    EXPECT_TRUE(shown.Redo());
    EXPECT_EQ(sheet.GetObjects().size(), 1u);
}

// The copy a cut leaves on the clipboard, pasted after the undo, lands a grid
// step right and down of the card given back, clear of its neighbour.
TEST_F(ViewUndoTest, PasteAfterAnUndoneCutLandsBesideTheCardGivenBack)
{
    View& shown = Open();
    VariableObject* card = Variable(false);
    card->rect = {100, 100, 400, 300};
    VariableObject* neighbour = Variable(false);
    neighbour->rect = {450, 100, 750, 300};
    ASSERT_TRUE(sheet.Recalculate(false));
    const platform::Rect place = card->rect;
    const platform::Rect beside = neighbour->rect;
    card->SetSelected(true);
    ASSERT_TRUE(shown.Cut());
    ASSERT_TRUE(shown.Undo());
    ASSERT_EQ(sheet.GetObjects().size(), 2u);
    Run(57637);
    ASSERT_EQ(sheet.GetObjects().size(), 3u);
    // Should measure the pasted card alone. If the card given back were included, the left edge
    // would be place.left and not 10 units further right.
    const platform::Rect pasted = sheet.GetObjectsRect(0, true, true);
    EXPECT_EQ(pasted.left, place.left + 10);
    EXPECT_EQ(pasted.top, place.top + 10);
    // Both the card given back and the pasted one start left of place.right, so this condition
    // leaves just the neighbour to compare.
    for (const auto& object : sheet.GetObjects())
        if (!object->selected && object->rect.left > place.right)
            EXPECT_EQ(object->rect, beside) << "the neighbour stays";
}

using ViewCardKindsTest = ViewUndoTest;

// A node of a segmentation tree takes the text style like any card: the style
// is written on every font of the node, ticked afterwards, and chosen as the
// format of the nodes made next.
TEST_F(ViewCardKindsTest, TextStyleAndFormatReachASelectedNode)
{
    Open();
    NodeObject* node = Node();
    // Clears the style first, so the bits found set after the command must come from it.
    Set(node, 7, 0);
    EXPECT_TRUE(Update(33179).IsEnabled());
    Run(33179);
    // Bit 0 is the bold flag. Masking with 1 checks that flag alone and leaves any other style
    // bits of the font out of the comparison.
    for (int number : {7, 20, 26, 32, 38, 44})
        EXPECT_EQ(Get(node, number) & 1, 1) << number;
    EXPECT_EQ(Update(33179).GetCheck(), 1);
    ASSERT_NE(sheet.GetDefaultObject(KindTreeNode), nullptr);
    Run(35113);
    EXPECT_EQ(Get(sheet.GetDefaultObject(KindTreeNode), 7) & 1, 1) << "new nodes are bold";
}

} // namespace

// "Analyser" works on a selected relation that joins two variable cards; with
// none it is greyed rather than enabled and doing nothing.
TEST_F(ViewCommandsTest, AnalyseIsGreyedWithoutARelationBetweenTwoCards)
{
    Open();
    VariableObject* first = Variable(false);
    first->rect = {100, 100, 300, 200};
    VariableObject* second = Variable(false);
    second->rect = {500, 100, 700, 200};
    EXPECT_FALSE(Update(35133).IsEnabled()) << "nothing selected";
    first->SetSelected(true);
    EXPECT_FALSE(Update(35133).IsEnabled()) << "a card without a relation";
    first->SetSelected(false);
    // The relation is attached already selected while both cards are unselected, so it alone
    // accounts for the command becoming available.
    RelationObject* relation = Attach<RelationObject>(true, first, second);
    ASSERT_NE(relation, nullptr);
    EXPECT_TRUE(Update(35133).IsEnabled());
}

TEST_F(ViewCommandsTest, TheNextPlacementModePlacesInTheModesOwnArea)
{
    Open();
    struct Case
    {
        int before;
        int after;
    };
    // Rows then circle: each places in its own default area (the page, the
    // visible part), never in an area named by the method's number.
    const Case cases[] = {{2, 3}, {3, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.after);
        // Boxes left from the previous mode would take part in the new placement and shift its
        // results, so each case starts on an empty sheet.
        while (!sheet.GetObjects().empty())
            sheet.RemoveObject(sheet.GetObjects().front().get());
        std::vector<Object*> placed;
        for (int i = 0; i < 3; ++i)
        {
            LegendObject* box = TextBox(false);
            // The boxes are 80 by 40 and start 10 units apart, so they overlap heavily and have
            // tops of 300, 310 and 320. A common top afterwards therefore shows that the rows were
            // really laid out.
            box->rect = {400 + 10 * i, 300 + 10 * i, 480 + 10 * i, 340 + 10 * i};
            placed.push_back(box);
        }
        (void)sheet.Recalculate(false);
        sheet.placementMethod = c.before;
        Run(35170);
        EXPECT_EQ(sheet.placementMethod, c.after);
        std::set<std::pair<int, int>> corners;
        for (const Object* object : placed)
        {
            EXPECT_GT(object->rect.Width(), 0);
            corners.insert({object->rect.left, object->rect.top});
        }
        EXPECT_EQ(corners.size(), 3u);
        // The stricter checks hold for rows alone: one common top, inside the page body, and left
        // to right in the order the boxes were created. For the circle, distinct corners and a
        // positive width are enough.
        if (c.after == 3)
        {
            const platform::Rect body = sheet.GetBodyRect(0);
            for (const Object* object : placed)
            {
                EXPECT_EQ(object->rect.top, placed[0]->rect.top);
                EXPECT_GE(object->rect.left, body.left);
                EXPECT_LE(object->rect.right, body.right);
            }
            EXPECT_LT(placed[0]->rect.left, placed[1]->rect.left);
            EXPECT_LT(placed[1]->rect.left, placed[2]->rect.left);
        }
    }
}
