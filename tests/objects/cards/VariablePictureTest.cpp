// The picture a one-variable card writes beside its table on a web page, read
// back from its file: the bars must be there, each as long as its count says.
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/charts/Graphic.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"

#include "core/text/Strings.h"
#include "html/HTMLOutputStream.h"
#include "platform/image/Bitmap.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/draw/Images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace
{

// A GIF keeps the top six bits of each channel.
constexpr std::uint32_t GifBits = 0xFCFCFC;

// The picture's pixel of a colour as the program names it (0xBBGGRR).
std::uint32_t PixelOf(int colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    return (((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)) & GifBits;
}

std::set<std::uint32_t> ColoursOf(const platform::Bitmap& picture)
{
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            colours.insert(picture.GetPixel(x, y) & 0xFFFFFF);
    return colours;
}

// The longest horizontal run of that colour: the length of a bar's face.
int LongestRun(const platform::Bitmap& picture, std::uint32_t pixel)
{
    int longest = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0, run = 0; x < picture.Width(); ++x)
        {
            run = (picture.GetPixel(x, y) & GifBits) == pixel ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    return longest;
}

struct PictureCase
{
    const char* name;
    std::vector<int> counts;
};

// Codes 1 to n, code k given to counts[k - 1] records.
std::vector<int> CodesOf(const std::vector<int>& counts)
{
    std::vector<int> codes;
    for (std::size_t k = 0; k < counts.size(); ++k)
        codes.insert(codes.end(), static_cast<std::size_t>(counts[k]), static_cast<int>(k) + 1);
    return codes;
}

} // namespace

// The fonts started as a program starts them: the bars' thickness follows the text's height.
class VariableCardPicture : public ObjectsDrawingTest
{
};

TEST_F(VariableCardPicture, BarsBesideTheTableAreAsLongAsTheirCounts)
{
    const PictureCase cases[] = {
        {"halves", {6, 6}},
        {"quarters", {3, 3, 3, 3}},
        {"uneven", {5, 1, 3, 2}},
        {"one empty", {4, 0, 8}},
    };
    const auto folder = testsupport::PerTestOutput("card-pictures");
    std::filesystem::create_directories(folder);
    for (const PictureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cardstest::CardServices services;
        // The series colours of the settings, none of them the outlines' black.
        services.settings.colours = {0x20C0C0, 0xC05030, 0x30A050, 0x3050C0, 0x30A0C0, 0xA030A0};
        Survey survey;
        const int records = std::accumulate(c.counts.begin(), c.counts.end(), 0);
        survey.SetRecordCount(records);
        cardstest::CardStudy study;
        study.survey = &survey;
        cardstest::CardSheet sheet;
        std::string labels;
        for (std::size_t k = 0; k < c.counts.size(); ++k)
            labels += (k ? ";" : "") + std::string(1, static_cast<char>('a' + k));
        Question* q = studytest::AddQuestion(survey, 1, "Q", labels.c_str());
        studytest::SetCodes(*q, CodesOf(c.counts));
        VariableObject card(&sheet, "Q");
        card.study = &study;
        card.survey = &survey;
        card.parts[ResultsObject::TablePart] = 1;
        card.parts[ResultsObject::ChartPart] = 1;
        // Beside the table: the chart does not start at the card's corner.
        card.chartPosition = 0;
        card.nominalChart = "bar0";
        card.Recompute();
        card.BuildChildren();
        ASSERT_NE(card.chart, nullptr);
        // Placed on a sheet: the page gives the card its width.
        card.rect = {0, 0, 480, 0};
        LayoutCardOffScreen(card);
        ASSERT_GT(card.chart->rect.left, 0);
        Strings files;
        int counter = 1;
        (void)resultstest::Html([&](HTMLOutputStream& out) {
            card.WriteHTML(out, nullptr, String(), 0, 0, false, String((folder / c.name).string().c_str()), counter,
                           files);
        });
        ASSERT_EQ(files.GetCount(), 1);
        const std::string path = files.GetAt(0).GetText();
        EXPECT_EQ(std::filesystem::path(path).extension(), ".gif");
        const auto picture = LoadImageFile(path);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), card.chart->rect.Width());
        EXPECT_EQ(picture->Height(), card.chart->rect.Height());
        // Background, outlines and at least one bar colour.
        EXPECT_GE(ColoursOf(*picture).size(), 3u);
        // One bar per category, in the table's order, each of its own colour.
        ASSERT_EQ(card.chart->ValueCount(), static_cast<int>(c.counts.size()));
        std::set<int> barColours;
        std::vector<int> lengths;
        for (int k = 0; k < card.chart->ValueCount(); ++k)
        {
            EXPECT_EQ(card.chart->ValueAt(k), c.counts[static_cast<std::size_t>(k)]);
            barColours.insert(card.chart->ColourOf(k, 0));
            lengths.push_back(LongestRun(*picture, PixelOf(card.chart->ColourOf(k, 0))));
        }
        ASSERT_EQ(barColours.size(), c.counts.size());
        const int longest = *std::max_element(lengths.begin(), lengths.end());
        const int most = *std::max_element(c.counts.begin(), c.counts.end());
        ASSERT_GT(longest, picture->Width() / 3) << "the longest bar spans the picture";
        for (std::size_t k = 0; k < c.counts.size(); ++k)
        {
            SCOPED_TRACE(k);
            // Two pixels for the outline at either end.
            EXPECT_NEAR(lengths[k], static_cast<double>(longest) * c.counts[k] / most, 2.0);
        }
    }
}
