/*
 * Drives FontControls against real child windows: two combo boxes, three style buttons, three
 * alignment buttons and two colour pickers. The usual path is Attach, then values put in through
 * GetValues, Show to move them into the controls and Read to fetch them back. Where the installed
 * fonts would make results vary, a test sets its own face font lister, so the size lists can be
 * foretold. Button pictures are loaded before the controls are made and freed after each test.
 */
#include "ui/controls/FontControls.h"

#include "PickerTestSupport.h"

#include "platform/controls/lists/ComboBox.h"
#include "platform/gdi/FontSystem.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/controls/LoadButtonImages.h"
#include "ui/window/ControlFunctions.h"

#include <string>
#include <vector>

namespace
{

using namespace platform;
using pickertest::PickerTest;

constexpr int FaceId = 200;
constexpr int SizeId = 201;
// The ids of a group must follow one another, since the tests reach the others by adding 1 or 2.
constexpr int BoldId = 210; // italic 211, underline 212
constexpr int LeftId = 220; // centre 221, right 222
constexpr int ColourAId = 230;
constexpr int ColourBId = 231;

class FontControlsTest : public PickerTest
{
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        ASSERT_TRUE(LoadButtonImages(DefaultButtonImageIds));
        face = MakeChild(ComboBoxClassName, CBS_DROPDOWNLIST | WS_VSCROLL, FaceId, Rect{10, 10, 160, 200});
        size = MakeChild(ComboBoxClassName, CBS_DROPDOWNLIST | WS_VSCROLL, SizeId, Rect{170, 10, 220, 200});
        for (int id : {BoldId, BoldId + 1, BoldId + 2, LeftId, LeftId + 1, LeftId + 2, ColourAId, ColourBId})
        {
            // Gives each button a slot from 0 to 7. The colour ids are tested first because they
            // also exceed LeftId: 230 would otherwise land in slot 13. Centre, 221, gets 3 + 221 -
            // 220 = 4 and so spans x from 130 to 154.
            const int i = id == ColourAId ? 6 : id == ColourBId ? 7 : (id >= LeftId ? 3 + id - LeftId : id - BoldId);
            ASSERT_NE(MakeOwnerDrawButton(id, Rect{10 + 30 * i, 40, 34 + 30 * i, 64}), nullptr);
        }
    }
    // The pictures are shared by the program, so they are released before the base fixture takes
    // its windows down.
    void TearDown() override
    {
        FreeButtonImages();
        PickerTest::TearDown();
    }
    void AttachAll(FontControls& controls)
    {
        controls.Attach(face, size, parent, BoldId, BoldId + 1, BoldId + 2, LeftId, LeftId + 1, LeftId + 2, ColourAId,
                        ColourBId);
    }
    // Reads the texts from the combo box itself, not from the object's own list, so a test sees
    // what a user would be offered.
    std::vector<std::string> SizeTexts() const
    {
        std::vector<std::string> texts;
        const int n = static_cast<int>(SendMessage(size, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            texts.push_back(GetComboBoxText(size, i).GetText());
        return texts;
    }
    String SelectedSize() const
    {
        // With no selection CB_GETCURSEL answers CB_ERR, which is -1; this becomes an empty
        // string.
        const int i = static_cast<int>(SendMessage(size, CB_GETCURSEL, 0, 0));
        return i >= 0 ? GetComboBoxText(size, i) : String();
    }
    HWND face = nullptr;
    HWND size = nullptr;
};

// The 17 sizes in list order. Tests use positions in it, so index 6 means "12".
const std::vector<std::string> Standard = {"6",  "7",  "8",  "9",  "10", "11", "12", "14", "16",
                                           "18", "20", "22", "24", "26", "28", "36", "48"};

// The size in points is (height - leading) * 72 / dpi, rounded to the nearest whole number. The
// negative case is there because plain truncation after adding a half would turn -1.5 into -1.
TEST_F(FontControlsTest, RasterSizeRule)
{
    struct Case
    {
        int height, leading, dpi, expected;
    } cases[] = {
        {13, 2, 96, 8},   // 11 * 72 / 96 = 8.25
        {16, 3, 96, 10},  // 9.75 rounds up
        {12, 0, 96, 9},   // exact
        {2, 0, 96, 2},    // 1.5: halves go away from zero
        {0, 2, 96, -2},   // -1.5
        {20, 4, 120, 10}, // 9.6
        {13, 2, 0, -1},   // no resolution: the system's -1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.height) + "/" + std::to_string(c.leading) + "/" + std::to_string(c.dpi));
        EXPECT_EQ(RasterFontPointSize(c.height, c.leading, c.dpi), c.expected);
    }
}

TEST_F(FontControlsTest, FacesAreListedOnceAndSizesStartStandard)
{
    FontControls controls;
    AttachAll(controls);
    // The faces depend on the machine, so the count is compared with the system's own list and not
    // with a fixed number.
    const std::vector<std::string> families = ListFontFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(static_cast<int>(SendMessage(face, CB_GETCOUNT, 0, 0)), static_cast<int>(families.size()));
    // A second binding finds every face present already.
    FontControls again;
    AttachAll(again);
    // The count is unchanged after the second Attach: faces already in the box are not added
    // again.
    EXPECT_EQ(static_cast<int>(SendMessage(face, CB_GETCOUNT, 0, 0)), static_cast<int>(families.size()));
    EXPECT_EQ(SizeTexts(), Standard);
    EXPECT_EQ(controls.GetSizes().GetCount(), 17);
    // The item data carries the size as a number beside the text, so both are compared for each
    // entry.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(static_cast<int>(SendMessage(size, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)), std::stoi(Standard[i]));
}

TEST_F(FontControlsTest, ScalableFaceOffersTheStandardSizesOnceEach)
{
    FontControls controls;
    AttachAll(controls);
    // Two scalable fonts of the face (regular and bold): still one entry per size.
    controls.SetFaceFontLister([](const String&) { return std::vector<FaceFont>{FaceFont{}, FaceFont{}}; });
    ASSERT_FALSE(ListFontFamilies().empty());
    controls.GetValues().face = Variant(String(ListFontFamilies().front().c_str()));
    controls.GetValues().size = Variant(12);
    controls.Show();
    EXPECT_EQ(SizeTexts(), Standard);
    // Two fonts of 17 sizes make 34 records, although the box shows 17 texts. The 17 records left
    // by Attach are replaced and not added to, or there would be 51.
    EXPECT_EQ(controls.GetSizes().GetCount(), 34);
    EXPECT_EQ(SelectedSize(), "12");
}

TEST_F(FontControlsTest, RasterFaceOffersOnlyItsOwnSizesAndKeepsTheChosenOneWhenOffered)
{
    FontControls controls;
    AttachAll(controls);
    ASSERT_FALSE(ListFontFamilies().empty());
    controls.SetFaceFontLister([](const String& name) {
        // The last family plays a raster face. At 96 dpi its fonts give (16 - 3) * 72 / 96 = 9.75,
        // so 10; (13 - 2) gives 8.25, so 8; and (27 - 3) gives exactly 18. The first font is
        // listed twice and out of order to test that sizes are merged and sorted.
        if (name == String(ListFontFamilies().back().c_str()))
            return std::vector<FaceFont>{{true, 16, 3}, {true, 13, 2}, {true, 16, 3}, {true, 27, 3}};
        return std::vector<FaceFont>{FaceFont{}};
    });
    controls.GetValues().face = Variant(String(ListFontFamilies().front().c_str()));
    // 18 is in the standard list and in the raster face's list, so it can survive the change of
    // face.
    controls.GetValues().size = Variant(18);
    controls.Show();
    ASSERT_EQ(SelectedSize(), "18");
    // In Windows, CB_SETCURSEL does not send CBN_SELCHANGE to the parent. The test therefore calls
    // FillSizes itself after each change of face.
    SendMessage(face, CB_SETCURSEL, static_cast<WPARAM>(SendMessage(face, CB_GETCOUNT, 0, 0) - 1), 0);
    controls.FillSizes();
    EXPECT_EQ(SizeTexts(), (std::vector<std::string>{"8", "10", "18"}));
    EXPECT_EQ(SelectedSize(), "18");
    // A size the face does not offer leaves nothing selected.
    SendMessage(size, CB_SETCURSEL, 0, 0);
    // The selected raster size is now 8. Going back to the scalable face refills the box, where 8
    // stands at another index, so the choice has to be kept by its text or value.
    SendMessage(face, CB_SETCURSEL, 0, 0);
    controls.FillSizes();
    EXPECT_EQ(SelectedSize(), "8");
    // The raster face offers 8, 10 and 18, so 12 has no match there.
    SendMessage(size, CB_SETCURSEL, 6, 0); // 12
    SendMessage(face, CB_SETCURSEL, static_cast<WPARAM>(SendMessage(face, CB_GETCOUNT, 0, 0) - 1), 0);
    controls.FillSizes();
    EXPECT_EQ(SelectedSize(), "");
}

TEST_F(FontControlsTest, ShowThenReadGivesTheValuesBack)
{
    FontControls controls;
    AttachAll(controls);
    ASSERT_FALSE(ListFontFamilies().empty());
    const String faceName = ListFontFamilies().front().c_str();
    struct Case
    {
        const char* name;
        FontValues values;
    } cases[] = {
        {"all set", {Variant(faceName), Variant(14), Variant(5), Variant(2), Variant(0x0000FF), Variant(0x00FF00)}},
        {"transparent A, B not set", {Variant(faceName), Variant(8), Variant(0), Variant(0), Variant(-1), Variant()}},
        {"italic only, centred", {Variant(faceName), Variant(48), Variant(2), Variant(1), Variant(), Variant(0)}},
    };
    // The same object serves all cases, so each one must also overwrite what the case before left
    // in the controls.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        controls.GetValues() = c.values;
        controls.Show();
        // Wiping the values between Show and Read proves that what comes back was fetched from the
        // controls.
        controls.GetValues() = FontValues{};
        controls.Read();
        const FontValues& v = controls.GetValues();
        EXPECT_EQ(v.face.GetString(), c.values.face.GetString());
        // Compared as text, so Read may return a number in another variant type than the one put
        // in.
        EXPECT_EQ(v.size.GetString(), c.values.size.GetString());
        EXPECT_EQ(v.style.GetString(), c.values.style.GetString());
        EXPECT_EQ(v.alignment.GetString(), c.values.alignment.GetString());
        EXPECT_EQ(v.colourA.GetString(), c.values.colourA.GetString());
        // Emptiness is checked apart from the text: an unset colour must not come back as a
        // colour, while -1, transparent, is a set value.
        EXPECT_EQ(v.colourB.IsEmpty(), c.values.colourB.IsEmpty());
        EXPECT_EQ(v.colourB.GetString(), c.values.colourB.GetString());
    }
}

TEST_F(FontControlsTest, EmptyValuesClearTheControls)
{
    FontControls controls;
    AttachAll(controls);
    ASSERT_FALSE(ListFontFamilies().empty());
    // Every control gets a value first; otherwise a Show that ignored empty values would pass
    // unnoticed.
    controls.GetValues() = {Variant(String(ListFontFamilies().front().c_str())), Variant(10), Variant(7), Variant(0),
                            Variant(1), Variant(2)};
    controls.Show();
    controls.GetValues() = FontValues{};
    controls.Show();
    controls.Read();
    const FontValues& v = controls.GetValues();
    EXPECT_TRUE(v.face.IsEmpty());
    EXPECT_TRUE(v.size.IsEmpty());
    EXPECT_EQ(v.style.ToInt(), 0); // the buttons are there: no style is a value
    EXPECT_TRUE(v.alignment.IsEmpty());
    EXPECT_TRUE(v.colourA.IsEmpty());
    EXPECT_TRUE(v.colourB.IsEmpty());
}

TEST_F(FontControlsTest, StyleButtonsToggleAndAlignmentButtonsExcludeEachOther)
{
    FontControls controls;
    AttachAll(controls);
    // Bold counts 1, italic 2 and underline 4. Underline is pressed twice and so is up again,
    // which leaves 1 + 2 = 3.
    controls.OnStyle(BoldId);
    controls.OnStyle(BoldId + 2);
    controls.OnStyle(BoldId + 2);
    controls.OnStyle(BoldId + 1);
    controls.OnStyle(LeftId); // not a style button
    controls.Read();
    EXPECT_EQ(controls.GetValues().style.ToInt(), 3);
    EXPECT_TRUE(controls.GetValues().alignment.IsEmpty()) << "no alignment button down";
    // Right goes down first and must come up when centre is pressed; centre then reads as 1.
    controls.OnAlignment(LeftId + 2);
    controls.OnAlignment(LeftId + 1);
    EXPECT_FALSE(controls.GetAlignmentButton(2).IsDown());
    controls.Read();
    EXPECT_EQ(controls.GetValues().alignment.ToInt(), 1);
    // An id that belongs to no alignment button releases all three, so the value reads as empty
    // and not as 0, which would mean left.
    controls.OnAlignment(999);
    controls.Read();
    EXPECT_TRUE(controls.GetValues().alignment.IsEmpty());
}

TEST_F(FontControlsTest, ButtonsGetTheirPicturesAndPickersTheirRows)
{
    FontControls controls;
    AttachAll(controls);
    for (int i = 0; i < 3; ++i)
    {
        // Pictures are numbered from 1: style buttons take 1 to 3, alignment buttons 4 to 6, the
        // colour pickers 7 and 8.
        EXPECT_EQ(controls.GetStyleButton(i).GetImage(), GetButtonImage(1 + i));
        EXPECT_EQ(controls.GetAlignmentButton(i).GetImage(), GetButtonImage(4 + i));
    }
    EXPECT_EQ(controls.GetColourA().GetImage(), GetButtonImage(7));
    EXPECT_EQ(controls.GetColourB().GetImage(), GetButtonImage(8));
    // Without this the comparisons above could hold with null on both sides.
    ASSERT_NE(GetButtonImage(1), nullptr);
    controls.GetValues() = {Variant(), Variant(), Variant(1), Variant(2), Variant(0x0000FF), Variant(0xFF0000)};
    controls.Show();
    Pump();
    SavePicture(parent, "font_controls.png");
}

TEST_F(FontControlsTest, WithoutStyleOrAlignmentButtonsThoseValuesStayAsTheyAre)
{
    FontControls controls;
    // Ids of 0 stand for absent buttons. The combo boxes are still attached, so Show and Read work
    // with part of the controls.
    controls.Attach(face, size, parent, 0, 0, 0, 0, 0, 0, 0, 0);
    controls.GetValues().style = Variant(4);
    controls.GetValues().alignment = Variant(2);
    controls.GetValues().colourA = Variant(0x123456);
    controls.Show();
    controls.Read();
    // With no buttons to ask, Read keeps the style and the alignment it was given. A colour is
    // treated differently: without its picker it is emptied.
    EXPECT_EQ(controls.GetValues().style.ToInt(), 4);
    EXPECT_EQ(controls.GetValues().alignment.ToInt(), 2);
    EXPECT_TRUE(controls.GetValues().colourA.IsEmpty()) << "no picker: no colour read";
    EXPECT_EQ(controls.GetStyleButton(0).GetHandle(), nullptr);
}

} // namespace
