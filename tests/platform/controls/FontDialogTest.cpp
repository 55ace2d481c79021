/*
 * Exercises the font dialog by queuing input before ChooseFont and comparing the font and the
 * record after it. The fixture owns both and links them, so a choice accepted in the dialog shows
 * up directly in its font field. Sizes cross three units, namely points in the dialog, tenths of a
 * point in iPointSize and negative pixel heights in the font. The tests also cover refusals, size
 * limits, cancelling and a callback that stands in for the dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/dialogs/FontDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/FontSystem.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// Types into the edit of a simple combo box, replacing its text.
void QueueTypeIntoCombo(int comboId, const std::string& text)
{
    // The combo box is looked up when the step runs, as there is no dialog yet when it is queued.
    // The id is captured by value because this function has returned by then. Selecting the whole
    // text makes the typing replace it.
    Screen().QueueStep([comboId] {
        HWND edit = GetDlgItem(Item(comboId), ComboEditId);
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, -1);
    });
    Screen().QueueText(text);
}

class FontDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        choose.hwndOwner = MakeParent();
        // Links the two fixture fields, so that tests read the chosen font from font without going
        // through the record.
        choose.lpLogFont = &font;
        SetMessageBoxEcho(false);
        ClearMessageBoxLog();
    }
    void TearDown() override
    {
        // Input left over means that the dialog closed too early, and it would otherwise reach the
        // dialog of the next test.
        EXPECT_EQ(Screen().PendingSteps(), 0u);
        SetMessageBoxEcho(true);
    }
    LogFont font;
    CHOOSEFONT choose;
};

TEST_F(FontDialogTest, ListsTheInstalledFamilies)
{
    const std::vector<std::string> installed = ListFontFamilies();
    ASSERT_FALSE(installed.empty());
    std::vector<std::string> listed;
    Screen().QueueStep([&] { listed = ComboItems(FontIdFamily); });
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_FALSE(ChooseFont(&choose));
    // The families here have plain names, which the code page writes as they are.
    EXPECT_EQ(listed, installed);
}

TEST_F(FontDialogTest, ShowsAndReturnsTheInitialFont)
{
    ASSERT_FALSE(ListFontFamilies().empty());
    const std::string family = ListFontFamilies().back();
    font.faceName = family;
    font.height = -16; // 12 points on the screen
    font.weight = 700;
    font.italic = true;
    font.underline = true;
    font.escapement = 900;
    choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.rgbColors = MakeColorRef(0, 0, 128);
    std::vector<std::string> shown;
    Screen().QueueStep([&] {
        shown = {ItemText(FontIdFamily), ItemText(FontIdStyle), ItemText(FontIdSize), ItemText(FontIdColor)};
    });
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseFont(&choose));
    EXPECT_EQ(shown, (std::vector<std::string>{family, "Gras italique", "12", "Bleu marine"}));
    EXPECT_EQ(font.faceName, family);
    EXPECT_EQ(font.height, -16);
    EXPECT_EQ(font.weight, 700);
    EXPECT_TRUE(font.italic);
    EXPECT_TRUE(font.underline);
    EXPECT_FALSE(font.strikeOut);
    EXPECT_EQ(font.escapement, 900); // fields the dialog does not show are kept
    // In tenths of a point: 16 pixels at 96 per inch are 16 * 72 / 96 = 12 points, hence 120.
    EXPECT_EQ(choose.iPointSize, 120);
    EXPECT_EQ(choose.rgbColors, MakeColorRef(0, 0, 128));
}

TEST_F(FontDialogTest, AFaceNameFindsTheFamilyItResolvesTo)
{
    font.faceName = "Arial";
    font.height = -13;
    choose.Flags = CF_INITTOLOGFONTSTRUCT;
    std::string shown;
    Screen().QueueStep([&] { shown = ItemText(FontIdFamily); });
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseFont(&choose));
    EXPECT_EQ(shown, ResolveFontFamily("Arial"));
    EXPECT_EQ(font.faceName, shown);
    EXPECT_EQ(choose.iPointSize, 98); // 13 pixels: 9.75 points, to the nearest tenth
    // The rounded size leads back to the same height: 9.8 points are 9.8 * 96 / 72 = 13.07 pixels,
    // so 13.
    EXPECT_EQ(font.height, -13);
}

TEST_F(FontDialogTest, ChoiceTypedAndClickedIsReturned)
{
    ASSERT_FALSE(ListFontFamilies().empty());
    const std::string family = ListFontFamilies().front();
    // Without CF_INITTOLOGFONTSTRUCT the font is not used as the starting choice, so the values
    // checked below come from the input queued here and the dialog's defaults.
    choose.Flags = CF_EFFECTS;
    QueueTypeIntoCombo(FontIdFamily, family);
    QueueTypeIntoCombo(FontIdStyle, "Italique");
    // The decimal comma is accepted: 10,5 points are stored as 105 tenths, and 10.5 * 96 / 72
    // gives a height of exactly 14 pixels.
    QueueTypeIntoCombo(FontIdSize, "10,5");
    Screen().QueueStep([] { HeadlessDisplay::ClickWindow(Item(FontIdStrikeOut), Point{5, 5}); });
    // The focus is moved in a step of its own before the key is queued, since the key goes to the
    // focused control.
    Screen().QueueStep([] { SetFocus(Item(FontIdColor)); });
    Screen().QueueKey(VK_DOWN); // from black to the next colour
    QueueClick(IDOK);
    ASSERT_TRUE(ChooseFont(&choose));
    EXPECT_EQ(font.faceName, family);
    EXPECT_EQ(font.weight, 400);
    EXPECT_TRUE(font.italic);
    EXPECT_TRUE(font.strikeOut);
    EXPECT_FALSE(font.underline);
    EXPECT_EQ(choose.iPointSize, 105);
    EXPECT_EQ(font.height, -14);
    EXPECT_EQ(choose.rgbColors, MakeColorRef(128, 0, 0));
}

TEST_F(FontDialogTest, WrongFieldsAreRefusedWithAMessage)
{
    // One wrong entry: the flags to add, the field to fill, and the opening words of the message
    // it must cause.
    struct Case
    {
        const char* name;
        DWORD flags;
        int field;
        const char* typed;
        const char* message; // the start of the message
    };
    const Case cases[] = {
        {"size not a number", 0, FontIdSize, "douze", "La taille doit"},
        {"size zero", 0, FontIdSize, "0", "La taille doit"},
        {"size above the limit", CF_LIMITSIZE, FontIdSize, "14", "La taille doit \xEAtre un nombre compris entre 8 et 12"},
        {"unknown family", CF_FORCEFONTEXIST, FontIdFamily, "Pas une police", "Il n'y a pas de police"},
        {"no family", 0, FontIdFamily, "", "Il n'y a pas de police"},
        {"unknown style", 0, FontIdStyle, "Penche", "Il n'y a pas de style"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearMessageBoxLog();
        // Font and record are shared by the cases, so they are set afresh each time and a failure
        // in one does not spill into the next.
        font = LogFont();
        font.faceName = "Liberation Serif";
        font.height = -16;
        const LogFont before = font;
        choose.Flags = c.flags | CF_INITTOLOGFONTSTRUCT;
        choose.nSizeMin = 8;
        choose.nSizeMax = 12;
        // A marker no accepted choice in these cases would produce, used to see that a refused
        // dialog leaves the size alone.
        choose.iPointSize = 7;
        // Typing an empty text would leave the selected one in place, so the field is cleared
        // directly. That step names the family field itself, hence an empty entry works for no
        // other field.
        if (*c.typed)
            QueueTypeIntoCombo(c.field, c.typed);
        else
            Screen().QueueStep([] { SetDlgItemText(Dialog(), FontIdFamily, ""); });
        QueueClick(IDOK);
        bool stillOpen = false;
        Screen().QueueStep([&] { stillOpen = IsWindow(Dialog()) && GetDlgItem(Dialog(), FontIdSample); });
        Screen().QueueKey(VK_ESCAPE);
        EXPECT_FALSE(ChooseFont(&choose));
        EXPECT_TRUE(stillOpen);
        const auto boxes = MessageBoxTexts();
        ASSERT_EQ(boxes.size(), 1u);
        // A search limited to position 0 tests for a prefix, so the rest of the wording may vary.
        EXPECT_EQ(boxes[0].rfind(c.message, 0), 0u) << boxes[0];
        EXPECT_EQ(font.faceName, before.faceName);
        EXPECT_EQ(font.height, before.height);
        EXPECT_EQ(choose.iPointSize, 7);
    }
}

TEST_F(FontDialogTest, UnlistedFamilyIsTakenWithoutForceFontExist)
{
    // The same kind of name is refused under CF_FORCEFONTEXIST; without the flag it is returned as
    // typed, with no message.
    QueueTypeIntoCombo(FontIdFamily, "Ma police");
    QueueClick(IDOK);
    ASSERT_TRUE(ChooseFont(&choose));
    EXPECT_EQ(font.faceName, "Ma police");
    EXPECT_TRUE(MessageBoxTexts().empty());
}

TEST_F(FontDialogTest, LimitedSizesListOnlyThoseAllowed)
{
    choose.Flags = CF_LIMITSIZE;
    choose.nSizeMin = 10;
    choose.nSizeMax = 14;
    std::vector<std::string> sizes;
    Screen().QueueStep([&] { sizes = ComboItems(FontIdSize); });
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_FALSE(ChooseFont(&choose));
    // Both limits are included. 13 is absent although it lies in the range, because it is not
    // among the sizes the list offers.
    EXPECT_EQ(sizes, (std::vector<std::string>{"10", "11", "12", "14"}));
}

TEST_F(FontDialogTest, CancelAndMissingFontChangeNothing)
{
    font.faceName = "Liberation Mono";
    font.height = -20;
    choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.rgbColors = MakeColorRef(1, 2, 3);
    // The new size is typed but never confirmed, so the height must still be -20 afterwards.
    QueueTypeIntoCombo(FontIdSize, "30");
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_FALSE(ChooseFont(&choose));
    EXPECT_EQ(font.faceName, "Liberation Mono");
    EXPECT_EQ(font.height, -20);
    EXPECT_EQ(choose.rgbColors, MakeColorRef(1, 2, 3));
    CHOOSEFONT empty;
    EXPECT_FALSE(ChooseFont(&empty));
    EXPECT_FALSE(ChooseFont(nullptr));
}

TEST_F(FontDialogTest, AnswerReplacesTheDialog)
{
    // With an answer set, ChooseFont calls it in place of showing the dialog, so no input is
    // queued.
    SetFontDialogAnswer([](CHOOSEFONT& c) {
        c.lpLogFont->faceName = "Liberation Serif";
        c.iPointSize = 140;
        return true;
    });
    EXPECT_TRUE(ChooseFont(&choose));
    EXPECT_EQ(font.faceName, "Liberation Serif");
    EXPECT_EQ(choose.iPointSize, 140);
    SetFontDialogAnswer([](CHOOSEFONT& c) {
        c.lpLogFont->faceName = "Autre";
        return false;
    });
    EXPECT_FALSE(ChooseFont(&choose));
    // What the second answer wrote is dropped because it returned false; the name from the
    // accepted call remains.
    EXPECT_EQ(font.faceName, "Liberation Serif");
    // The answer outlasts a single call, so it is removed for the tests that expect the real
    // dialog.
    SetFontDialogAnswer(nullptr);
}

TEST_F(FontDialogTest, RendersForALook)
{
    font.faceName = "Liberation Serif";
    font.height = -24;
    font.italic = true;
    choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.rgbColors = MakeColorRef(128, 0, 0);
    ExpectDialogPicture("font_dialog.png", [&] { return ChooseFont(&choose); });
}

} // namespace
