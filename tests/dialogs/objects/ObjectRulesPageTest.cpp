/*
 * Drives the "Fonctionnement" page of the object sheet and checks what it leaves in shapes and
 * text boxes. A test prepares an object, hands RunRules a step to perform on the open page, closes
 * the sheet with OK or Cancel, and then reads the object's fields or properties back. SetUp has to
 * come first: it lays out a program folder with two copies of one plugin and a library list, and
 * creates a survey with the questions AGE and SEXE. The list positions, paths and names expected
 * by the tests follow from that data, so a change there reaches many of them.
 */
#include "tests/dialogs/objects/ObjectPageFixture.h"
#include "tests/dialogs/study/computation/FormulaDialogAnswer.h"

#include "dialogs/objects/ObjectRulesPage.h"
#include "objects/drawn/Shape.h"
#include "objects/drawn/TextBox.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/MessageBox.h"
#include "script/ScriptServices.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "ui/window/ControlFunctions.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Rules = ObjectRulesPage;

// The program's list of outside libraries is a file of the test folder.
class LibrarySettings : public PlainStudySettings
{
public:
    String FindLanguageFile(const String& name) const override
    {
        // The folder is read at each call, so it has to be set before a page asks for a file. A
        // file that is absent gives an empty String rather than a path that cannot be opened.
        const std::filesystem::path path = folder / name.GetText();
        return std::filesystem::exists(path) ? String(path.string().c_str()) : String();
    }
    std::filesystem::path folder;
};

// Adds the library folder and the two-question survey to the common page fixture. The program
// folder and the message box log are shared platform state, so SetUp prepares both for each test
// and TearDown resets the folder.
class ObjectRulesPageTest : public objectsheettest::ObjectPageFixture<LibrarySettings, objectsheettest::WithStudy>
{
protected:
    ObjectRulesPageTest() : ObjectPageFixture({.mediaKinds = true}, {KindTextBox, KindShape}) {}
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        ObjectPageFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the code below would go on with a fixture that is half built.
        if (HasFatalFailure())
            return;
        // The library tests check the number of logged boxes, so entries from an earlier test
        // would make them fail.
        platform::ClearMessageBoxLog();
        folder = testsupport::PerTestOutput("rules-program");
        // Files left by a previous run must go, because copy_file reports an error when its target
        // already exists.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Modules");
        // The same plugin is copied inside and outside Modules, so the two library tests differ by
        // the place of the file and not by its content. The list names this one "Carte.dll" while
        // the file is "Carte.so", so the lookup has to bridge the two extensions.
        std::filesystem::copy_file(TEST_PARAMETERS_PLUGIN, folder / "Modules" / "Carte.so");
        std::filesystem::copy_file(TEST_PARAMETERS_PLUGIN, folder / "Ailleurs.so");
        // A line holds a file, "=" and the title shown in the list. The order matters: "Cartes du
        // monde" becomes entry 0 and "Ailleurs" entry 1. The temporary stream is closed at the end
        // of the statement, so the file is complete before a page reads it.
        std::ofstream(folder / "DLLExternes.txt")
            << "Carte.dll=Cartes du monde\n" << (folder / "Ailleurs.so").string() << "=Ailleurs\n";
        platform::SetProgramFolder(folder.string());
        settings.folder = folder;
        // The plugin stub returns this path in its answer, so it reappears in the expected
        // "/etudes/a.que|ancien".
        DBase& survey = NewSurvey("/etudes/a.que");
        (void)studytest::AddQuestion(survey, TypeNumeric, "AGE");
        (void)studytest::AddQuestion(survey, TypeClosed, "SEXE", "Homme;Femme");
        // Done once the new survey has its questions, before any page is opened on the sheet.
        sheet.Rebind();
    }
    void TearDown() override
    {
        ObjectPageFixture::TearDown();
        // The program folder outlives the fixture, so it is emptied to keep later tests from
        // looking in this test's folder.
        platform::SetProgramFolder("");
    }

    ShapeObject* AddShape() { return Add<ShapeObject>(0, 0); }
    static void Tick(Window& page, int check, bool ticked)
    {
        // CheckItem changes the state alone; the click then makes the page react, for example by
        // showing the controls that depend on the box. Tests that need just the state at OK call
        // CheckItem directly.
        page.CheckItem(check, ticked);
        dialogtest::Driven<Dialog>::Click(page, check);
    }
    // Runs the sheet of the kind on "Fonctionnement" with the step.
    int RunRules(unsigned kind, const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        // The result is the button that closed the sheet, which is why callers compare it with
        // IDOK or IDCANCEL.
        return RunPage(kind, "Fonctionnement", step, button);
    }

    std::filesystem::path folder;
};

// Runs one table row at a time: the shape gets the starting action and parameters, the page is
// changed and accepted, and the three stored values are compared. A change of action does not
// treat parameters uniformly: going from a link to a print empties both, while going from a print
// to a library keeps "options" in the second.
TEST_F(ObjectRulesPageTest, ChangingTheActionSetsItsParametersByType)
{
    struct Case
    {
        const char* what;
        int action;
        const char* param1;
        const char* param2;
        int chosen; // the action entry chosen, from 0
        // Further steps on the page once the action is chosen; null when the choice of action is
        // the whole case.
        std::function<void(Window&)> more;
        int expectedAction;
        const char* expected1;
        const char* expected2;
    };
    const Case cases[] = {
        {"a link in a new window becomes a print", ActionAddress, "http://a.b", "blank", 2, nullptr, ActionPrint, "",
         ""},
        {"another action keeps what the library wrote", ActionPrint, "", "options", 12, nullptr, ActionEntryLibrary,
         "", "options"},
        {"asking for the record stores the question", ActionNone, "", "", 3,
         [](Window& page) {
             // Entry 4 of the record list is the one that reveals the question list. Its entry 1
             // is SEXE, the second question added, so the shape ends with "4" and "SEXE": the
             // record as its position from 0, the question by name.
             Choose(page, Rules::RecordList, 4);
             EXPECT_TRUE(dialogtest::IsShown(page, Rules::AskList));
             Choose(page, Rules::AskList, 1);
         },
         ActionRecord, "4", "SEXE"},
        {"a category of a closed question", ActionNone, "", "", 8,
         [](Window& page) {
             // Entry 0 is SEXE although AGE was added first, so the numeric question is not
             // offered here. Categories are stored counting from 1: entry 1, "Femme", gives "2".
             Choose(page, Rules::VariableList, 0);
             Choose(page, Rules::CategoryList, 1);
         },
         ActionSetItem, "SEXE", "2"},
        {"a view opened in a new window", ActionNone, "", "", 7,
         [](Window& page) {
             // The view's name goes to the first parameter, and the ticked box is stored as
             // "blank" in the second.
             page.SetItemText(Rules::ViewBox, "Résultats");
             Tick(page, Rules::NewWindowCheck, true);
         },
         ActionGoToView, "Résultats", "blank"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShapeObject* shape = AddShape();
        shape->action = c.action;
        shape->param1 = c.param1;
        shape->param2 = c.param2;
        EXPECT_EQ(RunRules(KindShape,
                           [&](Window& page) {
                               // Checked before the step touches anything: the box must start
                               // ticked for a shape that has an action and unticked for
                               // ActionNone.
                               EXPECT_EQ(page.IsItemChecked(Rules::ActionCheck), c.action != ActionNone);
                               Tick(page, Rules::ActionCheck, true);
                               Choose(page, Rules::ActionList, c.chosen);
                               if (c.more)
                                   c.more(page);
                           }),
                  platform::IDOK);
        EXPECT_EQ(shape->action, c.expectedAction);
        EXPECT_STREQ(shape->param1.GetText(), c.expected1);
        EXPECT_STREQ(shape->param2.GetText(), c.expected2);
        // Leaves the next case with its own shape alone on the sheet, since the page hides the
        // action when several shapes are edited.
        sheet.RemoveObject(shape);
    }
}

// Covers the way from the object to the controls, the reverse of the table above. List entries
// count from 0 and action codes from 1, hence ActionRecord - 1; "4" selects record entry 4 and
// "AGE" question entry 0.
TEST_F(ObjectRulesPageTest, TheActionLoadsBackIntoItsControls)
{
    ShapeObject* shape = AddShape();
    shape->action = ActionRecord;
    shape->param1 = "4";
    shape->param2 = "AGE";
    EXPECT_EQ(RunRules(KindShape,
                       [&](Window& page) {
                           EXPECT_TRUE(page.IsItemChecked(Rules::ActionCheck));
                           EXPECT_EQ(page.GetComboSelection(Rules::ActionList), ActionRecord - 1);
                           EXPECT_EQ(page.GetComboSelection(Rules::RecordList), 4);
                           EXPECT_EQ(page.GetComboSelection(Rules::AskList), 0);
                           EXPECT_TRUE(dialogtest::IsShown(page, Rules::AskList));
                           // The address field belongs to another action and must not stay visible
                           // beside the record's lists.
                           EXPECT_FALSE(dialogtest::IsShown(page, Rules::UrlEdit));
                       },
                       platform::IDCANCEL),
              platform::IDCANCEL);
    EXPECT_EQ(shape->action, ActionRecord);
}

// A choice made in the list must stay in the page until OK. Entry 2 is the print action, which
// would also have emptied the address had it been applied.
TEST_F(ObjectRulesPageTest, CancelLeavesTheActionAsItWas)
{
    ShapeObject* shape = AddShape();
    shape->action = ActionAddress;
    shape->param1 = "http://a.b";
    EXPECT_EQ(RunRules(KindShape, [&](Window& page) { Choose(page, Rules::ActionList, 2); }, platform::IDCANCEL),
              platform::IDCANCEL);
    EXPECT_EQ(shape->action, ActionAddress);
    EXPECT_STREQ(shape->param1.GetText(), "http://a.b");
}

// The two shapes start with different actions, so a page that wrote its action to the whole
// selection would make them equal and fail the last two checks.
TEST_F(ObjectRulesPageTest, WithTwoShapesOnlyTheVisibilityApplies)
{
    ShapeObject* first = AddShape();
    ShapeObject* second = AddShape();
    first->action = ActionPrint;
    for (ShapeObject* shape : {first, second})
    {
        shape->SetSelected(true);
        shape->SetProperty(3, Variant(1));
        shape->SetProperty(4, Variant("AGE>20"));
    }
    EXPECT_EQ(RunRules(KindShape,
                       [&](Window& page) {
                           EXPECT_FALSE(dialogtest::IsShown(page, Rules::ActionList));
                           EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(Rules::ActionCheck).GetHandle()));
                           // Unticking the condition sets property 3 to 0 but keeps the text
                           // "AGE>20" in property 4, so the condition is still there if it is
                           // turned on again.
                           page.SetCheckState(ObjectVisibilityPage::ConditionalId, platform::BST_UNCHECKED);
                       }),
              platform::IDOK);
    for (ShapeObject* shape : {first, second})
    {
        EXPECT_EQ(shape->GetProperty(3).ToInt(), 0);
        EXPECT_EQ(shape->GetProperty(4).ToString(), String("AGE>20"));
    }
    EXPECT_EQ(first->action, ActionPrint);
    EXPECT_EQ(second->action, ActionNone);
}

// Closes with Cancel on purpose: the parameters button writes the plugin's answer straight into
// the object, so unlike a choice in a list it is not undone by cancelling.
TEST_F(ObjectRulesPageTest, TheLibraryOfTheModulesFolderEditsTheParameterAtOnce)
{
    ShapeObject* shape = AddShape();
    shape->action = ActionEntryLibrary;
    shape->param1 = "Carte.dll";
    shape->param2 = "ancien";
    EXPECT_EQ(RunRules(KindShape,
                       [&](Window& page) {
                           // A fatal assertion here leaves the lambda, not the test, so the checks
                           // after RunRules still run.
                           ASSERT_TRUE(dialogtest::IsShown(page, Rules::LibraryList));
                           EXPECT_EQ(page.GetComboSelection(Rules::LibraryList), 0);
                           EXPECT_EQ(GetComboBoxText(page.GetItem(Rules::LibraryList).GetHandle(), 0),
                                     String("Cartes du monde"));
                           dialogtest::Driven<Dialog>::Click(page, Rules::ParametersButton);
                       },
                       platform::IDCANCEL),
              platform::IDCANCEL);
    // The stub answers the questionnaire's path and the text it was given.
    EXPECT_STREQ(shape->param2.GetText(), "/etudes/a.que|ancien");
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

TEST_F(ObjectRulesPageTest, ALibraryOutsideTheModulesFolderIsNotLoaded)
{
    ShapeObject* shape = AddShape();
    shape->action = ActionEntryLibrary;
    // The full path is written just as in the library list, which lets the page select entry 1.
    shape->param1 = (folder / "Ailleurs.so").string().c_str();
    shape->param2 = "ancien";
    EXPECT_EQ(RunRules(KindShape,
                       [&](Window& page) {
                           EXPECT_EQ(page.GetComboSelection(Rules::LibraryList), 1);
                           dialogtest::Driven<Dialog>::Click(page, Rules::ParametersButton);
                       }),
              platform::IDOK);
    // The text is unchanged even though the sheet closes with OK, and the refusal is reported in a
    // single message box.
    EXPECT_STREQ(shape->param2.GetText(), "ancien");
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::GetMessageBoxLog().front().text, Literal("Ouverture de la librairie impossible.").GetText());
}

TEST_F(ObjectRulesPageTest, TheTextBoxPresentationIsThreeStateAndButtonsOpenNoWindow)
{
    LegendObject* first = AddText("Un");
    LegendObject* second = AddText("Deux");
    // Different values in the two objects give no selection, -1, and accepting the page in that
    // state must leave both values as they were.
    first->SetProperty(11, Variant(0));
    second->SetProperty(11, Variant(1));
    EXPECT_EQ(RunRules(KindTextBox,
                       [&](Window& page) { EXPECT_EQ(page.GetComboSelection(Rules::PresentationList), -1); }),
              platform::IDOK);
    EXPECT_EQ(first->GetProperty(11).ToInt(), 0);
    EXPECT_EQ(second->GetProperty(11).ToInt(), 1);
    sheet.RemoveObject(second);
    first->action = ActionAddress;
    first->param1 = "http://a.b";
    EXPECT_EQ(RunRules(KindTextBox,
                       [&](Window& page) {
                           ASSERT_TRUE(dialogtest::IsShown(page, Rules::NewWindowCheck));
                           EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(Rules::NewWindowCheck).GetHandle()));
                           // CheckItem sets the state even though the box is disabled. The second
                           // parameter must still be empty after OK, not "blank", so the page does
                           // not store this box for a text box.
                           page.CheckItem(Rules::NewWindowCheck, true);
                           EXPECT_TRUE(dialogtest::IsShown(page, Rules::EditableCheck));
                           page.CheckItem(Rules::EditableCheck, true);
                       }),
              platform::IDOK);
    EXPECT_STREQ(first->param2.GetText(), "");
    EXPECT_EQ(first->editable, 1);
}

// Runs the sheet twice on the same shape. With kind 5 the calculation is offered and stored; with
// kind 0 its box is hidden, and a plain OK then empties the stored text.
TEST_F(ObjectRulesPageTest, TheCalculationOfAFormButtonGoesWhenTheObjectIsOnAPage)
{
    ShapeObject* shape = AddShape();
    shape->action = ActionFinish;
    sheet.kind = 5;
    EXPECT_EQ(RunRules(KindShape,
                       [&](Window& page) {
                           ASSERT_TRUE(dialogtest::IsShown(page, Rules::CalculationCheck));
                           Tick(page, Rules::CalculationCheck, true);
                           EXPECT_TRUE(dialogtest::IsShown(page, Rules::CalculationEdit));
                           EXPECT_FALSE(dialogtest::IsShown(page, Rules::ScriptEdit));
                           page.SetItemText(Rules::CalculationEdit, "TOTAL = 1");
                       }),
              platform::IDOK);
    EXPECT_STREQ(shape->calculate.GetText(), "TOTAL = 1");
    sheet.kind = 0;
    EXPECT_EQ(RunRules(KindShape,
                       [&](Window& page) { EXPECT_FALSE(dialogtest::IsShown(page, Rules::CalculationCheck)); }),
              platform::IDOK);
    EXPECT_STREQ(shape->calculate.GetText(), "");
}

// Opens the formula dialog three times within one run of the sheet. Cancelling and a refused
// formula leave the edit at "AGE = 1"; the accepted one changes it to "SEXE = 2", which reaches
// the shape when the sheet closes with OK.
TEST_F(ObjectRulesPageTest, TheCalculationIsEditedInTheFormulaDialog)
{
    ShapeObject* shape = AddShape();
    shape->action = ActionFinish;
    shape->calculate = "AGE = 1";
    sheet.kind = 5;
    // Declared outside the step because they are examined after the sheet has closed.
    std::shared_ptr<formulatest::FormulaDialogSeen> cancelled;
    std::shared_ptr<formulatest::FormulaDialogSeen> refused;
    std::shared_ptr<formulatest::FormulaDialogSeen> accepted;
    EXPECT_EQ(RunRules(KindShape,
                       [&](Window& page) {
                           if (!page.IsItemChecked(Rules::CalculationCheck))
                               Tick(page, Rules::CalculationCheck, true);
                           ASSERT_TRUE(dialogtest::IsShown(page, Rules::CalculationButton));
                           EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(Rules::CalculationButton).GetHandle()));
                           // The answer must be prepared before the click, since the click opens
                           // the dialog and the edit is read as soon as it returns.
                           cancelled = formulatest::AnswerFormulaDialog("AGE = 5", platform::IDCANCEL);
                           dialogtest::Driven<Dialog>::Click(page, Rules::CalculationButton);
                           EXPECT_EQ(page.GetItemText(Rules::CalculationEdit), String("AGE = 1"));
                           refused = formulatest::AnswerFormulaDialog("AGE = (");
                           dialogtest::Driven<Dialog>::Click(page, Rules::CalculationButton);
                           EXPECT_EQ(page.GetItemText(Rules::CalculationEdit), String("AGE = 1"));
                           accepted = formulatest::AnswerFormulaDialog("SEXE = 2");
                           dialogtest::Driven<Dialog>::Click(page, Rules::CalculationButton);
                           EXPECT_EQ(page.GetItemText(Rules::CalculationEdit), String("SEXE = 2"));
                       }),
              platform::IDOK);
    ASSERT_TRUE(cancelled->opened);
    EXPECT_EQ(cancelled->text, "AGE = 1") << "the dialog opens on the calculation";
    ASSERT_TRUE(refused->opened);
    EXPECT_FALSE(refused->closed) << "a formula that does not run is refused";
    ASSERT_TRUE(accepted->opened);
    EXPECT_TRUE(accepted->closed) << accepted->message;
    EXPECT_STREQ(shape->calculate.GetText(), "SEXE = 2");
}

// Starts from a request whose "query=input" selects entry 0. Choosing entry 3 must rewrite it as
// "query=results" and drop the "form" part. Searching for these parts, rather than comparing the
// whole string, leaves the order and the other parts free.
TEST_F(ObjectRulesPageTest, ARequestIsBuiltFromItsControlsAndEditedInTheDialog)
{
    ShapeObject* shape = AddShape();
    shape->action = ActionQuery;
    shape->param1 = "lang=FR&query=input&form=0";
    EXPECT_EQ(RunRules(KindShape,
                       [&](Window& page) {
                           // The request editor's controls sit in the page with their own numbers
                           // shifted by RequestOffset.
                           const int action = Rules::RequestOffset + static_cast<int>(RequestEditor::ActionList);
                           ASSERT_TRUE(dialogtest::IsShown(page, action));
                           EXPECT_EQ(page.GetComboSelection(action), 0);
                           Choose(page, action, 3);
                       }),
              platform::IDOK);
    EXPECT_EQ(shape->action, ActionQuery);
    const std::string request = shape->param1.GetText();
    EXPECT_NE(request.find("query=results"), std::string::npos) << request;
    EXPECT_EQ(request.find("form="), std::string::npos) << request;
}

} // namespace
