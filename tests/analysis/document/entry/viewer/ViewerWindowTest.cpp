#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <filesystem>

using namespace quorin;
using platform::HWND;

namespace
{

struct SeenViewer
{
    std::string title;
    std::string count;
    bool listShown = false;
    bool imagesEnabled = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    int lines = 0;
    bool pictureShown = false;
};

} // namespace

class ViewerWindowTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Display().SetStallLimit(5000);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        EntryFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Survey(bool picture)
    {
        AddQuestion({1, 1, 2, 2, 49, "A", "a;b", 2});
        if (picture)
            AddQuestion({7, 1, 2, 2, 40, "P"});
        OpenSurvey();
        if (picture)
            doc.Question(1).ImageAssociee = 1;
        doc.surveyFolder = folder;
    }
    void Answer(unsigned char category, const std::string& picture = "")
    {
        std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
        fields[0] = category;
        std::copy(picture.begin(), picture.end(), fields.begin() + 1);
        AppendObservation(fields);
    }
    // Reads the viewer, then presses the command (WM_COMMAND, after a radio check when given).
    void Look(int command, int radio = 0)
    {
        Display().QueueStep([this, command, radio] {
            HWND dialog = platform::GetActiveWindow();
            SeenViewer s;
            char text[256] = "";
            platform::GetWindowText(dialog, text, sizeof text);
            s.title = text;
            platform::GetDlgItemText(dialog, 14, text, sizeof text);
            s.count = text;
            s.listShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 10));
            s.imagesEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 12));
            s.previousEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 3));
            s.nextEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 4));
            s.lines = static_cast<int>(platform::SendDlgItemMessage(dialog, 10, platform::LB_GETCOUNT, 0, 0));
            s.pictureShown = !s.listShown && !platform::IsWindowVisible(platform::GetDlgItem(dialog, 15));
            // Painting the whole dialog draws the picture window too.
            EXPECT_TRUE(platform::HeadlessDisplay::SaveWindowPng(dialog, Path("viewer.png")));
            seen.push_back(s);
            if (radio != 0)
                platform::CheckRadioButton(dialog, 12, 16, radio);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        });
    }
    std::vector<SeenViewer> seen;
};

TEST_F(ViewerWindowTest, WithoutPictureQuestionTheAnswersShowAndOneObservationIsCounted)
{
    Survey(false);
    Answer(2);
    Look(1);
    ASSERT_EQ(ShowObservationViewer(doc, 0, 0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].listShown);
    EXPECT_FALSE(seen[0].imagesEnabled);
    EXPECT_FALSE(seen[0].previousEnabled);
    EXPECT_FALSE(seen[0].nextEnabled);
    EXPECT_EQ(seen[0].lines, 1);
    EXPECT_EQ(seen[0].count, FrenchText("1 obs. concernée"));
    EXPECT_EQ(seen[0].title, FrenchText("Réponses de l'observation n° 1"));
}

TEST_F(ViewerWindowTest, ThePictureModeShowsTheObservationsBitmapAndSteps)
{
    Survey(true);
    Answer(1, "photo12.jpg");
    Answer(2, "abime.jpg");
    std::filesystem::create_directories(folder + "/images");
    auto bitmap = platform::Bitmap::Create(40, 30);
    ASSERT_TRUE(bitmap);
    bitmap->Fill(0xFF336699u);
    ASSERT_EQ(platform::SaveBmp(*bitmap, folder + "/images/photo12.BMP"), platform::ImageError::None);
    WriteFile(folder + "/images/abime.BMP", "pas une image");
    Look(12, 12);
    Look(4);
    Look(1);
    ASSERT_EQ(ShowObservationViewer(doc, 0, 1), 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].listShown);
    EXPECT_TRUE(seen[0].imagesEnabled);
    EXPECT_EQ(seen[0].count, FrenchText("2 obs. concernées"));
    EXPECT_TRUE(seen[1].pictureShown);
    EXPECT_NE(seen[1].title.find("photo12.BMP"), std::string::npos);
    EXPECT_FALSE(seen[1].previousEnabled);
    EXPECT_TRUE(seen[1].nextEnabled);
    // A file that is no bitmap: the status instead of a name.
    EXPECT_EQ(seen[2].title.find("abime"), std::string::npos);
    EXPECT_TRUE(seen[2].previousEnabled);
    EXPECT_EQ(LastViewerState().status, ImageUnreadable);
    EXPECT_EQ(LastViewerState().displayMode, 1);
}

TEST_F(ViewerWindowTest, TheProgramsViewerHookIsFilled)
{
    ObservationViewerHooks& hooks = ObservationViewer();
    const ObservationViewerHooks before = hooks;
    InstallObservationViewer();
    EXPECT_TRUE(static_cast<bool>(hooks.showViewer));
    EXPECT_TRUE(static_cast<bool>(hooks.currentObservation));
    hooks = before;
}
