// The card options sheet ("Carte..." of the chart pages) and its "Analyse"
// page: the two axes never the same, the single card's illustrative
// variable, and "Résultats numériques..." opening the card's report.
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/results/CardGraphic1Page.h"
#include "dialogs/objects/results/CardGraphic2Page.h"
#include "dialogs/objects/results/CardGraphic3Page.h"
#include "tests/dialogs/objects/OwnerDrawnItemBitmap.h"
#include "dialogs/objects/results/CardResultsDialog.h"
#include "dialogs/objects/results/CardResultsReport.h"
#include "dialogs/objects/variable/VariableGraphicPage.h"
#include "stats/Statistics.h"
#include "stats/multivariate/StatisticXXX.h"
#include "survey/files/DBase.h"
#include "tests/support/CellCodes.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Click = dialogtest::Driven<Dialog>;
using objectsheettest::SteppedPropertySheet;

constexpr int CardHorizontal = 3;
constexpr int CardVertical = 4;
constexpr int CardResults = 10;
constexpr int CardIllustrative = 12;
constexpr int CardIllustrativeQuestion = 13;

// The options sheet driven by a step on its "Analyse" page; the report of
// the results dialog it asks for, kept.
class SteppedCardOptions : public SteppedPropertySheet
{
public:
    using SteppedPropertySheet::SteppedPropertySheet;
    bool optionsShown = false;
    std::vector<std::string> resultsShown;

protected:
    // Recorded, not run: the options sheet is driven by its own tests.
    int RunCardOptions(ObjectPropertySheet&&) override
    {
        optionsShown = true;
        return platform::IDOK;
    }
    void ShowCardResults(CardResultsDialog&& dialog) override
    {
        resultsShown.push_back(objectsheettest::Utf8(dialog.GetReport()));
    }
};

class CardOptionsSheetTest : public objectsheettest::ResultCardTest
{
protected:
    // A correspondence analysis of a 3 x 3 table of another survey.
    const StatisticXXX* Analysis()
    {
        const testsupport::CellCodes codes = testsupport::CodesOfCells({{10, 20, 30}, {30, 20, 10}, {5, 5, 40}});
        other.SetRecordCount(static_cast<int>(codes.rows.size()));
        Question* columns = studytest::AddQuestion(other, TypeClosed, "B", "b1;b2;b3");
        Question* rows = studytest::AddQuestion(other, TypeClosed, "A", "a1;a2;a3");
        studytest::SetCodes(*rows, codes.rows);
        studytest::SetCodes(*columns, codes.columns);
        questions.Add(columns);
        questions.Add(rows);
        rules.Add(new StatisticRules());
        rules.Add(new StatisticRules());
        return statistics.GetStatisticXXX(none, questions, rules, FactorAnalysisOptions());
    }
    void TearDown() override
    {
        rules.RemoveAll();
        ResultCardTest::TearDown();
    }

    DBase other{File(""), String("")};
    Statistics statistics;
    Samples none;
    Questions questions;
    ArrayList<StatisticRules> rules;
};

} // namespace

TEST_F(CardOptionsSheetTest, TheAxesNeverShowTheSameFactorAndAreStored)
{
    VariableObject* card = AddCard("SEXE");
    struct Step
    {
        int combo;
        int chosen;
        int horizontal;
        int vertical;
    };
    // From 1 and 2: axis 1 for both moves the other to 2; axis 2 while the other is 2 moves it to 1.
    const Step steps[] = {{CardVertical, 0, 1, 0}, {CardHorizontal, 0, 0, 1}, {CardHorizontal, 1, 1, 0}};
    std::vector<int> counts;
    std::vector<std::pair<int, int>> seen;
    SteppedCardOptions options(sheet, KindVariableCard, ObjectPropertySheet::CardOptionsForm());
    options.step = [&](PropSheet& wizard) {
        (void)wizard.SetActivePage(2);
        Window page(wizard.GetActivePage()->GetHandle());
        counts.push_back(static_cast<int>(
            platform::SendMessage(page.GetItem(CardHorizontal).GetHandle(), platform::CB_GETCOUNT, 0, 0)));
        for (const Step& s : steps)
        {
            Choose(page, s.combo, s.chosen);
            seen.emplace_back(page.GetComboSelection(CardHorizontal), page.GetComboSelection(CardVertical));
        }
    };
    EXPECT_EQ(options.Run(), platform::IDOK);
    EXPECT_EQ(counts, std::vector<int>{2}) << "a card not computed offers the axes 1 and 2";
    ASSERT_EQ(seen.size(), 3u);
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].first, steps[i].horizontal);
        EXPECT_EQ(seen[i].second, steps[i].vertical);
    }
    EXPECT_EQ(card->GetProperty(147).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(148).ToInt(), 0);
}

TEST_F(CardOptionsSheetTest, TheIllustrativeVariableOfASingleCard)
{
    VariableObject* card = AddCard("SEXE");
    struct Case
    {
        const char* stored;
        bool tick;
        bool shownTicked;
        const char* after;
    };
    const Case cases[] = {
        {"GONE", true, false, "SEXE"}, // a deleted question shows unticked, the first closed question chosen
        {"REGION", false, true, ""},   // unticking stores no name
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        card->map.illustrativeVariable = String(c.stored);
        bool ticked = !c.shownTicked;
        std::string shown;
        SteppedCardOptions options(sheet, KindVariableCard, ObjectPropertySheet::CardOptionsForm());
        options.step = [&](PropSheet& wizard) {
            (void)wizard.SetActivePage(2);
            Window page(wizard.GetActivePage()->GetHandle());
            ticked = page.IsItemChecked(CardIllustrative);
            shown = objectsheettest::Utf8(page.GetItemText(CardIllustrativeQuestion));
            page.CheckItem(CardIllustrative, c.tick);
            Click::Click(page, CardIllustrative);
        };
        EXPECT_EQ(options.Run(), platform::IDOK);
        EXPECT_EQ(ticked, c.shownTicked);
        if (!c.shownTicked)
        {
            EXPECT_EQ(shown, "SEXE");
        }
        EXPECT_EQ(objectsheettest::Utf8(card->map.illustrativeVariable), c.after);
    }
    // Two cards: the single card's controls are disabled and nothing of the card is written.
    AddCard("REGION");
    card->map.illustrativeVariable = String("REGION");
    bool enabled = true;
    SteppedCardOptions options(sheet, KindVariableCard, ObjectPropertySheet::CardOptionsForm());
    options.step = [&](PropSheet& wizard) {
        (void)wizard.SetActivePage(2);
        Window page(wizard.GetActivePage()->GetHandle());
        enabled = platform::IsWindowEnabled(page.GetItem(CardIllustrative).GetHandle()) ||
                  platform::IsWindowEnabled(page.GetItem(CardResults).GetHandle());
    };
    EXPECT_EQ(options.Run(), platform::IDOK);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(objectsheettest::Utf8(card->map.illustrativeVariable), "REGION");
}

TEST_F(CardOptionsSheetTest, NumericalResultsShowTheReportOfTheCardsAnalysis)
{
    VariableObject* card = AddCard("SEXE");
    const StatisticXXX* analysis = Analysis();
    ASSERT_NE(analysis, nullptr);
    card->analysis = const_cast<StatisticXXX*>(analysis);
    std::vector<int> axes;
    SteppedCardOptions options(sheet, KindVariableCard, ObjectPropertySheet::CardOptionsForm());
    options.step = [&](PropSheet& wizard) {
        (void)wizard.SetActivePage(2);
        Window page(wizard.GetActivePage()->GetHandle());
        axes.push_back(static_cast<int>(
            platform::SendMessage(page.GetItem(CardHorizontal).GetHandle(), platform::CB_GETCOUNT, 0, 0)));
        Click::Click(page, CardResults);
    };
    EXPECT_EQ(options.Run(), platform::IDOK);
    EXPECT_EQ(axes, std::vector<int>{2}) << "the analysis has two axes";
    ASSERT_EQ(options.resultsShown.size(), 1u);
    EXPECT_EQ(options.resultsShown[0], objectsheettest::Utf8(BuildCardResultsReport(analysis, false)));
    card->analysis = nullptr;
}

TEST_F(CardOptionsSheetTest, TheMapButtonOfTheChartPageOpensTheCardOptions)
{
    (void)AddCard("SEXE");
    for (bool press : {true, false})
    {
        SCOPED_TRACE(press);
        SteppedCardOptions chart(sheet, KindVariableCard, Literal("Graphique"));
        const int result = RunOn(chart, chart.GetStartPage(), [&](Window& page) {
            if (press)
                Click::Click(page, VariableGraphicPage::MapId);
        });
        EXPECT_EQ(result, platform::IDOK);
        EXPECT_EQ(chart.optionsShown, press);
    }
}

namespace {

// The texts the naming and colouring lists show as the options sheet opens on
// the variable cards; the sheet is closed with OK.
std::pair<std::string, std::string> ShownQuestionLists(Sheet& sheet)
{
    std::pair<std::string, std::string> shown;
    SteppedCardOptions options(sheet, KindVariableCard, ObjectPropertySheet::CardOptionsForm());
    options.step = [&](PropSheet& wizard) {
        Window page(wizard.GetActivePage()->GetHandle());
        shown.first = objectsheettest::Utf8(page.GetItemText(CardGraphic1Page::NamingQuestionId));
        shown.second = objectsheettest::Utf8(page.GetItemText(CardGraphic1Page::ColouringQuestionId));
    };
    EXPECT_EQ(options.Run(), platform::IDOK);
    return shown;
}

// Dark: drawn in the text colour (black, anti-aliased) on the white item.
bool CardDark(const platform::Bitmap& bitmap, int x, int y)
{
    const std::uint32_t p = bitmap.GetPixel(x, y);
    return ((p >> 16) & 0xFF) < 160 && ((p >> 8) & 0xFF) < 160 && (p & 0xFF) < 160;
}

// Whether some pixel within one of (x, y) is dark.
bool CardDarkNear(const platform::Bitmap& bitmap, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (CardDark(bitmap, x + dx, y + dy))
                return true;
    return false;
}

} // namespace

// The marker combos: rectangle, triangle, diamond, ellipse, "Picto.". The
// shape sits in the cell (2, 1)-(14, 15) of a 40 x 16 item.
TEST_F(CardOptionsSheetTest, TheMarkerEntriesDrawTheirShapes)
{
    std::vector<std::shared_ptr<platform::Bitmap>> drawn;
    for (int entry = 0; entry < 5; ++entry)
        drawn.push_back(objectsheettest::DrawOnGrey(DrawCardMarkerItem, entry, 40, 16));
    struct Corner
    {
        int x;
        int y;
    };
    const Corner topLeft{2, 1};
    const Corner bottomLeft{2, 14};
    const Corner leftMiddle{2, 8};
    // Drawn: dark at the point or next to it (anti-aliasing); not drawn: the point itself is light.
    auto shows = [](const platform::Bitmap& b, const Corner& at, bool dark) {
        return dark ? CardDarkNear(b, at.x, at.y) : !CardDark(b, at.x, at.y);
    };
    struct Case
    {
        int entry;
        bool topLeftDark;
        bool bottomLeftDark;
        bool leftMiddleDark;
        const char* shape;
    };
    const Case cases[] = {{0, true, true, true, "rectangle"},
                          {1, false, true, false, "triangle pointing up"},
                          {2, false, false, true, "diamond"},
                          {3, false, false, true, "ellipse"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shape);
        const platform::Bitmap& b = *drawn[static_cast<std::size_t>(c.entry)];
        EXPECT_TRUE(shows(b, topLeft, c.topLeftDark));
        EXPECT_TRUE(shows(b, bottomLeft, c.bottomLeftDark));
        EXPECT_TRUE(shows(b, leftMiddle, c.leftMiddleDark));
        EXPECT_FALSE(CardDarkNear(b, 30, 8)) << "nothing beyond the cell";
    }
    // The diamond and the ellipse differ; "Picto." is a text reaching past the cell.
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            differing += CardDark(*drawn[2], x, y) != CardDark(*drawn[3], x, y) ? 1 : 0;
    EXPECT_GT(differing, 4);
    bool textPastCell = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 40; ++x)
            textPastCell = textPastCell || CardDark(*drawn[4], x, y);
    EXPECT_TRUE(textPastCell);
}

// The axis line entries: entry i draws pen style i mod 5 across the item,
// entries 5 to 9 with an arrow head at the right end.
TEST_F(CardOptionsSheetTest, TheAxisLineEntriesRepeatTheFiveStylesWithAnArrowHead)
{
    constexpr int width = 80;
    constexpr int height = 16;
    const auto darkRuns = [](const platform::Bitmap& b) {
        int runs = 0;
        bool inRun = false;
        for (int x = 3; x < width - 10; ++x)
        {
            const bool dark = CardDark(b, x, height / 2);
            runs += dark && !inRun ? 1 : 0;
            inRun = dark;
        }
        return runs;
    };
    for (int entry = 0; entry < 10; ++entry)
    {
        SCOPED_TRACE(entry);
        const auto drawn = objectsheettest::DrawOnGrey(DrawAxisStyleItem, entry, width, height);
        const auto plain = objectsheettest::DrawOnGrey(DrawAxisStyleItem, entry % 5, width, height);
        EXPECT_EQ(darkRuns(*drawn), darkRuns(*plain)) << "the same pen style";
        EXPECT_EQ(darkRuns(*drawn) == 1, entry % 5 == 0) << "only style 0 is continuous";
        EXPECT_EQ(CardDark(*drawn, width - 7, height / 2 - 2), entry >= 5) << "the head";
    }
}

// A naming or colouring question that is gone falls back on the survey's first closed question, both of them,
// even when a question of another type comes first.
TEST_F(CardOptionsSheetTest, AGoneNamingQuestionFallsBackOnTheFirstClosedQuestion)
{
    DBase& survey = *before.study.database;
    survey.DeleteQuestion(survey.IndexOf(survey.FindQuestion("SEXE")));
    sheet.Rebind();
    VariableObject* card = AddCard("REGION");
    card->map.namingVariable = String("GONE");
    card->map.colouringVariable = String("GONE");
    const auto [namingShown, colouringShown] = ShownQuestionLists(sheet);
    EXPECT_EQ(namingShown, "REGION") << "AGE comes first but is not closed";
    EXPECT_EQ(colouringShown, "REGION");
}

class CardNumberedNames : public dialogtest::PlainPageSettings
{
public:
    bool UsesNumberedNames() const override { return true; }
};

// The naming and colouring lists show the questions as the survey's lists do:
// numbered while the settings number question names; the stored name is plain.
TEST_F(CardOptionsSheetTest, TheNamingAndColouringListsAreNumberedWhileTheSettingsNumberNames)
{
    CardNumberedNames numbered;
    ScopedService<FormPageSettings> installed(&numbered);
    VariableObject* card = AddCard("SEXE");
    card->map.namingVariable = String("REGION");
    card->map.colouringVariable = String("SEXE");
    const Survey& survey = *before.study.database;
    const auto [namingShown, colouringShown] = ShownQuestionLists(sheet);
    EXPECT_EQ(namingShown, std::to_string(survey.IndexOf(survey.FindQuestion("REGION")) + 1) + ". REGION");
    EXPECT_EQ(colouringShown, std::to_string(survey.IndexOf(survey.FindQuestion("SEXE")) + 1) + ". SEXE");
    EXPECT_STREQ(card->map.namingVariable.GetText(), "REGION");
    EXPECT_STREQ(card->map.colouringVariable.GetText(), "SEXE");
}

// The naming and colouring questions of a single card: one that is gone (or
// of the wrong type) shows unticked with the list's first question;
// unticking the colouring unticks the envelope and stores no name.
TEST_F(CardOptionsSheetTest, TheQuestionsThatNameAndColourTheObservations)
{
    VariableObject* card = AddCard("SEXE");
    card->map.namingVariable = String("GONE");
    card->map.colouringVariable = String("AGE");
    card->SetProperty(173, Variant(1));
    bool naming = true;
    bool colouring = true;
    std::string namingShown;
    std::string colouringShown;
    bool envelope = true;
    bool pictureShown = true;
    bool pictureShownForPicto = false;
    SteppedCardOptions options(sheet, KindVariableCard, ObjectPropertySheet::CardOptionsForm());
    options.step = [&](PropSheet& wizard) {
        Window page(wizard.GetActivePage()->GetHandle());
        naming = page.IsItemChecked(CardGraphic1Page::NamingId);
        colouring = page.IsItemChecked(CardGraphic1Page::ColouringId);
        namingShown = objectsheettest::Utf8(page.GetItemText(CardGraphic1Page::NamingQuestionId));
        colouringShown = objectsheettest::Utf8(page.GetItemText(CardGraphic1Page::ColouringQuestionId));
        Choose(page, CardGraphic1Page::RecordsMarkerId, 2);
        pictureShown = dialogtest::IsShown(page, CardGraphic1Page::RecordsPictureId);
        Choose(page, CardGraphic1Page::RecordsMarkerId, 4);
        pictureShownForPicto = dialogtest::IsShown(page, CardGraphic1Page::RecordsPictureId);
        page.SetItemText(CardGraphic1Page::RecordsPictureId, Literal("carre.png"));
        page.CheckItem(CardGraphic1Page::NamingId, true);
        Click::Click(page, CardGraphic1Page::NamingId);
        page.CheckItem(CardGraphic1Page::ColouringId, false);
        Click::Click(page, CardGraphic1Page::ColouringId);
        envelope = page.IsItemChecked(CardGraphic1Page::EnvelopeId);
    };
    EXPECT_EQ(options.Run(), platform::IDOK);
    EXPECT_FALSE(naming) << "the naming question is gone";
    EXPECT_FALSE(colouring) << "a numeric question does not colour";
    EXPECT_EQ(namingShown, "SEXE");
    EXPECT_EQ(colouringShown, "SEXE");
    EXPECT_FALSE(pictureShown);
    EXPECT_TRUE(pictureShownForPicto);
    EXPECT_FALSE(envelope) << "the envelope follows the colouring";
    EXPECT_EQ(objectsheettest::Utf8(card->map.namingVariable), "SEXE");
    EXPECT_EQ(objectsheettest::Utf8(card->map.colouringVariable), "");
    EXPECT_EQ(objectsheettest::Utf8(card->map.recordsPictures), "carre.png");
    EXPECT_EQ(card->GetProperty(169).ToInt(), 4);
    EXPECT_EQ(card->GetProperty(173).ToInt(), 0);
}

// "Carte limitée" shows the six limits of a single card; another framing
// hides them and keeps the card's values; with two cards the names and
// limits are disabled and left as they were.
TEST_F(CardOptionsSheetTest, TheLimitsShowForALimitedMapAndStayOnTheCard)
{
    using Axes = CardGraphic2Page;
    VariableObject* card = AddCard("SEXE");
    card->map.left = -2;
    struct Case
    {
        int fitting;
        bool limitsShown;
        bool centreShown;
    };
    const Case cases[] = {{2, true, false}, {1, false, true}, {0, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fitting);
        bool limits = !c.limitsShown;
        bool centre = !c.centreShown;
        SteppedCardOptions options(sheet, KindVariableCard, ObjectPropertySheet::CardOptionsForm());
        options.step = [&](PropSheet& wizard) {
            (void)wizard.SetActivePage(1);
            Window page(wizard.GetActivePage()->GetHandle());
            Choose(page, Axes::FittingId, c.fitting);
            limits = dialogtest::IsShown(page, 10) && dialogtest::IsShown(page, 20);
            centre = dialogtest::IsShown(page, Axes::CentreId);
            if (c.fitting == 2)
                page.SetItemText(12, Literal("-3.5"));
        };
        EXPECT_EQ(options.Run(), platform::IDOK);
        EXPECT_EQ(limits, c.limitsShown);
        EXPECT_EQ(centre, c.centreShown);
        EXPECT_EQ(card->GetProperty(154).ToInt(), c.fitting);
        EXPECT_DOUBLE_EQ(card->map.left, -2) << "kept whatever the framing";
        EXPECT_DOUBLE_EQ(card->map.bottom, -3.5);
    }
    AddCard("REGION");
    card->map.horizontalAxisTitle = String("Axe A");
    bool enabled = true;
    SteppedCardOptions options(sheet, KindVariableCard, ObjectPropertySheet::CardOptionsForm());
    options.step = [&](PropSheet& wizard) {
        (void)wizard.SetActivePage(1);
        Window page(wizard.GetActivePage()->GetHandle());
        page.CheckItem(Axes::NameHorizontalId, true);
        Click::Click(page, Axes::NameHorizontalId);
        enabled = platform::IsWindowEnabled(page.GetItem(Axes::HorizontalNameId).GetHandle()) ||
                  platform::IsWindowEnabled(page.GetItem(10).GetHandle());
    };
    EXPECT_EQ(options.Run(), platform::IDOK);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(objectsheettest::Utf8(card->map.horizontalAxisTitle), "Axe A");
}
