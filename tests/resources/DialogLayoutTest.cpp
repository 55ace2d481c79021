#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "LayoutFixtureResources.h"
#include "QuorinResources.h"
#include "SuiteResources.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/lists/TickListBox.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Windows.h"
#include "tests/resources/DialogLayoutCheck.h"
#include "ui/grid/GridCtrl.h"

using namespace platform;
using layoutcheck::Fault;
using layoutcheck::Rule;

namespace
{

// Controls of one template that the program shows in turn at one place: a
// control of one group never shows with a control of another group (a
// control may belong to several groups of one entry, as a shared part of
// two modes). Ids are base + the numbers given. Each entry says which code
// shows the groups in turn.
struct ShownInTurnEntry
{
    const char* dialog;
    int base;
    std::vector<std::vector<int>> groups;
};

// The computation rules' block (dialogs/study/computation/RulesBlock:
// UpdateLayout shows the controls of the chosen question type, then those of
// the chosen kind of classes), by offset from the block's first id.
const std::vector<std::vector<int>> RulesBlockTypes = {
    {1, 2},                                     // closed: the rank
    {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, // scales, and their classes
    {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},    // numbers, and their classes
    {16, 17, 18, 20},                           // texts
    {21, 22, 23, 24, 25, 27, 28},               // codes
    {29, 30, 31},                               // dates
};
const std::vector<std::vector<int>> RulesBlockClassKinds = {
    {7, 12},        // equal widths: the count, "classes"
    {8, 9, 13, 14}, // around the mean: count, width, "classes de", "écart-type"
    {10, 12},       // equal counts: the count, "classes"
    {11, 15},       // given limits: the limits and their hint
};

const ShownInTurnEntry ShownInTurnEntries[] = {
    // The graph wizard's thresholds page (SheetTestPage::ShowRows): each
    // test's average, threshold and count, or its number of relations.
    {"IDD_STUDY_VIEWTEST", 10, {{1, 2, 4}, {5, 6}}},
    {"IDD_STUDY_VIEWTEST", 20, {{1, 2, 4}, {5, 6}}},
    {"IDD_STUDY_VIEWTEST", 30, {{1, 2, 4}, {5, 6}}},
    {"IDD_STUDY_STATISTICRULES", 5, RulesBlockTypes},
    {"IDD_STUDY_STATISTICRULES", 5, RulesBlockClassKinds},
    // Its text dictionaries and its code dictionary's button.
    {"IDD_STUDY_STATISTICRULES", 5, {{19}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {21, 22, 23, 24, 25, 26, 27, 28}, {29, 30, 31}}},
    {"IDD_STUDY_STATISTICRULES", 5, {{26}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {29, 30, 31}}},
    {"IDD_OBJPAGE_RELATIONRULES", 5, RulesBlockTypes},
    {"IDD_OBJPAGE_RELATIONRULES", 5, RulesBlockClassKinds},
    {"IDD_OBJPAGE_RELATIONRULES", 5, {{19}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {21, 22, 23, 24, 25, 26, 27, 28}, {29, 30, 31}}},
    {"IDD_OBJPAGE_RELATIONRULES", 5, {{26}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {29, 30, 31}}},
    {"IDD_OBJPAGE_VARRULES", 10, RulesBlockTypes},
    {"IDD_OBJPAGE_VARRULES", 10, RulesBlockClassKinds},
    // Its text dictionaries and its code dictionary's button (the relation
    // page's above).
    {"IDD_OBJPAGE_VARRULES", 10, {{19}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {21, 22, 23, 24, 25, 26, 27, 28}, {29, 30, 31}}},
    {"IDD_OBJPAGE_VARIABLE", 13, RulesBlockTypes},
    {"IDD_OBJPAGE_VARIABLE", 13, RulesBlockClassKinds},
    {"IDD_OBJPAGE_VARIABLE", 13, {{19}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {21, 22, 23, 24, 25, 26, 27, 28}, {29, 30, 31}}},
    {"IDD_OBJPAGE_VARIABLE", 13, {{26}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {29, 30, 31}}},
    {"IDD_OBJPAGE_VARRULES", 10, {{26}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {29, 30, 31}}},
    // The group and characteristics cards' rules pages: the same block, and
    // the group page's "Règles de calcul..." instead of the whole block.
    {"IDD_OBJPAGE_GROUPRULES", 15, RulesBlockTypes},
    {"IDD_OBJPAGE_GROUPRULES", 15, RulesBlockClassKinds},
    {"IDD_OBJPAGE_GROUPRULES", 15, {{19}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {21, 22, 23, 24, 25, 26, 27, 28}, {29, 30, 31}}},
    {"IDD_OBJPAGE_GROUPRULES", 15, {{26}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {29, 30, 31}}},
    {"IDD_OBJPAGE_CHARRULES", 10, RulesBlockTypes},
    {"IDD_OBJPAGE_CHARRULES", 10, RulesBlockClassKinds},
    {"IDD_OBJPAGE_CHARRULES", 10, {{19}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {21, 22, 23, 24, 25, 26, 27, 28}, {29, 30, 31}}},
    {"IDD_OBJPAGE_CHARRULES", 10, {{26}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {29, 30, 31}}},
    // The group's table page (GroupTablePage::Refresh): the options of one kind of group at a time.
    {"IDD_OBJPAGE_GROUPTABLE", 0, {{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}, {35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48}}},
    // The compound table page (CompoundTablePage::Refresh): each side's profiles or question, and the cells' question or expression.
    {"IDD_OBJPAGE_COMPTABLE", 0, {{12, 13}, {14, 15, 16, 17}}},
    {"IDD_OBJPAGE_COMPTABLE", 0, {{25, 26}, {27, 28, 29, 30}}},
    {"IDD_OBJPAGE_COMPTABLE", 0, {{38}, {39, 40, 41}}},
    {"IDD_OBJPAGE_GROUP", 12, RulesBlockTypes},
    {"IDD_OBJPAGE_GROUP", 12, RulesBlockClassKinds},
    {"IDD_OBJPAGE_GROUP", 12, {{19}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {21, 22, 23, 24, 25, 26, 27, 28}, {29, 30, 31}}},
    {"IDD_OBJPAGE_GROUP", 12, {{26}, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}, {29, 30, 31}}},
    {"IDD_INSERT_GROUP", 40, RulesBlockTypes},
    {"IDD_INSERT_GROUP", 40, RulesBlockClassKinds},
    // The regression window (RegressionWindow): the two chart kinds outside
    // the equation, the stepwise box and the model list in it.
    {"IDD_212_REGMUL", 0, {{14, 17}, {9, 12}}},
    // The principal components window (AcpWindow): matrix and diagram with
    // the correlations, observations and criteria with the maps.
    {"IDD_210_ACPM", 0, {{6, 7}, {4, 5}}},
    // The numeric classes window (NumericClassesWindow): the refusal takes
    // the place of the views; the histogram's place holds the value list.
    {"IDD_150_CLASSENUM", 0, {{25}, {26, 27, 28}}},
    {"IDD_150_CLASSENUM", 0, {{7}, {29}}},
    // The results browser (ResultsBrowser): the answers list takes the table's place.
    {"IDD_140_AFFTAB", 0, {{9}, {30, 31, 32}}},
    // The coding panel (CodingPanelWindow): the value editor of the coded
    // question's type, closed lists, a code with its list or a number.
    {"IDD_300_DECRIRE", 0, {{6, 7, 100}, {4, 9, 11}, {8}}},
    {"IDD_300_DECRIRE1", 0, {{6, 7, 100}, {4, 9, 11}, {8}}},
    // The publishing wizard's security page (PublishSecurityPage): the
    // identifiers from a file, from a directory script or from an account.
    {"IDD_PUBLISH_SECURITY", 0, {{11, 12}, {13, 14}, {15, 16, 17, 18}}},
    // The download wait (ImportNetWaitDialog): a message or the page being fetched.
    {"#32829", 0, {{4}, {5, 6}}},
    // The profile dialog (ProfileDialog): the conditions, or the expression with its syntax help.
    {"#32844", 0, {{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 25}, {23, 26, 27, 28, 29, 30}}},
    // and the condition's value: one list, the other, a value, or the text box with the
    // values' hint (numbers in a list) or the words' hint.
    {"#32844", 0, {{15}, {16}, {17}, {18, 19}}},
    {"#32844", 0, {{15}, {16}, {17}, {18, 20}}},
    {"#32844", 0, {{19}, {20}}},
    // Its compact layout shows the condition's value controls in the same turns.
    {"#32845", 0, {{15}, {16}, {17}, {18, 19}}},
    {"#32845", 0, {{15}, {16}, {17}, {18, 20}}},
    {"#32845", 0, {{19}, {20}}},
    // The screen forms' copies of both layouts, in the same turns.
    {"#32846", 0, {{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 25}, {23, 26, 27, 28, 29, 30}}},
    {"#32846", 0, {{15}, {16}, {17}, {18, 19}}},
    {"#32846", 0, {{15}, {16}, {17}, {18, 20}}},
    {"#32846", 0, {{19}, {20}}},
    {"#32847", 0, {{15}, {16}, {17}, {18, 19}}},
    {"#32847", 0, {{15}, {16}, {17}, {18, 20}}},
    {"#32847", 0, {{19}, {20}}},
    // The computation wizard's source page (ComputationPages): the
    // calculator's keys and list or the assisted editor's three lists; the
    // note to choose a variable takes the edit box's place.
    {"IDD_STUDY_BASICSOURCE",
     0,
     {{40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 17}, {18, 19, 20}}},
    {"IDD_STUDY_BASICSOURCE", 0, {{7}, {8}}},
    // The decomposition of a tree node (SheetDecomposeDialog): by a variable
    // or by profiles; a closed variable's branches or a numeric one's limits.
    {"IDD_SHEET_DECOMPOSE", 0, {{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {19, 20, 21, 22, 23, 24, 25}}},
    {"IDD_SHEET_DECOMPOSE", 0, {{7, 8, 9, 10, 11, 12, 13, 14}, {15, 16, 17, 18}}},
    // The action after saving, in the publishing wizard (PublishLinkPage)
    // and for one form (FormLinkDialog): the controls of the chosen action.
    {"IDD_PUBLISH_LINK", 0, {{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {15, 16}, {17, 18, 19}, {21, 22, 23}, {11, 12}}},
    {"#32816", 0, {{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 18}, {19, 20, 21}, {22, 23, 24}, {11, 12, 13}}},
    // The answers download (DownloadDialog): an online account, a server of
    // one's own or a file.
    {"IDD_STUDY_DOWNLOAD", 0, {{6, 7, 8, 9, 10, 11}, {12, 13, 14, 15, 16, 17, 18, 19}, {20, 21, 22, 23}}},
    // The publishing server page (PublishServerPage): the online service or
    // a server of one's own; the test account's note or the account's login.
    {"IDD_PUBLISH_SERVER", 0, {{6, 7, 8, 9, 10, 11, 12, 13, 14}, {15, 16, 17, 18, 19, 20, 21, 22, 24}}},
    {"IDD_PUBLISH_SERVER", 0, {{8}, {9, 10, 11, 12}}},
    // The click action of drawn objects (ObjectRulesPage): the controls of
    // the chosen action; the calculation or the outside script; the text
    // box's own setting or the media's; the media's or the text box sheet's.
    {"IDD_OBJPAGE_ACTION",
     0,
     {{8, 11, 12},
      {13, 14},
      {15, 16},
      {17, 18, 19, 20},
      {22, 23, 24},
      {25, 26},
      {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39},
      {40, 41}}},
    {"IDD_OBJPAGE_ACTION", 0, {{44, 45}, {46}}},
    {"IDD_OBJPAGE_ACTION", 0, {{47}, {48, 49, 50}}},
    {"IDD_OBJPAGE_ACTION", 0, {{48, 49, 50}, {51, 52}}},
    // The merge of variables (MergeDialog): the count of possible answers,
    // or the multiple merge's naming and values.
    {"IDD_280_FUSION", 0, {{5, 8}, {40, 41, 42, 43, 44, 45}}},
    // The entry controls' format (EntryControlPages): a fixed length or a pattern.
    {"IDD_128_CTRLCODE", 0, {{27, 29}, {30, 301}}},
    // A group of questions (GroupDialog): a battery's categories or a
    // table's columns.
    {"IDD_128_GROUPE40", 0, {{19, 201, 17, 50, 51}, {24, 202, 23, 52}}},
    // The conditional formats (ResultsFormatsDialog): the parameters of the
    // rule's mode; a fill colour or a pictogram.
    {"IDD_RESULTS_FORMATS", 0, {{10, 11}, {12, 13, 14}, {15, 16, 17, 18}, {19, 20, 21}}},
    {"IDD_RESULTS_FORMATS", 0, {{25}, {26, 27}}},
    // The variable card's table page (VariableTablePage): the reference data
    // or the reference profile.
    {"IDD_OBJPAGE_VARTABLE", 0, {{21, 22, 23}, {24, 25, 26, 27}}},
    // The chart pages of the result cards (ResultsGraphicPage::Refresh):
    // the colours of the chosen colouring, one or two colours and the
    // gradient, a palette or the series' own colours.
    {"IDD_OBJPAGE_VARGRAPHIC", 0, {{10, 11, 12}, {13}, {14}}},
    {"IDD_OBJPAGE_GROUPGRAPHIC", 0, {{10, 11, 12}, {13}, {14}}},
    {"IDD_OBJPAGE_CHARGRAPHIC", 0, {{10, 11, 12}, {13}, {14}}},
    {"IDD_OBJPAGE_COMPGRAPHIC", 0, {{10, 11, 12}, {13}, {14}}},
    // The variable's chart page (VariableGraphicPage::Refresh): the display
    // options of a chart, those of a box plot, or the map's button.
    {"IDD_OBJPAGE_VARGRAPHIC", 0, {{25, 26, 27, 28, 29, 30}, {25, 31, 32, 33, 34, 35}, {40}}},
    // The group's chart page (GroupGraphicPage::Refresh): the options of a
    // chart or the map's button; the options of nominal, mixed or numeric groups.
    {"IDD_OBJPAGE_GROUPGRAPHIC", 0, {{24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}, {41}}},
    {"IDD_OBJPAGE_GROUPGRAPHIC", 0, {{24, 25, 26, 27, 28, 29, 39}, {28, 30, 31, 32, 33, 36, 37, 39}, {34, 35, 36, 37, 38}}},
    // The recoding by the lexicon (analysis/text/variables/RecodingDialog
    // Refresh): the choices of a closed variable, of a modified text or of
    // lexical measures.
    {"IDD_200_RECLEX", 0, {{12, 16, 32}, {7, 8, 14, 26, 27, 28, 29, 31, 34, 38, 39}, {20, 21, 22, 25, 30, 45}}},
};

std::vector<int> GroupsOf(const ShownInTurnEntry& e, int id)
{
    std::vector<int> out;
    for (size_t g = 0; g < e.groups.size(); ++g)
        for (int offset : e.groups[g])
            if (e.base + offset == id)
                out.push_back(static_cast<int>(g));
    return out;
}

layoutcheck::ShownInTurn ShownInTurnOf(const std::string& dialog)
{
    return [dialog](int first, int second)
    {
        for (const ShownInTurnEntry& e : ShownInTurnEntries)
        {
            if (dialog != e.dialog)
                continue;
            std::vector<int> a = GroupsOf(e, first), b = GroupsOf(e, second);
            bool shared = false;
            for (int g : a)
                shared = shared || std::find(b.begin(), b.end(), g) != b.end();
            if (!a.empty() && !b.empty() && !shared)
                return true;
        }
        return false;
    };
}

// Push buttons the program draws as icons (an IconButton attached at the
// dialog's start): their template text is never drawn, so it need not fit.
struct IconButtons
{
    const char* dialog;
    std::vector<int> ids;
};

const IconButtons IconButtonTemplates[] = {
    // The sheet viewer's and the data-entry bands (SheetDialog's icons, the
    // new-observation band's save and go on, the modification band's moves
    // and delete, and FormScannerDialog's delete and accept).
    {"#32883", {1, 4, 5, 13, 16, 17}},
    {"#32814", {1, 2, 4, 20}},
    {"#32817", {1, 2, 4, 17, 21, 22, 23, 24, 25}},
    {"#32819", {1, 2, 4}},
    {"#32820", {1, 2, 27, 28}},
    // The study dialogs' new, edit and delete buttons (StudyIconButtons).
    {"IDD_STUDY_REPORTS", {4, 5}},
    {"IDD_STUDY_BASICSOURCE", {5, 6}},
    {"IDD_STUDY_BASICMODELS", {4, 5, 6}},
};

bool IsIconButton(const Fault& f)
{
    for (const IconButtons& b : IconButtonTemplates)
        if (f.dialog == b.dialog && f.rule == Rule::TextCut &&
            std::find(b.ids.begin(), b.ids.end(), f.firstId) != b.ids.end())
            return true;
    return false;
}

// A fault the templates mean: the control and the reason.
struct Allowed
{
    const char* dialog;
    Rule rule;
    int firstId;
    int secondId;
};

const Allowed IntendedFaults[] = {
    // The scanner band's reading instruction is drawn over the sheet, below
    // the band: FormScannerDialog moves it by half the dialog's growth.
    {"#32820", Rule::Outside, 26, 0},
    // The full-screen view's OK and Cancel only take Enter and Escape: the
    // view's pane covers them (FullScreen moves OK out of sight).
    {"IDD_001_PLEINECRAN", Rule::TextCut, 1, 0},
    {"IDD_001_PLEINECRAN", Rule::TextCut, 2, 0},
};

bool Matches(const Fault& f, const Allowed& a)
{
    return f.dialog == a.dialog && f.rule == a.rule && f.firstId == a.firstId && f.secondId == a.secondId;
}

bool IsAllowed(const Fault& f)
{
    if (IsIconButton(f))
        return true;
    for (const Allowed& a : IntendedFaults)
        if (Matches(f, a))
            return true;
    return false;
}

class DialogLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        SetDisplay(std::make_unique<HeadlessDisplay>(Size{1600, 1000}));
        ASSERT_TRUE(RegisterStandardControls());
        ASSERT_TRUE(RegisterTickListBoxClass());
        ASSERT_TRUE(GridCtrl::RegisterWindowClass());
    }

    // Every fault of every template of the bundle, before any exception.
    static std::vector<Fault> FaultsOf(const ResourceBundle& bundle)
    {
        std::vector<Fault> all;
        RegisterResourceBundle(&bundle);
        for (int i = 0; i < bundle.dialogCount; ++i)
        {
            const DialogTemplate& t = bundle.dialogs[i];
            for (Fault& f : layoutcheck::CheckDialogLayout(t, ShownInTurnOf(layoutcheck::TemplateName(t))))
                all.push_back(std::move(f));
        }
        UnregisterResourceBundle(&bundle);
        return all;
    }

    // Every fault but the intended ones, one failure each.
    static void ExpectCleanBundle(const ResourceBundle& bundle)
    {
        ASSERT_GT(bundle.dialogCount, 0) << bundle.name;
        int faults = 0;
        for (const Fault& f : FaultsOf(bundle))
            if (!IsAllowed(f))
            {
                ++faults;
                ADD_FAILURE() << layoutcheck::RuleName(f.rule) << ": " << f.message;
            }
        EXPECT_EQ(faults, 0) << "templates checked: " << bundle.dialogCount;
    }
};

TEST_F(DialogLayoutTest, EveryTemplateOfTheStudyProgramIsLaidOutCleanly)
{
    ExpectCleanBundle(resources::SuiteResources());
}

TEST_F(DialogLayoutTest, EveryTemplateOfTheAnalysisProgramIsLaidOutCleanly)
{
    ExpectCleanBundle(resources::QuorinResources());
}

// The template of either program's bundle, by the name the check gives it.
const DialogTemplate* FindChecked(const std::string& name)
{
    for (const ResourceBundle* bundle : {&resources::SuiteResources(), &resources::QuorinResources()})
        for (int i = 0; i < bundle->dialogCount; ++i)
            if (layoutcheck::TemplateName(bundle->dialogs[i]) == name)
                return &bundle->dialogs[i];
    return nullptr;
}

bool HasControl(const DialogTemplate& t, int id)
{
    for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == id)
            return true;
    return false;
}

// An exception that no longer matches anything would hide the next fault of
// its place: each names controls of its template, and each allowed fault is
// still found.
TEST_F(DialogLayoutTest, EveryExceptionStillMatchesItsTemplate)
{
    for (const ShownInTurnEntry& e : ShownInTurnEntries)
    {
        const DialogTemplate* t = FindChecked(e.dialog);
        ASSERT_NE(t, nullptr) << e.dialog;
        for (const std::vector<int>& group : e.groups)
            for (int offset : group)
                EXPECT_TRUE(HasControl(*t, e.base + offset)) << e.dialog << " " << e.base + offset;
    }
    for (const IconButtons& b : IconButtonTemplates)
    {
        const DialogTemplate* t = FindChecked(b.dialog);
        ASSERT_NE(t, nullptr) << b.dialog;
        for (int id : b.ids)
            EXPECT_TRUE(HasControl(*t, id)) << b.dialog << " " << id;
    }
    std::vector<Fault> all = FaultsOf(resources::SuiteResources());
    for (Fault& f : FaultsOf(resources::QuorinResources()))
        all.push_back(std::move(f));
    const auto expectFound = [&all](const Allowed& a)
    {
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&a](const Fault& f) { return Matches(f, a); }))
            << a.dialog << " " << layoutcheck::RuleName(a.rule) << " " << a.firstId;
    };
    for (const Allowed& a : IntendedFaults)
        expectFound(a);
}

using FaultKey = std::tuple<Rule, int, int>;

struct FixtureCase
{
    const char* dialog;
    std::set<FaultKey> expected;
};

const FixtureCase FixtureCases[] = {
    {"IDD_LAYOUT_CLEAN", {}},
    {"IDD_LAYOUT_OVERLAP", {{Rule::Overlap, 1, 2}}},
    {"IDD_LAYOUT_OUTSIDE", {{Rule::Outside, 1, 0}}},
    {"IDD_LAYOUT_LOW", {{Rule::TooLow, 1, 0}}},
    {"IDD_LAYOUT_CUT", {{Rule::TextCut, 1, 0}, {Rule::TextCut, 2, 0}}},
    {"IDD_LAYOUT_STRADDLE", {{Rule::Overlap, 1, 2}}},
    {"IDD_LAYOUT_PAGE", {{Rule::Overlap, 1, 2}}},
    {"IDD_LAYOUT_IN_TURN", {{Rule::Overlap, 4, 5}}},
    {"IDD_LAYOUT_UNKNOWN", {{Rule::NotMade, 0, 0}}},
};

TEST_F(DialogLayoutTest, FindsEachKindOfFaultInTemplatesMadeWithThem)
{
    const ResourceBundle& bundle = resources::LayoutFixtureResources();
    RegisterResourceBundle(&bundle);
    for (const FixtureCase& c : FixtureCases)
    {
        const DialogTemplate* t = FindDialogTemplate(c.dialog);
        ASSERT_NE(t, nullptr) << c.dialog;
        std::set<FaultKey> found;
        std::string messages;
        for (const Fault& f : layoutcheck::CheckDialogLayout(*t))
        {
            EXPECT_EQ(f.dialog, c.dialog);
            found.insert({f.rule, f.firstId, f.secondId});
            messages += f.message + "\n";
        }
        EXPECT_EQ(found, c.expected) << c.dialog << "\n" << messages;
    }
    UnregisterResourceBundle(&bundle);
}

TEST_F(DialogLayoutTest, PairsTheCallerShowsInTurnMayOverlap)
{
    const ResourceBundle& bundle = resources::LayoutFixtureResources();
    RegisterResourceBundle(&bundle);
    const DialogTemplate* t = FindDialogTemplate("IDD_LAYOUT_IN_TURN");
    ASSERT_NE(t, nullptr);
    std::vector<std::pair<int, int>> asked;
    const auto inTurn = [&asked](int first, int second)
    {
        asked.emplace_back(first, second);
        return first == 4 && second == 5;
    };
    EXPECT_TRUE(layoutcheck::CheckDialogLayout(*t, inTurn).empty());
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4, 5}}));
    UnregisterResourceBundle(&bundle);
}

TEST_F(DialogLayoutTest, AnOverlapNamesTheTemplateAndBothControls)
{
    const ResourceBundle& bundle = resources::LayoutFixtureResources();
    RegisterResourceBundle(&bundle);
    const DialogTemplate* t = FindDialogTemplate("IDD_LAYOUT_OVERLAP");
    ASSERT_NE(t, nullptr);
    std::vector<Fault> faults = layoutcheck::CheckDialogLayout(*t);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].message.find("IDD_LAYOUT_OVERLAP"), std::string::npos) << faults[0].message;
    EXPECT_NE(faults[0].message.find("\"OK\""), std::string::npos) << faults[0].message;
    EXPECT_NE(faults[0].message.find("\"Annuler\""), std::string::npos) << faults[0].message;
    UnregisterResourceBundle(&bundle);
}

} // namespace

namespace
{

// No control of either program shows a misspelt text: the presentation
// condition's "modalités", and the study server's one name "QuorinOnline".
TEST(DialogTextsTest, NoControlShowsAKnownMisspelling)
{
    const char* const misspelt[] = {"modlités", "QuorinOnLine"};
    int texts = 0;
    for (const ResourceBundle* bundle : {&resources::SuiteResources(), &resources::QuorinResources()})
        for (int d = 0; d < bundle->dialogCount; ++d)
        {
            const DialogTemplate& t = bundle->dialogs[d];
            for (int i = 0; i < t.itemCount; ++i)
            {
                if (t.items[i].text == nullptr)
                    continue;
                ++texts;
                const std::string text = t.items[i].text;
                // The templates' texts in the program's code page or as written.
                for (const char* word : misspelt)
                    for (const std::string& form : {std::string(Literal(word).GetText()), std::string(word)})
                        EXPECT_EQ(text.find(form), std::string::npos)
                            << layoutcheck::TemplateName(t) << " control " << t.items[i].id << ": " << text;
            }
        }
    EXPECT_GT(texts, 1000) << "the templates' texts were read";
}

} // namespace
