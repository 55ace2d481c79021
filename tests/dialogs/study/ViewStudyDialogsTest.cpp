// The styles list and the relation study that the view's commands open.
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/insertion/GraphPages.h"
#include "dialogs/study/sheets/SheetTestDialog.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "dialogs/study/sheets/StylesDialog.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/drawn/RelationServices.h"
#include "objects/drawn/TextBox.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/formats/TableStyle.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "sheets/making/SheetStyles.h"
#include "sheets/editing/SheetEditingServices.h"
#include "sheets/relations/RelationStatistics.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "shell/settings/Setup.h"
#include "stats/StatisticRules.h"
#include "stats/StatisticXX.h"
#include "stats/hooks/Sample.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

using dialogtest::Driven;

// Gives the text as UTF-8 so that accented captions can be compared with the literals of this
// source.
std::string VsdUtf8(const String& text) { return text.ToUTF8().GetText(); }

bool VsdEnabled(Window& w, int id) { return platform::IsWindowEnabled(w.GetItem(id).GetHandle()); }

// Supplies what the relation study asks of the shell: the proposed thresholds and a wait that a
// test can interrupt.
class VsdEditingShell : public SheetEditingShell
{
public:
    // Refers to the shell instead of copying its flag, so a change of cancel is seen at the next
    // step. The shell must outlive the wait.
    class Wait : public SheetWaitTask
    {
    public:
        explicit Wait(VsdEditingShell& shell) : shell(shell) {}
        // True means that the user interrupts the computation.
        bool Step() override { return shell.cancel; }
        VsdEditingShell& shell;
    };
    void GetEditingStep(int& sx, int& sy) const override
    {
        sx = 10;
        sy = 10;
    }
    // The test's value is the index, so it must be 0, 1 or 2, the three lists held below.
    std::vector<double> GetThresholdList(Test test) const override { return lists[test]; }
    std::unique_ptr<SheetWaitTask> BeginWait(const String&, int) override { return std::make_unique<Wait>(*this); }

    // The first two lists rise and the third falls. For the first two a smaller value is the
    // stricter one, for the third a larger one.
    std::vector<double> lists[3] = {{1, 5, 10}, {1, 5, 10}, {0.8, 0.6, 0.4}};
    bool cancel = false;
};

// A pair statistic of a fixed class and test value.
class VsdPair : public StatisticXX
{
public:
    // The base receives null pointers, empty samples and default rules, as the tests use only the
    // kind and the two values answered by the overrides.
    VsdPair(int kind, int level, double value)
        : StatisticXX(nullptr, kind, Samples(), nullptr, nullptr, StatisticRules(), StatisticRules()), level(level),
          value(value)
    {
    }
    // Copies the whole object, so a clone answers with the same class and test value.
    std::unique_ptr<Statistic> Clone() const override { return std::make_unique<VsdPair>(*this); }
    int SignificanceClass() const override { return level; }
    double TestValue() const override { return value; }

    int level;
    double value;
};

// Replaces computed relation statistics with a table filled by the test. A pair that was not set
// has no statistic.
class VsdPairs : public RelationStatistics
{
public:
    // The order of the two cards does not matter: the pair is looked up as given, then reversed.
    // Kind 0 accepts whatever kind is stored, while another kind must match. The map keeps
    // ownership, so the pointer is valid only until that pair is set again or the table is
    // destroyed.
    StatisticXX* GetRelationStatistic(const Object& first, const Object& second, int kind) const override
    {
        auto found = pairs.find({&first, &second});
        if (found == pairs.end())
            found = pairs.find({&second, &first});
        if (found == pairs.end() || (kind != 0 && found->second->GetKind() != kind))
            return nullptr;
        return found->second.get();
    }
    // Setting a pair again in the same order replaces its statistic. Setting it in the other order
    // would add a second entry, and the order of the query would decide which is found, so each
    // pair should be set in one order only.
    void Set(const Object* a, const Object* b, int kind, int level, double value)
    {
        pairs[{a, b}] = std::make_unique<VsdPair>(kind, level, value);
    }
    // Keyed by the addresses of the objects, whose content is not consulted. The objects therefore
    // have to stay alive and in place while a test uses the table.
    std::map<std::pair<const Object*, const Object*>, std::unique_ptr<VsdPair>> pairs;
};

// Gives each test a study with an empty database and sheet list, an emptied style list saved in a
// folder of its own, and a headless display.
class ViewStudyDialogsTest : public ::testing::Test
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
        // Message boxes are expected in these tests, so their echo is turned off here and turned
        // on again in TearDown.
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
        // The style list is shared by the whole process. It is emptied before and after each test,
        // so positions and names depend only on what the test adds.
        GetSheetStyles().DeleteAll();
        // The test's name is part of the folder's name, so two tests of this fixture do not read
        // or remove each other's styles file.
        folder = std::filesystem::temp_directory_path() /
                 ("view-study-dialogs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Set once the folder exists, since the styles dialog writes its list to this path when it
        // closes.
        GetSheetStyles().path = File((folder / "Styles.hys").string().c_str());
    }
    void TearDown() override
    {
        GetSheetStyles().DeleteAll();
        // The path is cleared along with the folder, so a later save does not aim at a directory
        // that is gone.
        GetSheetStyles().path = File();
        std::filesystem::remove_all(folder);
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }
    // Adds a named sheet to the study, whose list owns it. The reference is good for as long as
    // the sheet stays in that list.
    Sheet& NewSheet(int kind)
    {
        // The cast relies on SetUp having put a SheetList there.
        Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal("Feuille"));
        return *sheet;
    }
    // The shared style list takes ownership, so the returned pointer dies with DeleteAll or when
    // the style is deleted in the dialog. A style belongs to no study, hence the null.
    static Sheet* AddStyle(int kind, const char* name)
    {
        Sheet* style = GetSheetStyles().Add(std::make_unique<Sheet>(nullptr));
        style->kind = kind;
        SetLanguageText(style->names, Literal(name));
        return style;
    }
    // Passing the same kind as both bounds restricts the count and the positions to that kind. The
    // names come back in list order, which lets the tests check moves as well as names.
    static std::vector<std::string> StyleNames(int kind)
    {
        std::vector<std::string> names;
        const SheetStyles& list = GetSheetStyles();
        for (int n = 0; n < list.CountOfType(kind, kind); ++n)
            names.push_back(VsdUtf8(list.GetName(list.GetOfType(kind, kind, n))));
        return names;
    }
    // Setting a list box selection from code sends no notification. Without the explicit
    // LBN_SELCHANGE the dialog would not learn of the new selection, and its buttons would still
    // reflect the old one.
    static void SelectStyle(Window& w, int n)
    {
        w.SetListSelection(11, n);
        Driven<StylesDialog>::Click(w, 11, platform::LBN_SELCHANGE);
    }

    std::filesystem::path folder;
    // The settings objects come before the services that point at them and the study comes last.
    // Destruction runs in reverse, so the study goes while its services are still registered, and
    // the services go before the objects behind them.
    PlainStudySettings studySettings;
    dialogtest::PlainSheetSettings sheetSettings;
    dialogtest::PlainResultsSetup resultsSetup;
    dialogtest::PlainResultSettings resultSettings;
    DrawnObjectRoles roles;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    Study study;
};

} // namespace

TEST_F(ViewStudyDialogsTest, StylesListKeepsTheBuiltInStyleFirstAndUnnamed)
{
    Sheet& sheet = NewSheet(2);
    AddStyle(2, "Style standard");
    // A style of another kind, there to show that the list leaves it out.
    AddStyle(0, "Feuille simple");
    struct Case
    {
        int select;
        bool remove, up, down, nameEnabled, descriptionShown;
    };
    // With no press set, the driven dialog ends with OK after its step.
    Driven<StylesDialog> dialog(sheet);
    std::string caption;
    int lines = 0;
    std::vector<Case> seen;
    // The state is copied out while the window exists, because its controls can no longer be asked
    // once DoModal has returned.
    dialog.step = [&](Window& w) {
        caption = VsdUtf8(w.GetText());
        lines = static_cast<int>(platform::SendMessage(w.GetItem(11).GetHandle(), platform::LB_GETCOUNT, 0, 0));
        seen.push_back({w.GetListSelection(11), VsdEnabled(w, 6), VsdEnabled(w, 8), VsdEnabled(w, 9),
                        VsdEnabled(w, 10), dialogtest::IsShown(w, 13)});
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(caption, "Définir les styles de graphe");
    EXPECT_EQ(lines, 1) << "only the graph kind's styles";
    // Shows that the step ran exactly once and protects the reads of seen[0] below.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].select, 0);
    EXPECT_FALSE(seen[0].remove || seen[0].up || seen[0].down || seen[0].nameEnabled || seen[0].descriptionShown)
        << "the built-in style is neither deleted, moved, renamed nor described";
    EXPECT_TRUE(std::filesystem::exists(folder / "Styles.hys")) << "the list is saved when the window goes";
}

TEST_F(ViewStudyDialogsTest, NewStylesAreNumberedAndRenamingKeepsNamesUnique)
{
    Sheet& sheet = NewSheet(0);
    // An unusual colour that can be recognised later in a style made from this sheet.
    sheet.backgroundColour = 0x123456;
    AddStyle(0, "Style standard");
    Driven<StylesDialog> dialog(sheet);
    std::string afterRename;
    dialog.step = [&](Window& w) {
        // Two clicks add "Style n°1" and "Style n°2" behind the standard style, so the latest is
        // at position 2.
        Driven<StylesDialog>::Click(w, 5);
        Driven<StylesDialog>::Click(w, 5);
        EXPECT_EQ(w.GetListSelection(11), 2) << "the new style is selected";
        // Renames the style at position 2 to a name that position 1 already has. The dialog
        // resolves the clash by numbering, and the list shows "Style n°2" again.
        w.SetItemText(10, Literal("Style n°1"));
        Driven<StylesDialog>::Click(w, 10, platform::EN_CHANGE);
        afterRename = VsdUtf8(GetListBoxText(w.GetItem(11).GetHandle(), 2));
        // An emptied name edit changes nothing.
        w.SetItemText(10, String());
        Driven<StylesDialog>::Click(w, 10, platform::EN_CHANGE);
    };
    (void)dialog.DoModal(nullptr);
    EXPECT_EQ(StyleNames(0), (std::vector<std::string>{"Style standard", "Style n°1", "Style n°2"}));
    EXPECT_EQ(afterRename, "Style n°2");
    // Position 0 is the standard style, so position 1 is the first one made by the button.
    EXPECT_EQ(GetSheetStyles().GetOfType(0, 0, 1)->backgroundColour, 0x123456) << "made from the sheet";
}

TEST_F(ViewStudyDialogsTest, StylesMoveButNeverAboveTheBuiltInOneAndDeleteAfterConfirmation)
{
    Sheet& sheet = NewSheet(1);
    AddStyle(1, "Standard");
    AddStyle(1, "Bleu");
    AddStyle(1, "Vert");
    Driven<StylesDialog> dialog(sheet);
    // Both start at true, the opposite of what is expected, so a step that did not run makes the
    // test fail.
    bool upOnSecond = true;
    bool downOnThird = true;
    dialog.step = [&](Window& w) {
        // Position 1 is just below the built-in style, so moving up would displace it and the
        // button must be disabled. Position 2 is the last, so it cannot move down.
        SelectStyle(w, 1);
        upOnSecond = VsdEnabled(w, 8);
        SelectStyle(w, 2);
        downOnThird = VsdEnabled(w, 9);
        // Moving "Vert" up gives Standard, Vert, Bleu, with the selection following it to position
        // 1.
        Driven<StylesDialog>::Click(w, 8);
        EXPECT_EQ(w.GetListSelection(11), 1) << "the moved style stays selected";
        // The answer is queued before the click, because the confirmation opens and closes within
        // it. The cancel leaves "Vert" in the list.
        platform::QueueMessageBoxAnswer(platform::IDCANCEL);
        Driven<StylesDialog>::Click(w, 6);
        platform::QueueMessageBoxAnswer(platform::IDOK);
        // "Bleu" is now at position 2. Deleting it leaves nothing at that position, so the
        // selection falls back to 1.
        SelectStyle(w, 2);
        Driven<StylesDialog>::Click(w, 6);
        EXPECT_EQ(w.GetListSelection(11), 1) << "the last removed: the one before is selected";
    };
    (void)dialog.DoModal(nullptr);
    EXPECT_FALSE(upOnSecond);
    EXPECT_FALSE(downOnThird);
    EXPECT_EQ(StyleNames(1), (std::vector<std::string>{"Standard", "Vert"}));
}

TEST_F(ViewStudyDialogsTest, ModifyingAStyleOffersTheKindsTheSheetHoldsAndFormOptionsOnFormsOnly)
{
    Sheet& page = NewSheet(0);
    // The only object on the page, so the text box kind is the one that should be offered.
    page.AttachObject(std::make_unique<LegendObject>(&page, unsigned{KindTextBox}));
    Sheet& form = NewSheet(5);
    Sheet* style = AddStyle(0, "Bleu");
    struct Case
    {
        Sheet* sheet;
        bool optionsShown;
        bool formatsTicked;
    };
    // The page holds a text box but has no form options; the form is empty but shows them. Each
    // case thus proves that the other's result depends on the sheet. The style can serve both,
    // since each dialog is cancelled.
    const Case cases[] = {{&page, false, true}, {&form, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sheet->kind);
        Driven<StyleDialog> dialog(*c.sheet, *style);
        dialog.press = platform::IDCANCEL;
        std::string caption;
        // The variables, options and inputs flags start at the opposite of their expected values,
        // so they are right only if the step has set them.
        bool textBoxes = false, variables = true, options = !c.optionsShown, inputs = !c.optionsShown, formats = false;
        dialog.step = [&](Window& w) {
            caption = VsdUtf8(w.GetText());
            textBoxes = w.IsItemChecked(12) && VsdEnabled(w, 12);
            // Joined with "or", so that false means both unticked and disabled. The text boxes are
            // joined with "and" because there both ticked and enabled are wanted.
            variables = w.IsItemChecked(4) || VsdEnabled(w, 4);
            options = dialogtest::IsShown(w, 18);
            inputs = dialogtest::IsShown(w, 11);
            formats = w.IsItemChecked(3);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
        EXPECT_EQ(caption, "Modifier le style \"Bleu\"");
        EXPECT_EQ(textBoxes, c.formatsTicked) << "the text boxes the sheet holds";
        EXPECT_FALSE(variables) << "no variable card: unticked and disabled";
        EXPECT_EQ(options, c.optionsShown);
        EXPECT_EQ(inputs, c.optionsShown);
        EXPECT_EQ(formats, c.formatsTicked);
    }
}

namespace {

// Adds a graph with three variable cards and a table of prepared statistics, so that the relation
// dialog can be tested without survey answers to compute from.
class ViewRelationStudyTest : public ViewStudyDialogsTest
{
protected:
    void SetUp() override
    {
        // Runs first because the questions and the graph below need the database and the sheet
        // list it creates.
        ViewStudyDialogsTest::SetUp();
        // The card and drawn object kinds are registered before the graph gets its first objects.
        RegisterResultCardKinds();
        RegisterDrawnObjectKinds();
        // The cards refer to these questions by name, so the two lists of names have to agree.
        for (const char* name : {"A", "B", "C"})
            studytest::AddQuestion(*study.database, TypeClosed, name, "x;y");
        graphSheet = &NewSheet(2);
        Sheet& graph = *graphSheet;
        graph.Rebind();
        // The graph owns the cards; the vector only keeps their addresses, with A, B and C at 0, 1
        // and 2.
        for (const char* name : {"A", "B", "C"})
            cards.push_back(graph.AddObject(std::make_unique<VariableObject>(&graph, String(name)), false, false));
        double* t = study.statistics.thresholds;
        // Current thresholds, then the levels TS, S and PS of each kind.
        const double values[12] = {5, 5, 0.6, 1, 5, 10, 1, 5, 10, 0.8, 0.6, 0.4};
        std::copy(std::begin(values), std::end(values), t);
    }
    Sheet* graphSheet = nullptr;
    std::vector<Object*> cards;
    VsdEditingShell shell;
    VsdPairs pairs;
    ScopedService<SheetEditingShell> shellService{&shell};
    ScopedService<RelationStatistics> pairsService{&pairs};
    ::Setup setup;
};

// Plays the typing of a threshold. Text set from code does not raise CBN_EDITCHANGE, so it is sent
// by hand for the dialog to read the new text.
void VsdType(Window& w, int combo, const char* text)
{
    w.SetItemText(combo, Literal(text));
    Driven<SheetTestDialog>::Click(w, combo, platform::CBN_EDITCHANGE);
}

} // namespace

TEST_F(ViewRelationStudyTest, ThresholdsAreReadAsTypedAndShowTheirSymbol)
{
    Sheet& graph = *graphSheet;
    // Under a threshold of 5, the first pair with its value of 2 is significant and the second
    // with 40 is not.
    pairs.Set(cards[0], cards[1], RelationClosedClosed, 3, 2);
    pairs.Set(cards[0], cards[2], RelationClosedClosed, 1, 40);
    struct Case
    {
        int combo;
        const char* typed;
        int kind;
        double value;
        const char* symbol;
    };
    // For combo 6 the levels are 1, 5 and 10: 1 reaches TS, 5 reaches S, and 12 is beyond the
    // last, so NS. For combo 11, 8 lies between 5 and 10, so PS. For combo 16 larger is stronger:
    // 0.7 misses 0.8 but reaches 0.6, so S. The texts also cover a percent sign with and without a
    // space, and a decimal comma.
    const Case cases[] = {
        {6, "1%", 0, 1, "TS"}, {6, "5", 0, 5, "S"}, {6, "12", 0, 12, "NS"}, {16, "0.7", 2, 0.7, "S"},
        {16, "0,6", 2, 0.6, "S"}, {11, "8 %", 1, 8, "PS"},
    };
    Driven<SheetTestDialog> dialog(graph, nullptr, setup);
    dialog.press = platform::IDCANCEL;
    std::string count;
    dialog.step = [&](Window& w) {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.typed);
            VsdType(w, c.combo, c.typed);
            EXPECT_DOUBLE_EQ(study.statistics.thresholds[c.kind], c.value);
            // Each combo's symbol is in the item numbered one higher, such as 7 for combo 6.
            EXPECT_EQ(VsdUtf8(w.GetItemText(c.combo + 1)), c.symbol);
        }
        // The cases left combo 6 at 12, so the threshold is put back to 5 before the count is
        // read.
        VsdType(w, 6, "5");
        count = VsdUtf8(w.GetItemText(8));
        EXPECT_FALSE(VsdEnabled(w, 14)) << "no correlation pair: its block is disabled";
        EXPECT_TRUE(VsdEnabled(w, 4));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(count, "1 sur 2") << "one of the two chi-square pairs is significant at 5 %";
    // The last case typed "8 %" for kind 1, and that value has reached the setup even though the
    // dialog was cancelled.
    EXPECT_DOUBLE_EQ(setup.GetRealSetting("Seuils", "FN"), 8) << "the program setting follows";
    EXPECT_EQ(graph.CountObjects(KindRelation, false, true), 0) << "a cancel draws nothing";
}

TEST_F(ViewRelationStudyTest, ALimitingCardCountsOnlyItsPairsAndOkRemovesUncheckedKinds)
{
    Sheet& graph = *graphSheet;
    pairs.Set(cards[0], cards[1], RelationClosedClosed, 3, 1);
    pairs.Set(cards[1], cards[2], RelationClosedClosed, 3, 1);
    // The single pair of another kind, which gives the correlation block something to remove.
    pairs.Set(cards[0], cards[2], RelationNumericNumeric, 3, 0.9);
    // LinkCards works on the selection, so all three cards are selected to get the three relations
    // and released afterwards, before the dialog opens.
    for (Object* card : cards)
        card->SetSelected(true);
    ASSERT_TRUE(graph.LinkCards(nullptr, true, false));
    ASSERT_EQ(graph.CountObjects(KindRelation, false, true), 3);
    for (Object* card : cards)
        card->SetSelected(false);
    // Cleared beforehand, so that the tick expected on item 27 has to come from the card passed to
    // the dialog.
    SheetTestDialog::Remembered()[3] = false;
    Driven<SheetTestDialog> dialog(graph, cards[0], setup);
    std::string count;
    bool limited = false;
    dialog.step = [&](Window& w) {
        limited = w.IsItemChecked(27);
        count = VsdUtf8(w.GetItemText(8));
        // Only the state is changed, with no click sent: the dialog has to read the box when OK is
        // pressed.
        w.CheckItem(14, false);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(limited);
    // Two chi-square pairs exist, A with B and B with C. Only the first includes card A, so the
    // total is 1 and not 2.
    EXPECT_EQ(count, "1 sur 1") << "only the pairs of the limiting card";
    EXPECT_EQ(graph.FindRelationBetween(cards[0], cards[2]), nullptr) << "the unticked correlation kind is removed";
    EXPECT_NE(graph.FindRelationBetween(cards[1], cards[2]), nullptr) << "pairs without the card stay";
    EXPECT_FALSE(SheetTestDialog::Remembered()[2]) << "the unticked kind is remembered";
    EXPECT_FALSE(SheetTestPage::RememberedSwitches()[2]) << "for the graph's threshold page too";
    // The remembered switches outlive the dialog, so they are put back to true for the tests that
    // follow.
    SheetTestDialog::Remembered()[2] = true;
    SheetTestDialog::Remembered()[3] = true;
}

TEST_F(ViewRelationStudyTest, InterruptingTheComputationEndsTheDialogAsCancelled)
{
    pairs.Set(cards[0], cards[1], RelationClosedClosed, 3, 1);
    // Makes the first step of the wait report an interruption.
    shell.cancel = true;
    Driven<SheetTestDialog> dialog(*graphSheet, nullptr, setup);
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    // The computation comes before the window, so an interruption there ends the dialog without
    // its ever being shown.
    EXPECT_FALSE(dialog.shown);
}

TEST_F(ViewRelationStudyTest, ComputationRulesReachTheCardsAtTheirOkAndStayWhenTheStudyIsCancelled)
{
    Sheet& graph = *graphSheet;
    pairs.Set(cards[0], cards[1], RelationClosedClosed, 3, 1);
    // A and B form the selection while C stays out of it, which lets the test see whether the
    // rules go beyond their scope.
    cards[0]->SetSelected(true);
    cards[1]->SetSelected(true);
    struct Case
    {
        int rulesPress;
        int selectedCards;
        int unselectedCard;
        const char* why;
    };
    // The order matters. The cancelled case leaves the rule at 1, as the next case expects to find
    // it ticked. The OK case sets it to 0 on the selected cards, so running it first would make
    // that check fail.
    const Case cases[] = {
        {platform::IDCANCEL, 1, 1, "a cancelled rules dialog writes nothing"},
        {platform::IDOK, 0, 1, "OK writes the selected cards only, the selection being the scope"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Driven<SheetTestDialog> dialog(graph, nullptr, setup);
        dialog.press = platform::IDCANCEL;
        bool enabled = false;
        bool opened = false;
        dialog.step = [&](Window& w) {
            enabled = VsdEnabled(w, 23);
            auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
            // Queued before the click on item 23, because that click opens the rules dialog
            // modally and returns only once it is closed. The step then finds the rules dialog as
            // the active window.
            screen.QueueStep([&] {
                Window rules(platform::GetActiveWindow());
                opened = VsdUtf8(rules.GetText()) == "Règles de calcul";
                EXPECT_TRUE(rules.IsItemChecked(StatisticRulesDialog::IgnoreMissingId)) << "the cards' rules";
                rules.CheckItem(StatisticRulesDialog::IgnoreMissingId, false);
                Driven<SheetTestDialog>::Click(rules, c.rulesPress);
            });
            Driven<SheetTestDialog>::Click(w, 23);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(opened);
        // The rule reads 1 while ticked and 0 once OK has written it unticked. The study dialog is
        // cancelled in both cases, so the 0 shows that the rules are written at their own OK and
        // are not undone.
        EXPECT_EQ(cards[0]->GetProperty(182).ToInt(), c.selectedCards);
        EXPECT_EQ(cards[1]->GetProperty(182).ToInt(), c.selectedCards);
        EXPECT_EQ(cards[2]->GetProperty(182).ToInt(), c.unselectedCard);
        EXPECT_EQ(graph.GetDefaultObject(KindVariableCard)->GetProperty(182).ToInt(), c.selectedCards)
            << "the default-style card too";
    }
}
