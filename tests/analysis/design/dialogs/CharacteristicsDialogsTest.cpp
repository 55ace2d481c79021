/*
 * Checks the dialog that copies characteristics between questions, and the theme dialog, by
 * driving them on a headless display. A test fills the global survey, queues a step with OnDialog,
 * then calls the function that opens the dialog; its modal loop runs the step, which must end with
 * OK or Cancel for the call to return. Steps keep what they read in locals that are compared
 * afterwards. The fixture empties the survey and the designer's state around each test, since both
 * are shared.
 */
#include "analysis/design/dialogs/CharacteristicsDialogs.h"

#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/support/StaticColour.h"
#include "platform/win/Dialogs.h"
#include "analysis/shell/draw/Colors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorin;

namespace
{

using platform::HWND;

class CharacteristicsDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Display() casts the current display to HeadlessDisplay unchecked, so this one must be in
        // place before a step is queued.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        Clear();
    }
    void TearDown() override { Clear(); }
    void Clear()
    {
        Designer() = DesignerState{};
        FreeQuestions(TheSurvey());
        TheSurvey().questionnaire.Clear();
        TheSurvey().observationCount = 0;
        // The theme dialog writes into this template, so a theme left by one test would otherwise
        // reach the next.
        TheSurvey().questionTemplate = *InitQuestion();
        TheSurvey().modified = false;
    }
    SurveyDocument& Doc() { return TheSurvey(); }
    QuestionRecord& Add(const QuestionFields& fields, const char* label)
    {
        AppendTestQuestion(Doc(), fields);
        QuestionRecord& r = Doc().Question(Doc().QuestionCount() - 1);
        r.Libelle.Set(label);
        // Rows are selected by number, so the row order must take in the new question before
        // SelectRows is called.
        RebuildRowOrder(Doc());
        return r;
    }
    static platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    static void OnDialog(std::function<void(HWND)> step)
    {
        // The active window is looked up when the step runs, because the dialog does not exist yet
        // when it is queued. Locals the step captures by reference must live until the opening
        // call returns.
        Display().QueueStep([step] { step(platform::GetActiveWindow()); });
    }
    // WM_COMMAND carries the control in the low word and the notification in the high word: id 5
    // with CBN_SELCHANGE reports a new choice in combo 5, and code 0 is a button click.
    static void Command(HWND dialog, int id, int code = 0)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                    static_cast<platform::WPARAM>((static_cast<unsigned>(code) << 16) | static_cast<unsigned>(id)), 0);
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 2000);
        return text;
    }
    static std::vector<std::string> ListLines(HWND dialog, int id)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < GetListCount(dialog, id); i++)
        {
            std::string line;
            GetListItemText(dialog, id, i, &line);
            lines.push_back(line);
        }
        return lines;
    }
    // Rows selected with the first as the current row.
    void SelectRows(std::initializer_list<int> rows)
    {
        ClearSelection();
        for (int r : rows)
            SelectRow(r, 3, 1);
        // Set after the loop so that the first row is current whatever SelectRow did. The list
        // must not be empty, as its first element is read unchecked.
        Designer().currentRow = *rows.begin();
    }
};

// One model and one target question with the check's result: 1 when the copy would change how the
// target's recorded answers are stored, 0 otherwise.
struct CopyCase
{
    const char* what;
    QuestionFields model;
    QuestionFields target;
    int groups;
    int observations;
    int expected;
};

// Type alone does not decide: a single choice and a scale of three categories share a storage,
// while three categories against two do not. The multiple model against a single target gives 1,
// but the same pair gives 0 when only group 4 is copied or when there are no observations.
TEST_F(CharacteristicsDialogsTest, ACopyWithAnswersMustKeepEveryTargetsStorage)
{
    const QuestionFields multiple{.type = 2, .maxAnswers = 2, .categories = "a;b;c", .categoryCount = 3};
    const QuestionFields single{.type = 1, .maxAnswers = 1, .categories = "a;b;c", .categoryCount = 3};
    const QuestionFields scale{.type = 5, .maxAnswers = 1, .categories = "x;y;z", .categoryCount = 3};
    const QuestionFields fewer{.type = 1, .maxAnswers = 1, .categories = "a;b", .categoryCount = 2};
    const QuestionFields integer{.type = 4, .numberKind = 2};
    const QuestionFields decimal{.type = 4, .numberKind = 3};
    const QuestionFields text{.type = 6};
    const QuestionFields date{.type = 8};
    const CopyCase cases[] = {
        {"closed single from a multiple model", multiple, single, 3, 5, 1},
        {"the same storage", single, scale, 3, 5, 0},
        {"another category count", single, fewer, 3, 5, 1},
        {"entry controls only", multiple, single, 4, 5, 0},
        {"no answers yet", multiple, single, 3, 0, 0},
        {"numbers of another storage", integer, decimal, 7, 5, 1},
        {"numbers of one storage", integer, integer, 3, 5, 0},
        {"a text from a date", date, text, 3, 5, 1},
    };
    for (const CopyCase& c : cases)
    {
        // Each case needs its model at index 0 and its target at index 1, so the former pair must
        // go first.
        Clear();
        Add(c.model, "Mod\xE8le");
        Add(c.target, "Cible");
        Doc().observationCount = c.observations;
        SetCopyTarget(Doc(), 1, true);
        EXPECT_EQ(CheckCopyWithAnswers(Doc(), 0, c.groups), c.expected) << c.what;
    }
}

// Rows 0 and 2 are selected and question 0 is the model, so the list offers 1 and 2 with only 2
// marked. With combo entry 1 as the model the list becomes 0 and 2: the model is left out of its
// own targets.
TEST_F(CharacteristicsDialogsTest, AnotherModelInTheComboLeavesTheTargetList)
{
    Add({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2}, "Premi\xE8re");
    Add({.type = 1, .name = "B", .categories = "a;b", .categoryCount = 2}, "Deuxi\xE8me");
    Add({.type = 1, .name = "C", .categories = "a;b", .categoryCount = 2}, "Troisi\xE8me");
    SelectRows({0, 2});
    std::vector<std::string> before, after;
    int selectedBefore = -1;
    OnDialog([&](HWND dialog) {
        before = ListLines(dialog, 3);
        selectedBefore = GetListSelectedCount(dialog, 3);
        (void)SetComboSelection(dialog, 5, 1);
        // Setting a combo's selection from code sends no notification, so the change is reported
        // by hand.
        Command(dialog, 5, platform::CBN_SELCHANGE);
        after = ListLines(dialog, 3);
        Command(dialog, platform::IDCANCEL);
    });
    OpenCopyCharacteristicsDialog(Doc());
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(selectedBefore, 1);
    EXPECT_EQ(before[0], GetQuestionListLabel(Doc(), 1));
    EXPECT_EQ(after, (std::vector<std::string>{GetQuestionListLabel(Doc(), 0), GetQuestionListLabel(Doc(), 2)}));
    // Cancelled: no question changed, every mark cleared.
    EXPECT_FALSE(Doc().modified);
    for (int q = 0; q < 3; q++)
    {
        EXPECT_FALSE(IsCopyTarget(Doc(), q));
        EXPECT_EQ(Doc().Runtime(q).listExclusion, 0);
    }
}

// Three presses of OK in one step: without a target, without a group, then with both. Control 9 is
// read after each refusal, before the next press can change it.
TEST_F(CharacteristicsDialogsTest, OkNeedsTargetsAndGroupsAndThenCopies)
{
    Add({.type = 2, .maxAnswers = 2, .name = "M", .categories = "un;deux;trois", .categoryCount = 3}, "Mod\xE8le");
    Add({.type = 1, .name = "T", .categories = "a;b", .categoryCount = 2}, "Cible");
    SelectRows({0});
    std::string noTarget, noGroup;
    bool closedEarly = false;
    OnDialog([&](HWND dialog) {
        Command(dialog, platform::IDOK);
        noTarget = Text(dialog, 9);
        (void)SelectListItems(dialog, 3, 0, true);
        Command(dialog, platform::IDOK);
        noGroup = Text(dialog, 9);
        closedEarly = !platform::IsWindow(dialog);
        (void)CheckDlgItem(dialog, 31, 1);
        Command(dialog, platform::IDOK);
    });
    OpenCopyCharacteristicsDialog(Doc());
    EXPECT_EQ(noTarget, TranslateScreenText(FrenchText("Sélectionner les questions dans la liste.")));
    EXPECT_EQ(noGroup, TranslateScreenText(FrenchText("Sélectionner les caractéristiques à recopier.")));
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(Doc().Question(1).Type, 2);
    EXPECT_EQ(Doc().Question(1).NbModalites, 3);
    // The name is not copied: type and category count come from M, but the target remains T.
    EXPECT_STREQ(Doc().Question(1).Variable.Get(), "T");
    EXPECT_TRUE(Doc().modified);
}

// The explanation reads in the interface colour and the message line in the
// alert colour; the other statics keep the system's.
TEST_F(CharacteristicsDialogsTest, TheExplanationAndTheMessageLineHaveTheirColours)
{
    Add({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2}, "Premi\xE8re");
    Add({.type = 1, .name = "B", .categories = "a;b", .categoryCount = 2}, "Deuxi\xE8me");
    SelectRows({0, 1});
    platform::ColorRef explanation = 0, message = 0, count = 0;
    OnDialog([&](HWND dialog) {
        explanation = StaticTextColour(dialog, platform::GetDlgItem(dialog, 12));
        message = StaticTextColour(dialog, platform::GetDlgItem(dialog, 9));
        count = StaticTextColour(dialog, platform::GetDlgItem(dialog, 10));
        Command(dialog, platform::IDCANCEL);
    });
    OpenCopyCharacteristicsDialog(Doc());
    EXPECT_EQ(explanation, GetPaletteColor(-1));
    EXPECT_EQ(message, GetPaletteColor(-2));
    EXPECT_EQ(count, StaticColourUntouched);
}

TEST_F(CharacteristicsDialogsTest, ThemesAreListedUpperCasedAndStoredAsTyped)
{
    Add({.type = 4}, "Sans th\xE8me");
    Add({.type = 4}, "Avec").Theme.Set("Sant\xE9");
    std::vector<std::string> themes;
    OnDialog([&](HWND dialog) {
        for (int i = 0; i < GetComboCount(dialog, 3); i++)
        {
            std::string item;
            GetComboItemText(dialog, 3, i, &item);
            themes.push_back(item);
        }
        SetDlgItemString(dialog, 3, "Budget du m\xE9nage et d\xE9penses");
        SetDlgItemString(dialog, 4, "Loyer");
        Command(dialog, platform::IDOK);
    });
    // The dialog edits the survey's question template, not one of its questions; it returns 1 for
    // OK and 0 for Cancel.
    ASSERT_EQ(OpenThemeDialog(Doc()), 1);
    EXPECT_EQ(themes, (std::vector<std::string>{TranslateScreenText(FrenchText("INDEFINI")), "SANT\xE9"}));
    // The stored theme is cut to 19 characters, which here leaves "Budget du ménage et"; the case
    // is kept as typed.
    EXPECT_STREQ(Doc().questionTemplate.Theme.Get(), std::string("Budget du m\xE9nage et d\xE9penses").substr(0, 19).c_str());
    EXPECT_STREQ(Doc().questionTemplate.SousTheme.Get(), "Loyer");
}

TEST_F(CharacteristicsDialogsTest, ACancelledThemeLeavesTheQuestionAsItWas)
{
    Doc().questionTemplate.Theme.Set("Avant");
    OnDialog([](HWND dialog) {
        SetDlgItemString(dialog, 3, "Apres");
        Command(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(OpenThemeDialog(Doc()), 0);
    EXPECT_STREQ(Doc().questionTemplate.Theme.Get(), "Avant");
}

} // namespace
