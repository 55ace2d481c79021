// The relations graph pages of the new-view wizard: the variables and aim,
// the cards placed on an ellipse, the thresholds page's computation,
// thresholds and Finish.
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"
#include "tests/dialogs/ListViewRows.h"

#include "core/Service.h"
#include "dialogs/study/insertion/GraphPages.h"
#include "dialogs/study/insertion/NewViewWizard.h"
#include "dialogs/study/sheets/RelationThresholdTexts.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/RelationServices.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetEllipse.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "sheets/editing/SheetEditingServices.h"
#include "sheets/groups/GroupCardServices.h"
#include "sheets/groups/GroupCards.h"
#include "sheets/making/SheetStyles.h"
#include "sheets/relations/RelationStatistics.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "shell/settings/Setup.h"
#include "stats/StatisticXX.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/CellCodes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::Driven;

std::string GraphUtf8(const String& text) { return text.ToUTF8().GetText(); }

// The wait dialog's step counts, and an interruption on demand.
class GraphEditingShell : public SheetEditingShell
{
public:
    class Wait : public SheetWaitTask
    {
    public:
        explicit Wait(GraphEditingShell& shell) : shell(shell) {}
        bool Step() override { return shell.cancel; }
        GraphEditingShell& shell;
    };
    void GetEditingStep(int& sx, int& sy) const override
    {
        sx = 10;
        sy = 10;
    }
    std::vector<double> GetThresholdList(Test test) const override { return lists[test]; }
    std::unique_ptr<SheetWaitTask> BeginWait(const String&, int total) override
    {
        steps.push_back(total);
        return std::make_unique<Wait>(*this);
    }

    std::vector<double> lists[3] = {{1, 5, 10}, {1, 5, 10}, {0.8, 0.6, 0.4}};
    std::vector<int> steps;
    bool cancel = false;
};

// Drives the wizard's pages in turn.
class SteppedGraphWizard : public NewViewWizard
{
public:
    using NewViewWizard::NewViewWizard;
    std::vector<std::function<void(PropSheet&)>> steps;

protected:
    int RunWizard(PropSheet& wizard) override
    {
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        for (auto& step : steps)
            screen.QueueStep([&wizard, &step] { step(wizard); });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

Window GraphActivePage(PropSheet& wizard) { return Window(wizard.GetActivePage()->GetHandle()); }

platform::Point GraphCentre(const Object& object)
{
    return {(object.rect.left + object.rect.right) / 2, (object.rect.top + object.rect.bottom) / 2};
}

// The program's group cards for one test, then what was there before.
class GraphGroupCards
{
public:
    GraphGroupCards() : previous(Service<GroupCardServices>::Find()) { InstallGroupCardServices(); }
    ~GraphGroupCards() { Service<GroupCardServices>::Install(previous); }

private:
    GroupCardServices* previous;
};

class GraphPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        RegisterResultCardKinds();
        RegisterDrawnObjectKinds();
        GraphStylePage::RememberedAim() = GraphAim::Hypotheses;
        GraphStylePage::RememberedExplained() = String();
        GraphStylePage::RememberedStyle(2) = String();
        ExplorerVariablesList::RememberedFilter() = ExplorerVariablesList::AllVariables;
        GetSheetStyles().DeleteAll();
        SheetTestPage::RememberedCountMode() = false;
        for (int test = 0; test < 3; ++test)
            SheetTestPage::RememberedSwitches()[test] = true;
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
        double* t = study.statistics.thresholds;
        // Current thresholds, then the symbol thresholds TS, S and PS of each test.
        const double values[12] = {5, 5, 0.6, 1, 5, 10, 1, 5, 10, 0.8, 0.6, 0.4};
        std::copy(std::begin(values), std::end(values), t);
    }
    void TearDown() override
    {
        GetSheetStyles().DeleteAll();
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }
    // Closed questions A, B, C over the record pairs of the cells (A by B),
    // C answered 1, 2 in turn, and a numeric N.
    void MakeSurvey(const std::vector<std::vector<int>>& cells)
    {
        const testsupport::CellCodes codes = testsupport::CodesOfCells(cells);
        const std::size_t n = codes.rows.size();
        study.database->SetRecordCount(static_cast<int>(n));
        studytest::SetCodes(*studytest::AddQuestion(*study.database, TypeClosed, "A", "a1;a2;a3"), codes.rows);
        studytest::SetCodes(*studytest::AddQuestion(*study.database, TypeClosed, "B", "b1;b2;b3"), codes.columns);
        std::vector<int> c;
        for (std::size_t i = 0; i < n; ++i)
            c.push_back(static_cast<int>(i % 2) + 1);
        studytest::SetCodes(*studytest::AddQuestion(*study.database, TypeClosed, "C", "c1;c2"), c);
        std::vector<double> numbers;
        for (std::size_t i = 0; i < n; ++i)
            numbers.push_back(static_cast<double>(i % 7));
        studytest::SetNumbers(*studytest::AddQuestion(*study.database, TypeNumeric, "N"), numbers);
        studytest::AddQuestion(*study.database, TypeText, "T");
    }
    Sheet& GraphSheet()
    {
        Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        sheet->kind = 2;
        SetLanguageText(sheet->names, Literal("Graphe"));
        sheet->Rebind();
        return *sheet;
    }
    // On the style page: the aim, the questions (by list index) and the explained one.
    static void Choose(PropSheet& wizard, GraphAim aim, std::vector<int> questions, int explained = -1)
    {
        Window page = GraphActivePage(wizard);
        page.CheckRadio(20, 23, 20 + static_cast<int>(aim));
        Driven<Dialog>::Click(page, 20 + static_cast<int>(aim));
        for (int index : questions)
            dialogtest::SelectListViewRows(page, 5, {index});
        if (explained >= 0)
            page.SetComboSelection(24, explained);
    }
    static std::vector<Object*> Cards(const Sheet& sheet)
    {
        ObjectList cards;
        sheet.CollectObjectsInOrder(KindVariableCard, false, false, cards);
        return {cards.begin(), cards.end()};
    }

    PlainStudySettings studySettings;
    dialogtest::PlainSheetSettings sheetSettings;
    dialogtest::PlainResultsSetup resultsSetup;
    dialogtest::PlainResultSettings resultSettings;
    DrawnObjectRoles roles;
    GraphEditingShell shell;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<SheetEditingShell> shellService{&shell};
    ScopedService<RelationStatistics> pairsService{&GetVariableCardStatistics()};
    GraphGroupCards groupCards;
    ::Setup setup;
    Study study;
};

} // namespace

// The pairs computed: n(n+1)/2 wait steps, n + 1 with an explained card;
// Cancel after Next takes away exactly the cards Next placed.
TEST_F(GraphPagesTest, NextPlacesCardsThatCancelTakesAwayAgain)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    Sheet& sheet = GraphSheet();
    Object* before = sheet.AddObject(std::make_unique<VariableObject>(&sheet, String("N")), true, false);
    before->MoveTo(0, 0);
    before->SetSelected(true);
    struct Case
    {
        GraphAim aim;
        int explained;
        int steps;
        int end;
        const char* why;
    };
    const Case cases[] = {
        {GraphAim::MainRelations, -1, 6, platform::IDCANCEL, "three cards: six pairs and diagonal"},
        {GraphAim::Explain, 2, 4, platform::IDCANCEL, "with an explained card: n + 1"},
        {GraphAim::MainRelations, -1, 6, platform::ID_WIZBACK, "Back takes them away too"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        shell.steps.clear();
        NewViewWizardPages pages;
        pages.graphStyle = pages.sheetTest = true;
        pages.fromViewCommand = true;
        SteppedGraphWizard wizard(study, sheet, pages, setup);
        std::size_t cardsOnTestPage = 0;
        bool nameShown = true;
        int pageAfterBack = -1;
        wizard.steps = {[&](PropSheet& w) {
                            Window page = GraphActivePage(w);
                            nameShown = dialogtest::IsShown(page, 4);
                            Choose(w, c.aim, {0, 1, 2}, c.explained);
                            w.PressButton(platform::ID_WIZNEXT);
                        },
                        [&](PropSheet& w) {
                            cardsOnTestPage = Cards(sheet).size();
                            w.PressButton(static_cast<platform::UINT>(c.end));
                            pageAfterBack = w.GetActiveIndex();
                            if (c.end == platform::ID_WIZBACK)
                                w.PressButton(platform::IDCANCEL);
                        }};
        EXPECT_FALSE(wizard.Run());
        EXPECT_EQ(shell.steps, std::vector<int>{c.steps});
        EXPECT_EQ(cardsOnTestPage, 4u) << "the three placed cards beside the one already there";
        ASSERT_EQ(Cards(sheet), std::vector<Object*>{before}) << "only the placed cards are removed";
        if (c.end == platform::ID_WIZBACK)
        {
            EXPECT_EQ(pageAfterBack, 0);
        }
        EXPECT_FALSE(nameShown) << "the view's command keeps the sheet's name";
    }
}

// Next puts the centres on the ellipse of the visible part below the
// objects already there: the first at the top, then clockwise.
TEST_F(GraphPagesTest, FourCardsGoToTheTopRightBottomAndLeft)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    Sheet& sheet = GraphSheet();
    Object* before = sheet.AddObject(std::make_unique<VariableObject>(&sheet, String("T")), false, false);
    before->MoveTo(0, 0);
    const int top = sheet.GetObjectsRect(0, false, false).bottom;
    NewViewWizardPages pages;
    pages.graphStyle = pages.sheetTest = true;
    SteppedGraphWizard wizard(study, sheet, pages, setup);
    std::vector<platform::Point> centres;
    wizard.steps = {[&](PropSheet& w) {
                        Choose(w, GraphAim::MainRelations, {0, 1, 2, 3});
                        w.PressButton(platform::ID_WIZNEXT);
                    },
                    [&](PropSheet& w) {
                        for (Object* card : Cards(sheet))
                            if (card != before)
                                centres.push_back(GraphCentre(*card));
                        w.PressButton(platform::IDCANCEL);
                    }};
    EXPECT_FALSE(wizard.Run());
    ASSERT_EQ(centres.size(), 4u);
    const platform::Rect area = sheet.GetPlacementArea(1, 1, top, false, false);
    ASSERT_GE(area.top, top) << "below the objects already on the sheet";
    const int cx = (area.left + area.right) / 2;
    const int cy = (area.top + area.bottom) / 2;
    const int rx = static_cast<int>((area.right - area.left) / 2.0);
    const int ry = static_cast<int>((area.bottom - area.top) / 2.0);
    ASSERT_GT(rx, 0);
    ASSERT_GT(ry, 0);
    // Angles pi/2, 0, -pi/2, -pi.
    const platform::Point expected[4] = {{cx, cy - ry}, {cx + rx, cy}, {cx, cy + ry}, {cx - rx, cy}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(centres[static_cast<std::size_t>(i)].x, expected[i].x);
        EXPECT_EQ(centres[static_cast<std::size_t>(i)].y, expected[i].y);
    }
}

// A typed threshold is the study's current threshold (the program's setting
// stays); the next filling shows it as the fourth entry.
TEST_F(GraphPagesTest, ATypedThresholdIsStoredAndComesBackAsTheFourthEntry)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    Sheet& sheet = GraphSheet();
    double* levels = study.statistics.thresholds + 3;
    levels[1] = 2; // 5 is none of the chi-square symbol thresholds 1, 2, 10
    study.statistics.thresholds[0] = 1;
    std::vector<std::string> fourth;
    std::string symbol;
    const String setting = setup.GetSetting("Seuils", "FF");
    for (const char* typed : {"5%", ""})
    {
        NewViewWizardPages pages;
        pages.graphStyle = pages.sheetTest = true;
        SteppedGraphWizard wizard(study, sheet, pages, setup);
        wizard.steps = {[&](PropSheet& w) {
                            Choose(w, GraphAim::MainRelations, {0, 1});
                            w.PressButton(platform::ID_WIZNEXT);
                        },
                        [&](PropSheet& w) {
                            Window page = GraphActivePage(w);
                            fourth.push_back(GraphUtf8(GetComboBoxText(page.GetItem(12).GetHandle(), 3)));
                            if (*typed)
                            {
                                page.SetItemText(12, Literal(typed));
                                Driven<Dialog>::Click(page, 12, platform::CBN_EDITCHANGE);
                                symbol = GraphUtf8(page.GetItemText(13));
                            }
                            w.PressButton(platform::IDCANCEL);
                        }};
        EXPECT_FALSE(wizard.Run());
        if (*typed)
        {
            EXPECT_DOUBLE_EQ(study.statistics.thresholds[0], 5);
        }
    }
    EXPECT_EQ(fourth, (std::vector<std::string>{GraphUtf8(RelationThresholdText(0, 0.1)),
                                                GraphUtf8(RelationThresholdText(0, 5))}));
    EXPECT_EQ(symbol, "PS") << "5 is above S (2) and at or below PS (10)";
    EXPECT_EQ(GraphUtf8(setup.GetSetting("Seuils", "FF")), GraphUtf8(setting)) << "the program's setting is not the page's";
}

// "Formuler des hypothèses" finishes on the first page: one card per
// question, nothing computed, no relation.
TEST_F(GraphPagesTest, HypothesesFinishAtOnceWithCardsAndNoRelation)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    Sheet& sheet = GraphSheet();
    NewViewWizardPages pages;
    pages.graphStyle = pages.sheetTest = true;
    SteppedGraphWizard wizard(study, sheet, pages, setup);
    bool finishOffered = false;
    wizard.steps = {[&](PropSheet& w) {
        Choose(w, GraphAim::Hypotheses, {0, 1, 3});
        finishOffered = platform::IsWindowEnabled(platform::GetDlgItem(w.Window::GetHandle(), platform::ID_WIZFINISH));
        w.PressButton(platform::ID_WIZFINISH);
    }};
    EXPECT_TRUE(wizard.Run());
    EXPECT_TRUE(finishOffered);
    EXPECT_EQ(Cards(sheet).size(), 3u);
    EXPECT_EQ(sheet.CountObjects(KindRelation, false, true), 0);
    EXPECT_TRUE(shell.steps.empty()) << "no relation computed";
}

// "Expliquer la variable :" without a variable stays on the page.
TEST_F(GraphPagesTest, ExplainingNeedsAVariable)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    Sheet& sheet = GraphSheet();
    NewViewWizardPages pages;
    pages.graphStyle = pages.sheetTest = true;
    SteppedGraphWizard wizard(study, sheet, pages, setup);
    int stayed = -1;
    wizard.steps = {[&](PropSheet& w) {
        Choose(w, GraphAim::Explain, {0, 1});
        GraphActivePage(w).SetComboSelection(24, -1);
        w.PressButton(platform::ID_WIZNEXT);
        stayed = w.GetActiveIndex();
        w.PressButton(platform::IDCANCEL);
    }};
    EXPECT_FALSE(wizard.Run());
    EXPECT_EQ(stayed, 0);
    const auto log = platform::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(GraphUtf8(String(log[0].text.c_str())), "Sélectionner une variable.");
    EXPECT_TRUE(Cards(sheet).empty());
}

namespace {

// R's p-value of the chi-square test without continuity correction, in percent.
double GraphRChiSquarePercent(const std::vector<std::vector<int>>& cells)
{
    std::string values;
    for (std::size_t j = 0; j < cells[0].size(); ++j)
        for (const auto& row : cells)
            values += (values.empty() ? "" : ",") + std::to_string(row[j]);
    const std::string out = std::string(SUITE_OUTPUT_DIR) + "/graph_pages_chisq_" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    const std::string call = "Rscript -e 'm <- matrix(c(" + values + "), nrow = " + std::to_string(cells.size()) +
                             "); cat(sprintf(\"%.12g\", 100 * chisq.test(m, correct = FALSE)$p.value), file = \"" +
                             out + "\")' 2>/dev/null";
    if (std::system(call.c_str()) != 0)
        return -1;
    std::ifstream in(out);
    double p = -1;
    in >> p;
    return p;
}

} // namespace

// "Trouver les principales relations" on A, B (related) and C (not): the
// one significant pair becomes a relation; how the unrelated card is kept
// or left off, by the switches, the mode and the answer to the question.
TEST_F(GraphPagesTest, FinishKeepsTheRelationsOfTheSwitchesAndMode)
{
    const std::vector<std::vector<int>> cells = {{30, 5, 5}, {5, 30, 5}, {5, 5, 30}};
    MakeSurvey(cells);
    struct Case
    {
        bool chiSquare;
        bool countMode;
        int answer;
        int relations;
        std::size_t cards;
        bool group;
        bool asked;
        const char* why;
    };
    const Case cases[] = {
        {true, false, platform::IDNO, 1, 2, false, true, "thresholds: A-B only, C left off"},
        {true, false, platform::IDYES, 1, 2, true, true, "Yes puts C in a group under the graph"},
        {true, true, platform::IDNO, 3, 3, false, false, "the default number keeps every computed relation"},
        {false, false, platform::IDNO, 0, 0, false, true, "chi-square switched off: no relation"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        platform::ClearMessageBoxLog();
        platform::QueueMessageBoxAnswer(c.answer);
        Sheet& sheet = GraphSheet();
        NewViewWizardPages pages;
        pages.graphStyle = pages.sheetTest = true;
        SteppedGraphWizard wizard(study, sheet, pages, setup);
        std::string count;
        bool correlationRowEnabled = true;
        wizard.steps = {[&](PropSheet& w) {
                            Choose(w, GraphAim::MainRelations, {0, 1, 2});
                            w.PressButton(platform::ID_WIZNEXT);
                        },
                        [&](PropSheet& w) {
                            Window page = GraphActivePage(w);
                            count = GraphUtf8(page.GetItemText(14));
                            correlationRowEnabled = platform::IsWindowEnabled(page.GetItem(30).GetHandle());
                            page.CheckItem(10, c.chiSquare);
                            page.CheckRadio(3, 4, c.countMode ? 4 : 3);
                            w.PressButton(platform::ID_WIZFINISH);
                        }};
        EXPECT_TRUE(wizard.Run());
        EXPECT_EQ(count, "1 sur 3");
        EXPECT_FALSE(correlationRowEnabled) << "no numeric pair: the row is disabled";
        EXPECT_EQ(sheet.CountObjects(KindRelation, false, true), c.relations);
        EXPECT_EQ(Cards(sheet).size(), c.cards);
        EXPECT_EQ(sheet.CountObjects(KindGroupCard, false, true), c.group ? 1 : 0);
        EXPECT_EQ(platform::GetMessageBoxLog().size(), c.asked ? 1u : 0u);
        SheetTestPage::RememberedSwitches()[0] = true;
        SheetTestPage::RememberedCountMode() = false;
    }
    // The one relation's pair, against R.
    Sheet& sheet = GraphSheet();
    sheet.Rebind();
    Object* a = sheet.AddObject(std::make_unique<VariableObject>(&sheet, String("A")), false, false);
    Object* b = sheet.AddObject(std::make_unique<VariableObject>(&sheet, String("B")), false, false);
    const StatisticXX* pair = GetVariableCardStatistics().GetRelationStatistic(*a, *b, RelationClosedClosed);
    ASSERT_NE(pair, nullptr);
    const double r = GraphRChiSquarePercent(cells);
    ASSERT_GE(r, 0) << "Rscript";
    EXPECT_NEAR(pair->TestValue(), r, 1e-9 + 1e-6 * r);
    EXPECT_LT(pair->TestValue(), study.statistics.GetFFLevels()[1]) << "below the S threshold";
}

// Interrupting the computation ends the wizard as cancelled, without the
// cards placed for it.
TEST_F(GraphPagesTest, InterruptingTheComputationCancelsTheWizard)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    Sheet& sheet = GraphSheet();
    shell.cancel = true;
    NewViewWizardPages pages;
    pages.graphStyle = pages.sheetTest = true;
    SteppedGraphWizard wizard(study, sheet, pages, setup);
    wizard.steps = {[&](PropSheet& w) {
        Choose(w, GraphAim::MainRelations, {0, 1, 2});
        w.PressButton(platform::ID_WIZNEXT);
    }};
    EXPECT_FALSE(wizard.Run());
    EXPECT_TRUE(Cards(sheet).empty());
    EXPECT_EQ(shell.steps, std::vector<int>{6});
}

namespace {

Sheet* AddGraphStyle(int kind, const char* name, const char* commentary, int background)
{
    Sheet* style = GetSheetStyles().Add(std::make_unique<Sheet>(nullptr));
    style->kind = kind;
    SetLanguageText(style->names, Literal(name));
    style->commentary = Literal(commentary);
    style->backgroundColour = background;
    return style;
}

// What the style half of the graph page shows.
struct GraphStyleShown
{
    int count = -1;
    int selected = -1;
    bool commentaryShown = false;
    std::string commentary;
    bool comboShown = false;
};

GraphStyleShown ReadGraphStyle(PropSheet& wizard)
{
    Window page = GraphActivePage(wizard);
    GraphStyleShown shown;
    shown.count = static_cast<int>(platform::SendMessage(page.GetItem(3).GetHandle(), platform::CB_GETCOUNT, 0, 0));
    shown.selected = static_cast<int>(platform::SendMessage(page.GetItem(3).GetHandle(), platform::CB_GETCURSEL, 0, 0));
    shown.commentaryShown = dialogtest::IsShown(page, 12);
    shown.commentary = GraphUtf8(page.GetItemText(12));
    shown.comboShown = dialogtest::IsShown(page, 3);
    return shown;
}

} // namespace

// Inside the wizard the style combo lists the program's styles of the
// graph kind; the second is chosen at first and copied to the sheet with its
// commentary shown; choosing the first hides the commentary and is
// remembered for the next run.
TEST_F(GraphPagesTest, TheStyleHalfCopiesTheChosenStyleAndRemembersIt)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    AddGraphStyle(1, "Tableau", "Pour les tableaux de bord", 0x010101);
    AddGraphStyle(2, "Style standard", "Le style de base", 0xFFFFFF);
    AddGraphStyle(2, "Graphe en couleurs", "Des couleurs vives", 0x00C0FF);
    Sheet& sheet = GraphSheet();
    NewViewWizardPages pages;
    pages.graphStyle = pages.sheetTest = true;
    GraphStyleShown first, second;
    std::string styleAfterFirst;
    int backgroundAfterFirst = 0;
    {
        SteppedGraphWizard wizard(study, sheet, pages, setup);
        wizard.steps = {[&](PropSheet& w) {
            first = ReadGraphStyle(w);
            styleAfterFirst = GraphUtf8(sheet.styleName);
            backgroundAfterFirst = sheet.backgroundColour;
            Window page = GraphActivePage(w);
            page.SetComboSelection(3, 0);
            Driven<Dialog>::Click(page, 3, platform::CBN_SELCHANGE);
            second = ReadGraphStyle(w);
            w.PressButton(platform::IDCANCEL);
        }};
        EXPECT_FALSE(wizard.Run());
    }
    EXPECT_EQ(first.count, 2) << "only the graph kind's styles";
    EXPECT_EQ(first.selected, 1) << "nothing remembered: the second style";
    EXPECT_TRUE(first.comboShown);
    EXPECT_TRUE(first.commentaryShown);
    EXPECT_EQ(first.commentary, "Des couleurs vives");
    EXPECT_EQ(styleAfterFirst, "Graphe en couleurs");
    EXPECT_EQ(backgroundAfterFirst, 0x00C0FF) << "the style's settings copied at once";
    EXPECT_EQ(second.selected, 0);
    EXPECT_FALSE(second.commentaryShown) << "the first style has no commentary line";
    EXPECT_EQ(GraphUtf8(sheet.styleName), "Style standard");
    EXPECT_EQ(sheet.backgroundColour, 0xFFFFFF);
    EXPECT_EQ(GraphUtf8(GraphStylePage::RememberedStyle(2)), "Style standard");

    // The next run opens on the remembered style, unless the sheet's own
    // style stands second or later.
    struct Case
    {
        const char* sheetStyle;
        int selected;
        const char* why;
    };
    const Case cases[] = {
        {"Style standard", 0, "the remembered first style"},
        {"Tableau", 0, "a style of another kind is not the sheet's"},
        {"couleurs", 1, "the sheet's style, found by a part of its name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        sheet.styleName = Literal(c.sheetStyle);
        SteppedGraphWizard wizard(study, sheet, pages, setup);
        GraphStyleShown shown;
        wizard.steps = {[&](PropSheet& w) {
            shown = ReadGraphStyle(w);
            w.PressButton(platform::IDCANCEL);
        }};
        EXPECT_FALSE(wizard.Run());
        EXPECT_EQ(shown.selected, c.selected);
    }
}

// From the view's command the style half is hidden and the sheet keeps its
// style; "Format..." opens the variable cards' default style sheet there too.
TEST_F(GraphPagesTest, TheViewCommandHidesTheStyleAndFormatOpensTheVariableStyle)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    AddGraphStyle(2, "Style standard", "", 0xFFFFFF);
    AddGraphStyle(2, "Graphe en couleurs", "Des couleurs vives", 0x00C0FF);
    Sheet& sheet = GraphSheet();
    sheet.styleName = Literal("Ancien");
    NewViewWizardPages pages;
    pages.graphStyle = pages.sheetTest = true;
    pages.fromViewCommand = true;
    SteppedGraphWizard wizard(study, sheet, pages, setup);
    GraphStyleShown shown;
    String title;
    wizard.steps = {[&](PropSheet& w) {
        shown = ReadGraphStyle(w);
        Window page = GraphActivePage(w);
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
            Window sheetWindow(platform::GetActiveWindow());
            title = sheetWindow.GetText();
            Driven<Dialog>::Click(sheetWindow, platform::IDCANCEL);
        });
        Driven<Dialog>::Click(page, 6);
        w.PressButton(platform::IDCANCEL);
    }};
    EXPECT_FALSE(wizard.Run());
    EXPECT_FALSE(shown.comboShown);
    EXPECT_FALSE(shown.commentaryShown);
    EXPECT_EQ(GraphUtf8(sheet.styleName), "Ancien");
    EXPECT_EQ(GraphUtf8(title), "Propriétés des variables");
}

namespace {

// The questions of the cards on the sheet, in the sheet's order.
std::vector<std::string> BoardCardQuestions(const Sheet& sheet)
{
    ObjectList cards;
    sheet.CollectObjectsInOrder(KindVariableCard, false, false, cards);
    std::vector<std::string> names;
    for (Object* card : cards)
        if (const auto* variable = dynamic_cast<VariableObject*>(card); variable && variable->question)
            names.push_back(GraphUtf8(variable->question->GetName()));
    return names;
}

} // namespace

// The dashboard road: built automatically, Finish puts a card on the new view
// for every question but the texts; step by step, for the questions chosen,
// with the content the boxes gave the default card.
TEST_F(GraphPagesTest, ADashboardGetsACardForEachQuestionItIsGiven)
{
    MakeSurvey({{10, 5, 5}, {5, 10, 5}, {5, 5, 10}});
    struct Case
    {
        bool automatic;
        std::vector<int> chosen; // list indices, step by step
        std::vector<std::string> cards;
        int filter = ExplorerVariablesList::AllVariables; // the filter the other lists remember
    };
    const Case cases[] = {
        {true, {}, {"A", "B", "C", "N"}},
        {false, {0, 3}, {"A", "N"}},
        {false, {}, {}},
        // Built automatically the list shows every variable, whatever the filter remembered.
        {true, {}, {"A", "B", "C", "N"}, ExplorerVariablesList::Groups},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.automatic ? "automatic" : "step by step");
        Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        sheet->kind = 1;
        SetLanguageText(sheet->names, Literal("Tableau"));
        sheet->Rebind();
        NewViewWizardPages pages;
        pages.boardMode = pages.boardStyle = true;
        pages.onlySheet = c.automatic;
        SteppedGraphWizard wizard(study, *sheet, pages, setup);
        bool listEnabled = c.automatic;
        bool contentShown = c.automatic;
        std::vector<bool> choicesShown;
        ExplorerVariablesList::RememberedFilter() = c.filter;
        wizard.steps = {[](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
                        [&](PropSheet& w) {
                            Window page = GraphActivePage(w);
                            listEnabled = platform::IsWindowEnabled(page.GetItem(5).GetHandle());
                            contentShown = dialogtest::IsShown(page, 145);
                            for (int id : {30, 31, 32, 33})
                                choicesShown.push_back(dialogtest::IsShown(page, id));
                            for (int index : c.chosen)
                                dialogtest::SelectListViewRows(page, 5, {index});
                            if (!c.automatic)
                            {
                                page.CheckItem(145, false);
                                Driven<Dialog>::Click(page, 145);
                            }
                            w.PressButton(platform::ID_WIZFINISH);
                        }};
        EXPECT_TRUE(wizard.Run());
        EXPECT_EQ(BoardCardQuestions(*sheet), c.cards);
        EXPECT_EQ(listEnabled, !c.automatic) << "the list is the user's only step by step";
        EXPECT_EQ(contentShown, !c.automatic);
        EXPECT_EQ(choicesShown, std::vector<bool>(4, !c.automatic)) << "the filter box, \"...\", \"0\" and \"@\"";
        EXPECT_EQ(ExplorerVariablesList::RememberedFilter(), c.filter);
        if (!c.automatic)
        {
            EXPECT_EQ(sheet->GetObjectsProperty(KindVariableCard, 145, true, false, false).ToInt(), 0)
                << "the flat table is off for the cards to come";
        }
    }    ExplorerVariablesList::RememberedFilter() = ExplorerVariablesList::AllVariables;
}
