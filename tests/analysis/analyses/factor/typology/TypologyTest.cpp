/*
 * Edits the classes of the interactive typology, places their centres, converts centres to boxes
 * on the map and back, and finds the class nearest to a point. These steps work on the one state
 * behind Typology(), which outlives a test, so each test that uses it resets it first. The dialog
 * changes the names and sets placeAll when the centres must be laid out afresh; PlaceClassCentres
 * then does so and clears the flag.
 */
#include "tests/analysis/analyses/mca/McaTestSupport.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/factor/typology/TypologyDialog.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;

namespace
{

class TypologyTest : public McaFixture
{
protected:
    // Acts on the active window, so it must run as a queued step while the dialog is open.
    static void Ok() { (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0); }
    static void Click(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Name(int k) { return Utf8(Typology().classes[static_cast<std::size_t>(k)].name); }
};

} // namespace

TEST_F(TypologyTest, TheFirstOpeningMakesTwoClassesOnTheDiagonal)
{
    ResetTypology();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep(Ok);
    ASSERT_TRUE(EditTypology());
    TypologyState& t = Typology();
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(Name(0), "Classe n° 1");
    EXPECT_EQ(Name(1), "Classe n° 2");
    EXPECT_TRUE(t.shown);
    EXPECT_TRUE(t.placeAll);
    // Class 1 lies a tenth of the arguments away from the origin: 2.0 gives 0.2 on the first axis,
    // 3.0 gives 0.3 on the other four.
    PlaceClassCentres(2.0, 3.0);
    EXPECT_FALSE(t.placeAll);
    EXPECT_EQ(t.classes[0].centre, (std::array<double, 5>{0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(t.classes[1].centre[0], 0.2);
    for (int f = 1; f < 5; f++)
        EXPECT_DOUBLE_EQ(t.classes[1].centre[static_cast<std::size_t>(f)], 0.3);

    // A class added to two placed ones: only the new one is placed, at 0.
    t.classes[0].centre = {1, 1, 1, 1, 1};
    // Class 0 was just moved off the diagonal, so a centre that is kept can be told from one that
    // is placed again.
    display.QueueStep([] {
        Click(platform::GetActiveWindow(), 6);
        Ok();
    });
    ASSERT_TRUE(EditTypology());
    ASSERT_EQ(t.count, 3);
    EXPECT_EQ(Name(2), "Classe n° 3");
    PlaceClassCentres(2.0, 3.0);
    EXPECT_DOUBLE_EQ(t.classes[0].centre[0], 1.0);
    EXPECT_DOUBLE_EQ(t.classes[1].centre[0], 0.2);
    EXPECT_DOUBLE_EQ(t.classes[2].centre[0], 0.0);

    // A deletion places every centre again on the diagonal.
    display.QueueStep([] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)SetListSelection(dialog, 8, 0);
        Click(dialog, 9);
        Ok();
    });
    ASSERT_TRUE(EditTypology());
    ASSERT_EQ(t.count, 2);
    // The remaining names move up without being renumbered.
    EXPECT_EQ(Name(0), "Classe n° 2");
    EXPECT_TRUE(t.placeAll);
    PlaceClassCentres(2.0, 3.0);
    EXPECT_DOUBLE_EQ(t.classes[0].centre[0], 0.0);
    EXPECT_DOUBLE_EQ(t.classes[1].centre[0], 0.2);
}

TEST_F(TypologyTest, TheListKeepsTwoToTwoHundredFiftyFiveClasses)
{
    std::vector<std::string> names = {"a", "b"};
    int selection = 1;
    EXPECT_FALSE(DeleteTypologyName(names, selection));
    EXPECT_EQ(names.size(), 2u);
    // The assertion also ends the loop: a refused addition would leave the size below 255 for
    // ever.
    while (names.size() < 255)
        ASSERT_TRUE(AddTypologyName(names, 314));
    EXPECT_EQ(Utf8(names.back()), "Classe n° 255");
    EXPECT_FALSE(AddTypologyName(names, 314));
    EXPECT_EQ(names.size(), 255u);
    selection = 254;
    EXPECT_TRUE(DeleteTypologyName(names, selection));
    EXPECT_EQ(selection, 253);

    // The dialog: its name edit renames the selected class, OK stores the list.
    ResetTypology();
    TypologyDialogState state;
    const platform::HWND dialog =
        CreateModelessDialog(TypologyTemplate, TypologyDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    // Opened directly on a reset typology, the list is empty; the two default classes appear when
    // EditTypology opens the dialog.
    EXPECT_EQ(GetListCount(dialog, 8), 0);
    Click(dialog, 6);
    Click(dialog, 6);
    // Refused, because only two classes are left.
    Click(dialog, 9);
    EXPECT_EQ(GetListCount(dialog, 8), 2);
    SetDlgItemString(dialog, 5, "Jeunes");
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(5, platform::EN_CHANGE), 0);
    Click(dialog, platform::IDOK);
    EXPECT_EQ(Typology().count, 2);
    EXPECT_EQ(Typology().classes[1].name, "Jeunes");
}

// The first explanation breaks its line before its second sentence.
TEST_F(TypologyTest, TheExplanationBreaksBeforeItsSecondSentence)
{
    ResetTypology();
    TypologyDialogState state;
    const platform::HWND dialog =
        CreateModelessDialog(TypologyTemplate, TypologyDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    ASSERT_NE(dialog, nullptr);
    std::string text;
    (void)GetDlgItemString(dialog, 10, &text, 512);
    EXPECT_NE(text.find("observations. \r\nUne observation"), std::string::npos) << text;
    (void)platform::DestroyWindow(dialog);
}

TEST_F(TypologyTest, BoxesCentresAndTheNearestClass)
{
    ResetTypology();
    TypologyState& t = Typology();
    t.count = 2;
    t.classes[0].centre = {0.5, -0.3, 0, 0, 0};
    t.classes[1].centre = {-0.5, 0.3, 0, 0, 0};
    MapBlock b;
    b.pointScale = 100;
    b.squareSize = 4;
    b.horizontalAxis = 0;
    b.verticalAxis = 1;
    ComputeClassBoxes(b, 2.0, 2.0);
    // The centre is at 0.5 / 2.0 x 100 = 25 across and, as pixels count downwards, 0.3 / 2.0 x 100
    // = 15 down. The box reaches 12 and 8 pixels from it, 3 and 2 times squareSize.
    EXPECT_EQ(t.classes[0].box, (platform::Rect{13, 7, 37, 23}));
    t.largeShapes = true;
    ComputeClassBoxes(b, 2.0, 2.0);
    EXPECT_EQ(t.classes[0].box, (platform::Rect{25 - 36, 15 - 24, 25 + 36, 15 + 24}));
    // Back from the box after a drag.
    t.classes[0].box.Offset(10, -20);
    // The box centre is now (35, -5), which gives 35 x 2.0 / 100 = 0.7 and, with the sign turned,
    // 0.1.
    ClassCentreFromBox(t.classes[0], b, 2.0, 2.0);
    EXPECT_DOUBLE_EQ(t.classes[0].centre[0], 0.7);
    EXPECT_DOUBLE_EQ(t.classes[0].centre[1], 0.1);
    // A dragged box stays inside the map.
    MoveClassBox(t.classes[1], {500, 0}, 8, {-100, -100, 100, 100});
    // Size 8 makes a box 24 wide and 16 high. Asked for at x = 500, it is pushed back until its
    // right edge meets 100; its height stays centred on 0.
    EXPECT_EQ(t.classes[1].box, (platform::Rect{100 - 24, -8, 100, 8}));

    // Equidistant from both centres: the lower-numbered class.
    t.classes[0].centre = {1, 0, 0, 0, 0};
    t.classes[1].centre = {-1, 0, 0, 0, 0};
    EXPECT_EQ(NearestClassOf({0, 5, 0, 0, 0}, 2), 0);
    // The squared distances are 1.21 to class 0 and 0.81 to class 1.
    EXPECT_EQ(NearestClassOf({-0.1, 0, 0, 0, 0}, 2), 1);
    t.count = 0;
    EXPECT_EQ(NearestClassOf({0, 0, 0, 0, 0}, 2), -1);
}
