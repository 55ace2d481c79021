#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"

#include "survey/files/DBase.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// In the main window of the analysis stage: the "Analyser" menu's item
// "Analyse factorielle multiple..." (command 72).
constexpr int McaItemY = 219;
// In the questions dialog: its OK button.
constexpr int QuestionsOkX = 258, QuestionsOkY = 370;
// In the analysis window, whose controls keep their distance to its right
// edge: the check box "Critères" and the buttons "Typologie..." and "Variables...".
constexpr int CriteriaFromRight = 307, CriteriaY = 34;
constexpr int TypologyFromRight = 279, VariablesFromRight = 203, ButtonsY = 55;

// The first two colours of the palette, those of the classes 1 and 2.
constexpr std::array<std::array<unsigned char, 3>, 2> ClassColours{{{0x80, 0x80, 0xFF}, {0x80, 0x20, 0x60}}};
// An observation's dot is a few pixels wide; a class centre is far larger.
constexpr int LargestDot = 12;

struct Blob
{
    int left, top, right, bottom;
};

bool Near(const Blob& a, const Blob& b)
{
    // The axes are drawn over the dots: one cut by an axis is two pieces a pixel apart.
    return a.left <= b.right + 2 && b.left <= a.right + 2 && a.top <= b.bottom + 2 && b.top <= a.bottom + 2;
}

// The dots of this colour inside the box: its pixels grouped by contact,
// pieces that nearly touch joined, the large shapes left out.
int CountDots(const ScreenImage& image, const WindowBox& box, const std::array<unsigned char, 3>& colour)
{
    const int left = std::max(0, box.x), top = std::max(0, box.y);
    const int right = std::min(image.width, box.x + box.width), bottom = std::min(image.height, box.y + box.height);
    auto matches = [&](int x, int y)
    {
        const unsigned char* p = image.rgb.data() + (static_cast<size_t>(y) * image.width + x) * 3;
        return p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2];
    };
    std::vector<bool> seen(static_cast<size_t>(image.width) * image.height, false);
    std::vector<Blob> blobs;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            if (seen[static_cast<size_t>(y) * image.width + x] || !matches(x, y))
                continue;
            Blob blob{x, y, x, y};
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[static_cast<size_t>(y) * image.width + x] = true;
            while (!stack.empty())
            {
                const auto [px, py] = stack.back();
                stack.pop_back();
                blob = {std::min(blob.left, px), std::min(blob.top, py), std::max(blob.right, px),
                        std::max(blob.bottom, py)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int nx = px + dx, ny = py + dy;
                        if (nx < left || ny < top || nx >= right || ny >= bottom)
                            continue;
                        const size_t at = static_cast<size_t>(ny) * image.width + nx;
                        if (!seen[at] && matches(nx, ny))
                        {
                            seen[at] = true;
                            stack.emplace_back(nx, ny);
                        }
                    }
            }
            blobs.push_back(blob);
        }
    for (bool joined = true; joined;)
    {
        joined = false;
        for (size_t i = 0; i < blobs.size() && !joined; ++i)
            for (size_t j = i + 1; j < blobs.size() && !joined; ++j)
                if (Near(blobs[i], blobs[j]))
                {
                    blobs[i] = {std::min(blobs[i].left, blobs[j].left), std::min(blobs[i].top, blobs[j].top),
                                std::max(blobs[i].right, blobs[j].right), std::max(blobs[i].bottom, blobs[j].bottom)};
                    blobs.erase(blobs.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
    return static_cast<int>(std::count_if(blobs.begin(), blobs.end(),
                                          [](const Blob& b)
                                          { return b.right - b.left < LargestDot && b.bottom - b.top < LargestDot; }));
}

class QuorinMcaRoad : public QuorinRoad
{
protected:
    [[nodiscard]] bool ClickFromRight(unsigned long window, int fromRight, int y) const
    {
        WindowBox box;
        return session->GetWindowBox(window, box) && session->ClickInWindowAndAnswer(window, box.width - fromRight, y);
    }

    // The survey's questionnaire changed on disk (the save has ended), within 20 s.
    bool WaitForSave() const
    {
        return WaitUntil(
            [&]
            {
                const FolderContents now = ReadFolder(surveyFolder);
                const auto questionnaire = now.find("enquete.que");
                return questionnaire != now.end() && questionnaire->second != before.at("enquete.que");
            },
            "the questionnaire saved", 20000);
    }
};

} // namespace

// The multiple correspondence analysis as a user reaches it: Ctrl+3 to the
// analysis stage, "Analyser" > "Analyse factorielle multiple...", every closed
// question chosen ("Tout"), OK; "Typologie..." with its two first classes;
// the categories hidden so that the map shows the observations' dots in their
// class colours; "Variables..." with the typology preselected; Ctrl+S, Ctrl+Q.
// Read back, the survey has one more question, closed on the two classes, whose
// counts are the numbers of dots of each class on the map (one more where a
// dot lies under its class centre), and nothing but the survey's own files
// changed.
TEST_P(QuorinMcaRoad, TheTypologyOfTheMapIsSavedAsAClosedQuestionWithTheClassSizes)
{
    int questions = 0, observations = 0;
    {
        DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        questions = survey.GetQuestionCount();
        observations = survey.GetRecordCount();
    }
    ASSERT_GT(observations, 2);
    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseAnalyseItem(main, McaItemY));
    const unsigned long chooser = ActivateWhenShown("^Choix des variables pour l'AFC$");
    ASSERT_NE(chooser, 0u);
    // "Tout" is the second stop from the list.
    ASSERT_TRUE(session->Keys("Tab Tab space"));
    Shoot("questions");
    ASSERT_TRUE(session->ClickInWindow(chooser, QuestionsOkX, QuestionsOkY));
    const unsigned long analysis = ActivateWhenShown("^ANALYSE FACTORIELLE DES CORRESPONDANCES");
    ASSERT_NE(analysis, 0u);
    Shoot("map");

    ASSERT_TRUE(ClickFromRight(analysis, TypologyFromRight, ButtonsY));
    ASSERT_NE(ActivateWhenShown("^Typologie interactive$"), 0u);
    Shoot("typology");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Typologie interactive$"));
    ASSERT_TRUE(ClickFromRight(analysis, CriteriaFromRight, CriteriaY));
    Shoot("classes");
    ScreenImage screen;
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), screen));
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(analysis, box));
    const std::vector<int> shown{CountDots(screen, box, ClassColours[0]), CountDots(screen, box, ClassColours[1])};
    // Every observation is a dot of its class's colour, but a class centre
    // is drawn over the dots: on the sample's map one observation lies under
    // the centre of its class, so each class may show one dot fewer.
    ASSERT_GE(shown[0] + shown[1], observations - 2) << "the observations are dots of their class's colour";
    EXPECT_GT(shown[0], 0);
    EXPECT_GT(shown[1], 0);

    ASSERT_TRUE(ClickFromRight(analysis, VariablesFromRight, ButtonsY));
    ASSERT_NE(ActivateWhenShown("^Cr.*er une variable .* partir de l'analyse factorielle$"), 0u);
    Shoot("variables");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Cr.*er une variable"));

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+s"));
    ASSERT_TRUE(WaitForSave()) << "the survey is not saved; " << ReadWholeFile(root + "/quorin.log");
    Shoot("saved");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    // The study file is the main program's: the save leaves it as it was.
    EXPECT_EQ(DescribeChanges(before, ReadFolder(surveyFolder)), "enquete.que changed; enquete.rep changed; ");

    DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetQuestionCount(), questions + 1);
    ASSERT_EQ(survey.GetRecordCount(), observations);
    const Question* made = survey.GetQuestion(questions);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClosed());
    ASSERT_EQ(made->GetModalityCount(), 2);
    std::vector<int> counts(2, 0);
    for (int o = 0; o < observations; ++o)
        if (const int code = made->GetClosedAnswer(o, 0); code >= 1 && code <= 2)
            ++counts[static_cast<size_t>(code - 1)];
    EXPECT_EQ(counts[0] + counts[1], observations);
    for (std::size_t k = 0; k < 2; k++)
    {
        EXPECT_GE(counts[k], shown[k]) << k;
        EXPECT_LE(counts[k], shown[k] + 1) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinMcaRoad, ::testing::Bool(), RoadName);

} // namespace roads
