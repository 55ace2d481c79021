/*
 * Runs find-and-replace on a small study held in memory, first by calling the row builder and the
 * row writer directly, then by driving the whole wizard on a headless display. The builder turns
 * options into rows of one observation and one piece per question, and the writer puts those
 * pieces back into the answers. The later tests cover the dialogs that pick variables by hand or
 * by type. Options, remembered filter, selections and criteria are static and outlive a test, so
 * they are reset before use. Dialog steps are queued before the modal call, because that call does
 * not return until the dialog closes.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/FindReplaceRows.h"
#include "dialogs/study/FindReplaceWizard.h"
#include "shell/dialogs/SelectVariableTypesDialog.h"
#include "dialogs/study/insertion/SelectVariablesDialog.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "shell/explorer/ExplorerVariablesList.h"
#include "shell/settings/Setup.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// The piece that leaves an answer as it is. It must stay distinct from the empty piece, which
// clears the answer.
const String FindReplaceTestSame(FindReplaceUnchanged, 1);

class FindReplaceTest : public ::testing::Test
{
protected:
    // Controls and resources are registered before a test opens a dialog, and a failed
    // registration stops the test here.
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        // Cleared so that a test can count the boxes of its own run.
        platform::ClearMessageBoxLog();
        // These options are kept from one run of the wizard to the next, so without the reset the
        // search of one test would show up in another.
        FindReplaceWizard::Options() = {};
        ExplorerVariablesList::RememberedFilter() = 0;
        study.database = std::make_unique<DBase>(File(""), String(""));
        // Four observations, addressed 0 to 3 throughout. The count is set before the answers,
        // which are written by observation.
        study.database->SetRecordCount(4);
        colour = studytest::AddQuestion(*study.database, TypeClosed, "Couleur", "Rouge;Vert;Bleu;Jaune;Noir");
        // Codes count categories from 1, and 0 means unanswered: the answers are Vert, none,
        // Rouge, Vert.
        studytest::SetCodes(*colour, {2, 0, 1, 2});
        age = studytest::AddQuestion(*study.database, TypeNumeric, "Age");
        // The type has to allow decimals because the answers below include 3.5.
        age->GetRecord().TypeNombre = 0; // real numbers
        studytest::SetNumbers(*age, {3.5, 20, 3.5, 40});
        note = studytest::AddQuestion(*study.database, TypeText, "Avis");
        // Observation 2 is given no text and so is the unanswered one. The others tell the options
        // apart: "chaton" holds "chat" inside a longer word, and "CHAT" differs by case alone.
        note->SetText(0, "le chat dort");
        note->SetText(1, "chaton");
        note->SetText(3, "CHAT noir");
    }
    // The echo setting belongs to the platform layer and not to the fixture, so it is put back for
    // the tests that follow.
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    // Builds the rows for the given questions. With the default empty samples the whole database
    // takes part, which gives four rows. The build is expected to succeed even when the search
    // matches nothing.
    std::vector<FindReplaceRow> Rows(const std::vector<Question*>& questions, const FindReplaceOptions& options,
                                     const Samples& samples = Samples())
    {
        std::vector<FindReplaceRow> rows;
        EXPECT_TRUE(BuildFindReplaceRows(study, samples, questions, options, rows));
        return rows;
    }

    // Gives one question's pieces, from the first row to the last. The index is the question's
    // place in the list passed to Rows, not its place in the database: with {colour, note}, note
    // is piece 1. A row that is too short makes at() throw and fails the test.
    static std::vector<String> Column(const std::vector<FindReplaceRow>& rows, std::size_t piece)
    {
        std::vector<String> column;
        for (const FindReplaceRow& row : rows)
            column.push_back(row.pieces.at(piece));
        return column;
    }

    // Declaration order matters. The service holds a pointer to the settings, so they are built
    // before it and destroyed after it, and the study, declared later, lives entirely within the
    // service's lifetime.
    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    ::Setup setup;
    Study study;
    // Borrowed pointers into the study's database, set in SetUp. The fixture does not delete them.
    Question* colour = nullptr;
    Question* age = nullptr;
    Question* note = nullptr;
};

// With category numbers on, both search and replacement are read as codes, and the replacement may
// list several codes separated by semicolons.
TEST_F(FindReplaceTest, CategoryNumbersBecomeLabelsOrClearOrStay)
{
    struct Case
    {
        const char* replacement;
        std::vector<String> expected;
    };
    const String same = FindReplaceTestSame;
    // One part that is no number rejects the whole list, so "3 ; Oui" changes nothing. A zero
    // clears when it stands alone but is dropped beside a real category, so "3 ; 0" gives just
    // "Bleu".
    const Case cases[] = {
        {"3", {"Bleu", same, same, "Bleu"}},
        {"9", {same, same, same, same}}, // beyond the five categories
        {"0", {"", same, same, ""}},     // cleared
        {"Oui", {same, same, same, same}}, // no number: the answer stays
        {"3 ; Oui", {same, same, same, same}},
        {"3 ; 0", {"Bleu", same, same, "Bleu"}},
        {"5", {"Noir", same, same, "Noir"}}, // the last category
        {"4 ; 5", {"Jaune ; Noir", same, same, "Jaune ; Noir"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.replacement);
        FindReplaceOptions options;
        // Code 2 is held by observations 0 and 3, so the two middle entries of each expected list
        // stay unchanged.
        options.search = "2";
        options.replacement = c.replacement;
        options.categoryNumbers = true;
        EXPECT_EQ(Column(Rows({colour}, options), 0), c.expected);
    }
}

// An empty search means "no answer". Colour lacks one at observation 1 and the text at observation
// 2, so each column changes in a different row.
TEST_F(FindReplaceTest, AnEmptySearchFillsOnlyTheUnanswered)
{
    FindReplaceOptions options;
    options.replacement = "Jaune";
    const auto rows = Rows({colour, note}, options);
    // Observations 0 and 3 change in neither question and still get a row, so the size follows the
    // observations and not the changes.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Column(rows, 0), (std::vector<String>{FindReplaceTestSame, "Jaune", FindReplaceTestSame, FindReplaceTestSame}));
    EXPECT_EQ(Column(rows, 1), (std::vector<String>{FindReplaceTestSame, FindReplaceTestSame, "Jaune", FindReplaceTestSame}));
}

// The last category's label replaces as any other, on closed and text questions.
TEST_F(FindReplaceTest, TheLastCategoryIsAReplacementAsTheOthers)
{
    // The first and the last label, so that an error of one at either end of the category list
    // would show.
    for (const char* label : {"Rouge", "Noir"})
    {
        SCOPED_TRACE(label);
        FindReplaceOptions options;
        options.search = "Vert";
        options.replacement = label;
        EXPECT_EQ(Column(Rows({colour}, options), 0),
                  (std::vector<String>{label, FindReplaceTestSame, FindReplaceTestSame, label}));
        // The same label again with no search text, which takes the path that fills the unanswered
        // observation 1 instead of the one that replaces "Vert".
        FindReplaceOptions empty;
        empty.replacement = label;
        EXPECT_EQ(Column(Rows({colour}, empty), 0),
                  (std::vector<String>{FindReplaceTestSame, label, FindReplaceTestSame, FindReplaceTestSame}));
    }
}

// Runs one search over texts that differ in word limits and in case. The replacement goes in as
// typed, so "CHAT noir" becomes "chien noir" in lower case.
TEST_F(FindReplaceTest, WholeWordsAndCase)
{
    struct Case
    {
        bool wholeWords;
        bool matchCase;
        std::vector<String> expected;
    };
    const String same = FindReplaceTestSame;
    // Each case narrows the one before. Whole words drop "chaton", which otherwise turns into
    // "chienon", and matching the case then drops "CHAT noir". Observation 2 has no text to match
    // in any of them.
    const Case cases[] = {
        {false, false, {"le chien dort", "chienon", same, "chien noir"}},
        {true, false, {"le chien dort", same, same, "chien noir"}},
        {true, true, {"le chien dort", same, same, same}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.wholeWords << c.matchCase);
        FindReplaceOptions options;
        options.search = "chat";
        options.replacement = "chien";
        options.wholeWords = c.wholeWords;
        options.matchCase = c.matchCase;
        EXPECT_EQ(Column(Rows({note}, options), 0), c.expected);
    }
}

TEST_F(FindReplaceTest, NumbersMatchTheirValueAndInvalidPatternsChangeNothing)
{
    FindReplaceOptions options;
    // Typed with a decimal comma, yet it finds the stored 3.5 at observations 0 and 2: the
    // comparison is by value and not by spelling.
    options.search = "3,5";
    options.replacement = "4";
    EXPECT_EQ(Column(Rows({age}, options), 0), (std::vector<String>{"4", FindReplaceTestSame, "4", FindReplaceTestSame}));
    // The parenthesis is left open. The build still reports success, and each row keeps its
    // unchanged marker.
    options.search = "(chat";
    const auto rows = Rows({note}, options);
    for (const FindReplaceRow& row : rows)
        EXPECT_EQ(row.pieces.at(0), FindReplaceTestSame);
}

TEST_F(FindReplaceTest, ASearchThatIsNoNumberFindsNothingOnANumericQuestion)
{
    // Zeros are put at observations 0 and 2 on purpose: if a text such as "abc" were read as the
    // number 0, those two answers would be replaced and the test would fail.
    studytest::SetNumbers(*age, {0, 20, 0, 40});
    for (const char* search : {"abc", "zéro", "0x"})
    {
        SCOPED_TRACE(search);
        FindReplaceOptions options;
        options.search = search;
        options.replacement = "7";
        EXPECT_EQ(Column(Rows({age}, options), 0),
                  (std::vector<String>{FindReplaceTestSame, FindReplaceTestSame, FindReplaceTestSame, FindReplaceTestSame}));
    }
    // The counterpart: a real "0" does find these zeros, which shows that the searches above
    // failed because of their text and not because zero cannot be found.
    FindReplaceOptions zero;
    zero.search = "0";
    zero.replacement = "7";
    EXPECT_EQ(Column(Rows({age}, zero), 0), (std::vector<String>{"7", FindReplaceTestSame, "7", FindReplaceTestSame}));
}

TEST_F(FindReplaceTest, OnlyTheSampleTakesPartAndKeepsItsNumbers)
{
    // A sample that takes the second observation only.
    Samples samples;
    // Observation 1 is accepted by hand through the flag, so the test does not depend on the
    // condition text being evaluated.
    samples.Add(new Sample(study.database.get(), "Age = 20", 0))->SetAccepted(1, true);
    FindReplaceOptions options;
    // The star takes in the whole answer: "chaton" becomes "revu", with nothing left of the old
    // text.
    options.search = "*";
    options.replacement = "revu";
    const auto rows = Rows({note}, options, samples);
    // The rows are still used after the samples are emptied, so they must hold what they need
    // themselves.
    samples.RemoveAll();
    ASSERT_EQ(rows.size(), 1u);
    // Row 0 carries observation 1. Writing must go by this number and not by the row's position,
    // or "revu" would land on observation 0, which is checked below.
    EXPECT_EQ(rows[0].observation, 1);
    ApplyFindReplaceRows({note}, rows);
    EXPECT_EQ(note->GetValueText(1, -1), "revu");
    EXPECT_EQ(note->GetValueText(0, -1), "le chat dort");
}

TEST_F(FindReplaceTest, ApplyingWritesClearsAndKeeps)
{
    // Each row is an observation followed by one piece per question. Observation 0 takes "Noir",
    // the fifth label and so code 5, and keeps its age of 3.5. Observation 3 has its colour
    // cleared to code 0 and its age changed from 40 to 7.
    ApplyFindReplaceRows({colour, age}, {{0, {"Noir", FindReplaceTestSame}}, {3, {"", "7"}}});
    EXPECT_EQ(colour->GetClosedAnswer(0, 0), 5);
    EXPECT_NEAR(age->GetNumericValue(0, -1), 3.5, 1e-9);
    EXPECT_EQ(colour->GetClosedAnswer(3, 0), 0);
    EXPECT_NEAR(age->GetNumericValue(3, -1), 7, 1e-9);
}

// Lets a test act inside the running wizard. Each step is queued on the display and receives the
// property sheet, so it can fill in items and press buttons while the modal call is in progress.
class SteppedFindReplace : public FindReplaceWizard
{
public:
    using FindReplaceWizard::FindReplaceWizard;
    // The queued calls keep references to these elements, so the list must not change until the
    // wizard has closed.
    std::vector<std::function<void(PropSheet&)>> steps;

protected:
    int RunWizard(PropSheet& wizard) override
    {
        // The cast relies on SetUp having installed a headless display.
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        for (auto& step : steps)
            screen.QueueStep([&wizard, &step] { step(wizard); });
        // Called after the steps are queued, since it returns only once one of them has closed the
        // wizard.
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

// Wraps the page that is active at the time of the call, so it has to be asked for again after
// moving to another page.
Window FindReplacePage(PropSheet& wizard) { return Window(wizard.GetActivePage()->GetHandle()); }

// Selects a row in the variable list, item 3 of the page. The mask limits the change to the
// selected bit, so the other state bits of that row are left alone. Rows follow the order of the
// questions: row 0 is colour and row 2 the text.
void FindReplaceSelectRow(Window& page, int row)
{
    platform::LVITEM lv;
    lv.stateMask = platform::LVIS_SELECTED;
    lv.state = platform::LVIS_SELECTED;
    (void)platform::SendMessage(page.GetItem(3).GetHandle(), platform::LVM_SETITEMSTATE,
                                static_cast<platform::WPARAM>(row), reinterpret_cast<platform::LPARAM>(&lv));
}

TEST_F(FindReplaceTest, TheWizardRefusesNoVariableThenShowsAndWritesTheChanges)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "findreplace";
    // Files left by an earlier run are removed, so that the later check for the saved study can
    // succeed only through this run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Finishing the wizard saves the study, so both the study and its database need a real path
    // first.
    study.path = File((folder / "Enquete.hyp").string().c_str());
    study.database->SetDatabaseFile(File((folder / "Enquete.que").string().c_str()));
    const Samples samples; // the wizard keeps a reference to it
    SteppedFindReplace wizard(study, samples, setup);
    int columns = 0;
    String shownSecond;
    wizard.steps = {[](PropSheet& w) {
                        Window page = FindReplacePage(w);
                        // Item 8 takes the search and item 9 the replacement. Index 1 in item 10
                        // makes them category numbers, which is why the next page shows "Bleu" for
                        // "3".
                        page.SetItemText(8, "2");
                        page.SetItemText(9, "3");
                        page.SetComboSelection(10, 1);
                        // Pressed before a variable is selected: the wizard stays on page 0 and
                        // shows the one message box counted at the end.
                        w.PressButton(platform::ID_WIZNEXT);
                        EXPECT_EQ(w.GetActiveIndex(), 0) << "no variable chosen";
                        FindReplaceSelectRow(page, 0);
                        w.PressButton(platform::ID_WIZNEXT);
                    },
                    [&](PropSheet& w) {
                        EXPECT_EQ(w.GetActiveIndex(), 1);
                        const platform::HWND list = FindReplacePage(w).GetItem(3).GetHandle();
                        platform::LVCOLUMN column;
                        column.mask = platform::LVCF_WIDTH;
                        // Asks for columns 0, 1 and so on until the list refuses. It ends at 2:
                        // the observation number and the single chosen question.
                        while (platform::SendMessage(list, platform::LVM_GETCOLUMN, static_cast<platform::WPARAM>(columns),
                                                     reinterpret_cast<platform::LPARAM>(&column)) != 0)
                            ++columns;
                        EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 4);
                        // Row 1 is the observation without a colour, shown with words in place of
                        // the unchanged marker.
                        shownSecond = GetListCtrlText(list, 1, 1);
                        EXPECT_EQ(GetListCtrlText(list, 0, 1), "Bleu");
                        // Observations are numbered from 1 on screen, so index 3 reads "4".
                        EXPECT_EQ(GetListCtrlText(list, 3, 0), "4");
                        w.PressButton(platform::ID_WIZFINISH);
                    }};
    EXPECT_TRUE(wizard.Run());
    EXPECT_TRUE(std::filesystem::exists(folder / "Enquete.hyp")) << "saved after the changes";
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_STREQ(platform::GetMessageBoxLog()[0].text.c_str(), Literal("Sélectionner une variable.").GetText());
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(shownSecond, Literal("(non modifiée)"));
    // Observation 0 held code 2 and now holds 3, while observation 2 held 1, did not match and
    // keeps it.
    EXPECT_EQ(colour->GetClosedAnswer(0, 0), 3);
    EXPECT_EQ(colour->GetClosedAnswer(2, 0), 1);
    EXPECT_EQ(FindReplaceWizard::Options().categoryMode, 1) << "kept for the next run";
}

TEST_F(FindReplaceTest, CancelWritesNothing)
{
    const Samples samples; // the wizard keeps a reference to it
    SteppedFindReplace wizard(study, samples, setup);
    wizard.steps = {[](PropSheet& w) {
        Window page = FindReplacePage(w);
        FindReplaceSelectRow(page, 2);
        page.SetItemText(8, "chat");
        page.SetItemText(9, "chien");
        // Next comes before Cancel, so the wizard is left with a variable and a matching search
        // already entered. Observation 0 would read "le chien dort" if they had been applied.
        w.PressButton(platform::ID_WIZNEXT);
        w.PressButton(platform::IDCANCEL);
    }};
    EXPECT_FALSE(wizard.Run());
    EXPECT_EQ(note->GetValueText(0, -1), "le chat dort");
}

TEST_F(FindReplaceTest, SubsetEntryOpensTheHiddenVariablesDialog)
{
    const Samples samples; // the wizard keeps a reference to it
    SteppedFindReplace wizard(study, samples, setup);
    int rowsAfter = -1;
    wizard.steps = {[&](PropSheet& w) {
        Window page = FindReplacePage(w);
        const platform::HWND filter = page.GetItem(4).GetHandle();
        // The subset entry is the last of the filter list, so its index is found from the count.
        const int last = static_cast<int>(platform::SendMessage(filter, platform::CB_GETCOUNT, 0, 0)) - 1;
        ASSERT_GT(last, 0);
        EXPECT_EQ(GetComboBoxText(filter, last), "Sous-ensemble...");
        // The step for the second dialog is queued from within this one, before the click that
        // opens it, because that click does not return while the dialog is open.
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        // The hidden-variables dialog: untick "Age", then OK.
        screen.QueueStep([] {
            const platform::HWND hide = platform::GetTopWindow(nullptr);
            Window dialog(hide);
            (void)platform::SendMessage(dialog.GetItem(3).GetHandle(), platform::LB_SETSEL, 0, -1);
            (void)platform::SendMessage(dialog.GetItem(3).GetHandle(), platform::LB_SETSEL, 1, 1);
            dialogtest::Driven<Dialog>::Click(dialog, 9);
            dialogtest::Driven<Dialog>::Click(dialog, 1);
        });
        page.SetComboSelection(4, last);
        // Setting a combo box selection from code sends no notification, so the change is
        // announced by hand, and this is what opens the dialog.
        dialogtest::Driven<Dialog>::Click(page, 4, platform::CBN_SELCHANGE);
        // Three questions less the hidden one leave two rows.
        rowsAfter = static_cast<int>(platform::SendMessage(page.GetItem(3).GetHandle(), platform::LVM_GETITEMCOUNT, 0, 0));
        w.PressButton(platform::IDCANCEL);
    }};
    EXPECT_FALSE(wizard.Run());
    // The question stays hidden although the wizard was cancelled: the inner dialog's OK had
    // already recorded it.
    EXPECT_NE(age->GetRecord().Cachee, 0);
    EXPECT_EQ(rowsAfter, 2);
}

TEST_F(FindReplaceTest, SelectionOfVariablesOutlivesTheDialogAndFollowsTheSurvey)
{
    // The selection is static, so it is emptied to see how a first opening behaves.
    SelectVariablesDialog::Selected().clear();
    {
        dialogtest::Driven<SelectVariablesDialog> dialog(study, setup);
        dialog.step = [](Window& d) {
            const platform::HWND list = d.GetItem(3).GetHandle();
            // With nothing remembered, the dialog starts with one row selected instead of none.
            EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETSELECTEDCOUNT, 0, 0), 1) << "the first question";
            EXPECT_TRUE(dialogtest::IsShown(d, 7));
            // Button 5 selects all the variables and item 7 then gives their number. Button 4,
            // used in the second opening, clears the selection and hides that item.
            dialogtest::Driven<Dialog>::Click(d, 5);
            EXPECT_EQ(d.GetItemText(7), "3 variable(s)");
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    }
    EXPECT_EQ(SelectVariablesDialog::Selected(), (std::vector<Question*>{colour, age, note}));
    {
        dialogtest::Driven<SelectVariablesDialog> dialog(study, setup);
        dialog.step = [](Window& d) {
            // A new dialog object finds the three variables again, so the selection is kept
            // outside the dialog.
            EXPECT_EQ(platform::SendMessage(d.GetItem(3).GetHandle(), platform::LVM_GETSELECTEDCOUNT, 0, 0), 3);
            dialogtest::Driven<Dialog>::Click(d, 4);
            EXPECT_FALSE(dialogtest::IsShown(d, 7));
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    }
    EXPECT_TRUE(SelectVariablesDialog::Selected().empty()) << "OK with nothing selected";
    // Leaves a question of the first study selected before a dialog opens on another one. That
    // pointer means nothing in the new study and has to be replaced.
    SelectVariablesDialog::Selected() = {colour};
    Study other;
    other.database = std::make_unique<DBase>(File(""), String(""));
    other.database->SetRecordCount(1);
    Question* first = studytest::AddQuestion(*other.database, TypeNumeric, "Poids");
    {
        dialogtest::Driven<SelectVariablesDialog> dialog(other, setup);
        // Cancel is pressed, yet the selection ends up as the new study's first question, so
        // fitting it to the study does not wait for OK.
        dialog.press = platform::IDCANCEL;
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    }
    EXPECT_EQ(SelectVariablesDialog::Selected(), std::vector<Question*>{first}) << "another study starts on its first question";
}

// Needs no study or display: both rules are static functions working on plain values.
TEST(SelectVariableTypes, TypesAndShareOfNonResponses)
{
    SelectVariableTypesDialog::Criteria criteria;
    // With this off, neither single nor multiple closed questions are ticked, while scales and
    // numbers still are.
    criteria.closed = false;
    const std::pair<unsigned, bool> cases[] = {
        {TypeScale, true}, {TypeClosed, false}, {TypeMultiple, false}, {TypeNumeric, true},
        {TypeText, false}, {TypeCode, false},   {TypeDate, false},
    };
    for (const auto& [type, ticked] : cases)
        EXPECT_EQ(SelectVariableTypesDialog::TypeIsTicked(criteria, type), ticked) << type;
    // The same switch that admits texts admits dates as well.
    criteria.texts = true;
    EXPECT_TRUE(SelectVariableTypesDialog::TypeIsTicked(criteria, TypeDate));
    EXPECT_DOUBLE_EQ(SelectVariableTypesDialog::MissingPercent(1, 4), 25);
    // A total of 0 cannot be divided by, so it is answered with 100 and the variable counts as
    // wholly missing.
    EXPECT_DOUBLE_EQ(SelectVariableTypesDialog::MissingPercent(0, 0), 100) << "no weight at all";
}

TEST_F(FindReplaceTest, VariableTypesSelectTheTickedTypesUnderTheThreshold)
{
    // The criteria are static too, so they are reset here and again at the end.
    SelectVariableTypesDialog::StoredCriteria() = {};
    struct Case
    {
        bool texts;
        const char* threshold;
        std::vector<Question*> selected;
    };
    // Colour and the text each miss one answer in four, 25 %, and age misses none. A limit of 30
    // lets all of them through and 20 keeps age alone. Age also passes a limit of 0, so a share
    // equal to the limit is accepted. The number may come with or without a percent sign.
    const Case cases[] = {
        {false, "0 %", {age}},
        {false, "30%", {colour, age}},
        {true, "30", {colour, age, note}}, // one text in four missing, as one colour
        {true, "20%", {age}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.threshold);
        dialogtest::Driven<SelectVariableTypesDialog> dialog(study, nullptr);
        dialog.step = [&c](Window& w) {
            w.CheckItem(8, c.texts);
            // Item 9 switches the threshold on and item 10 holds its value. Both are read when OK
            // is pressed, so no notification is sent here.
            w.CheckItem(9, true);
            w.SetItemText(10, c.threshold);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(dialog.GetSelection(), c.selected);
    }
    // The criteria stay for the next opening in the run.
    dialogtest::Driven<SelectVariableTypesDialog> again(study, nullptr);
    // The boxes show what the last case left behind: texts ticked and the threshold on.
    again.step = [](Window& w) {
        EXPECT_TRUE(w.IsItemChecked(8));
        EXPECT_TRUE(w.IsItemChecked(9));
        EXPECT_TRUE(platform::IsWindowEnabled(w.GetItem(10).GetHandle()));
        // Changing the box from code does not tell the dialog, so the click message is sent by
        // hand. The dialog reacts to it by disabling the threshold field.
        w.CheckItem(9, false);
        (void)platform::SendMessage(w.GetHandle(), platform::WM_COMMAND, platform::MAKEWPARAM(9, platform::BN_CLICKED),
                                    reinterpret_cast<platform::LPARAM>(w.GetItem(9).GetHandle()));
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(10).GetHandle()));
    };
    EXPECT_EQ(again.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(again.GetSelection(), (std::vector<Question*>{colour, age, note})) << "every type, no threshold";
    SelectVariableTypesDialog::StoredCriteria() = {};
}

} // namespace
