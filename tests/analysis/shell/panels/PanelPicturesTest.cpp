/*
 * Draws the home panel's pictures into a memory bitmap and reads pixels back to see where paint
 * landed. Each test starts on a bitmap filled with one green, so a pixel still green counts as
 * untouched. The customised mode, the screen language and the loaded pictures are program-wide,
 * which is why the fixture clears them before and after each test. Tests of the customised mode
 * write their settings and picture files first, then draw.
 */
#include "tests/analysis/shell/ShellTestSupport.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/PanelPictures.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"
#include "ui/draw/Images.h"

#include <memory>
#include <string>

using namespace quorin;

namespace
{

constexpr platform::ColorRef PanelPicturesPaper = 0x00FF00; // a green no picture of ours holds

class PanelPicturesTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        ResetCustomisedMode();
        FreePanelBackground();
        FreeCustomisedImage();
        Languages().screenLanguage = 0;
        // The panel must exist before the bitmap is made, since the bitmap takes the size of its
        // client area.
        panel = CreateModelessDialog(HomePanelTemplate, PlainDialogProc);
        ASSERT_NE(panel, nullptr);
        platform::Rect client{};
        (void)platform::GetClientRect(panel, &client);
        bitmap = platform::Bitmap::Create(client.Width(), client.Height());
        dc = platform::DeviceContext::CreateForBitmap(bitmap);
        dc->FillRect(client, PanelPicturesPaper);
    }
    void TearDown() override
    {
        // A fatal failure in SetUp skips the test body but not TearDown, so the panel can be null
        // here.
        if (panel != nullptr)
            platform::DestroyWindow(panel);
        FreePanelBackground();
        FreeCustomisedImage();
        ResetCustomisedMode();
        Languages().screenLanguage = 0;
        HeadlessShellFixture::TearDown();
    }
    void Customise(const std::string& oemIni)
    {
        // Both ini files are written before the mode number is read, so that the reading finds
        // them.
        WriteFile("program/oem.ini", oemIni);
        (void)WriteIniString("Quorin", "OEM", "1", QuorinIni());
        ReadCustomisedModeNumber();
    }
    // A picture file of one colour among the program's files.
    void WritePicture(const std::string& name, int width, int height, std::uint32_t argb)
    {
        std::shared_ptr<platform::Bitmap> picture = platform::Bitmap::Create(width, height);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                picture->SetPixel(x, y, argb);
        // A failed assertion leaves only this helper; the calling test goes on to its drawing.
        ASSERT_EQ(platform::SavePng(*picture, Path("program/" + name)), platform::ImageError::None);
    }
    bool Painted(int x, int y) const { return dc->GetPixel(x, y) != PanelPicturesPaper; }
    platform::Rect LogoPlace() const
    {
        platform::Rect place{};
        GetDlgItemRect(panel, LogoPlaceControl, &place);
        return place;
    }

    platform::HWND panel = nullptr;
    std::shared_ptr<platform::Bitmap> bitmap;
    // Declared after the bitmap it draws on, so it is destroyed first.
    std::unique_ptr<platform::DeviceContext> dc;
};

TEST_F(PanelPicturesTest, EveryLogoAndBackgroundIdIsAPictureOfTheProgram)
{
    for (int language = 0; language < 5; language++)
        for (int variant = 0; variant < 3; variant++)
        {
            const int id = HomeLogoId(variant, language);
            SCOPED_TRACE(id);
            EXPECT_NE(LoadPngResource(static_cast<unsigned>(id)), nullptr);
        }
    EXPECT_NE(LoadPngResource(6000), nullptr);
    EXPECT_NE(LoadPngResource(6010), nullptr);
}

TEST_F(PanelPicturesTest, TheBackgroundCoversTheWholePanelInStandardMode)
{
    DrawPanelBackground(panel, *dc, 0, 0);
    EXPECT_TRUE(Painted(0, 0));
    EXPECT_TRUE(Painted(bitmap->Width() - 1, bitmap->Height() - 1));
    EXPECT_TRUE(Painted(bitmap->Width() / 2, bitmap->Height() / 2));
}

TEST_F(PanelPicturesTest, TheLogoSitsAtTheCornerOfItsPlaceAtItsOwnSize)
{
    const platform::Rect place = LogoPlace();
    ASSERT_GT(place.Width(), 0);
    Languages().screenLanguage = 1;
    DrawHomeLogo(panel, *dc, 0);
    // Logo 7112 is 48 x 48: its ring crosses the middle of its left edge.
    EXPECT_TRUE(Painted(place.left + 1, place.top + 24));
    // The logo's last pixel is at offset 47, so offset 60 must still be paper on both axes.
    EXPECT_FALSE(Painted(place.left + 60, place.top + 24));
    EXPECT_FALSE(Painted(place.left + 24, place.top + 60));
}

TEST_F(PanelPicturesTest, CustomisedModeDrawsNoLogoAndOnlyItsOwnBackground)
{
    Customise("[OEM]\r\n");
    DrawHomeLogo(panel, *dc, 0);
    DrawPanelBackground(panel, *dc, 0, 0);
    EXPECT_FALSE(Painted(LogoPlace().left + 1, LogoPlace().top + 24));
    EXPECT_FALSE(Painted(bitmap->Width() / 2, bitmap->Height() / 2)); // no "fond": no background

    WritePicture("fond.png", 20, 10, 0xFF0000FF);
    // Dropping the background held since the first drawing lets the next one look for the new
    // file.
    FreePanelBackground();
    DrawPanelBackground(panel, *dc, 0, 0);
    // The file's colour is ARGB, where 0xFF0000FF is opaque blue, while GetPixel gives blue in the
    // high byte, 0xFF0000. The last pixel of 20 x 10 is (19, 9).
    EXPECT_EQ(dc->GetPixel(19, 9), 0xFF0000u); // the customisation's picture, at its size from the corner
    EXPECT_FALSE(Painted(20, 10));
}

TEST_F(PanelPicturesTest, TheProductImageIsCopiedFromItsPointTwoTwo)
{
    DrawCustomisedImage(panel, *dc);
    EXPECT_FALSE(Painted(5, 5)); // no "image" among the program's files
    FreeCustomisedImage();
    Customise("[OEM]\r\nimage=produit\r\n");
    WritePicture("produit.png", 12, 12, 0xFFFF0000);
    DrawCustomisedImage(panel, *dc);
    // Paint covers (2, 2) to (11, 11), 10 pixels each way, so the picture's first two rows and
    // columns are left out. Had all 12 been moved to (2, 2), the point (12, 12) would be painted.
    EXPECT_FALSE(Painted(1, 1));
    EXPECT_EQ(dc->GetPixel(2, 2), 0x0000FFu);
    EXPECT_EQ(dc->GetPixel(11, 11), 0x0000FFu);
    EXPECT_FALSE(Painted(12, 12));
}

} // namespace
