/*
 * Tests the formula dialog and the check behind its OK button against a small survey of two
 * numeric questions and one closed one. Some tests call CheckFormulaText directly; the others open
 * a driven dialog whose step types, selects and clicks as a user would, then compare the result
 * code, the dialog's text and the question's stored formula. Helpers pair each change to a control
 * with the notification that the dialog reacts to. Drawing objects, the beep handler and the shell
 * opener are process-wide, so the fixture sets or resets them around each test.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/computation/BasicDialog.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "script/ScriptServices.h"
#include "script/runtime/Basic.h"
#include "script/study/QuorinBasicVariables.h"
#include "SuiteResources.h"
#include "survey/QuestionTypes.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/StaticColour.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/sys/ShellServices.h"
#include "ui/window/ControlFunctions.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;
using Control = BasicDialog::Control;

std::string FormulaUtf8(const String& text) { return text.ToUTF8().GetText(); }

// The count lives in a function static so that the beep handler can reach it without capturing
// anything. It outlasts a test, hence the reset in SetUp.
int& FormulaBeeps()
{
    static int beeps = 0;
    return beeps;
}

// The scripts' help page is a file of the test folder.
class HelpSettings : public PlainStudySettings
{
public:
    // Looks only in the test's own folder and returns an empty string when the file does not
    // exist, so a test must create the page before asking for help.
    String FindLanguageFile(const String& name) const override
    {
        const std::filesystem::path path = folder / name.GetText();
        return std::filesystem::exists(path) ? String(path.string().c_str()) : String();
    }
    std::filesystem::path folder;
};

// Members are built in declaration order and destroyed in reverse: settings outlive the service
// that points to them, and the survey outlives the variable table built on its address.
class FormulaDialogTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite; the script services are then shared by all of
    // them.
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        // Paired with StopDrawingObjects in TearDown.
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        FormulaBeeps() = 0;
        // Counts beeps instead of sounding them, so that a test can require exactly one for a
        // refusal and none for an accepted text.
        platform::SetBeepHandler([] { ++FormulaBeeps(); });
        settings.folder = testsupport::PerTestOutput("formula-dialog");
        // Files left by an earlier run are removed, otherwise an old record could satisfy the help
        // test at once.
        std::filesystem::remove_all(settings.folder);
        std::filesystem::create_directories(settings.folder);
        // The order of creation fixes the rows of the question list: 0 is "Note", 1 is "Mon age",
        // 2 is "Sexe".
        note = studytest::AddQuestion(survey, TypeNumeric, "Note");
        age = studytest::AddQuestion(survey, TypeNumeric, "Mon age");
        sex = studytest::AddQuestion(survey, TypeClosed, "Sexe", "Homme;Femme");
    }
    void TearDown() override
    {
        // Global hooks go back to neutral values, so that later tests do not inherit this
        // fixture's beep counter or opener script.
        platform::SetBeepHandler(nullptr);
        platform::SetMessageBoxEcho(true);
        SetShellOpener("");
        StopDrawingObjects();
    }

    static void Notify(Window& w, int id, unsigned code) { Driven<BasicDialog>::Click(w, id, code); }
    // Setting a list selection from code sends no LBN_SELCHANGE, so it is sent by hand; without it
    // the dialog would not refresh what depends on the selection.
    static void Choose(Window& w, int list, int index)
    {
        w.SetListSelection(list, index);
        Notify(w, list, platform::LBN_SELCHANGE);
    }
    // Replaces the whole text, then sends EN_CHANGE explicitly so that the dialog handles it as
    // typing.
    static void Type(Window& w, const char* text)
    {
        w.SetItemText(Control::FormulaEdit, text);
        Notify(w, Control::FormulaEdit, platform::EN_CHANGE);
    }
    // Equal start and end positions place the caret without selecting anything, so the next
    // insertion replaces no text.
    static void Caret(Window& w, int at)
    {
        (void)platform::SendMessage(w.GetItem(Control::FormulaEdit).GetHandle(), platform::EM_SETSEL, at, at);
    }

    HelpSettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    DBase survey{File("/tmp/formula.que"), String("formula")};
    QuorinBasicVariables table{&survey, nullptr, nullptr, 0, true};
    Question* note = nullptr;
    Question* age = nullptr;
    Question* sex = nullptr;
};

} // namespace

// Runs the check on its own, without a dialog. With the list flag, ";" and line breaks separate
// pieces and blank pieces are skipped, so ";;\\r\\n" passes with nothing to check; one bad piece
// refuses the whole text.
TEST_F(FormulaDialogTest, EachPieceOfAListIsCheckedOnItsOwn)
{
    // Without a target (a click's calculation) the table lets the formula write any question.
    struct Case
    {
        const char* text;
        bool list;
        bool accepted;
        // Defaults to false, so only the rows that assign to a question need to set it. "Note =
        // 12" appears both ways: refused without it, accepted with it.
        bool anyWritable = false;
    };
    const Case cases[] = {
        {"[Note] + [Mon age]", false, true},
        {"Note = 12", false, false},
        {"Note = 12", false, true, true},
        {"Note = (", false, false},
        {"[Note] + 1;[Mon age] * 2", true, true},
        {"[Note] + 1;;  ;[Mon age] * 2", true, true},
        {"[Note] + 1\r\n[Mon age] * 2;\r\n\r\nNote = 3", true, true, true},
        {"[Note] + 1;[Mon age] * (;Note", true, false},
        {"[Note]\r\n[Note] + )", true, false},
        {";;\r\n", true, true},
        {"[Inconnue] + 1", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The table is shared by all rows, so the flag is set again for each one.
        table.anyQuestionWritable = c.anyWritable;
        const int error = CheckFormulaText(c.text, table, nullptr, c.list);
        // Zero means accepted. The error's text is attached to the failure output, and the next
        // check ties an empty text to acceptance.
        EXPECT_EQ(error == 0, c.accepted) << FormulaUtf8(Basic::GetErrorText(error));
        EXPECT_EQ(Basic::GetErrorText(error).IsEmpty(), c.accepted) << "every refusal has its message";
    }
}

TEST_F(FormulaDialogTest, AQuestionsFormulaIsEditedAndTheAcceptedTextBecomesIt)
{
    note->GetRecord().Basic = String("[Mon age] * 2");
    // The question is the formula's target: it may be assigned.
    EXPECT_EQ(CheckFormulaText("Note = [Mon age] * 2", table, note, false), 0);
    // The caller's text differs from the question's formula on purpose: the step below shows that
    // a stored formula takes precedence over it.
    Driven<BasicDialog> dialog(String("texte de l'appelant"), table, note);
    dialog.step = [](Window& w) {
        EXPECT_EQ(w.GetText(), Literal("Calcul"));
        EXPECT_EQ(FormulaUtf8(w.GetItemText(Control::FormulaEdit)), "[Mon age] * 2") << "the question's formula";
        platform::DWORD start = 0;
        platform::DWORD end = 0;
        (void)platform::SendMessage(w.GetItem(Control::FormulaEdit).GetHandle(), platform::EM_GETSEL,
                                    reinterpret_cast<platform::WPARAM>(&start), reinterpret_cast<platform::LPARAM>(&end));
        EXPECT_EQ(start, 0U);
        // "[Mon age]" has 9 characters and " * 2" has 4, so a selection from 0 to 13 covers the
        // whole text and typing would replace it.
        EXPECT_EQ(end, 13U) << "all of it selected";
        EXPECT_FALSE(IsShown(w, Control::MessageLine));
        Type(w, "[Mon age] * 3");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(FormulaUtf8(dialog.GetText()), "[Mon age] * 3");
    ASSERT_TRUE(note->GetRecord().Basic.has_value());
    // OK writes the text to two places: the dialog's own result and the question's record.
    EXPECT_EQ(FormulaUtf8(*note->GetRecord().Basic), "[Mon age] * 3");
    EXPECT_EQ(FormulaBeeps(), 0);
}

TEST_F(FormulaDialogTest, AFormulaThatDoesNotRunKeepsTheDialogOpenWithItsMessage)
{
    // The target question has no formula of its own, so the caller's text is the one shown.
    Driven<BasicDialog> dialog(String("Note = ("), table, age);
    dialog.press = platform::IDCANCEL;
    String shown;
    bool hiddenByTyping = false;
    dialog.step = [&](Window& w) {
        // OK is pressed inside the step, so that the refused dialog can be examined while it is
        // still up. The Cancel set above then closes it.
        Driven<BasicDialog>::Click(w, platform::IDOK);
        ASSERT_FALSE(platform::IsDialogEnded(w.GetHandle())) << "the dialog stays";
        EXPECT_TRUE(IsShown(w, Control::MessageLine));
        // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red.
        EXPECT_EQ(StaticTextColour(w.GetHandle(), w.GetItem(Control::MessageLine).GetHandle()), 0x0000FFU) << "red";
        shown = w.GetItemText(Control::MessageLine);
        // This text is still incomplete, which shows that the edit itself hides the message and
        // not a successful check.
        Type(w, "Note = (1");
        hiddenByTyping = !IsShown(w, Control::MessageLine);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    // The error of the refused OK can still be read after Cancel.
    EXPECT_NE(dialog.GetLastError(), 0);
    EXPECT_EQ(shown, Basic::GetErrorText(dialog.GetLastError()));
    EXPECT_TRUE(hiddenByTyping) << "any command hides the message";
    EXPECT_EQ(FormulaBeeps(), 1);
    EXPECT_FALSE(age->GetRecord().Basic.has_value()) << "a refused or cancelled text never reaches the question";
    EXPECT_EQ(FormulaUtf8(dialog.GetText()), "Note = (") << "Cancel keeps the caller's text";
}

TEST_F(FormulaDialogTest, TheListFlagChecksThePiecesSeparately)
{
    // Without the flag the two assignments are one statement that does not compile.
    for (bool list : {true, false})
    {
        SCOPED_TRACE(list);
        // The same text runs both ways. As a list it splits into two valid formulas around an
        // empty piece; as one formula it is refused.
        Driven<BasicDialog> dialog(String("[Note] + 1;;[Mon age] * 2"), table, nullptr, list);
        dialog.press = platform::IDCANCEL;
        bool closed = false;
        dialog.step = [&closed](Window& w) {
            Driven<BasicDialog>::Click(w, platform::IDOK);
            closed = platform::IsDialogEnded(w.GetHandle());
        };
        // With the flag, the OK pressed in the step has already ended the dialog, so IDOK remains
        // the result although Cancel is set as the closing button.
        EXPECT_EQ(dialog.DoModal(nullptr), list ? platform::IDOK : platform::IDCANCEL);
        EXPECT_EQ(closed, list);
    }
}

// Builds one formula out of order by double clicks in the lists. "[Mon age]" comes first, then
// "\"Femme\"" directly behind it; the operator goes between them at position 9, and "Abs()" at
// position 0.
TEST_F(FormulaDialogTest, TheListsInsertByTheCataloguesRules)
{
    Driven<BasicDialog> dialog(String(), table);
    dialog.press = platform::IDCANCEL;
    std::string built;
    dialog.step = [&built](Window& w) {
        const platform::HWND categories = w.GetItem(Control::CategoryList).GetHandle();
        EXPECT_EQ(platform::SendMessage(categories, platform::LB_GETCOUNT, 0, 0), 11) << "no control structures";
        EXPECT_EQ(w.GetListSelection(Control::CategoryList), 0);
        EXPECT_EQ(platform::SendMessage(w.GetItem(Control::ItemList).GetHandle(), platform::LB_GETCOUNT, 0, 0), 3)
            << "the survey's questions";
        EXPECT_FALSE(IsShown(w, Control::ItemCategoryList));
        Choose(w, Control::ItemList, 1);
        EXPECT_FALSE(IsShown(w, Control::ItemCategoryList)) << "a numeric question has no categories";
        // Selecting an item only updates the lists; the double click is what inserts its text.
        Notify(w, Control::ItemList, platform::LBN_DBLCLK);
        Choose(w, Control::ItemList, 2);
        ASSERT_TRUE(IsShown(w, Control::ItemCategoryList));
        EXPECT_EQ(FormulaUtf8(GetListBoxText(w.GetItem(Control::ItemCategoryList).GetHandle(), 1)), "Femme");
        w.SetListSelection(Control::ItemCategoryList, 1);
        Notify(w, Control::ItemCategoryList, platform::LBN_DBLCLK);
        Choose(w, Control::CategoryList, 6); // relational operators
        EXPECT_FALSE(IsShown(w, Control::ItemCategoryList));
        // Position 9 is the end of "[Mon age]". The inserted operator brings its own blanks,
        // giving "[Mon age] = \"Femme\"".
        Caret(w, 9);
        Choose(w, Control::ItemList, 0);
        Notify(w, Control::ItemList, platform::LBN_DBLCLK);
        Choose(w, Control::CategoryList, 3); // mathematical functions
        // The caret goes back to the start, so the function lands before everything written so far
        // and does not wrap it.
        Caret(w, 0);
        Choose(w, Control::ItemList, 0);
        Notify(w, Control::ItemList, platform::LBN_DBLCLK);
        built = FormulaUtf8(w.GetItemText(Control::FormulaEdit));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(built, "Abs()[Mon age] = \"Femme\"");
}

TEST_F(FormulaDialogTest, HelpOpensTheScriptsPageWithTheDesktopOpener)
{
    const std::filesystem::path page = settings.folder / "AideBasic.htm";
    // The page must exist, as HelpSettings returns an empty path for a missing file.
    std::ofstream(page) << "<html><body>Aide</body></html>\n";
    const std::filesystem::path record = settings.folder / "ouvert.txt";
    const std::filesystem::path opener = settings.folder / "opener.sh";
    // The opener writes aside and renames: the record is never read half written.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << ".part' && mv '"
                          << record.string() << ".part' '" << record.string() << "'\n";
    // The script needs the execute permission before it can be launched as the opener.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    SetShellOpener(String(opener.string().c_str()));
    Driven<BasicDialog> dialog(String("Note"), table);
    dialog.press = platform::IDCANCEL;
    dialog.step = [](Window& w) { Driven<BasicDialog>::Click(w, Control::HelpButton); };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    (void)testsupport::WaitUntil([&] { return std::filesystem::exists(record); });
    // If the record never appeared, the stream fails to open, the target stays empty and the
    // comparison below reports it.
    std::ifstream opened(record);
    std::string target;
    std::getline(opened, target);
    EXPECT_EQ(target, page.string());
}

TEST_F(FormulaDialogTest, ACellConditionIsCheckedTwiceWithTheSharedCellVariablesKept)
{
    // Sets the shared cell variables to a value of 14 in row "Homme", the state that both
    // conditions are compiled against.
    SetCellVariables(Variant(14.0), 14, 0, String("Homme"), 0, String("Total"));
    ResultsCellVariables cells(&survey, nullptr, nullptr, -1);
    // The second pass matters: if the first check released the shared variables, this one or the
    // read below would fail.
    for (int run = 0; run < 2; run++)
        EXPECT_EQ(CheckFormulaText("cellule > 10;ligne = \"Homme\"", cells, nullptr, true), 0) << run;
    BasicVariant value;
    ASSERT_EQ(CellValueVariable().GetValue(value), 0) << "the shared variable is still alive";
    EXPECT_EQ(value.ToInt(), 14);
    // An operator without a right-hand side is refused, so the zeros above are not simply what any
    // text gets.
    EXPECT_NE(CheckFormulaText("cellule >", cells, nullptr, true), 0);
}
