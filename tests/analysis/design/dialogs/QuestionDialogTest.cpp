/*
 * Tests the question dialog and the dialogs around it: entry controls, scales, scores, formulas,
 * groups, conditions and the question library. A test queues a step, then opens the dialog, whose
 * modal loop runs the step; the step reads controls, types and presses OK or Cancel. For a dialog
 * inside a dialog, the outer step queues the inner one just before the command that opens it.
 * Results are read from the global survey, its question template and the designer's state, which
 * the fixture resets. Tests that change settings, languages or shared fonts put them back
 * themselves.
 */
#include "analysis/design/dialogs/CategoryDialogs.h"
#include "analysis/design/dialogs/FormulaDialogs.h"
#include "analysis/design/dialogs/QuestionDialog.h"
#include "analysis/design/library/LibraryInstall.h"
#include "analysis/design/library/LibraryDialog.h"
#include "analysis/design/library/QuestionLibrary.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Formulas.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "tests/support/StaticColour.h"
#include "analysis/shell/ShellServices.h"
#include "core/Service.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace quorin;

namespace
{

using platform::HWND;

// The program's own survey on the headless display, the question dialog driven by steps.
class QuestionDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        // Tests read the last logged box to learn why a page was refused, so boxes from an earlier
        // test must not remain.
        platform::ClearMessageBoxLog();
        Clear();
    }
    void TearDown() override { Clear(); }
    void Clear()
    {
        // This also drops the neighbours' callbacks a test installed; some of them capture that
        // test's locals by reference and must not outlive it.
        Designer() = DesignerState{};
        FreeQuestions(TheSurvey());
        TheSurvey().questionnaire.Clear();
        TheSurvey().observationCount = 0;
        // The dialog works on this template while it is open, so a leftover definition would be
        // visible to the next test.
        TheSurvey().questionTemplate = *InitQuestion();
    }
    SurveyDocument& Doc() { return TheSurvey(); }
    void Add(const QuestionFields& fields, const char* label)
    {
        AppendTestQuestion(Doc(), fields);
        Doc().Question(Doc().QuestionCount() - 1).Libelle.Set(label);
        // Previous and Next, insertion and the group's selection go by rows, so the order is
        // rebuilt after each added question.
        RebuildRowOrder(Doc());
    }
    static platform::HeadlessDisplay& Display()
    {
        return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    }
    // Runs the step on the dialog the next modal loop shows.
    static void OnDialog(std::function<void(HWND)> step)
    {
        Display().QueueStep([step] { step(platform::GetActiveWindow()); });
    }
    static bool Visible(HWND dialog, int id) { return platform::IsWindowVisible(platform::GetDlgItem(dialog, id)); }
    static bool Enabled(HWND dialog, int id) { return IsDlgItemEnabled(dialog, id) != 0; }
    static void Command(HWND dialog, int id) { (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0); }
    // Sets the check mark before sending the command, because a handler that reads the button's
    // state expects it already changed. Other radio buttons are not cleared here: a test that
    // moves from one type to another unchecks the old button itself, as with 12 before a click on
    // 15.
    static void Click(HWND dialog, int id)
    {
        (void)CheckDlgItem(dialog, id, 1);
        Command(dialog, id);
    }
    static std::string Text(HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 2000);
        return text;
    }
};

TEST_F(QuestionDialogTest, AClosedQuestionShowsItsCategoriesAndTheNumericOneItsOwnControls)
{
    Add({.type = 1, .name = "FRUIT", .categories = "a ; b ;", .categoryCount = 2}, "Fruit");
    // Collects the ids that should be visible but are not, so that a failure names the controls
    // instead of giving a bare false.
    std::vector<int> hidden;
    bool answers = true;
    std::string caption, controlsDialog;
    OnDialog([&](HWND dialog) {
        for (int id : {24, 25, 22, 23, 53})
            if (!Visible(dialog, id))
                hidden.push_back(id);
        // Fields 33 and 34 must both be hidden for a single choice; finding either one makes the
        // check fail.
        answers = Visible(dialog, 33) || Visible(dialog, 34);
        char text[100] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        // "&Numérique", then "Cont&rôles...": the numeric page opens inside.
        (void)CheckDlgItem(dialog, 12, 0);
        Click(dialog, 15);
        // Queued before command 52, since that command runs the page's own modal loop and returns
        // only when the page has closed.
        OnDialog([&](HWND controls) {
            // Controls 30 and 27 together identify the numeric page. The stored question is still
            // of type 1 at this point, so the page must follow the type chosen in the open dialog.
            controlsDialog = platform::GetDlgItem(controls, 30) != nullptr && platform::GetDlgItem(controls, 27) != nullptr
                                 ? "numeric" : "other";
            Command(controls, platform::IDCANCEL);
        });
        Command(dialog, 52);
        Command(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(OpenQuestionDialog(Doc(), 0, false), platform::IDCANCEL);
    EXPECT_TRUE(hidden.empty()) << ::testing::PrintToString(hidden);
    EXPECT_FALSE(answers);
    // Questions are counted from 0 in the document and from 1 on screen: index 0 is shown as n° 1.
    EXPECT_EQ(caption, FrenchText("Question n° 1"));
    EXPECT_EQ(controlsDialog, "numeric") << "IDD_128_CTRLNUME has the bounds and the decimal box";
    EXPECT_EQ(Doc().Question(0).Type, 1) << "cancel stores nothing";
}

// One step makes three attempts: no category, 300 categories against a limit of 255, then a valid
// list. The first two must leave the window alive with a message in control 6, and only the last
// one ends the dialog.
TEST_F(QuestionDialogTest, AnInvalidDefinitionKeepsTheDialogOpenWithItsMessage)
{
    Add({.type = 1, .name = "FRUIT", .categories = "a ; b ;", .categoryCount = 2}, "Fruit");
    bool stayed = false, shown = false;
    std::string message, tooMany;
    OnDialog([&](HWND dialog) {
        SetDlgItemString(dialog, 25, "");
        Command(dialog, platform::IDOK);
        stayed = platform::IsWindow(dialog);
        shown = Visible(dialog, 6) && !Visible(dialog, 35);
        message = Text(dialog, 6);
        std::string many;
        for (int k = 1; k <= 300; k++)
            many += "c" + std::to_string(k) + ";";
        SetDlgItemString(dialog, 25, many);
        Command(dialog, platform::IDOK);
        tooMany = Text(dialog, 6);
        SetDlgItemString(dialog, 25, "Pomme;Poire;pomme");
        Command(dialog, platform::IDOK);
    });
    EXPECT_EQ(OpenQuestionDialog(Doc(), 0, false), QuestionDialogCommitted);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(shown);
    EXPECT_EQ(message, FrenchText("Vous n'avez pas indiqué les modalités pour cette question."));
    EXPECT_EQ(tooMany, FrenchText("Une question fermée a au maximum 255 modalités."));
    // Typed categories are rewritten with " ; " between them and " ;" at the end. The third
    // differs from the first only by case, which counts as a duplicate, so it gets an underscore
    // and the count stays 3.
    EXPECT_STREQ(Doc().Question(0).Modalites.Get(), "Pomme ; Poire ; pomme_ ;");
    EXPECT_EQ(Doc().Question(0).NbModalites, 3);
    EXPECT_TRUE(Doc().modified);
    EXPECT_EQ(Designer().editAction, EditConfirmed);
}

// A name typed over a stored question's is its new name, a change of case
// alone too (the question's own name is no clash); another question's name,
// in any case, is made unique.
TEST_F(QuestionDialogTest, ARenameTakesTheTypedNameEvenWhenOnlyItsCaseChanges)
{
    struct Case
    {
        const char* typed;
        // What question 0 is called afterwards. "q1" clashes with the other question's "Q1" and
        // becomes "q2": the number goes up and the typed case is kept.
        const char* stored;
    } cases[] = {{"AGE", "AGE"}, {"Age", "Age"}, {"age", "age"}, {"q1", "q2"}, {"REVENU", "REVENU"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Clear();
        Add({.type = 4, .name = "age"}, "Votre \xE2ge");
        Add({.type = 4, .name = "Q1"}, "Autre");
        // Clear() does not touch this flag, so without the reset the value left by the previous
        // round would satisfy the last check.
        Doc().modified = false;
        OnDialog([&](HWND dialog) {
            SetDlgItemString(dialog, 10, c.typed);
            Command(dialog, platform::IDOK);
        });
        EXPECT_EQ(OpenQuestionDialog(Doc(), 0, false), QuestionDialogCommitted);
        EXPECT_STREQ(Doc().Question(0).Variable.Get(), c.stored);
        EXPECT_STREQ(Doc().Question(1).Variable.Get(), "Q1");
        EXPECT_TRUE(Doc().modified);
    }
}

TEST_F(QuestionDialogTest, PreviousAndNextFollowTheRowsOfTheView)
{
    for (const char* name : {"A", "B", "C"})
        Add({.type = 4, .name = name}, name);
    struct Case
    {
        int question;
        bool previous;
        bool next;
    };
    for (const Case& c : std::vector<Case>{{0, false, true}, {1, true, true}, {2, true, false}})
    {
        SCOPED_TRACE(c.question);
        // Both start as the opposite of what is expected, so the test also fails if the step never
        // runs.
        bool previous = !c.previous, next = !c.next;
        OnDialog([&](HWND dialog) {
            previous = Enabled(dialog, 3);
            next = Enabled(dialog, 4);
            Command(dialog, platform::IDCANCEL);
        });
        (void)OpenQuestionDialog(Doc(), c.question, false);
        EXPECT_EQ(previous, c.previous);
        EXPECT_EQ(next, c.next);
    }
    // "-&>" confirms and asks the editing chain for the next question.
    OnDialog([](HWND dialog) { Command(dialog, 4); });
    EXPECT_EQ(OpenQuestionDialog(Doc(), 0, false), QuestionDialogCommitted);
    // The dialog does not open the next question itself; it leaves the request here and returns as
    // after OK.
    EXPECT_EQ(Designer().editAction, EditNext);
}

TEST_F(QuestionDialogTest, CancelOnAQuestionTheViewInsertedRemovesIt)
{
    Add({.type = 4, .name = "A"}, "A");
    Add({.type = 4, .name = "B"}, "B");
    // InsertQuestionAtRow opens the dialog through this link, which the fixture's reset leaves
    // unset, so it is joined to the real editing function here.
    Designer().neighbours.openQuestionDialog = EditQuestionFromView;
    int during = 0;
    OnDialog([&](HWND dialog) {
        // The count is read while the dialog is open: 3 shows that the question is inserted first
        // and edited in place, which is why Cancel has to remove it again.
        during = Doc().QuestionCount();
        Command(dialog, platform::IDCANCEL);
    });
    InsertQuestionAtRow(Doc(), 1);
    EXPECT_EQ(during, 3);
    ASSERT_EQ(Doc().QuestionCount(), 2);
    EXPECT_STREQ(Doc().Question(1).Variable.Get(), "B");
    EXPECT_EQ(RowCount(), 2) << "the rows are rebuilt";
    EXPECT_TRUE(IsRowSelected(1)) << "the row that took its place is the current one";
    EXPECT_EQ(Designer().currentRow, 1);
    // Confirmed, the inserted question stays with its definition.
    OnDialog([&](HWND dialog) {
        SetDlgItemString(dialog, 8, "Couleur");
        SetDlgItemString(dialog, 25, "Rouge;Vert");
        Command(dialog, platform::IDOK);
    });
    InsertQuestionAtRow(Doc(), 1);
    ASSERT_EQ(Doc().QuestionCount(), 3);
    // Only the label was typed, and the variable takes its name from it. The new question stands
    // at index 1, so B has moved to index 2.
    EXPECT_STREQ(Doc().Question(1).Variable.Get(), "Couleur");
    EXPECT_STREQ(Doc().Question(1).Modalites.Get(), "Rouge ; Vert ;");
}

TEST_F(QuestionDialogTest, ANewQuestionStartsFromAFreshRecordAndIsLeftInTheTemplate)
{
    Add({.type = 4, .name = "A"}, "A");
    // Leftovers are planted in the template to prove that a new question ignores them: the dialog
    // must open as a single choice with an empty label, not as type 6 with "ancien".
    Doc().questionTemplate.Type = 6;
    Doc().questionTemplate.Libelle.Set("ancien");
    std::string label = "?";
    bool single = false;
    OnDialog([&](HWND dialog) {
        label = Text(dialog, 8);
        single = IsDlgItemChecked(dialog, 12) != 0;
        SetDlgItemString(dialog, 8, "");
        SetDlgItemString(dialog, 25, "oui;non");
        Command(dialog, platform::IDOK);
    });
    EXPECT_EQ(OpenQuestionDialog(Doc(), -1, false, true), QuestionDialogCommitted) << "an empty label takes the name";
    EXPECT_EQ(label, "");
    EXPECT_TRUE(single);
    // With one question in the survey the new one is the second, hence Q2; that name also serves
    // as the label left empty.
    EXPECT_STREQ(Doc().questionTemplate.Variable.Get(), "Q2");
    EXPECT_EQ(Doc().QuestionCount(), 1) << "the caller appends";
}

// Two inner dialogs follow each other within one question dialog: 50 opens the scales and 53 the
// scores. Each inner step is queued only before its own command, and the scores must come second
// because they are listed for the categories the preset has just put in place.
TEST_F(QuestionDialogTest, AScaleTakesAPresetAndScoresAreTypedPerCategory)
{
    Add({.type = 5, .name = "AVIS", .categories = "x ; y ;", .categoryCount = 2}, "Avis");
    OnDialog([&](HWND dialog) {
        OnDialog([](HWND scales) {
            (void)SetListSelection(scales, 3, GetListCount(scales, 3) - 1);
            Command(scales, platform::IDOK);
        });
        Command(dialog, 50);
        OnDialog([](HWND scores) {
            (void)SetListSelection(scores, 8, 1);
            (void)platform::SendMessage(scores, platform::WM_COMMAND,
                                        platform::MAKEWPARAM(8, platform::LBN_SELCHANGE), 0);
            // The score goes to the category selected in list 8, so the selection is reported
            // before the text is typed, and the text change is reported after it.
            SetDlgItemString(scores, 9, "7");
            (void)platform::SendMessage(scores, platform::WM_COMMAND, platform::MAKEWPARAM(9, platform::EN_CHANGE), 0);
            Command(scores, platform::IDOK);
        });
        Command(dialog, 53);
        Command(dialog, platform::IDOK);
    });
    EXPECT_EQ(OpenQuestionDialog(Doc(), 0, false), QuestionDialogCommitted);
    const QuestionRecord& q = Doc().Question(0);
    EXPECT_EQ(std::string(q.Modalites.Get()),
              FrenchText("Jamais ; Rarement ; Occasionnellement ; Assez souvent ; Très souvent ;"));
    EXPECT_EQ(q.NbModalites, 5);
    EXPECT_EQ(q.Ponderations[2], 7);
    EXPECT_EQ(q.Ponderations[1], UnsetNumber);
    // The category is padded to 38 columns before the equals sign: 8 letters and 30 spaces here, 1
    // letter and 37 spaces for "b" in the automatic scores test.
    EXPECT_EQ(ScoreLine(q, 2), "Rarement" + std::string(30, ' ') + " =  7");
}

TEST_F(QuestionDialogTest, ThePresetScalesAreInThePaperLanguage)
{
    // A copy of the whole language state, taken before anything changes, so that one assignment
    // restores it.
    const LanguageState languages = Languages();
    const std::filesystem::path program = std::filesystem::path(SUITE_OUTPUT_DIR) / "preset-scales";
    std::filesystem::create_directories(program);
    {
        std::ofstream table(program / "QuorinEN.txt", std::ios::binary | std::ios::trunc);
        // The table has a heading line, then a French text and its translation separated by a tab.
        // The French text is quoted, and only one preset is given, so the others must fall back.
        table << "h\r\n\"Moins ; Egal ; Plus ;\"\tLess ; Same ; More ;\r\n";
    }
    const std::string programBefore = Paths().programFolder;
    Paths().programFolder = program.string();
    // Tables already loaded would hide the new folder, so they are dropped before the lookup and
    // once more afterwards, when the test's own table must not stay in memory.
    FreeTranslationTables();
    Languages().paperTableLanguage = 1;
    Add({.type = 5, .name = "AVIS", .categories = "x ; y ;", .categoryCount = 2}, "Avis");
    const std::vector<std::string> choices = ScaleChoices(Doc());
    FreeTranslationTables();
    Paths().programFolder = programBefore;
    Languages() = languages;
    // Checked only after folder, tables and languages are restored: a failing ASSERT leaves the
    // test at once and would otherwise skip that.
    ASSERT_EQ(choices.size(), 10u) << "the survey's scale, then the nine presets";
    EXPECT_EQ(choices[0], "x ; y ;");
    // Entry 0 is the question's own scale, so entry 6 is the sixth preset, the one that the table
    // translates.
    EXPECT_EQ(choices[6], "Less ; Same ; More ;");
    EXPECT_EQ(choices[9], FrenchText("Jamais ; Rarement ; Occasionnellement ; Assez souvent ; Très souvent ; "))
        << "a text the table lacks stays in French";
}

// "Edition auto..." of the scores is the automatic scores' neighbour on the
// working question: greyed without it, and the list shows what it chose.
TEST_F(QuestionDialogTest, TheAutomaticScoresFillTheWorkingQuestionsList)
{
    Add({.type = 1, .name = "FRUIT", .categories = "a ; b ;", .categoryCount = 2}, "Fruit");
    // Unset scores print nothing after the equals sign, so a 9 in the list can only come from the
    // callback.
    Doc().Question(0).Ponderations.fill(UnsetNumber);
    struct Run
    {
        bool installed;
        bool chosen;
    };
    // Three runs: no callback, a callback that gives up, and one that sets a score. They give a
    // greyed button, a call that leaves "b" without a score, and a call that shows 9.
    for (const Run run : {Run{false, false}, Run{true, false}, Run{true, true}})
    {
        int calls = 0;
        Designer().neighbours.chooseAutomaticScores = {};
        if (run.installed)
            Designer().neighbours.chooseAutomaticScores = [&calls, run] {
                // The callback plays the automatic scores' part: it writes category 2 of the
                // survey's template, the question the open dialog works on, and its result says
                // whether the list has something new to show.
                calls++;
                if (run.chosen)
                    TheSurvey().questionTemplate.Ponderations[2] = 9;
                return run.chosen;
            };
        bool enabled = false;
        std::string line;
        OnDialog([&](HWND dialog) {
            OnDialog([&](HWND scores) {
                enabled = Enabled(scores, 53);
                // Sent even when the button is greyed; the call count then has to stay at 0.
                Command(scores, 53);
                GetListItemText(scores, 8, 1, &line);
                Command(scores, platform::IDCANCEL);
            });
            Command(dialog, 53);
            Command(dialog, platform::IDCANCEL);
        });
        EXPECT_EQ(OpenQuestionDialog(Doc(), 0, false), platform::IDCANCEL);
        EXPECT_EQ(enabled, run.installed);
        EXPECT_EQ(calls, run.installed ? 1 : 0);
        EXPECT_EQ(line, "b" + std::string(37, ' ') + (run.chosen ? " =  9" : " =")) << run.installed << run.chosen;
    }
}

// Formulas are read by their columns: both formula dialogs show them in the
// fixed font.
TEST_F(QuestionDialogTest, FormulasAreShownInTheFixedFont)
{
    // Remembers whether the fonts were absent before, because only then may this test delete them.
    const bool madeHere = GetSharedFont(SharedFont::Fixed) == nullptr;
    CreateInterfaceFonts();
    CreateDocumentFonts();
    // A missing shared font would make the comparisons below meaningless, so the test stops here.
    ASSERT_NE(GetSharedFont(SharedFont::Fixed), nullptr);
    Add({.type = 4, .name = "AGE"}, "Age");
    Doc().Question(0).Basic = String("AGE = 2026 - NAISSANCE");
    bool listFixed = false, editFixed = false;
    OnDialog([&](HWND dialog) {
        listFixed = GetDlgItemFont(dialog, 5) == GetSharedFont(SharedFont::Fixed);
        Command(dialog, platform::IDCANCEL);
    });
    (void)OpenFormulasDialog(Doc(), 0);
    OnDialog([&](HWND dialog) {
        editFixed = GetDlgItemFont(dialog, 3) == GetSharedFont(SharedFont::Fixed);
        Command(dialog, platform::IDCANCEL);
    });
    (void)OpenFormulaDialog(Doc(), Doc().Question(0));
    if (madeHere)
        DeleteSharedGdi(); // the other tests run without the shared fonts
    EXPECT_TRUE(listFixed);
    EXPECT_TRUE(editFixed);
}

// Choosing question 2 in list 6 must bring its formula to the top of the text field 5. The long
// formulas matter: the first pushes the heading of TOTAL out of sight, and the second leaves
// enough lines below it for that heading to reach the first visible line.
TEST_F(QuestionDialogTest, TheFormulasListScrollsToTheSelectedQuestion)
{
    Add({.type = 4, .name = "AGE"}, "Age");
    Add({.type = 4, .name = "X"}, "X");
    Add({.type = 4, .name = "TOTAL"}, "Total");
    Doc().Question(0).Basic = String("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\nK\r\nL\r\nM\r\nN\r\nO\r\nP\r\nQ\r\nR\r\nS\r\nT");
    Doc().Question(2).Basic = String("B\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB\r\nB");
    std::string firstVisible;
    bool automaticShown = true;
    OnDialog([&](HWND dialog) {
        (void)SelectListItems(dialog, 6, -1, false);
        (void)SelectListItems(dialog, 6, 2, true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(6, platform::LBN_SELCHANGE), 0);
        HWND edit = platform::GetDlgItem(dialog, 5);
        const auto top = platform::SendMessage(edit, platform::EM_GETFIRSTVISIBLELINE, 0, 0);
        // EM_GETLINE reads the buffer's capacity from its first word and adds no terminating zero.
        // The size is therefore written into the buffer beforehand, and the returned length n
        // marks the end of the text.
        char line[200] = {};
        *reinterpret_cast<unsigned short*>(line) = sizeof line - 1;
        const auto n = platform::SendMessage(edit, platform::EM_GETLINE, static_cast<platform::WPARAM>(top),
                                             reinterpret_cast<platform::LPARAM>(line));
        firstVisible.assign(line, static_cast<std::size_t>(n));
        automaticShown = Visible(dialog, 7);
        Command(dialog, platform::IDOK);
    });
    (void)OpenFormulasDialog(Doc(), 0);
    // The heading is ten hyphens, the question's number from 1 and its name: index 2 gives "3 -
    // TOTAL", nine characters, so the first 19 are compared.
    EXPECT_EQ(firstVisible.substr(0, 19), "----------3 - TOTAL");
    EXPECT_TRUE(automaticShown);
}

} // namespace

namespace
{

// The entry-controls page of question q, driven by page(), then the question confirmed.
class EntryControlsTest : public QuestionDialogTest
{
protected:
    // Runs two nested steps: the outer one queues page, opens the controls with 52 and then
    // confirms the question. Since OK is sent whatever happened on the page, the result is
    // QuestionDialogCommitted even when the page was cancelled. If page leaves its window open,
    // the OK is not reached.
    int OnControlsOf(int q, std::function<void(HWND)> page)
    {
        OnDialog([page](HWND dialog) {
            OnDialog(page);
            Command(dialog, 52);
            Command(dialog, platform::IDOK);
        });
        return OpenQuestionDialog(Doc(), q, false);
    }
};

// The notes of the closed, numeric and code pages are in the interface colour.
TEST_F(EntryControlsTest, ThePagesNotesAreInTheInterfaceColour)
{
    Add({.type = 4, .name = "N"}, "Nombre");
    Add({.type = 1, .name = "F", .categories = "a ; b ;", .categoryCount = 2}, "Fermée");
    Add({.type = 7, .name = "C"}, "Code");
    for (int q = 0; q < 3; q++)
    {
        std::vector<platform::ColorRef> colours;
        platform::ColorRef other = 0;
        (void)OnControlsOf(q, [&](HWND page) {
            // Not each page needs both notes, so an absent one is skipped; the ASSERT after the
            // step makes sure that at least one was found.
            for (const int id : {116, 35})
                if (const HWND note = platform::GetDlgItem(page, id))
                    colours.push_back(StaticTextColour(page, note));
            other = StaticTextColour(page, platform::GetDlgItem(page, 100));
            Command(page, platform::IDCANCEL);
        });
        SCOPED_TRACE(q);
        ASSERT_FALSE(colours.empty());
        for (const platform::ColorRef colour : colours)
            EXPECT_EQ(colour, GetPaletteColor(-1));
        EXPECT_EQ(other, StaticColourUntouched) << "the check boxes keep their colours";
    }
}

TEST_F(EntryControlsTest, AnAutomaticKindMustSuitTheQuestionType)
{
    Add({.type = 6, .name = "T"}, "Texte");
    bool stayed = false;
    std::string refusal;
    EXPECT_EQ(OnControlsOf(0, [&](HWND page) {
        ASSERT_NE(platform::GetDlgItem(page, 3), nullptr) << "the glossary page";
        Click(page, 110);
        (void)SetComboSelection(page, 111, 1); // "Compteur"
        // Emptied just before OK so that the last logged box can only be the refusal of this
        // attempt.
        platform::ClearMessageBoxLog();
        Command(page, platform::IDOK);
        stayed = platform::IsWindow(page);
        // Reading the back of an empty log is undefined, so a missing box leaves the text empty
        // and the comparison below reports it.
        if (!platform::GetMessageBoxLog().empty())
            refusal = platform::GetMessageBoxLog().back().text;
        (void)SetComboSelection(page, 111, 6); // "Identique à l'observation précédente"
        Click(page, 100);
        Command(page, platform::IDOK);
    }), QuestionDialogCommitted);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(refusal, FrenchText("Ce type de variable automatique est incompatible avec le type de la variable."));
    // The kind is the combo index plus one: entry 6 gives 7, which suits each type. Entry 1 gives
    // 2, which only types 4 and 7 take, so it was refused for this text question.
    EXPECT_EQ(Doc().Runtime(0).automaticKind, 7);
    // Bit 0x100 marks an automatic variable and has to agree with the kind above; bit 0x01 comes
    // from check box 100.
    EXPECT_NE(Doc().Question(0).Attributs & 0x100, 0);
    EXPECT_NE(Doc().Question(0).Attributs & 0x01, 0) << "Réponse obligatoire";
    EXPECT_EQ(Doc().questionnaire.ControlesActifs, 1) << "entry controls are on once a page is confirmed";
}

TEST_F(EntryControlsTest, TheKeyBelongsToOneQuestionAtATime)
{
    Add({.type = 7, .codeLength = 3, .name = "A"}, "A");
    Add({.type = 7, .codeLength = 3, .name = "B"}, "B");
    // Makes A the key directly in the record, bit and kind together, as a confirmed page would
    // leave them.
    Doc().Question(0).Attributs |= 0x100;
    Doc().Runtime(0).automaticKind = 3;
    EXPECT_EQ(OnControlsOf(1, [&](HWND page) {
        Click(page, 110);
        (void)SetComboSelection(page, 111, 2); // "Clé"
        Click(page, 12);
        (void)SetComboSelection(page, 112, 1); // "Taille fixe"
        Command(page, 112);
        SetDlgItemString(page, 27, "5");
        Command(page, platform::IDOK);
    }), QuestionDialogCommitted);
    EXPECT_EQ(Doc().Runtime(1).automaticKind, 3);
    // Giving the key to B takes it from A, in both places: the kind returns to 0 and the automatic
    // bit is cleared.
    EXPECT_EQ(Doc().Runtime(0).automaticKind, 0);
    EXPECT_EQ(Doc().Question(0).Attributs & 0x100, 0);
    // A length of 5 was typed, but the code has only 3 characters, so the format gets three signs.
    EXPECT_STREQ(Doc().Question(1).Format.Get(), "###") << "the fixed length is at most the code length";
}

// The question accepts at most 3 answers, so a typed 0 is raised to 1, 2 is kept and 9 is lowered
// to 3. An out-of-range value is corrected, not refused, so the page closes at the first OK.
TEST_F(EntryControlsTest, TheMinimumOfAnswersStaysBetweenOneAndTheMaximum)
{
    for (const auto& [typed, stored] : std::vector<std::pair<const char*, int>>{{"0", 1}, {"2", 2}, {"9", 3}})
    {
        SCOPED_TRACE(typed);
        // Each round reads question 0, so the question left by the previous round has to go.
        Clear();
        Add({.type = 2, .maxAnswers = 3, .name = "M", .categories = "a ; b ; c ; d ;", .categoryCount = 4}, "M");
        EXPECT_EQ(OnControlsOf(0, [typed = std::string(typed)](HWND page) {
            Click(page, 100);
            Command(page, 100);
            SetDlgItemString(page, 101, typed);
            Command(page, platform::IDOK);
        }), QuestionDialogCommitted);
        EXPECT_EQ(Doc().Question(0).MinReponses, stored);
    }
}

TEST_F(EntryControlsTest, ReversedNumericBoundsKeepThePageOpen)
{
    Add({.type = 4, .name = "N"}, "N");
    bool stayed = false;
    EXPECT_EQ(OnControlsOf(0, [&](HWND page) {
        // Field 27 is the minimum and 29 the maximum. With 10 and 5 the page refuses OK; raising
        // only the maximum to 50 is enough for the second OK, and both bounds are then stored.
        SetDlgItemString(page, 27, "10");
        SetDlgItemString(page, 29, "5");
        Command(page, platform::IDOK);
        stayed = platform::IsWindow(page);
        SetDlgItemString(page, 29, "50");
        Command(page, platform::IDOK);
    }), QuestionDialogCommitted);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Doc().Question(0).MinNombre, 10);
    EXPECT_EQ(Doc().Question(0).MaxNombre, 50);
}

} // namespace

namespace
{

// Once observations exist, turning a closed question into a numeric one is refused in the dialog,
// with the message in control 6 and the window still open. The label typed afterwards is given up
// by Cancel, which shows that edits stay out of the record until a confirmation.
TEST_F(QuestionDialogTest, WithAnswersAStorageChangeIsRefusedAndCancelChangesNothing)
{
    Add({.type = 1, .name = "FRUIT", .categories = "a ; b ;", .categoryCount = 2}, "Fruit");
    // The count alone makes the survey one with answers; no answer has to be stored for it.
    Doc().observationCount = 5;
    std::string message;
    bool changeType = false, answersField = true;
    OnDialog([&](HWND dialog) {
        changeType = Visible(dialog, 26);
        answersField = Enabled(dialog, 34);
        (void)CheckDlgItem(dialog, 12, 0);
        Click(dialog, 15);
        Command(dialog, platform::IDOK);
        message = Text(dialog, 6);
        SetDlgItemString(dialog, 8, "Autre libellé");
        Command(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(OpenQuestionDialog(Doc(), 0, false), platform::IDCANCEL);
    EXPECT_TRUE(changeType) << "\"Changer le type...\" is offered once answers exist";
    EXPECT_FALSE(answersField);
    EXPECT_EQ(message, FrenchText("Des réponses ont déjà été saisies. Cette modification est impossible à ce stade. "
                                  "Effectuer un recodage."));
    EXPECT_EQ(Doc().Question(0).Type, 1);
    EXPECT_STREQ(Doc().Question(0).Libelle.Get(), "Fruit");
    EXPECT_EQ(Doc().QuestionCount(), 1) << "an edited question is never removed by Cancel";
}

} // namespace

#include "analysis/design/dialogs/GroupDialog.h"
#include "analysis/design/model/Groups.h"

namespace
{

// Adds nothing to the question dialog's fixture; it gives the group tests their own suite name
// with the same helpers.
class GroupDialogTest : public QuestionDialogTest
{
};

// EditGroupLoop with -1 first asks for the shape of a new group, then opens the editor on it. Both
// steps are queued beforehand and run in that order, one for each dialog, unlike nested steps. The
// combos count from 0, so entries 2 and 3 mean 3 rows and 4 columns, and 3 times 4 gives 12
// questions.
TEST_F(GroupDialogTest, ANewTableOfThreeRowsAndFourColumnsBecomesAGroupOfTwelveQuestions)
{
    Add({.type = 6, .name = "T"}, "Texte");
    OnDialog([](HWND shape) {
        (void)CheckDlgItem(shape, 21, 0);
        Click(shape, 11);
        (void)SetComboSelection(shape, 12, 2);
        (void)SetComboSelection(shape, 14, 3);
        Command(shape, platform::IDOK);
    });
    std::string title;
    int lines = 0;
    platform::DWORD selection = 0;
    bool titleFocused = false;
    OnDialog([&](HWND editor) {
        title = Text(editor, 8);
        lines = GetListCount(editor, 100);
        // EM_GETSEL returns the start of the selection in the low word and its end in the high
        // word, so 0 and the title's length, 8 for "Groupe 1", mean the whole field.
        selection = static_cast<platform::DWORD>(platform::SendMessage(platform::GetDlgItem(editor, 8), platform::EM_GETSEL, 0, 0));
        titleFocused = platform::GetFocus() == platform::GetDlgItem(editor, 8);
        Command(editor, platform::IDOK);
    });
    EditGroupLoop(Doc(), -1);
    EXPECT_TRUE(titleFocused);
    EXPECT_EQ(platform::LOWORD(selection), 0);
    EXPECT_EQ(platform::HIWORD(selection), title.size()) << "the whole title selected, ready to be typed over";
    EXPECT_EQ(title, "Groupe 1");
    EXPECT_EQ(lines, 12);
    // The text question that was there stays at index 0, so the 12 members take indices 1 to 12.
    ASSERT_EQ(Doc().QuestionCount(), 13);
    EXPECT_STREQ(Doc().Question(1).Libelle.Get(), "Ligne 1 : Colonne 1");
    EXPECT_STREQ(Doc().Question(12).Variable.Get(), "Question12");
    ASSERT_EQ(Doc().questionnaire.groups.size(), 1u);
    const grouperec& group = Doc().questionnaire.groups[0];
    EXPECT_EQ(group.Type, NumericGroupKind);
    EXPECT_EQ(group.NbColonnes, 4);
    // NbCriteres counts the members, not the rows: 12 members over 4 columns make the 3 rows.
    EXPECT_EQ(group.NbCriteres, 12);
    EXPECT_STREQ(group.Libelle.Get(), "Groupe 1");
    EXPECT_EQ(Doc().questionnaire.GroupesActifs, 1);
}

// Three passes over one group: an edit with a refused empty title, an edit given up, and an
// ungrouping. Each pass needs its own step and its own call, and the checks between them show what
// the pass before has stored.
TEST_F(GroupDialogTest, AnExistingGroupTakesItsTitleAndCategoriesAndUngroupingUndoesIt)
{
    Add({.type = 5, .name = "S1", .categories = "a ; b ; c ;", .categoryCount = 3}, "Accueil");
    Add({.type = 5, .name = "S2", .categories = "a ; b ; c ;", .categoryCount = 3}, "Prix");
    Add({.type = 4, .name = "N"}, "N");
    // Groups questions 0 and 1, the two scales with equal categories; N stays outside.
    GroupSelectedQuestions(Doc(), 0, 1);
    ASSERT_EQ(Doc().questionnaire.groups.size(), 1u);
    int scoreRefreshes = 0;
    // Counts the recomputations. The callback captures a local by reference, which holds because
    // the fixture's reset drops it before another test runs.
    Designer().neighbours.refreshScoreFlags = [&] { ++scoreRefreshes; };
    bool stayed = false;
    std::string error;
    OnDialog([&](HWND editor) {
        SetDlgItemString(editor, 8, "");
        Command(editor, platform::IDOK);
        stayed = platform::IsWindow(editor);
        error = Text(editor, 16);
        SetDlgItemString(editor, 8, "Satisfaction");
        // The categories are typed once for the group and then written to both members, with the
        // count of 2.
        SetDlgItemString(editor, 201, "Mauvais;Bon");
        (void)SetListSelection(editor, 100, 1);
        (void)platform::SendMessage(editor, platform::WM_COMMAND, platform::MAKEWPARAM(100, platform::LBN_SELCHANGE), 0);
        SetDlgItemString(editor, 101, "Tarifs");
        (void)platform::SendMessage(editor, platform::WM_COMMAND, platform::MAKEWPARAM(101, platform::EN_CHANGE), 0);
        Command(editor, platform::IDOK);
    });
    EditGroupLoop(Doc(), 0);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(error, FrenchText("Donner un titre au groupe."));
    ASSERT_EQ(Doc().questionnaire.groups.size(), 1u);
    EXPECT_STREQ(Doc().questionnaire.groups[0].Libelle.Get(), "Satisfaction");
    EXPECT_STREQ(Doc().Question(0).Modalites.Get(), "Mauvais ; Bon ;");
    EXPECT_STREQ(Doc().Question(1).Modalites.Get(), "Mauvais ; Bon ;") << "the members share the categories";
    EXPECT_STREQ(Doc().Question(1).Libelle.Get(), "Tarifs");
    EXPECT_EQ(Doc().Question(1).NbModalites, 2);
    EXPECT_EQ(scoreRefreshes, 1) << "the members' categories changed: their scores flags are recomputed";

    OnDialog([](HWND editor) {
        SetDlgItemString(editor, 8, "Autre");
        Command(editor, platform::IDCANCEL);
    });
    EditGroupLoop(Doc(), 0);
    EXPECT_STREQ(Doc().questionnaire.groups[0].Libelle.Get(), "Satisfaction") << "Annuler keeps the group";
    // The count is still that of the first pass, so a cancelled edit must not trigger another
    // refresh.
    EXPECT_EQ(scoreRefreshes, 1) << "nothing changed";
    OnDialog([](HWND editor) { Command(editor, 3); }); // "Défaire"
    EditGroupLoop(Doc(), 0);
    EXPECT_TRUE(Doc().questionnaire.groups.empty());
}

TEST_F(GroupDialogTest, AnAddedLineIsNumberedAfterTheQuestionsAndTheEditedGroupIsSelected)
{
    Add({.type = 4, .name = "A"}, "A");
    Add({.type = 5, .name = "S1", .categories = "a ; b ;", .categoryCount = 2}, "Accueil");
    Add({.type = 5, .name = "S2", .categories = "a ; b ;", .categoryCount = 2}, "Prix");
    Add({.type = 4, .name = "N"}, "N");
    GroupSelectedQuestions(Doc(), 1, 2);
    ASSERT_EQ(Doc().questionnaire.groups.size(), 1u);
    // Grouping may change how questions are placed on rows, so the order is rebuilt before rows
    // are compared.
    RebuildRowOrder(Doc());
    std::string added;
    std::vector<bool> selectedOnOpening;
    OnDialog([&](HWND editor) {
        // Read inside the step to see the selection while the editor is open; the same test is
        // made again after it has closed.
        for (int r = 0; r < RowCount(); r++)
            selectedOnOpening.push_back(IsRowSelected(r));
        Command(editor, 6); // "Ajouter"
        added = Text(editor, 101);
        // The added line is given up too, so the four rows are still those of the four questions
        // when the selection is read again.
        Command(editor, platform::IDCANCEL);
    });
    EditGroupLoop(Doc(), 0);
    // 4 questions, 2 of them members, 3 lines once added: the third member will be question 5.
    EXPECT_EQ(added, PaperText("Question") + " 5");
    EXPECT_EQ(selectedOnOpening, (std::vector<bool>{false, true, true, false})) << "the group's rows";
    std::vector<bool> selected;
    for (int r = 0; r < RowCount(); r++)
        selected.push_back(IsRowSelected(r));
    EXPECT_EQ(selected, (std::vector<bool>{false, true, true, false})) << "still the group's rows after the editor";
}

TEST_F(GroupDialogTest, TheNewGroupsNoteIsInTheInterfaceColour)
{
    Add({.type = 6, .name = "T"}, "Texte");
    platform::ColorRef note = StaticColourUntouched;
    // Starts at 0 instead of the untouched value, so a step that never ran cannot pass as a radio
    // button left alone; the note starts at the untouched value for the same reason.
    platform::ColorRef radio = 0;
    OnDialog([&](HWND shape) {
        note = StaticTextColour(shape, platform::GetDlgItem(shape, 30));
        radio = StaticTextColour(shape, platform::GetDlgItem(shape, 25));
        Command(shape, platform::IDCANCEL);
    });
    EditGroupLoop(Doc(), -1);
    EXPECT_EQ(note, GetPaletteColor(-1));
    EXPECT_EQ(radio, StaticColourUntouched);
}

} // namespace

#include "analysis/design/dialogs/EntryControlsDialog.h"

namespace
{

// Needs no fixture, since both functions depend only on the numbers passed to them. Types 1, 3 and
// 5 share the page of closed questions, and type 0 gets the general one.
TEST(EntryControlKinds, EachTypeHasItsPageAndItsAutomaticKinds)
{
    const std::vector<std::pair<int, std::string>> pages = {
        {1, "IDD_128_CTRLFERM"}, {3, "IDD_128_CTRLFERM"}, {5, "IDD_128_CTRLFERM"}, {4, "IDD_128_CTRLNUME"},
        {6, "IDD_128_CTRLTEXT"}, {7, "IDD_128_CTRLCODE"}, {8, "IDD_128_CTRLDATE"},  {0, "IDD_128_CTRL"},
    };
    for (const auto& [type, page] : pages)
        EXPECT_EQ(EntryControlsTemplate(type), page) << type;
    // kind -> the types that take it, over types 1 to 8
    const std::vector<std::pair<int, std::string>> kinds = {
        {1, "11111111"}, {2, "00010010"}, {3, "00000110"}, {4, "00000001"}, {5, "00000001"},
        {6, "00000001"}, {7, "11111111"}, {8, "00000110"}, {9, "00010000"}, {12, "11111111"},
    };
    // Character type - 1 of the string answers for that type: for kind 2, "00010010" has its ones
    // at positions 4 and 7, so a numeric and a code question take it and the others do not.
    for (const auto& [kind, allowed] : kinds)
        for (int type = 1; type <= 8; type++)
            EXPECT_EQ(IsAutomaticKindCompatible(type, kind), allowed[static_cast<std::size_t>(type - 1)] == '1')
                << "kind " << kind << " type " << type;
}

} // namespace

#include "analysis/design/model/PresentationConditions.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"

namespace
{

// SEXE is question 0 and Q2 to Q6 are questions 1 to 5, so rows 4 and 5 select Q5 and Q6. The
// profile dialog is answered once, with SEXE and its second category, and the resulting filter
// must reach both records.
TEST_F(QuestionDialogTest, AConditionDefinedInTheProfileDialogGoesToEverySelectedQuestion)
{
    Add({.type = 1, .name = "SEXE", .categories = "Homme ; Femme ;", .categoryCount = 2}, "Sexe");
    for (const char* name : {"Q2", "Q3", "Q4", "Q5", "Q6"})
        Add({.type = 4, .name = name}, name);
    SelectRow(4, 3, 0);
    SelectRow(5, 3, 1);
    OnDialog([](HWND profile) {
        (void)SetComboSelection(profile, ProfileQuestion, 0);
        (void)platform::SendMessage(profile, platform::WM_COMMAND, platform::MAKEWPARAM(ProfileQuestion, platform::CBN_SELCHANGE), 0);
        (void)SelectListItems(profile, ProfileCategories, 1, true);
        (void)platform::SendMessage(profile, platform::WM_COMMAND, platform::MAKEWPARAM(ProfileCategories, platform::LBN_SELCHANGE), 0);
        Command(profile, platform::IDOK);
    });
    EditConditionsOfSelection(Doc());
    const QuestionRecord& q5 = Doc().Question(4);
    const QuestionRecord& q6 = Doc().Question(5);
    EXPECT_TRUE(IsRestrictionActive(Doc(), q5));
    EXPECT_TRUE(AnyQuestionHasCondition(Doc()));
    // The attribute bit and the stored filter are checked separately, because a condition needs
    // both to be complete.
    EXPECT_NE(q5.Attributs & PresentationConditionBit, 0);
    EXPECT_NE(q6.Attributs & PresentationConditionBit, 0);
    // Reading an empty optional is undefined, so the test stops here if one of the two filters is
    // missing.
    ASSERT_TRUE(q5.Restriction.has_value() && q6.Restriction.has_value());
    FilterRecord a = *q5.Restriction, b = *q6.Restriction;
    // The filters are compared by their description in words, which is also searched for the name
    // of the question they depend on.
    EXPECT_EQ(DescribeFilter(Doc(), a), DescribeFilter(Doc(), b));
    EXPECT_NE(DescribeFilter(Doc(), a).find("SEXE"), std::string::npos) << DescribeFilter(Doc(), a);
    EXPECT_FALSE(Doc().Question(3).Restriction.has_value()) << "an unselected question keeps none";
}

} // namespace

namespace
{

TEST_F(GroupDialogTest, WithoutObservationsTheGroupTakesAsManyQuestionsAsLines)
{
    Add({.type = 5, .name = "S1", .categories = "a ; b ; c ;", .categoryCount = 3}, "Accueil");
    Add({.type = 5, .name = "S2", .categories = "a ; b ; c ;", .categoryCount = 3}, "Prix");
    Add({.type = 4, .name = "N"}, "N");
    GroupSelectedQuestions(Doc(), 0, 1);
    OnDialog([](HWND editor) {
        Command(editor, 6);
        SetDlgItemString(editor, 101, "Service");
        (void)platform::SendMessage(editor, platform::WM_COMMAND, platform::MAKEWPARAM(101, platform::EN_CHANGE), 0);
        Command(editor, platform::IDOK);
    });
    EditGroupLoop(Doc(), 0);
    ASSERT_EQ(Doc().QuestionCount(), 4);
    EXPECT_STREQ(Doc().Question(2).Libelle.Get(), "Service");
    EXPECT_EQ(Doc().Question(2).Type, 5);
    EXPECT_STREQ(Doc().Question(2).Modalites.Get(), "a ; b ; c ;") << "the new member has the group's categories";
    EXPECT_STREQ(Doc().Question(3).Variable.Get(), "N");
    ASSERT_EQ(Doc().questionnaire.groups.size(), 1u);
    EXPECT_EQ(Doc().questionnaire.groups[0].NbCriteres, 3);
    OnDialog([](HWND editor) {
        (void)SetListSelection(editor, 100, 0);
        // Button 11 removes the line selected just before. The remaining labels move up, so "Prix"
        // is then question 0 and "Service" question 1.
        Command(editor, 11);
        Command(editor, platform::IDOK);
    });
    EditGroupLoop(Doc(), 0);
    ASSERT_EQ(Doc().QuestionCount(), 3) << "the member beyond the lines is deleted";
    EXPECT_STREQ(Doc().Question(0).Libelle.Get(), "Prix");
    EXPECT_STREQ(Doc().Question(1).Libelle.Get(), "Service");
    EXPECT_EQ(Doc().questionnaire.groups[0].NbCriteres, 2);
}

} // namespace

namespace
{

TEST_F(EntryControlsTest, AnOtherSpecifyTextQuestionComesRightBehindItsQuestion)
{
    Add({.type = 1, .name = "FRUIT", .categories = "Pomme ; Autre ;", .categoryCount = 2}, "Fruit");
    Add({.type = 4, .name = "N"}, "N");
    // The answer has to be waiting before the page is confirmed, since the question about creating
    // the text question comes up during that call.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    EXPECT_EQ(OnControlsOf(0, [](HWND page) {
        Click(page, 8);
        Command(page, platform::IDOK);
    }), QuestionDialogCommitted);
    ASSERT_EQ(Doc().QuestionCount(), 3);
    // The new name is that of the closed question with "_AUTRE" behind it. It is inserted at index
    // 1, not appended, so N moves to index 2.
    EXPECT_STREQ(Doc().Question(1).Variable.Get(), "FRUIT_AUTRE");
    EXPECT_EQ(Doc().Question(1).Type, 6);
    EXPECT_STREQ(Doc().Question(2).Variable.Get(), "N");
}

} // namespace

namespace
{

// A library file of one entry, its other fields as more() sets them.
bool WriteOneEntryLibrary(const std::string& path, const char* name, const char* label, int type,
                          const std::function<void(QuestionRecord&)>& more = {})
{
    QuestionLibrary library;
    QuestionRecord* entry = library.description.AddOwnedQuestion();
    // The defaults come first, because they would overwrite a name, label or type that was set
    // before them.
    SetQuestionRecordDefaults(*entry);
    entry->Variable.Set(name);
    entry->Libelle.Set(label);
    entry->Type = type;
    // An empty function must not be called, so an entry without further fields skips this. It runs
    // after the common fields and may therefore replace them.
    if (more)
        more(*entry);
    library.inserted.push_back(0);
    // WriteLibraryFile receives only the library, so the target path has to be in its description.
    library.description.filePath = path.c_str();
    return WriteLibraryFile(library);
}

// "B&ibliothèque..." of the question dialog through the installed question
// library: "&Remplir" puts the library's entry into the question being defined.
TEST_F(QuestionDialogTest, TheLibraryButtonFillsTheQuestionFromTheLibrary)
{
    const std::string folder = SUITE_OUTPUT_DIR "/questiondialog-library";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteOneEntryLibrary(folder + "/questions.bib", "FRUIT3", "Fruit prefere", 1, [](QuestionRecord& entry) {
        entry.Modalites.Set("Pomme ; Poire ;");
        entry.NbModalites = 2;
        entry.MaxReponses = 1;
    }));
    const std::string savedLibrary = CurrentSettings().libraryFile;
    // The test's file becomes the current library before the library is installed and the dialog
    // opened; the former path is put back as soon as the dialog has returned.
    CurrentSettings().libraryFile = folder + "/questions.bib";
    InstallQuestionLibrary();
    Add({.type = 6, .name = "T"}, "Texte");
    bool enabled = false;
    std::string label, categories;
    OnDialog([&](HWND dialog) {
        enabled = Enabled(dialog, 40);
        OnDialog([](HWND library) { Command(library, 9); }); // "&Remplir" on the first entry
        Command(dialog, 40);
        // Command 40 returns after the library dialog has closed, so label and categories already
        // show the entry although nothing is stored yet.
        label = Text(dialog, 8);
        categories = Text(dialog, 25);
        Command(dialog, platform::IDOK);
    });
    EXPECT_EQ(OpenQuestionDialog(Doc(), 0, false), QuestionDialogCommitted);
    CurrentSettings().libraryFile = savedLibrary;
    EXPECT_TRUE(enabled);
    EXPECT_EQ(label, "Fruit prefere");
    EXPECT_NE(categories.find("Poire"), std::string::npos) << categories;
    EXPECT_EQ(Doc().Question(0).Type, 1);
    // The entry's name replaces the question's former "T" as well, and "FRUIT3" loses its digit on
    // the way.
    EXPECT_STREQ(Doc().Question(0).Variable.Get(), "FRUIT") << "the name without its number";
}

// "Glossaire..." is greyed while no dictionary manager is installed, and
// works through it once there: the page shows what it chose and OK keeps it.
TEST_F(QuestionDialogTest, TheGlossaryButtonGoesThroughTheDictionaryManager)
{
    const std::string folder = SUITE_OUTPUT_DIR "/questiondialog-glossary";
    std::filesystem::create_directories(folder);
    const std::string glossary = folder + "/fruits.dic";
    // Four lines, one of them empty, make the 3 terms expected below. The temporary stream is
    // closed at the end of this statement, so the file is complete before a dialog reads it.
    std::ofstream(glossary) << "pomme\r\npoire\r\n\r\nprune\r\n";
    Add({.type = 6, .name = "T"}, "Texte");
    // Opens the controls page of question 0, runs page on it and then confirms the question, so a
    // page that was cancelled still ends with QuestionDialogCommitted.
    const auto openPage = [&](std::function<void(HWND)> page) {
        OnDialog([page](HWND dialog) {
            OnDialog(page);
            Command(dialog, 52);
            Command(dialog, platform::IDOK);
        });
        return OpenQuestionDialog(Doc(), 0, false);
    };
    bool greyed = false;
    EXPECT_EQ(openPage([&](HWND page) {
        // Button 3 chooses the glossary, without which the state of button 10 would say nothing
        // about the manager.
        Click(page, 3);
        greyed = !Enabled(page, 10);
        Command(page, platform::IDCANCEL);
    }), QuestionDialogCommitted);
    EXPECT_TRUE(greyed);

    std::string given;
    int calls = 0;
    // The manager gets the question's path by reference and returns its choice in the same
    // variable: it comes in empty here and goes out as the test's file.
    TextServices().manageDictionaries = [&](std::string& path) {
        ++calls;
        given = path;
        path = glossary;
    };
    bool enabled = false;
    std::string shownPath, count;
    EXPECT_EQ(openPage([&](HWND page) {
        Click(page, 3);
        enabled = Enabled(page, 10);
        Command(page, 10);
        shownPath = Text(page, 15);
        count = Text(page, 28);
        Command(page, platform::IDOK);
    }), QuestionDialogCommitted);
    // Removed by hand, because the fixture does not reset the text services and the callback
    // refers to locals of this test.
    TextServices().manageDictionaries = nullptr;
    EXPECT_TRUE(enabled);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(given, "") << "the question had no glossary";
    EXPECT_EQ(shownPath, glossary);
    EXPECT_EQ(count, FrenchText("3 termes"));
    EXPECT_STREQ(Doc().Question(0).FichierCodes.Get(), glossary.c_str());
}

} // namespace

namespace
{

// Stands in for the opener of links: it keeps the addresses for comparison, starts no browser, and
// returns true as if the link had been opened.
class RecordedLinks : public LinkOpener
{
public:
    bool OpenLink(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// The library dialog's default button is what its mode is for, its
// description opens the address it shows, and the advice of "Enrichir"
// is in the interface colour.
TEST_F(QuestionDialogTest, TheLibraryDialogFollowsItsModeAndItsDescriptionOpensLinks)
{
    RecordedLinks links;
    // Declared after links, so it is destroyed first and the service never points at a recorder
    // that is already gone.
    ScopedService<LinkOpener> installed{&links};
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "library-dialog";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteOneEntryLibrary((folder / "questions.bib").string(), "SITE", "voir www.exemple.fr ici", 6));
    const std::string before = CurrentSettings().libraryFile;
    CurrentSettings().libraryFile = (folder / "questions.bib").string();
    Add({.type = 4, .name = "N"}, "Nombre");
    std::vector<int> defaults;
    platform::ColorRef advice = StaticColourUntouched;
    for (const int mode : {0, 1})
    {
        OnDialog([&, mode](HWND dialog) {
            // DM_GETDEFID returns the default button's id in the low word and a flag in the high
            // word, so only the low word is kept.
            defaults.push_back(platform::LOWORD(static_cast<unsigned>(platform::SendMessage(dialog, platform::DM_GETDEFID, 0, 0))));
            if (mode == 1)
            {
                OnDialog([&](HWND enrich) {
                    advice = StaticTextColour(enrich, platform::GetDlgItem(enrich, 6));
                    Command(enrich, platform::IDCANCEL);
                });
                Command(dialog, 14);
                const HWND edit = platform::GetDlgItem(dialog, 20);
                // Finds a place to click inside the text: the index of the first character of the
                // third line, plus 3, turned into a point. EM_POSFROMCHAR gives the character's
                // upper left corner, x in the low word and y in the high word, so 2 pixels are
                // added to land on the character.
                const long at = static_cast<long>(platform::SendMessage(edit, platform::EM_LINEINDEX, 2, 0));
                const long point = static_cast<long>(platform::SendMessage(edit, platform::EM_POSFROMCHAR, static_cast<platform::WPARAM>(at + 3), 0));
                (void)platform::SendMessage(edit, platform::WM_LBUTTONDBLCLK, 0,
                                            platform::MAKELPARAM(platform::LOWORD(point) + 2, platform::HIWORD(point) + 2));
            }
            Command(dialog, platform::IDCANCEL);
        });
        (void)OpenQuestionLibrary(mode);
    }
    CurrentSettings().libraryFile = before;
    EXPECT_EQ(defaults, (std::vector<int>{9, 11})) << "\"&Remplir\" for a question, \"&Insérer\" for the questionnaire";
    EXPECT_EQ(links.opened, (std::vector<std::string>{"http://www.exemple.fr"}));
    EXPECT_EQ(advice, GetPaletteColor(-1));
}

// The condition's text is a link field on the date page alone: keys leave it
// as it is and a double click on its address opens it; elsewhere it is not.
TEST_F(EntryControlsTest, OnlyTheDatePageFollowsALinkInTheConditionText)
{
    RecordedLinks links;
    ScopedService<LinkOpener> installed{&links};
    Add({.type = 8, .name = "D"}, "Date");
    Add({.type = 4, .name = "N"}, "Nombre");
    // Does the same on both pages: sets a text with an address, types a letter, then double-clicks
    // the address. The page is cancelled at the end, so neither question keeps the text.
    const auto tryLink = [this](HWND page, std::string& after) {
        const HWND edit = platform::GetDlgItem(page, 121);
        ASSERT_NE(edit, nullptr);
        (void)platform::SetWindowText(edit, "voir www.exemple.fr");
        (void)platform::SendMessage(edit, platform::WM_CHAR, 'z', 0);
        after = Text(page, 121);
        const long at = static_cast<long>(platform::SendMessage(edit, platform::EM_POSFROMCHAR, 8, 0));
        (void)platform::SendMessage(edit, platform::WM_LBUTTONDBLCLK, 0,
                                    platform::MAKELPARAM(platform::LOWORD(at) + 2, platform::HIWORD(at) + 2));
        Command(page, platform::IDCANCEL);
    };
    std::string dateText, numberText;
    (void)OnControlsOf(0, [&](HWND page) { tryLink(page, dateText); });
    // The typed "z" has left no trace, so the field of the date page takes no keys.
    EXPECT_EQ(dateText, "voir www.exemple.fr");
    EXPECT_EQ(links.opened, (std::vector<std::string>{"http://www.exemple.fr"}));
    // Emptied so that the numeric page is judged on its own clicks alone.
    links.opened.clear();
    (void)OnControlsOf(1, [&](HWND page) { tryLink(page, numberText); });
    EXPECT_TRUE(links.opened.empty());
}

} // namespace

namespace
{

// The label fields in the questionnaire font, the typed-by-column fields in
// the fixed one; the notes in the interface colour, the error line in the
// alert colour, other statics left alone.
TEST_F(QuestionDialogTest, TheFieldsTakeTheSharedFontsAndTheNotesTheirColours)
{
    const bool madeHere = GetSharedFont(SharedFont::Fixed) == nullptr;
    CreateInterfaceFonts();
    CreateDocumentFonts();
    ASSERT_NE(GetSharedFont(SharedFont::Fixed), nullptr);
    ASSERT_NE(GetSharedFont(SharedFont::Questionnaire), nullptr);
    Add({.type = 1, .name = "FRUIT", .categories = "a ; b ;", .categoryCount = 2}, "Fruit");
    // Ids whose font differs from the expected one, printed on failure so that the wrong field is
    // known at once.
    std::vector<int> wrongFonts;
    platform::ColorRef hint = 0, note = 0, error = 0, other = 0;
    OnDialog([&](HWND dialog) {
        const std::pair<int, SharedFont> fonts[] = {
            {8, SharedFont::Questionnaire}, {20, SharedFont::Questionnaire}, {10, SharedFont::Fixed},
            {25, SharedFont::Fixed},        {34, SharedFont::Fixed},         {6, SharedFont::InterfaceBold},
        };
        for (const auto& [id, font] : fonts)
            if (GetDlgItemFont(dialog, id) != GetSharedFont(font))
                wrongFonts.push_back(id);
        // The colours are asked for while the dialog is open, because the dialog itself answers
        // for its statics: 35 and 7 are notes, 6 is the error line and 24 an ordinary one.
        hint = StaticTextColour(dialog, platform::GetDlgItem(dialog, 35));
        note = StaticTextColour(dialog, platform::GetDlgItem(dialog, 7));
        error = StaticTextColour(dialog, platform::GetDlgItem(dialog, 6));
        other = StaticTextColour(dialog, platform::GetDlgItem(dialog, 24));
        Command(dialog, platform::IDCANCEL);
    });
    (void)OpenQuestionDialog(Doc(), 0, false);
    if (madeHere)
        DeleteSharedGdi(); // the other tests run without the shared fonts
    EXPECT_TRUE(wrongFonts.empty()) << ::testing::PrintToString(wrongFonts);
    EXPECT_EQ(hint, GetPaletteColor(-1));
    EXPECT_EQ(note, GetPaletteColor(-1));
    EXPECT_EQ(error, GetPaletteColor(-2));
    EXPECT_EQ(other, StaticColourUntouched);
}

} // namespace
