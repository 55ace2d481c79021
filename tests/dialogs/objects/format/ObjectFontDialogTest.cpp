/*
 * Runs the font dialog on a headless display and checks what it shows and what it writes back. A
 * test fills a Values array, hands it to a driven dialog with a template name, and sets a step
 * that works on the open window. DoModal then runs the step and closes the dialog, after which the
 * array is read. SetUp has to come first, as it provides the controls, resources, drawing objects
 * and display that the dialog is built on.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/objects/format/ObjectFontDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "SuiteResources.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"

#include <memory>

namespace {

using DrivenFont = dialogtest::Driven<ObjectFontDialog>;

class ObjectFontDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here is fatal, so the test body is not run without the controls.
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    }
    static String Shown(Window& dialog, int list)
    {
        // A negative index means that nothing is selected; it gives an empty text and is not used
        // to ask the list for a row.
        const int selected = dialog.GetComboSelection(list);
        return selected < 0 ? String() : GetComboBoxText(dialog.GetItem(list).GetHandle(), selected);
    }
};

TEST_F(ObjectFontDialogTest, TheFacesAreTheInstalledOnesWithTheNamesStudiesUse)
{
    ObjectFontDialog::Values values = {Variant("Arial"), Variant(12), Variant(0), Variant(), Variant(), Variant()};
    DrivenFont dialog(values, ObjectFontDialog::PlainTemplate);
    // Replaces the button that closes the dialog after the step; where it is not set, as in the
    // next test, DoModal ends with IDOK.
    dialog.press = platform::IDCANCEL;
    dialog.step = [&](Window& window) {
        const platform::HWND faces = window.GetItem(ObjectFontDialog::FaceId).GetHandle();
        ASSERT_NE(faces, nullptr);
        // Starting from -1 searches the whole list, and a missing face gives CB_ERR, which is
        // negative, so any row from 0 up will do.
        for (const char* face : {"Liberation Sans", "DejaVu Sans", "Arial"})
            EXPECT_GE(platform::SendMessage(faces, platform::CB_FINDSTRINGEXACT, static_cast<platform::WPARAM>(-1),
                                            reinterpret_cast<platform::LPARAM>(face)),
                      0)
                << face;
        EXPECT_EQ(Shown(window, ObjectFontDialog::FaceId), String("Arial"));
        EXPECT_EQ(Shown(window, ObjectFontDialog::SizeId), String("12"));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(values[0].ToString(), String("Arial"));
}

TEST_F(ObjectFontDialogTest, OkWritesTheFontAndTheColoursOnlyWhenTheTemplateHasThem)
{
    struct Case
    {
        const char* templateName;
        bool pickers;
    };
    for (const Case c : {Case{ObjectFontDialog::PlainTemplate, false}, Case{ObjectFontDialog::ColouredTemplate, true}})
    {
        SCOPED_TRACE(c.templateName);
        // In order: face, size, style, alignment and two colours. The last three are given values
        // that would show if OK cleared or replaced them.
        ObjectFontDialog::Values values = {Variant("DejaVu Sans"), Variant(10), Variant(0),
                                           Variant(2),             Variant(0x123456), Variant(0x654321)};
        DrivenFont dialog(values, c.templateName);
        dialog.step = [&](Window& window) {
            // GetItem gives a null handle for a control the template lacks, which tells the two
            // templates apart.
            EXPECT_EQ(window.GetItem(ObjectFontDialog::BackgroundId).GetHandle() != nullptr, c.pickers);
            EXPECT_EQ(window.GetItem(ObjectFontDialog::TextColourId).GetHandle() != nullptr, c.pickers);
            DrivenFont::Click(window, ObjectFontDialog::BoldId);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(values[0].ToString(), String("DejaVu Sans"));
        EXPECT_EQ(values[1].ToInt(), 10);
        EXPECT_EQ(values[2].ToInt(), 1) << "bold";
        EXPECT_EQ(values[3].ToInt(), 2) << "the alignment is not the dialog's";
        // Nobody touches the pickers, so both colours must come back as passed in, whether or not
        // the template shows them.
        EXPECT_EQ(values[4].ToInt(), 0x123456);
        EXPECT_EQ(values[5].ToInt(), 0x654321);
    }
}

} // namespace
