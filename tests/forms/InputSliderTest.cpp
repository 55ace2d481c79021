/*
 * Checks the slider that answers a scale question: where its steps, bands, captions and pictures
 * lie, how clicks and keys change the answer, and what is painted on screen and on paper. A test
 * makes a question and a scale, sets the rectangle with a bottom of 0, and calls Layout before it
 * reads geometry, clicks or paints. FormsDC records lines, boxes and texts instead of needing real
 * pixels, and its fixed text height of 13 and caption width of 20 explain many of the expected
 * numbers.
 */
#include "FormsTestSupport.h"

#include "forms/controls/InputSlider.h"
#include "sheets/ScannerItem.h"

#include "core/io/File.h"
#include "survey/Question.h"

#include <memory>
#include <vector>

using namespace formstest;

namespace {

// One entry per painted picture, in painting order; the index is that of the step the picture
// stands for.
struct PaintedPicture
{
    int index;
    float opacity;
};

// A picture of a fixed size that records when it is painted, and at which opacity.
class PictureDouble : public Media
{
public:
    // The log is held by reference, so it must outlive the picture. The tests declare it before
    // the scale that owns the pictures.
    PictureDouble(int index, std::vector<PaintedPicture>& log) : Media(File("image.png"), nullptr, false), index(index), log(log) {}
    int GetPreferredWidth(DC&) override { return 40; }
    void Layout(DC&) override { rect.bottom = rect.top + 30; }
    // The cast holds because these tests paint on a FormsDC; another kind of DC would make it
    // invalid.
    void Paint(DC& dc) override { log.push_back({index, static_cast<FormsDC&>(dc).Opacity()}); }

private:
    int index;
    std::vector<PaintedPicture>& log;
};

class InputSliderTest : public FormsTest
{
protected:
    // Builds a horizontal scale with the defaults most tests share. fixedLength is in tenths of a
    // millimetre, 0 leaving the track to follow the rectangle, and the pictures pass into the
    // scale's ownership.
    std::unique_ptr<InputHSlider> MakeScale(Question* q, int captionPosition = 0, bool names = false,
                                            int fixedLength = 0, std::vector<std::unique_ptr<Media>> pictures = {})
    {
        Font font("MS Sans Serif", 8, 0);
        auto scale = std::make_unique<InputHSlider>(q, nullptr, false, captionPosition, 0, font, 0, true, names,
                                                    fixedLength, std::move(pictures));
        // A colour of its own lets the painting test pick the answer mark out of the recorded
        // lines and boxes.
        scale->answerColour = 0x00FF00;
        return scale;
    }
};

TEST_F(InputSliderTest, StepsAndBandsAlongTheTrack)
{
    Question* q = AddClosed(TypeScale, "S", 5);
    auto scale = MakeScale(q);
    FormsDC dc;
    // Without captions the track leaves half a text height (6) at each end.
    scale->rect = {94, 10, 506, 0};
    scale->Layout(dc);
    EXPECT_EQ(scale->GetTrack().left, 100);
    EXPECT_EQ(scale->GetTrack().right, 500);
    // The track of 400 pixels has four gaps between five steps, so the steps are 100 apart, with
    // the first and last on its ends.
    const int expected[] = {100, 200, 300, 400, 500};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(scale->StepPosition(i), expected[i]);
    // A band reaches half a gap to each side of its step: 300 - 50 to 300 + 50.
    const platform::Rect band = scale->GetStepRect(2);
    EXPECT_EQ(band.left, 250);
    EXPECT_EQ(band.right, 350);
    EXPECT_EQ(band.top, scale->GetTrack().top);
    EXPECT_EQ(band.bottom, scale->GetTrack().bottom);
    // The outer bands also take in the 6 pixel margins, so a click just beyond the end of the
    // track still counts.
    EXPECT_EQ(scale->GetStepRect(0).left, 94);
    EXPECT_EQ(scale->GetStepRect(4).right, 506);
}

TEST_F(InputSliderTest, ClicksAndTypingChooseASteps)
{
    Question* q = AddClosed(TypeScale, "S", 5);
    auto scale = MakeScale(q);
    FormsDC dc;
    scale->rect = {94, 10, 506, 0};
    scale->Layout(dc);
    const int y = scale->GetTrack().top + 1;
    EXPECT_TRUE(scale->Click({400, y}));
    EXPECT_EQ(Str(scale->GetAnswer()), "c4");
    // 410 lies in the band 350 to 450, the same step as 400, and choosing the current step again
    // clears the answer.
    EXPECT_TRUE(scale->Click({410, y}));
    EXPECT_EQ(Str(scale->GetAnswer()), "");
    EXPECT_FALSE(scale->Click({400, scale->GetTrack().bottom + 5}));
    scale->BeginEntry(0, nullptr, 0, 0, false, false);
    EXPECT_TRUE(scale->TypeKey('3', false));
    EXPECT_EQ(Str(scale->GetAnswer()), "c3");
    // There are five steps, so 7 is out of range: the key is consumed with a beep and the answer
    // is kept. A letter, in contrast, is refused and left to the caller.
    EXPECT_TRUE(scale->TypeKey('7', false));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Str(scale->GetAnswer()), "c3");
    EXPECT_FALSE(scale->TypeKey('a', false));
    EXPECT_TRUE(scale->TypeKey(' ', false));
    EXPECT_EQ(Str(scale->GetAnswer()), "");
}

TEST_F(InputSliderTest, PicturesShowTheChosenStepOrTheMiddleOneFaded)
{
    Question* q = AddClosed(TypeScale, "S", 5);
    std::vector<PaintedPicture> log;
    std::vector<std::unique_ptr<Media>> pictures;
    for (int i = 0; i < 5; ++i)
        pictures.push_back(std::make_unique<PictureDouble>(i, log));
    auto scale = MakeScale(q, 0, false, 0, std::move(pictures));
    FormsDC dc;
    scale->rect = {0, 0, 400, 0};
    scale->Layout(dc);
    EXPECT_EQ(scale->GetPictureArea().Height(), 30);
    // The picture is centred: (400 - 40) / 2 = 180. The track starts below it, at 30.
    EXPECT_EQ(scale->GetPictureArea().left, 180);
    EXPECT_EQ(scale->GetTrack().top, 30);
    scale->Paint(dc);
    ASSERT_EQ(log.size(), 1u);
    // Without an answer the middle of the five pictures stands in, at a fifth of full opacity.
    EXPECT_EQ(log[0].index, 2);
    EXPECT_FLOAT_EQ(log[0].opacity, 0.2f);
    // The fading must not leak into whatever is painted next on the same DC.
    EXPECT_FLOAT_EQ(dc.Opacity(), 1.0f);
    scale->SetAnswer("c4");
    scale->Paint(dc);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].index, 3);
    EXPECT_FLOAT_EQ(log[1].opacity, 1.0f);
}

TEST_F(InputSliderTest, CrossOnPaperHandleOnTheScreen)
{
    Question* q = AddClosed(TypeScale, "S", 5);
    for (bool screen : {true, false})
    {
        SCOPED_TRACE(screen);
        auto scale = MakeScale(q);
        scale->screenLook = screen;
        FormsDC dc(!screen);
        scale->rect = {94, 10, 506, 0};
        scale->Layout(dc);
        scale->SetAnswer("c2");
        scale->Paint(dc);
        int crossLines = 0;
        // Adds 1 for each line that has both the width and the colour of the mark; a cross makes
        // two.
        for (const FormsDC::Line& line : dc.lines)
            crossLines += line.width == 2 && line.colour == 0x00FF00;
        int handles = 0;
        for (const FormsDC::Box& box : dc.boxes)
            if (box.fill == 0x00FF00)
            {
                ++handles;
                // The second of five steps on a track from 100 to 500 is at 200.
                EXPECT_EQ((box.rect.left + box.rect.right) / 2, 200);
                EXPECT_EQ(box.rect.Height(), scale->GetTrack().Height());
            }
        EXPECT_EQ(crossLines, screen ? 0 : 2);
        EXPECT_EQ(handles, screen ? 1 : 0);
    }
}

TEST_F(InputSliderTest, FixedLengthKeepsTheTrackLength)
{
    Question* q = AddClosed(TypeScale, "S", 5);
    for (int width : {300, 600})
    {
        SCOPED_TRACE(width);
        auto scale = MakeScale(q, 0, false, 50);
        FormsDC dc;
        scale->rect = {0, 0, width, 0};
        // Both widths must give the same track, so the available room plays no part.
        scale->Layout(dc);
        // 5 millimetres at 96 dpi.
        EXPECT_EQ(scale->GetTrack().Width(), 19);
        EXPECT_EQ(scale->GetMinimumWidth(dc), 19);
        EXPECT_EQ(scale->GetMaximumWidth(dc), 19);
    }
}

TEST_F(InputSliderTest, FixedLengthFollowsTheScreensPixelsPerInch)
{
    Question* q = AddClosed(TypeScale, "S", 5);
    const ScreenPixelsPerInchX screen;
    const struct
    {
        int perInch;
        int length;
    } cases[] = {{96, 19}, {120, 24}, {144, 28}};
    // 5 millimetres are 5 / 25.4 inch: 23.6 pixels at 120 per inch, rounded to 24, and 28.3 at
    // 144, rounded to 28. The scale and DC are made anew after each change of resolution.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.perInch);
        screen.Set(c.perInch);
        auto scale = MakeScale(q, 0, false, 50);
        FormsDC dc;
        scale->rect = {0, 0, 400, 0};
        scale->Layout(dc);
        EXPECT_EQ(scale->GetTrack().Width(), c.length);
    }
}

TEST_F(InputSliderTest, CaptionsAboveWriteTheNamesBelow)
{
    Question* q = AddClosed(TypeScale, "S", 5);
    auto scale = MakeScale(q, 3, true);
    FormsDC dc;
    scale->rect = {0, 0, 400, 0};
    scale->Layout(dc);
    const platform::Rect track = scale->GetTrack();
    // The track moves down by one text height to make room for the end captions above it.
    EXPECT_EQ(track.top, 13);
    EXPECT_EQ(scale->GetCaptionPlace(0).y, track.top - 13);
    EXPECT_EQ(scale->GetCaptionPlace(0).x, 0);
    // The first caption starts at the left edge and the last ends at the right edge, so neither
    // sticks out; the ones between are centred under their steps, half of 20 to each side.
    EXPECT_EQ(scale->GetCaptionPlace(4).x, 400 - 20);
    for (int i : {1, 2, 3})
    {
        EXPECT_EQ(scale->GetCaptionPlace(i).y, track.bottom);
        EXPECT_EQ(scale->GetCaptionPlace(i).x, scale->StepPosition(i) - 10);
    }
    scale->Paint(dc);
    int names = 0;
    for (const FormsDC::Text& t : dc.texts)
        if (t.text == "c2" || t.text == "c3" || t.text == "c4")
        {
            ++names;
            EXPECT_GT(t.y, track.bottom);
            // The names below are written smaller than the font of size 8 given to the scale.
            EXPECT_EQ(t.size, 6);
        }
    EXPECT_EQ(names, 3);
}

TEST_F(InputSliderTest, OneCategoryTakesAClickAnywhereOnTheTrack)
{
    Question* q = AddClosed(TypeScale, "S", 1);
    auto scale = MakeScale(q);
    FormsDC dc;
    scale->rect = {94, 10, 506, 0};
    scale->Layout(dc);
    // With a single step there is no gap to divide the track by, so the step sits in the middle:
    // (100 + 500) / 2.
    EXPECT_EQ(scale->StepPosition(0), 300);
    EXPECT_EQ(scale->GetStepRect(0), scale->GetTrack());
    EXPECT_TRUE(scale->Click({101, scale->GetTrack().top}));
    EXPECT_EQ(Str(scale->GetAnswer()), "c1");
    // Nothing is expected of the picture; painting a single step just has to complete.
    scale->Paint(dc);
}

TEST_F(InputSliderTest, WithoutCategoriesOnlyTheTrack)
{
    Question* q = AddQuestion(TypeScale, "S");
    auto scale = MakeScale(q);
    FormsDC dc;
    scale->rect = {94, 10, 506, 0};
    scale->Layout(dc);
    // With no step to choose, a click on the track is not taken.
    EXPECT_FALSE(scale->Click({300, scale->GetTrack().top}));
    scale->Paint(dc);
    EXPECT_TRUE(dc.texts.empty());
    // The screen bar of the track, 4 pixels high at its middle.
    ASSERT_FALSE(dc.boxes.empty());
    EXPECT_EQ(dc.boxes.front().rect.left, scale->GetTrack().left);
    EXPECT_EQ(dc.boxes.front().rect.right, scale->GetTrack().right);
    EXPECT_EQ(dc.boxes.front().rect.Height(), 4);
}

TEST_F(InputSliderTest, ReadingZoneOverTheTrack)
{
    Question* q = AddClosed(TypeScale, "S", 5);
    auto scale = MakeScale(q);
    FormsDC dc;
    scale->rect = {94, 10, 506, 0};
    scale->Layout(dc);
    ScannerItems items;
    // The last two arguments are an origin that is subtracted from the track, moving the zone 4
    // left and 10 up. One zone serves all five steps, unlike check boxes, which have one each.
    scale->AddScannerZones(items, 0, 4, 10);
    ASSERT_EQ(items.GetCount(), 1);
    platform::Rect expected = scale->GetTrack();
    expected.Offset(-4, -10);
    EXPECT_EQ(items.GetAt(0).rect, expected);
    EXPECT_EQ(items.GetAt(0).shape, ScannerLine);
    EXPECT_EQ(items.GetAt(0).item, 0);
}

TEST_F(InputSliderTest, VerticalScaleRunsDownwards)
{
    Question* q = AddClosed(TypeScale, "S", 3);
    Font font("MS Sans Serif", 8, 0);
    InputVSlider scale(q, nullptr, false, 0, 0, font, 0, true, false, 0, {});
    FormsDC dc;
    scale.rect = {0, 0, 100, 0};
    scale.Layout(dc);
    // 3 steps of twice the thickness, plus one text height; the track leaves half of it at each end.
    EXPECT_EQ(scale.rect.Height(), 3 * 13 * 2 + 13);
    EXPECT_EQ(scale.GetTrack().top, 6);
    EXPECT_EQ(scale.GetTrack().bottom, scale.rect.bottom - 6);
    EXPECT_EQ(scale.GetTrack().Width(), 13);
    EXPECT_EQ(scale.StepPosition(0), 6);
    // Step 2 is the last and lowest one, so choosing it shows that the order runs from top to
    // bottom.
    EXPECT_TRUE(scale.Click({scale.GetTrack().left + 1, scale.StepPosition(2)}));
    EXPECT_EQ(Str(scale.GetAnswer()), "c3");
}

} // namespace
