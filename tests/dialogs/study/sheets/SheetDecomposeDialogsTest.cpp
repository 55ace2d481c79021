// The automatic and the manual decomposition of a segmentation tree's node,
// driven on a small study whose answers make every score known by hand.
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/sheets/SheetAutoDecompose.h"
#include "dialogs/study/sheets/SheetAutoDecomposeDialog.h"
#include "dialogs/study/sheets/SheetDecomposeBranches.h"
#include "dialogs/study/sheets/SheetDecomposeDialog.h"
#include "dialogs/study/ProfileMenu.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/tree/NodeObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/formats/TableStyle.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "script/runtime/Basic.h"
#include "script/study/StudyScriptHooks.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "sheets/editing/SheetEditingServices.h"
#include "sheets/groups/GroupCardServices.h"
#include "sheets/groups/GroupCards.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "shell/settings/Setup.h"
#include "stats/hooks/ScriptHooks.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::Driven;

// The texts hold accented letters, so both sides of a comparison are brought to UTF-8.
std::string SddUtf8(const String& text) { return text.ToUTF8().GetText(); }

// Gives the sheet fixed editing values and no wait task, so a decomposition runs here without any
// progress display.
class SddEditingShell : public SheetEditingShell
{
public:
    void GetEditingStep(int& sx, int& sy) const override
    {
        sx = 10;
        sy = 10;
    }
    std::vector<double> GetThresholdList(Test) const override { return {1, 5, 10}; }
    std::unique_ptr<SheetWaitTask> BeginWait(const String&, int) override { return nullptr; }
};

// The program's group cards and tree nodes for one test, then what was there before.
class SddGroupCards
{
public:
    // The former services are read in the initializer list, before the installation in the body
    // replaces them; the other way round, the destructor would put back the wrong ones.
    SddGroupCards() : previous(Service<GroupCardServices>::Find()) { InstallGroupCardServices(); }
    ~SddGroupCards() { Service<GroupCardServices>::Install(previous); }
    // Copying is forbidden because the destructor has an effect: a second object would reinstall
    // the former services while the first is still in use.
    SddGroupCards(const SddGroupCards&) = delete;
    SddGroupCards& operator=(const SddGroupCards&) = delete;

private:
    // Not owned, and kept only to be put back.
    GroupCardServices* previous;
};

// Twenty records. Region: 0-4 Nord, 5-19 Sud. Sexe: 12 Homme, 8 Femme (4 of
// the Nord). Age: 10 Jeune, 6 Moyen, 4 Vieux. Achat: 9 Oui (3 in the Nord,
// all men). Revenu: 18 to 99.
class SheetDecomposeTest : public ::testing::Test
{
protected:
    // The study is built from the inside out: the record count, the questions with their answers,
    // then a sheet and its root node. The choices that the dialogs remember between openings are
    // put back last, so no test depends on the one before it.
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        RegisterResultCardKinds();
        RegisterDrawnObjectKinds();
        Basic::InitializeTables();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
        // Comes before the answers: each list below gives one value per record, twenty in all.
        study.database->SetRecordCount(20);
        using studytest::AddQuestion;
        using studytest::SetCodes;
        // Codes start at 1 in the order of the labels, so 1 is Nord and 2 is Sud. Code 0, used by
        // no record here, stands for a missing answer.
        SetCodes(*AddQuestion(*study.database, TypeClosed, "Region", "Nord;Sud"),
                 {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
        // The first five values are the Nord: four men and one woman. The Sud has eight men and
        // seven women, which the later levels count on.
        SetCodes(*AddQuestion(*study.database, TypeClosed, "Sexe", "Homme;Femme"),
                 {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2});
        SetCodes(*AddQuestion(*study.database, TypeClosed, "Age", "Jeune;Moyen;Vieux"),
                 {1, 1, 2, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3});
        // Six of the nine buyers are in the Sud, so among its fifteen records the non-buyers lead
        // with nine.
        SetCodes(*AddQuestion(*study.database, TypeClosed, "Achat", "Oui;Non"),
                 {1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2});
        // In ascending order, so the first and last values, 18 and 99, are the limits that the
        // numeric test expects at both ends.
        studytest::SetNumbers(*AddQuestion(*study.database, TypeNumeric, "Revenu"),
                              {18, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 97, 98, 99});
        // Every crossing significant: the levels TS, S and PS of closed by closed.
        study.statistics.thresholds[3] = 50;
        study.statistics.thresholds[4] = 100;
        study.statistics.thresholds[5] = 100;
        // The study owns the sheet once it is added; the pointer kept here stays valid as long as
        // the study's list holds it.
        Sheet* made = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        made->kind = 3;
        made->Rebind();
        sheet = made;
        root = static_cast<NodeObject*>(sheet->AddRootNode());
        ASSERT_NE(root, nullptr);
        // These values are static and survive a dialog's closing; a test that changes the mode,
        // the levels or the scope would otherwise pass it on.
        SheetAutoDecomposeDialog::RememberedMode() = SheetAutoDecomposer::BestStrata;
        SheetAutoDecomposeDialog::RememberedLevels() = 3;
        SheetDecomposeDialog::RememberedNodeOnly() = false;
        setup.SetSetting("Configuration", "NumérotationVariables", "0");
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }

    static std::string Expression(const NodeObject& node) { return SddUtf8(node.profile.expression); }
    // The expressions of the direct children only, in their order, since the tests also check
    // which branch comes first.
    static std::vector<std::string> Expressions(const NodeObject& node)
    {
        std::vector<std::string> texts;
        for (const NodeObject* child : node.GetChildNodes())
            texts.push_back(Expression(*child));
        return texts;
    }
    // Each row joins the first two columns, as in "Region | 15 (Sud)": the variable, then its
    // score with the category that earned it.
    static std::vector<std::string> Rows(Window& w)
    {
        std::vector<std::string> rows;
        const platform::HWND list = w.GetItem(SheetAutoDecomposeDialog::CandidatesId).GetHandle();
        const int n = static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < n; ++row)
            rows.push_back(SddUtf8(GetListCtrlText(list, row, 0)) + " | " + SddUtf8(GetListCtrlText(list, row, 1)));
        return rows;
    }
    // Click works on whatever window it is given, so this serves both decomposition dialogs
    // although it names only one.
    static void Notify(Window& w, int id, unsigned code) { Driven<SheetDecomposeDialog>::Click(w, id, code); }
    // A selection made by program tells the dialog nothing, so the notification follows it; the
    // fields that depend on the combo are refreshed by that message.
    static void Choose(Window& w, int combo, int index)
    {
        w.SetComboSelection(combo, index);
        Notify(w, combo, platform::CBN_SELCHANGE);
    }
    // Item numbers equal the category codes, with the missing answer at 0: choosing items 1 and 2
    // gives an expression on "1 ; 2".
    static void SelectCategories(Window& w, std::initializer_list<int> items)
    {
        // An index of -1 with a false state clears the whole multiple selection first, so nothing
        // chosen earlier is left in. One notification is then sent for the final selection.
        const platform::HWND list = w.GetItem(SheetDecomposeDialog::CategoriesId).GetHandle();
        (void)platform::SendMessage(list, platform::LB_SETSEL, 0, -1);
        for (int item : items)
            (void)platform::SendMessage(list, platform::LB_SETSEL, 1, item);
        Notify(w, SheetDecomposeDialog::CategoriesId, platform::LBN_SELCHANGE);
    }
    // Counts the root too, so a tree with no branches gives 1.
    int NodeCount() const { return sheet->CountObjects(KindTreeNode, false, true); }

    // The order of the members is a rule: the services refer to the objects declared before them,
    // and the study comes after them all, so it is destroyed while its services are still
    // registered.
    PlainStudySettings studySettings;
    dialogtest::PlainSheetSettings sheetSettings;
    dialogtest::PlainResultsSetup resultsSetup;
    dialogtest::PlainResultSettings resultSettings;
    DrawnObjectRoles roles;
    SddEditingShell editingShell;
    SddGroupCards groupCards;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    ScopedService<SheetObjectRoles> rolesService{&roles};
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ScopedService<SheetEditingShell> editingService{&editingShell};
    ScopedService<ScriptHooks> hooksService{&GetStudyScriptHooks()};
    ::Setup setup;
    Study study;
    // Neither the sheet nor the root is owned here; both belong to the study's sheet list. The
    // root stays valid when its branches are cut, which lets a test decompose it twice.
    Sheet* sheet = nullptr;
    NodeObject* root = nullptr;
};

} // namespace

// Follows one decomposition from the list of candidates to the layout of the tree. The largest
// category wins at each level, its branch comes first and is set aside, and the other branch is
// the one split next.
TEST_F(SheetDecomposeTest, BestStrataListTheTopCategoriesAndSplitTheRestAtEachLevel)
{
    Driven<SheetAutoDecomposeDialog> dialog(*sheet, *root, setup);
    std::vector<std::string> byScore;
    std::vector<std::string> bySurvey;
    dialog.step = [&](Window& w) {
        // The list starts at one level, so index 1 asks for two; the end of the test finds 2
        // remembered.
        Choose(w, SheetAutoDecomposeDialog::LevelsId, 1);
        byScore = Rows(w);
        // Built by hand as the list would send it when the header of column 0 is clicked. It goes
        // to the dialog, which then orders the rows anew.
        platform::NMLISTVIEW click;
        click.hdr.hwndFrom = w.GetItem(SheetAutoDecomposeDialog::CandidatesId).GetHandle();
        click.hdr.idFrom = SheetAutoDecomposeDialog::CandidatesId;
        click.hdr.code = static_cast<platform::UINT>(platform::LVN_COLUMNCLICK);
        click.iSubItem = 0;
        (void)platform::SendMessage(w.GetHandle(), platform::WM_NOTIFY, SheetAutoDecomposeDialog::CandidatesId,
                                    reinterpret_cast<platform::LPARAM>(&click));
        bySurvey = Rows(w);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // Scores are the record counts of the largest category, in falling order: 15, 12, 11, 10.
    EXPECT_EQ(byScore, (std::vector<std::string>{"Region | 15 (Sud)", "Sexe | 12 (Homme)", "Achat | 11 (Non)",
                                                 "Age | 10 (Jeune)"}));
    EXPECT_EQ(bySurvey, (std::vector<std::string>{"Region | 15 (Sud)", "Sexe | 12 (Homme)", "Age | 10 (Jeune)",
                                                  "Achat | 11 (Non)"}))
        << "the variable column lists the survey's order";
    // The winner, Sud with code 2, comes before the rest even though its code is the higher one.
    ASSERT_EQ(Expressions(*root), (std::vector<std::string>{"Region = \"2\"", "Region = \"1\""}));
    ASSERT_FALSE(root->GetChildNodes().empty());
    const NodeObject& chosen = *root->GetChildNodes()[0];
    const NodeObject& rest = *root->GetChildNodes()[1];
    EXPECT_TRUE(chosen.GetChildNodes().empty()) << "the rest is split at the next level";
    // In the Nord: 4 men, 3 buyers, 2 young: the men win.
    ASSERT_EQ(Expressions(rest), (std::vector<std::string>{"Sexe = \"1\"", "Sexe = \"2\""}));
    ASSERT_FALSE(rest.GetChildNodes().empty());
    EXPECT_EQ(rest.GetChildNodes()[0]->profile.active, 1);
    EXPECT_TRUE(rest.GetChildNodes()[1]->GetChildNodes().empty()) << "two levels asked";
    struct Case
    {
        const NodeObject* node;
        bool yellow;
    };
    // At both levels the winner carries the highlight, while the root and the branch that is split
    // or left over do not.
    for (const Case& c : {Case{root, false}, Case{&chosen, true}, Case{&rest, false},
                          Case{rest.GetChildNodes()[0], true}, Case{rest.GetChildNodes()[1], false}})
    {
        SCOPED_TRACE(Expression(*c.node));
        EXPECT_EQ(c.node->GetProperty(23).ToInt() == 65535, c.yellow) << "the branches set aside are highlighted";
    }
    EXPECT_EQ(SheetAutoDecomposeDialog::RememberedLevels(), 2);
    // A child may stand to the right of the root or below it; either is accepted, so the check
    // does not depend on the tree's direction.
    EXPECT_TRUE(chosen.rect.left >= root->rect.right || chosen.rect.top >= root->rect.bottom)
        << "the tree is laid out from its root";
    EXPECT_NE(chosen.rect.top, rest.rect.top) << "the branches are laid out apart";
}

TEST_F(SheetDecomposeTest, SelectedRowsRestrictTheCandidatesAndCancelChangesNothing)
{
    struct Case
    {
        int press;
        std::vector<std::string> expressions;
        const char* why;
    };
    // Cancel comes first because both passes share one tree: the OK pass must start from a root
    // that still has no children.
    const Case cases[] = {
        {platform::IDCANCEL, {}, "cancel: no child"},
        {platform::IDOK, {"[Age] = \"1\"", "[Age] Parmi \"2 ; 3\""}, "only the selected row, its rest named"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Driven<SheetAutoDecomposeDialog> dialog(*sheet, *root, setup);
        dialog.press = c.press;
        std::string count;
        dialog.step = [&](Window& w) {
            Choose(w, SheetAutoDecomposeDialog::LevelsId, 0);
            const platform::HWND list = w.GetItem(SheetAutoDecomposeDialog::CandidatesId).GetHandle();
            platform::LVITEM item;
            item.stateMask = platform::LVIS_SELECTED;
            item.state = platform::LVIS_SELECTED;
            (void)platform::SendMessage(list, platform::LVM_SETITEMSTATE, 3, reinterpret_cast<platform::LPARAM>(&item));
            count = SddUtf8(w.GetItemText(SheetAutoDecomposeDialog::CountId));
            EXPECT_TRUE(dialogtest::IsShown(w, SheetAutoDecomposeDialog::CountId));
        };
        EXPECT_EQ(dialog.DoModal(nullptr), c.press);
        EXPECT_EQ(count, "1 variable(s)");
        // Age is won by Jeune, code 1; the remaining codes 2 and 3 are gathered in a single
        // branch.
        EXPECT_EQ(Expressions(*root), c.expressions);
    }
    // Only the rest gets a name of its own; the chosen branch, checked below, has none.
    EXPECT_EQ(SddUtf8(root->GetChildNodes()[1]->profile.GetDisplayName(nullptr, nullptr)), "[Age] : Autres");
    ASSERT_FALSE(root->GetChildNodes().empty());
    EXPECT_EQ(SddUtf8(root->GetChildNodes()[0]->profile.GetDisplayName(nullptr, nullptr)), "");
}

TEST_F(SheetDecomposeTest, ATargetIsExplainedByTheCategoriesThatOverRepresentIt)
{
    // The scorer is first called directly, so that the figures can be checked before the dialog is
    // run with the same data.
    SheetAutoDecomposer scores(*sheet, *root);
    const Question* achat = study.GetSurvey()->FindQuestion("Achat");
    const Question* age = study.GetSurvey()->FindQuestion("Age");
    const Question* region = study.GetSurvey()->FindQuestion("Region");
    double score = 0;
    Array<int> retained;
    // The target category is given by its index from 0, so 0 is Oui, whereas the retained
    // categories come back as codes from 1: the 1 found below is Jeune.
    ASSERT_TRUE(scores.TargetLift(*root, *age, *achat, 0, score, retained));
    // Jeune: 8 buyers of 10 against 9 of 20; Moyen and Vieux have fewer than 10 records.
    EXPECT_NEAR(score, (8.0 / 10) / (9.0 / 20), 1e-9);
    ASSERT_EQ(retained.GetCount(), 1);
    EXPECT_EQ(retained[0], 1);
    // The call succeeds with a score of 0. The Nord has only 5 records, under the minimum of 10,
    // and in the Sud 6 of 15 buy against 9 of 20 overall: 0.40 / 0.45 = 0.89, which is no
    // over-representation.
    ASSERT_TRUE(scores.TargetLift(*root, *region, *achat, 0, score, retained));
    EXPECT_EQ(score, 0) << "Sud: a lift of 0.89";
    EXPECT_FALSE(scores.TargetLift(*root, *achat, *achat, 0, score, retained)) << "never the target itself";

    SheetAutoDecomposeDialog::RememberedMode() = SheetAutoDecomposer::ExplainTarget;
    Driven<SheetAutoDecomposeDialog> dialog(*sheet, *root, setup);
    std::vector<std::string> names;
    dialog.step = [&](Window& w) {
        Choose(w, SheetAutoDecomposeDialog::LevelsId, 0);
        // Index 3 is Achat, the fourth closed question.
        Choose(w, SheetAutoDecomposeDialog::TargetId, 3);
        // Keeps the variable's name alone: "Age | ..." is cut at its first space.
        for (const std::string& row : Rows(w))
            names.push_back(row.substr(0, row.find(' ')));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(names.size(), 3u) << "every crossing is significant at these levels";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Achat"), 0) << "the target is no candidate";
    // Age wins with 0.80 / 0.45 = 1.78. The men come next: 9 buyers of 12 give 0.75 / 0.45 = 1.67,
    // and the 8 women are too few to count.
    ASSERT_EQ(Expressions(*root), (std::vector<std::string>{"[Age] = \"1\"", "[Age] Parmi \"2 ; 3\""}));
    ASSERT_FALSE(root->GetChildNodes().empty());
    const NodeObject& first = *root->GetChildNodes()[0];
    // Each result node must say which category it is about: the branch describes Achat at index 0,
    // and the root is illustrated by the same question.
    EXPECT_EQ(first.GetProperty(NodeObject::DescribeItemProperty).ToInt(), 1);
    EXPECT_EQ(SddUtf8(first.GetProperty(NodeObject::DescribedNameProperty).ToString()), "Achat");
    EXPECT_EQ(first.GetProperty(NodeObject::DescribedIndexProperty).ToInt(), 0);
    EXPECT_EQ(root->GetProperty(NodeObject::IllustrateProperty).ToInt(), 1);
    EXPECT_EQ(SddUtf8(root->GetProperty(NodeObject::IllustratingNameProperty).ToString()), "Achat");
    EXPECT_EQ(root->GetProperty(146).ToInt(), 0);
    EXPECT_EQ(root->GetProperty(145).ToInt(), 1);
    SheetAutoDecomposeDialog::RememberedMode() = SheetAutoDecomposer::BestStrata;
}

// A first dialog makes the branches and a second one, opened on the result, must find the same
// settings again from the children alone.
TEST_F(SheetDecomposeTest, OneBranchPerCategoryWithTheNonResponseAndItsRecognitionOnReopening)
{
    Driven<SheetDecomposeDialog> dialog(*sheet, *root, setup);
    bool scopeEnabled = true;
    dialog.step = [&](Window& w) {
        scopeEnabled = platform::IsWindowEnabled(w.GetItem(SheetDecomposeDialog::ApplyToId).GetHandle());
        EXPECT_TRUE(w.IsItemChecked(SheetDecomposeDialog::ByVariableId)) << "a node without children";
        // Index 2 is Age, as the variables are listed in the survey's order.
        Choose(w, SheetDecomposeDialog::VariableId, 2);
        // Keeping the missing answers adds a branch for code 0 in front of the others. No record
        // has that code for Age, so the branch is made even when it is empty.
        w.CheckItem(SheetDecomposeDialog::IgnoreMissingId, false);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(scopeEnabled) << "a root node has no siblings";
    EXPECT_EQ(Expressions(*root),
              (std::vector<std::string>{"[Age] = \"0\"", "[Age] = \"1\"", "[Age] = \"2\"", "[Age] = \"3\""}));

    Driven<SheetDecomposeDialog> again(*sheet, *root, setup);
    again.press = platform::IDCANCEL;
    again.step = [&](Window& w) {
        EXPECT_TRUE(w.IsItemChecked(SheetDecomposeDialog::ByVariableId));
        EXPECT_EQ(w.GetComboSelection(SheetDecomposeDialog::VariableId), 2) << "Age";
        EXPECT_TRUE(w.IsItemChecked(SheetDecomposeDialog::PerCategoryId));
        EXPECT_FALSE(w.IsItemChecked(SheetDecomposeDialog::IgnoreMissingId)) << "a child holds the non-response";
    };
    // Closed by Cancel, so the four branches compared next are still those of the first dialog.
    EXPECT_EQ(again.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(Expressions(*root).size(), 4u) << "cancel changes nothing";
}

// Four limits give three intervals. Each one holds its lower limit and not its upper one, so 30
// goes to the second interval; only the last is closed, or the record at 99 would belong to no
// branch.
TEST_F(SheetDecomposeTest, NumericLimitsMakeIntervalsWhoseLastHoldsTheMaximum)
{
    struct Case
    {
        const char* limits;
        std::vector<std::string> expressions;
    };
    const Case cases[] = {
        {"18 ; 30 ; 50 ; 99",
         {"Revenu Parmi \"[18-30[\"", "Revenu Parmi \"[30-50[\"", "Revenu Parmi \"[50-99]\""}},
        {"18", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limits);
        Driven<SheetDecomposeDialog> dialog(*sheet, *root, setup);
        std::string shown;
        std::string proposed;
        std::string minimum;
        dialog.step = [&](Window& w) {
            // Read before a variable is chosen, so it shows what the dialog found in the existing
            // children; choosing the variable then replaces it with a proposal.
            shown = SddUtf8(w.GetItemText(SheetDecomposeDialog::LimitsId));
            // Index 4 is Revenu, the numeric question, for which the limits are shown and the
            // categories hidden.
            Choose(w, SheetDecomposeDialog::VariableId, 4);
            proposed = SddUtf8(w.GetItemText(SheetDecomposeDialog::LimitsId));
            minimum = SddUtf8(w.GetItemText(SheetDecomposeDialog::MinimumId));
            EXPECT_TRUE(dialogtest::IsShown(w, SheetDecomposeDialog::LimitsId));
            EXPECT_FALSE(dialogtest::IsShown(w, SheetDecomposeDialog::CategoriesId));
            w.SetItemText(SheetDecomposeDialog::LimitsId, Literal(c.limits));
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        if (!c.expressions.empty())
        {
            EXPECT_EQ(shown, "") << "no children yet";
        }
        else
        {
            EXPECT_EQ(shown, "18.00 ; 30.00 ; 50.00 ; 99.00") << "the intervals recognised";
        }
        EXPECT_EQ(Expressions(*root), c.expressions);
        EXPECT_EQ(proposed.rfind("18.00 ; ", 0), 0u) << proposed << ": the node's minimum first";
        // The ending " ; 99.00" has 8 characters, hence the length taken from the end.
        EXPECT_EQ(proposed.substr(proposed.size() - 8), " ; 99.00") << "its maximum last";
        // Two separators mean at least three limits, so at least one lies between the minimum and
        // the maximum.
        EXPECT_GE(std::count(proposed.begin(), proposed.end(), ';'), 2) << "the class limits between";
        EXPECT_EQ(minimum.rfind("Minimum ", 0), 0u) << minimum;
    }
    EXPECT_EQ(NodeCount(), 1) << "one limit: every child deleted";
}

TEST_F(SheetDecomposeTest, NamedBranchesAreMergedWhenABranchIsLeftEmptyAndReopenAsADistribution)
{
    // One branch number per category. Branch 2 has no category, so the branches after it, 3 and 4,
    // are merged into it.
    std::vector<int> branches{0, 1, 3, 4};
    Strings names;
    for (const char* name : {"a", "b", "c", "d"})
        (void)names.AddString(Literal(name));
    // The result is 2 although the numbers 0, 1 and 2 remain: 0 is not counted as a branch. Branch
    // n has its name at n - 1, so "a" stays with branch 1 and the merged branch 2 has an empty
    // one.
    EXPECT_EQ(RefreshBranches(branches, names), 2);
    EXPECT_EQ(branches, (std::vector<int>{0, 1, 2, 2}));
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_EQ(SddUtf8(names.GetAt(0)), "a");
    EXPECT_EQ(SddUtf8(names.GetAt(1)), "") << "the merged branch loses its name";

    Driven<SheetDecomposeDialog> dialog(*sheet, *root, setup);
    dialog.step = [&](Window& w) {
        Choose(w, SheetDecomposeDialog::VariableId, 2);
        // The option checked before is cleared by hand, as setting a check by program does not
        // undo the others. The click sent afterwards makes the dialog switch to the distribution.
        w.CheckItem(SheetDecomposeDialog::PerCategoryId, false);
        w.CheckItem(SheetDecomposeDialog::DistributionId, true);
        Notify(w, SheetDecomposeDialog::DistributionId, platform::BN_CLICKED);
        // Categories are selected first and then given a branch. The name is typed while that
        // branch is current, and its EN_CHANGE tells the dialog to keep it.
        SelectCategories(w, {1, 2});
        Choose(w, SheetDecomposeDialog::BranchId, 0);
        w.SetItemText(SheetDecomposeDialog::BranchNameId, Literal("Actifs"));
        Notify(w, SheetDecomposeDialog::BranchNameId, platform::EN_CHANGE);
        SelectCategories(w, {3});
        Choose(w, SheetDecomposeDialog::BranchId, 1);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // The missing answer, item 0, was given to no branch, so no expression mentions it.
    ASSERT_EQ(Expressions(*root), (std::vector<std::string>{"[Age] Parmi \"1 ; 2\"", "[Age] = \"3\""}));
    ASSERT_FALSE(root->GetChildNodes().empty());
    EXPECT_EQ(SddUtf8(root->GetChildNodes()[0]->profile.GetDisplayName(nullptr, nullptr)), "Actifs");

    Driven<SheetDecomposeDialog> again(*sheet, *root, setup);
    again.press = platform::IDCANCEL;
    std::vector<int> shown;
    std::string name;
    again.step = [&](Window& w) {
        EXPECT_TRUE(w.IsItemChecked(SheetDecomposeDialog::DistributionId)) << "a named child";
        // Selecting one category of a branch is enough to bring up that branch's name.
        SelectCategories(w, {1});
        name = SddUtf8(w.GetItemText(SheetDecomposeDialog::BranchNameId));
    };
    EXPECT_EQ(again.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(name, "Actifs");
}

// Works on one tree through three dialogs: a child that has siblings, the root whose children come
// from two variables, then the same child with the split applied to its siblings too.
TEST_F(SheetDecomposeTest, AProfileWithoutExpressionKeepsTheDialogOpenAndSiblingsSplitTogether)
{
    // Children from two variables: reopened on the profiles, copied.
    Profile men;
    men.expression = "Sexe = \"1\"";
    Profile north;
    north.expression = "Region = \"1\"";
    sheet->SetNodeChildren(*root, {&men, &north});
    ASSERT_FALSE(root->GetChildNodes().empty());
    // The node made from the men's profile; the last dialog opens on it again, so the second one
    // must leave the two children in place.
    NodeObject* child = root->GetChildNodes()[0];
    Driven<SheetDecomposeDialog> dialog(*sheet, *child, setup);
    dialog.press = platform::IDCANCEL;
    dialog.step = [&](Window& w) {
        EXPECT_TRUE(w.IsItemChecked(SheetDecomposeDialog::ByVariableId)) << "a node without children";
        EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(SheetDecomposeDialog::ApplyToId).GetHandle()));
    };
    (void)dialog.DoModal(nullptr);

    Driven<SheetDecomposeDialog> mixed(*sheet, *root, setup);
    int errors = 0;
    mixed.step = [&](Window& w) {
        // Sexe and Region cannot be described as the split of one variable, so the dialog falls
        // back on its list of profiles.
        EXPECT_TRUE(w.IsItemChecked(SheetDecomposeDialog::ByProfileId));
        // Adds a third profile, at index 2, which has no expression yet.
        Driven<SheetDecomposeDialog>::Click(w, SheetDecomposeDialog::NewProfileId);
        platform::ClearMessageBoxLog();
        // OK is pressed from within the callback to see it refused: one message, the faulty line
        // selected and the dialog still open.
        Driven<SheetDecomposeDialog>::Click(w, platform::IDOK);
        errors = static_cast<int>(platform::GetMessageBoxLog().size());
        EXPECT_EQ(w.GetListSelection(SheetDecomposeDialog::ProfilesId), 2) << "the empty profile is selected";
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
        // With the empty profile gone, the OK pressed after the callback can succeed.
        Driven<SheetDecomposeDialog>::Click(w, SheetDecomposeDialog::DeleteProfileId);
    };
    EXPECT_EQ(mixed.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(errors, 1);
    ASSERT_FALSE(platform::GetMessageBoxLog().empty());
    // The expected text goes through Literal so that its accents are encoded like those in the
    // log.
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text, std::string(Literal("Définition de filtre incomplète").GetText()));
    EXPECT_EQ(Expressions(*root), (std::vector<std::string>{"Sexe = \"1\"", "Region = \"1\""}));

    // "Appliquer à tous les noeuds" splits the node and its sibling alike.
    Driven<SheetDecomposeDialog> all(*sheet, *child, setup);
    all.step = [&](Window& w) {
        // Index 0 applies the split to all the siblings; variable 0 is Region.
        Choose(w, SheetDecomposeDialog::ApplyToId, 0);
        Choose(w, SheetDecomposeDialog::VariableId, 0);
    };
    EXPECT_EQ(all.DoModal(nullptr), platform::IDOK);
    // Both children get both branches, even the one limited to Region 1, where the second branch
    // can hold no record.
    for (const NodeObject* sibling : root->GetChildNodes())
        EXPECT_EQ(Expressions(*sibling), (std::vector<std::string>{"Region = \"1\"", "Region = \"2\""}));
    EXPECT_FALSE(SheetDecomposeDialog::RememberedNodeOnly());
}

// Calls the decomposer without a dialog, so the candidates and options are given outright. The
// first run splits the winning branch further, the second explains a target from a root that is
// itself filtered.
TEST_F(SheetDecomposeTest, TheSettingsChooseTheBranchSplitNextAndGiveTheStartTheTargetsCategory)
{
    const Survey& survey = *study.GetSurvey();
    std::vector<Question*> closed;
    for (const char* name : {"Region", "Sexe", "Age", "Achat"})
        closed.push_back(survey.FindQuestion(name));
    SheetAutoDecomposer decomposer(*sheet, *root);
    SheetAutoDecomposer::Options options;
    options.levels = 3;
    // Reverses the usual path: the winner is split at the next level, and it is the rest that is
    // set aside and highlighted.
    options.splitFirst = true;
    // In the Sud: 9 non-buyers beat 8 men and 8 young; among them 7 women beat 4 of middle age.
    EXPECT_EQ(decomposer.Decompose(closed, options), 3);
    ASSERT_EQ(Expressions(*root), (std::vector<std::string>{"Region = \"2\"", "Region = \"1\""}));
    ASSERT_FALSE(root->GetChildNodes().empty());
    const NodeObject& south = *root->GetChildNodes()[0];
    ASSERT_EQ(Expressions(south), (std::vector<std::string>{"Achat = \"2\"", "Achat = \"1\""}));
    EXPECT_EQ(root->GetChildNodes()[1]->GetProperty(23).ToInt(), 65535) << "the rest set aside";
    EXPECT_EQ(south.GetChildNodes()[1]->GetProperty(23).ToInt(), 65535);
    EXPECT_NE(south.GetProperty(23).ToInt(), 65535);
    ASSERT_FALSE(south.GetChildNodes().empty());
    ASSERT_EQ(Expressions(*south.GetChildNodes()[0]), (std::vector<std::string>{"Sexe = \"2\"", "Sexe = \"1\""}))
        << "the chosen categories are split again";

    // Removes the branches but keeps the root, which the decomposer still refers to and uses for
    // the second run.
    ASSERT_TRUE(sheet->CutTree(*root, false));
    // Starts again from the default options, so that splitFirst and the three levels do not carry
    // over.
    options = SheetAutoDecomposer::Options();
    options.mode = SheetAutoDecomposer::ExplainTarget;
    options.levels = 1;
    options.target = survey.FindQuestion("Achat");
    options.targetIndex = 0;
    options.startProfile = true;
    EXPECT_EQ(decomposer.Decompose(closed, options), 1);
    EXPECT_EQ(root->profile.active, 1);
    // The target index 0 becomes code 1 in the expression, as codes start at 1.
    EXPECT_EQ(Expression(*root), "Achat = \"1\"") << "the start selects the target category";
    EXPECT_EQ(root->GetChildNodes().size(), 2u);
}

// The profile button pops the profile menu: a category chosen there becomes
// the selected branch's rule.
TEST_F(SheetDecomposeTest, TheProfileButtonOffersTheProfileMenu)
{
    Profile men;
    men.expression = "Sexe = \"1\"";
    Profile north;
    north.expression = "Region = \"1\"";
    sheet->SetNodeChildren(*root, {&men, &north});
    Driven<SheetDecomposeDialog> dialog(*sheet, *root, setup);
    dialog.step = [&](Window& w) {
        ASSERT_TRUE(w.IsItemChecked(SheetDecomposeDialog::ByProfileId));
        w.SetListSelection(SheetDecomposeDialog::ProfilesId, 1);
        Notify(w, SheetDecomposeDialog::ProfilesId, platform::LBN_SELCHANGE);
        // After the profiles the sheet uses, Region's categories "Nord" and "Sud".
        std::vector<const Profile*> used;
        sheet->GetUsedProfiles(used);
        (void)platform::SetActiveWindow(w.GetHandle());
        // The choice is queued before the click, because the click opens the menu and waits for an
        // answer. The entries of the used profiles come first, counted up to 50: with two of them
        // at 0 and 1, "Nord" is 2 and "Sud" is 3, which is the count plus 1.
        platform::QueuePopupMenuChoice(ProfileMenu::FirstNumberedId +
                                       static_cast<unsigned>(std::min<std::size_t>(used.size(), 50)) + 1);
        Driven<SheetDecomposeDialog>::Click(w, SheetDecomposeDialog::ProfileMenuId);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // Only the selected branch has changed, from Region 1 to Region 2; the men's branch is as it
    // was.
    EXPECT_EQ(Expressions(*root), (std::vector<std::string>{"Sexe = \"1\"", "Region = \"2\""}));
}
