/*
 * Opens the content page of a media object's property sheet, lets a step play the user, and closes
 * the sheet with OK or Cancel. RunContent builds a new sheet for each run, so the page shows what
 * the objects hold at that moment. A step works through the page's controls, and its effect on
 * rotation, rectangle and picture values is read from the MediaObject after the run has ended.
 */
#include "tests/dialogs/objects/ObjectPageFixture.h"

#include "dialogs/objects/content/MediaContentPage.h"
#include "objects/media/MediaObject.h"
#include "platform/win/Messages.h"

#include <memory>

namespace {

using objectsheettest::SteppedPropertySheet;
using Media = MediaContentPage;

class MediaContentPageTest : public objectsheettest::ObjectPageFixture<>
{
protected:
    MediaContentPageTest() : ObjectPageFixture({.mediaKinds = true, .sheetRoles = true}, {KindMedia}) {}

    MediaObject* AddMedia(const platform::Rect& rect)
    {
        MediaObject* media = Add<MediaObject>(File("photo.png"));
        media->rect = rect;
        return media;
    }
    // The step runs while page 0 of the sheet is open. The result is the id of the button that
    // closed it, which the tests compare to see that the run ended as asked.
    int RunContent(const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        SteppedPropertySheet propertySheet(sheet, KindMedia, Literal("Contenu"));
        return RunOn(propertySheet, 0, step, button);
    }
};

TEST_F(MediaContentPageTest, AQuarterTurnSwapsTheRectangleAboutItsCentre)
{
    struct Case
    {
        int from;
        int to;
        platform::Rect expected;
    };
    // Width and height swap only when the two rotations differ by an odd number of quarter turns:
    // 1 to 3 and 0 to 2 are half turns and leave the rectangle alone.
    const Case cases[] = {
        {0, 1, {150, 50, 250, 250}}, // 200 x 100 becomes 100 x 200, same centre (200, 150)
        {1, 3, {100, 100, 300, 200}},
        {0, 2, {100, 100, 300, 200}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        MediaObject* media = AddMedia({100, 100, 300, 200});
        media->rotation = c.from;
        media->proportional = 0;
        EXPECT_EQ(RunContent([&](Window& page) {
                      EXPECT_EQ(page.GetComboSelection(Media::RotationId), c.from);
                      Choose(page, Media::RotationId, c.to);
                  }),
                  platform::IDOK);
        EXPECT_EQ(media->rotation, c.to);
        EXPECT_EQ(media->rect, c.expected);
        // The sheet must hold one media at a time, since a second one disables the page and the
        // next case would change nothing.
        sheet.RemoveObject(media);
    }
}

TEST_F(MediaContentPageTest, PictureControlsAreClampedAndResetToTheMiddle)
{
    MediaObject* media = AddMedia({0, 0, 200, 100});
    media->rotation = 2;
    EXPECT_EQ(RunContent([&](Window& page) {
                  // A typed value moves its slider; 150 is more than the slider holds.
                  page.SetItemText(Media::BrightnessId, "150 %");
                  // TBM_GETPOS asks the slider itself, so the limit is seen before OK stores
                  // anything.
                  EXPECT_EQ(platform::SendMessage(page.GetItem(Media::BrightnessSliderId).GetHandle(),
                                                  platform::TBM_GETPOS, 0, 0),
                            100);
                  page.SetItemText(Media::ContrastId, "20%");
              }),
              platform::IDOK);
    EXPECT_EQ(media->lightness, 100);
    EXPECT_EQ(media->contrast, 20);
    // The second run starts from the stored 100, 20 and rotation 2, so the reset is seen to bring
    // values back from both sides of 50.
    EXPECT_EQ(RunContent([&](Window& page) { dialogtest::Driven<Dialog>::Click(page, Media::ResetId); }),
              platform::IDOK);
    EXPECT_EQ(media->saturation, 50);
    EXPECT_EQ(media->lightness, 50);
    EXPECT_EQ(media->contrast, 50);
    EXPECT_EQ(media->rotation, 0);
}

TEST_F(MediaContentPageTest, TheSizeFieldsFollowTheProportionsBox)
{
    MediaObject* media = AddMedia({10, 20, 210, 120});
    media->proportional = 0;
    EXPECT_EQ(RunContent([&](Window& page) {
                  EXPECT_FALSE(dialogtest::IsShown(page, Media::ScaleId));
                  EXPECT_STREQ(page.GetItemText(Media::WidthId).GetText(), "200");
                  page.SetItemText(Media::WidthId, "50");
                  page.SetItemText(Media::HeightId, "40");
              }),
              platform::IDOK);
    // The top left corner stays and the far edges move: 10 + 50 = 60 and 20 + 40 = 60.
    EXPECT_EQ(media->rect, (platform::Rect{10, 20, 60, 60}));
    EXPECT_EQ(RunContent([&](Window& page) {
                  page.CheckItem(Media::ProportionalId, true);
                  dialogtest::Driven<Dialog>::Click(page, Media::ProportionalId);
                  EXPECT_TRUE(dialogtest::IsShown(page, Media::ScaleId));
                  // Not loaded: the scale reads as the media's own size.
                  EXPECT_STREQ(page.GetItemText(Media::ScaleId).GetText(), "100%");
              }),
              platform::IDOK);
    EXPECT_EQ(media->proportional, 1);
}

TEST_F(MediaContentPageTest, WithTwoMediaThePageIsDisabledAndChangesNothing)
{
    MediaObject* first = AddMedia({0, 0, 200, 100});
    MediaObject* second = AddMedia({0, 200, 200, 300});
    EXPECT_EQ(RunContent([&](Window& page) {
                  EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(Media::RotationId).GetHandle()));
                  // The selection is changed from code although the box is disabled, so OK finds a
                  // new value in the control and must still not store it.
                  page.SetComboSelection(Media::RotationId, 1);
              }),
              platform::IDOK);
    for (MediaObject* media : {first, second})
        EXPECT_EQ(media->rotation, 0);
    EXPECT_EQ(first->rect, (platform::Rect{0, 0, 200, 100}));
}

TEST_F(MediaContentPageTest, CancelKeepsTheMedia)
{
    MediaObject* media = AddMedia({0, 0, 200, 100});
    EXPECT_EQ(RunContent([&](Window& page) { Choose(page, Media::RotationId, 1); }, platform::IDCANCEL),
              platform::IDCANCEL);
    EXPECT_EQ(media->rotation, 0);
    // A turn that was kept would give {50, -50, 150, 150}, a 100 x 200 rectangle about the same
    // centre (100, 50).
    EXPECT_EQ(media->rect, (platform::Rect{0, 0, 200, 100}));
}

} // namespace
