/*
 * Runs the database sheet and its pages against a small survey built in memory, on a headless
 * display. The fixture fills ten observations and five questions, and the expected counts, ages
 * and names are worked out from those tables. A modal call blocks, so a test queues a step first;
 * the step runs inside the modal loop, switches pages, types or clicks, and the sheet is then
 * closed. Answers to message boxes are queued ahead of the action that asks for them. What closing
 * must save or undo is checked after the modal call returns.
 */
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/UserPrompts.h"
#include "core/io/FileSystem.h"
#include "dialogs/database/DatabasePages.h"
#include "dialogs/database/DatabaseRecordsPage.h"
#include "dialogs/database/DatabaseSheet.h"
#include "dialogs/database/DatabaseStatisticsPages.h"
#include "dialogs/study/StudyDocumentDialogs.h"
#include "platform/controls/bars/MdiClient.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/Application.h"
#include "platform/framework/FrameWindow.h"
#include "platform/display/HeadlessDisplay.h"
#include "html/HtmlColour.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"
#include "script/ScriptServices.h"
#include "shell/settings/Setup.h"
#include "sheets/SheetList.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "study/StudyShellValues.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/hooks/ProgressDialogs.h"
#include "survey/xml/QuestionXML.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/controls/IconButton.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/ShellServices.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The Age, Sexe and Region tables in SetUp hold ten values to match, and an unfiltered observation
// grid has this many rows plus its header.
constexpr int DatabaseTestRecords = 10;

// Returns a std::string, so that EXPECT_EQ against a literal compares the characters and not two
// pointers. Row 0 is the header.
std::string DatabaseCell(const GridCtrl& grid, int row, int column) { return grid.GetCellText(row, column); }

std::string DatabaseLatin(const String& text) { return text.GetText(); }

// The sheet with every page, run modally around one step; the sheet is
// closed with OK after it unless the step ended it.
class DatabaseSheetRun
{
public:
    // The pages are members declared after the sheet, so they are built after it and destroyed
    // before it. The editable flag reaches only the observation grid and the single observation
    // page; a null setup runs the sheet without settings.
    DatabaseSheetRun(Study& study, bool editable, Setup* setup = nullptr)
        : sheet(study, setup, 0), variables(study), records(study, editable), record(study, editable), list(study),
          results(study)
    {
        // The order of these calls fixes the indices the tests give to SetActivePage: 0 variables,
        // 1 observations, 2 one observation, 3 structured list, 4 summary. Inserting a page in the
        // middle would shift them. The relations page is not among them; its tests build a sheet
        // of their own.
        sheet.AddDatabasePage(&variables);
        sheet.AddDatabasePage(&records);
        sheet.AddDatabasePage(&record);
        sheet.AddDatabasePage(&list);
        sheet.AddDatabasePage(&results);
    }

    platform::INT_PTR Run(const std::function<void()>& step)
    {
        // Queued before DoModal, because DoModal does not return until the sheet ends and the step
        // has to run inside its loop. A failed ASSERT in the step returns from the step alone, so
        // the button below is still pressed and the run comes to an end.
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([this, step] {
            step();
            // A step can end the sheet itself, as when a computation is cancelled; OK must not be
            // pressed after that, or the sheet's own result would no longer be what is tested.
            if (!platform::IsDialogEnded(sheet.Window::GetHandle()))
                sheet.PressButton(platform::IDOK);
        });
        return sheet.DoModal(nullptr);
    }

    // Gives the page as a plain Window, so tests can reach its controls by id. The handle is taken
    // at the moment of the call, and the callers activate the page before they ask for it.
    Window Page(DBasePage& page) const { return Window(page.Window::GetHandle()); }

    DBaseProperties sheet;
    DBaseVariablesPage variables;
    DBaseRecordsPage records;
    DBaseRecordPage record;
    DBaseListPage list;
    DBaseResultsPage results;
};

class DatabaseStoppingProgress : public ProgressDialogs, public ProgressSteps
{
public:
    // Notes the title on the instance registered as the service, then hands out a fresh instance
    // for the steps. The titles must therefore be read from the registered one.
    std::unique_ptr<ProgressSteps> Open(const String& title, int, bool) override
    {
        titles.push_back(DatabaseLatin(title));
        return std::make_unique<DatabaseStoppingProgress>();
    }
    // True asks the computation to stop, from the very first step on; the test of cancelling
    // relies on it.
    bool Step() override { return true; }
    std::vector<std::string> titles;
};

class DatabaseOpenModeShell : public StudyShellValues
{
public:
    // Only the open mode matters here: the other overrides return false or empty values, or do
    // nothing.
    explicit DatabaseOpenModeShell(int mode) : mode(mode) {}
    int GetSurveyOpenMode() const override { return mode; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    void ShowSheet(Study&, Sheet&) override {}
    int mode;
};

// Saving does not retry; what it says is kept.
class DatabaseRefusingPrompts : public UserPrompts
{
public:
    bool Ask(const String& text, bool) override
    {
        said.push_back(text.GetText());
        return false;
    }
    void ShowError(const String& text) override { said.push_back(text.GetText()); }
    void ShowWarning(const String& text) override { said.push_back(text.GetText()); }
    std::vector<std::string> said;
};

class DatabaseSheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        // Without the control classes no page could be created, so a failure here ends the set-up
        // at once.
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        // SetUp runs anew for each test, so steps left in an earlier test's display cannot run in
        // this one.
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        SetShellOpener("true");
        platform::SetMessageBoxEcho(false);
        // Emptied so that Messages, and its last entry in particular, speak of the current test
        // alone.
        platform::ClearMessageBoxLog();
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
        Survey& survey = *study.database;
        // Comes before the questions are added and filled, as answers are stored by observation
        // index, here 0 to 9.
        survey.SetRecordCount(DatabaseTestRecords);
        name = studytest::AddQuestion(survey, TypeText, "Nom");
        for (int o = 0; o < DatabaseTestRecords; ++o)
            name->SetText(o, String(("N" + std::to_string(o + 1)).c_str()));
        age = studytest::AddQuestion(survey, TypeNumeric, "Age");
        studytest::SetNumbers(*age, {21, 32, 43, 54, 25, 36, 47, 58, 29, 40});
        // Code 2 is Femme: observations 2, 3, 5, 7 and 8, aged 32, 43, 25, 47 and 58. Code 1 is
        // Homme: observations 1, 4, 6, 9 and 10. The profile tests count on this split of five and
        // five, and nobody answers Autre.
        sex = studytest::AddQuestion(survey, TypeClosed, "Sexe", "Homme;Femme;Autre");
        studytest::SetCodes(*sex, {1, 2, 2, 1, 2, 1, 2, 2, 1, 1});
        // Up to three answers per observation, hence three grid columns. The first list has a gap
        // in the middle, {2, 0, 5} for B, nothing, E; the third is empty, and the observations
        // after the fourth are given no list.
        hobbies = studytest::AddQuestion(survey, TypeMultiple, "Loisirs", "A;B;C;D;E", 3);
        studytest::SetCodeLists(*hobbies, {{2, 0, 5}, {1}, {}, {3, 4}});
        // Twelve categories are the most in this survey, so this question sets the width of the
        // summary grid. Observation 2 holds code 12, while codes 2 and 11 are not used.
        region = studytest::AddQuestion(survey, TypeClosed, "Region", "R1;R2;R3;R4;R5;R6;R7;R8;R9;R10;R11;R12");
        studytest::SetCodes(*region, {1, 12, 3, 4, 5, 6, 7, 8, 9, 10});
    }

    void TearDown() override
    {
        SetShellOpener("");
        platform::SetMessageBoxEcho(true);
    }

    void AddProfile(const char* profileName, const char* expression)
    {
        // Handed over to the study's list and not deleted here. The profile becomes the current
        // sample only when a test passes it to SetCurrentProfile.
        auto* profile = new Profile();
        profile->SetName(profileName);
        profile->expression = expression;
        study.profiles.Add(profile);
    }

    // Texts in the order the boxes were shown, so back() is the latest one.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
            texts.push_back(record.text);
        return texts;
    }

    // The settings and their service are declared ahead of the study, so they are in place while
    // the study is built and until after it is destroyed.
    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    Study study;
    Question* name = nullptr;
    Question* age = nullptr;
    Question* sex = nullptr;
    Question* hobbies = nullptr;
    Question* region = nullptr;
};

TEST_F(DatabaseSheetTest, TheStatusCountsTheProfileAndTheFilterNarrowsEveryPage)
{
    AddProfile("Femmes", "Sexe = 2");
    study.SetCurrentProfile(study.profiles.GetAt(0));
    DatabaseSheetRun run(study, false);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        Window sheet(run.sheet.Window::GetHandle());
        EXPECT_EQ(DatabaseLatin(sheet.GetItemText(DBaseProperties::StatusText)), "Femmes : 5 observations");
        EXPECT_FALSE(dialogtest::IsShown(sheet, DBaseProperties::ClearFilterButton));
        EXPECT_EQ(run.records.GetGrid().GetRowCount(), 1 + 5) << "the profile's observations";
        Profile older;
        // The filter works inside the profile. Of the women's ages 32, 43, 25, 47 and 58 three are
        // above 40; the 54 of observation 4 belongs to a man and stays out.
        older.expression = "[Age] > 40";
        run.sheet.SetFilter(older);
        EXPECT_TRUE(dialogtest::IsShown(sheet, DBaseProperties::ClearFilterButton));
        EXPECT_EQ(run.records.GetGrid().GetRowCount(), 1 + 3) << "43, 47 and 58";
        EXPECT_NE(DatabaseLatin(sheet.GetItemText(DBaseProperties::StatusText)).find("Femmes pour "), std::string::npos);
        run.sheet.ClearFilter();
        EXPECT_FALSE(dialogtest::IsShown(sheet, DBaseProperties::ClearFilterButton));
        EXPECT_EQ(run.records.GetGrid().GetRowCount(), 1 + 5);
        ASSERT_TRUE(run.sheet.SetActivePage(0));
        EXPECT_FALSE(dialogtest::IsShown(sheet, DBaseProperties::StatusText)) << "the variables page hides the row";
        // Stratum 0 is the total sample. Choosing it takes the profile off the study itself, which
        // is why the status read after closing counts all ten observations.
        run.sheet.ChooseStratum(0);
        EXPECT_EQ(study.currentProfile, nullptr);
    });
    EXPECT_EQ(DatabaseLatin(run.sheet.MakeStatus()), "Echantillon total : 10 observations");
}

TEST_F(DatabaseSheetTest, EnterDoesNotCloseTheSheet)
{
    DatabaseSheetRun run(study, false);
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    bool open = false;
    // Run is not used here: it would press OK straight after the key is posted, and the test could
    // not tell which of the two closed the sheet.
    screen.QueueStep([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        const platform::HWND combo = run.Page(run.records).GetItem(4).GetHandle();
        (void)platform::PostMessage(combo, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
        // The key was posted, not sent, so it still waits in the message queue. A second step
        // gives the sheet the chance to handle it. The state is read before OK is pressed, since
        // OK ends the sheet in any case.
        screen.QueueStep([&] {
            open = !platform::IsDialogEnded(run.sheet.Window::GetHandle());
            run.sheet.PressButton(platform::IDOK);
        });
    });
    EXPECT_EQ(run.sheet.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(open);
}

TEST_F(DatabaseSheetTest, TheObservationsShowTheChosenColumnsAndAnswerTexts)
{
    DatabaseSheetRun run(study, false);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        Window page = run.Page(run.records);
        // Questions can be given by position or by name: 1-2 stands for Nom and Age, and Loisirs
        // takes three columns. With the N° column that makes 1 + 1 + 1 + 3 = 6.
        page.SetItemText(5, "1-2;Loisirs");
        run.records.ApplyColumns();
        GridCtrl& grid = run.records.GetGrid();
        ASSERT_EQ(grid.GetColumnCount(), 1 + 1 + 1 + 3);
        EXPECT_EQ(DatabaseCell(grid, 0, 0), "N°");
        EXPECT_EQ(DatabaseCell(grid, 0, 3), "Loisirs");
        EXPECT_EQ(DatabaseCell(grid, 0, 5), "Loisirs");
        EXPECT_EQ(grid.GetRowCount(), 1 + DatabaseTestRecords) << "no new-observation row when not editable";
        EXPECT_EQ(DatabaseCell(grid, 1, 0), "1");
        EXPECT_EQ(DatabaseCell(grid, 1, 1), "N1");
        EXPECT_EQ(DatabaseCell(grid, 1, 2), "21");
        // With -1 the answers of a multiple question come joined in one text. The gap is kept as a
        // dash, so {2, 0, 5} reads "B ; - ; E" and the place of E is not lost.
        EXPECT_EQ(DatabaseLatin(run.records.GetCellText(*hobbies, 0, -1)), "B ; - ; E");
        // The second entry of this box shows codes in place of the categories' names.
        page.SetComboSelection(11, 1);
        run.records.ApplyColumns();
        EXPECT_EQ(DatabaseLatin(run.records.GetCellText(*hobbies, 0, -1)), "2 ; - ; 5");
        EXPECT_EQ(DatabaseCell(grid, 1, 3), "2");
        // In a column of its own the gap is an empty cell; the dash belongs to the joined text.
        EXPECT_EQ(DatabaseCell(grid, 1, 4), "");
        EXPECT_EQ(DatabaseCell(grid, 1, 5), "5");
        EXPECT_EQ(DatabaseLatin(run.records.GetCellText(*hobbies, 2, -1)), "") << "no answer";
        // No question has this name, so all of them are shown: N°, Nom, Age, Sexe, three columns
        // for Loisirs and Region make 8.
        page.SetItemText(5, "Inconnue");
        run.records.ApplyColumns();
        EXPECT_EQ(grid.GetColumnCount(), 1 + 1 + 1 + 1 + 3 + 1) << "a text naming nothing shows every question";
    });
}

TEST_F(DatabaseSheetTest, AHeaderClickSortsTheObservationsByItsColumn)
{
    DatabaseSheetRun run(study, false);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        GridCtrl& grid = run.records.GetGrid();
        struct Case
        {
            int column;
            bool ascending;
            const char* first;
            const char* last;
        };
        // Column 2 is Age: the greatest, 58, is observation 8 and the least, 21, is observation 1.
        // Column 0 sorts by the observation's number, and -1 means no sort column, which gives the
        // survey's order.
        const Case cases[] = {{2, false, "8", "1"}, {2, true, "1", "8"}, {0, false, "10", "1"}, {-1, true, "1", "10"}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.column);
            grid.SetSortColumn(c.column);
            grid.SetSortAscending(c.ascending);
            run.records.Refresh();
            EXPECT_EQ(DatabaseCell(grid, 1, 0), c.first);
            EXPECT_EQ(DatabaseCell(grid, DatabaseTestRecords, 0), c.last);
            // Once sorted, a row's position no longer tells its observation, so the lookup has to
            // follow the sort. It counts from 0 while the N° cell counts from 1, hence the + 1.
            EXPECT_EQ(run.records.GetRowObservation(1) + 1, std::stoi(c.first)) << "the rows keep their observations";
        }
    });
}

TEST_F(DatabaseSheetTest, TypedValuesAreStoredOrRefusedWithTheirReason)
{
    // Checks are switched on and Sexe is made mandatory before the sheet opens, for the empty Sexe
    // that has to be refused below.
    study.database->GetHeader().ControlesActifs = 1;
    sex->GetRecord().Attributs |= QuestionMandatory;
    DatabaseSheetRun run(study, true);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        Window page = run.Page(run.records);
        // Switches to codes, the form in which Region and Sexe are typed below.
        page.SetComboSelection(11, 1);
        run.records.ApplyColumns();
        // Columns: N°, Nom, Age, Sexe, Loisirs x 3, Region.
        struct Case
        {
            int column;
            const char* typed;
            bool stored;
            std::function<bool()> holds;
        };
        // The cases run in order on the same row and build on each other: "douze" is refused and
        // leaves the 1234567 stored just before it. Spaces between thousands are accepted, code 0
        // makes the answer missing, and the empty Sexe keeps code 1 until 2 is stored.
        const std::vector<Case> cases = {
            {2, "1 234 567", true, [&] { return age->GetNumericValue(0, -1) == 1234567; }},
            {2, "douze", false, [&] { return age->GetNumericValue(0, -1) == 1234567; }},
            {7, "3", true, [&] { return region->GetClosedAnswer(0, 0) == 3; }},
            {7, "0", true, [&] { return region->IsMissing(0, false); }},
            {3, "", false, [&] { return sex->GetClosedAnswer(0, 0) == 1; }},
            {3, "2", true, [&] { return sex->GetClosedAnswer(0, 0) == 2; }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.typed);
            EXPECT_EQ(run.records.StoreCellText(1, c.column, c.typed), c.stored);
            EXPECT_TRUE(c.holds());
        }
        EXPECT_EQ(run.records.GetUndoCount(), 4) << "one undo item per stored change";
        // Four of the six cases are stored. The two refusals show one message each, "douze" first
        // and the empty Sexe second.
        const std::vector<std::string> shown = Messages();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1], "Saisie obligatoire.");
        // Queued as the last act of the step, because Run presses OK right after it and the sheet
        // then asks whether to save. Queued earlier, the answer could be used up by one of the
        // refusal messages.
        platform::QueueMessageBoxAnswer(platform::IDNO);
    });
    EXPECT_EQ(age->GetNumericValue(0, -1), 21) << "closing without saving undid every change";
    EXPECT_EQ(region->GetClosedAnswer(0, 0), 1);
    EXPECT_EQ(sex->GetClosedAnswer(0, 0), 1);
}

TEST_F(DatabaseSheetTest, DeletedObservationsComeBackAtTheirPlacesOnUndo)
{
    DatabaseSheetRun run(study, true);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        GridCtrl& grid = run.records.GetGrid();
        // Rows 3 to 5, then row 9 on top of them; without keeping the previous selection the
        // second range would replace the first. The grid is neither sorted nor filtered, so row r
        // shows observation r.
        grid.SelectRange(3, 1, 5, 1, false, true);
        grid.KeepPreviousSelection(true);
        grid.SelectRange(9, 1, 9, 1, false, true);
        grid.KeepPreviousSelection(false);
        EXPECT_TRUE(run.records.DeleteSelected(true));
        // Answers the question "Supprimer les observations 3-5, 9 ?", whose text is checked below.
        platform::QueueMessageBoxAnswer(platform::IDOK);
        EXPECT_TRUE(run.records.DeleteSelected(false));
        EXPECT_EQ(study.database->GetRecordCount(), DatabaseTestRecords - 4);
        // Observations 3, 4 and 5 are gone, so index 2 now holds what was the sixth.
        EXPECT_EQ(DatabaseLatin(name->GetValueText(2, -1)), "N6");
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), "Supprimer les observations 3-5, 9 ?");
        // Button 10 undoes the changes, and this answer is there for the question it asks.
        // Afterwards nothing counts as modified, so the sheet can close without a question about
        // saving.
        platform::QueueMessageBoxAnswer(platform::IDYES);
        Window page = run.Page(run.records);
        dialogtest::Driven<Dialog>::Click(page, 10);
        EXPECT_FALSE(run.records.IsModified());
    });
    ASSERT_EQ(study.database->GetRecordCount(), DatabaseTestRecords);
    // The count alone would not show observations put back in the wrong place, so the names are
    // checked in order. Then come an age from deleted observation 9 and the second Loisirs answer
    // of deleted observation 4.
    for (int o = 0; o < DatabaseTestRecords; ++o)
        EXPECT_EQ(DatabaseLatin(name->GetValueText(o, -1)), "N" + std::to_string(o + 1));
    EXPECT_EQ(age->GetNumericValue(8, -1), 29);
    EXPECT_EQ(hobbies->GetClosedAnswer(3, 1), 4);
}

TEST_F(DatabaseSheetTest, AnObservationAppendedInTheLastRowGoesWhenTheChangesAreNotSaved)
{
    DatabaseSheetRun run(study, true);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        // With ten observations under the header, the row for a new one is row 11. A first value
        // stored there appends an observation and moves the empty row on to 12; an empty text
        // appends nothing.
        const int last = run.records.GetNewRow();
        ASSERT_EQ(last, 1 + DatabaseTestRecords);
        EXPECT_EQ(DatabaseCell(run.records.GetGrid(), last, 0), "*");
        EXPECT_FALSE(run.records.StoreCellText(last, 1, "")) << "nothing typed, nothing appended";
        EXPECT_TRUE(run.records.StoreCellText(last, 1, "Nouveau"));
        EXPECT_EQ(study.database->GetRecordCount(), DatabaseTestRecords + 1);
        EXPECT_EQ(run.records.GetNewRow(), last + 1);
        // Answering No must take away the whole appended observation, not just the name typed into
        // it.
        platform::QueueMessageBoxAnswer(platform::IDNO);
    });
    EXPECT_EQ(study.database->GetRecordCount(), DatabaseTestRecords);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Enregistrer les modifications ?");
}

TEST_F(DatabaseSheetTest, ChangesThatCannotBeSavedStayWithTheStudyAndSaySo)
{
    // The folder is removed and not made again, while both the study and its database are given
    // paths inside it. That is what makes the save fail.
    const std::filesystem::path missing = std::filesystem::path(SUITE_OUTPUT_DIR) / "dbsheet-missing" / "Etude.hyp";
    std::filesystem::remove_all(missing.parent_path());
    study.path = File(missing.string().c_str());
    study.database->SetDatabaseFile(File((missing.parent_path() / "Etude.que").string().c_str()));
    DatabaseRefusingPrompts prompts;
    ScopedService<UserPrompts> promptsService{&prompts};
    DatabaseSheetRun run(study, true);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        EXPECT_TRUE(run.records.StoreCellText(1, 2, "99"));
        // Yes to the question about saving. The save then fails, and unlike an answer of No this
        // does not undo the change, so the 99 must still be there after closing.
        platform::QueueMessageBoxAnswer(platform::IDYES);
    });
    EXPECT_EQ(age->GetNumericValue(0, -1), 99) << "the change is kept in the study";
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path())) << "nothing written";
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), DatabaseLatin(Literal("Les modifications n'ont pas pu être enregistrées.")));
}

TEST_F(DatabaseSheetTest, TheObservationPageMovesAmongTheAcceptedObservations)
{
    AddProfile("Hommes", "Sexe = 1");
    study.SetCurrentProfile(study.profiles.GetAt(0));
    DatabaseSheetRun run(study, true);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(2));
        Window page = run.Page(run.record);
        // The men are observations 1, 4, 6, 9 and 10, that is indices 0, 3, 5, 8 and 9.
        // GetObservation gives the index, while the number box takes the number counted from 1.
        // Next therefore goes from 0 to 3, and Last to 9.
        EXPECT_EQ(run.record.GetObservation(), 0);
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(DBaseRecordPage::Previous).GetHandle()));
        dialogtest::Driven<Dialog>::Click(page, DBaseRecordPage::Next);
        EXPECT_EQ(run.record.GetObservation(), 3);
        dialogtest::Driven<Dialog>::Click(page, DBaseRecordPage::Last);
        EXPECT_EQ(run.record.GetObservation(), 9);
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(DBaseRecordPage::Next).GetHandle()));
        // 9999 is past the end and stops at the last accepted observation, index 9. The number 3
        // typed next means index 2, which the profile leaves out, so the page goes forward to
        // index 3.
        page.SetItemText(DBaseRecordPage::Number, "9999");
        run.record.GoToTypedNumber();
        EXPECT_EQ(run.record.GetObservation(), 9);
        page.SetItemText(DBaseRecordPage::Number, "3");
        run.record.GoToTypedNumber();
        EXPECT_EQ(run.record.GetObservation(), 3) << "the next man from the third observation";
        // The grid is turned on its side here: a row per question and the value in column 1. Nom
        // is row 1, Age row 2 and Loisirs row 4, and StoreValue is given 2 for Age in the same
        // way.
        EXPECT_EQ(DatabaseCell(run.record.GetGrid(), 1, 1), "N4");
        EXPECT_EQ(DatabaseCell(run.record.GetGrid(), 4, 1), "C ; D");
        EXPECT_TRUE(run.record.StoreValue(2, "61"));
        EXPECT_EQ(age->GetNumericValue(3, -1), 61);
        // Text that is no number is refused, and the 61 stored before it is kept.
        EXPECT_FALSE(run.record.StoreValue(2, "soixante"));
        EXPECT_EQ(age->GetNumericValue(3, -1), 61);
    });
}

TEST_F(DatabaseSheetTest, TheSummaryHasOneColumnPerCategoryOfTheLargestQuestion)
{
    DatabaseSheetRun run(study, false);
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(4));
        GridCtrl& nominal = run.results.GetGrid();
        // Two leading columns, then twelve for the categories of Region. Category k stands in
        // column k + 1, so number 12 is in column 13. Sexe fills columns 2 to 4 and leaves column
        // 5 onwards empty.
        ASSERT_EQ(nominal.GetColumnCount(), 2 + 12);
        EXPECT_EQ(DatabaseCell(nominal, 0, 0), "Variable Nominale");
        EXPECT_EQ(DatabaseCell(nominal, 0, 13), "Modalité n°12");
        ASSERT_EQ(nominal.GetRowCount(), 1 + 3) << "Sexe, Loisirs and Region";
        EXPECT_EQ(DatabaseCell(nominal, 1, 0), "Sexe");
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the cell: the name and the five men. What follows the count is left open.
        EXPECT_EQ(DatabaseCell(nominal, 1, 2).rfind("Homme (5 ; ", 0), 0u) << DatabaseCell(nominal, 1, 2);
        EXPECT_EQ(DatabaseCell(nominal, 1, 5), "") << "a question of three categories leaves the rest empty";
        GridCtrl& numeric = run.results.GetNumericGrid();
        // Age is the only numeric question, so there is one row under the header.
        ASSERT_EQ(numeric.GetRowCount(), 2);
        EXPECT_EQ(DatabaseCell(numeric, 1, 0), "Age");
        EXPECT_EQ(DatabaseCell(numeric, 0, 6), "Somme");
        String text;
        ASSERT_TRUE(run.results.GetText(text));
        // The text holds both grids, with an empty line between the nominal one and the header of
        // the numeric one.
        EXPECT_NE(DatabaseLatin(text).find("\r\n\r\nVariable Num"), std::string::npos);
    });
}

TEST_F(DatabaseSheetTest, OnlyTextQuestionsGiveEmptyGrids)
{
    // A study of its own, because the fixture's survey has closed and numeric questions. A text
    // question is neither nominal nor numeric, so only the header rows remain, and in the
    // relations grid only the two leading columns.
    Study texts;
    texts.database = std::make_unique<DBase>(File(""), String(""));
    texts.database->SetRecordCount(3);
    (void)studytest::AddQuestion(*texts.database, TypeText, "Commentaire");
    DBaseProperties sheet(texts, nullptr, 0);
    DBaseResultsPage results(texts);
    sheet.AddDatabasePage(&results);
    DBaseRelationsPage relations(texts);
    sheet.AddDatabasePage(&relations);
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
        EXPECT_EQ(results.GetGrid().GetRowCount(), 1);
        EXPECT_EQ(results.GetNumericGrid().GetRowCount(), 1);
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(relations.GetGrid().GetRowCount(), 1);
        EXPECT_EQ(relations.GetGrid().GetColumnCount(), 2);
        sheet.PressButton(platform::IDOK);
    });
    EXPECT_EQ(sheet.DoModal(nullptr), platform::IDOK);
}

TEST_F(DatabaseSheetTest, RelationsOfEqualCountsPutTheLaterVariableFirst)
{
    DBaseProperties sheet(study, nullptr, 0);
    DBaseRelationsPage relations(study);
    sheet.AddDatabasePage(&relations);
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
        GridCtrl& grid = relations.GetGrid();
        // Nom is a text question and takes no part. The four others give a row each, and a column
        // each after the name and the number of significant relations.
        ASSERT_EQ(grid.GetColumnCount(), 2 + 4) << "Age, Sexe, Loisirs, Region";
        ASSERT_EQ(grid.GetRowCount(), 1 + 4);
        std::vector<int> counts;
        for (int r = 1; r <= 4; ++r)
            counts.push_back(std::stoi(DatabaseCell(grid, r, 1)));
        for (std::size_t r = 1; r < counts.size(); ++r)
            EXPECT_GE(counts[r - 1], counts[r]) << "by decreasing number of significant relations";
        for (int r = 1; r <= 4; ++r)
        {
            const std::string rowName = DatabaseCell(grid, r, 0);
            for (int c = 2; c < 6; ++c)
            {
                // Outside the diagonal the symbol is searched with a space on both sides, so S
                // matches only the S that stands alone and not the end of NS. An empty cell would
                // give two spaces, which the list does not contain.
                const std::string cell = DatabaseCell(grid, r, c);
                if (DatabaseCell(grid, 0, c) == rowName)
                    EXPECT_EQ(cell, "") << "a variable with itself";
                else
                    EXPECT_NE(std::string(" X NS PS S TS ").find(" " + cell + " "), std::string::npos) << cell;
            }
        }
        // Argument 0 asks for the survey's order, 1 for the order by decreasing counts.
        ASSERT_TRUE(relations.Compute(0));
        EXPECT_EQ(DatabaseCell(grid, 1, 0), "Age") << "survey order";
        // The rows came sorted by decreasing count, so an equal first and last mean that all four
        // are equal. Only then does the rule for ties fix the whole order, Region down to Age;
        // with other counts this part is skipped.
        if (counts.front() == counts.back())
        {
            ASSERT_TRUE(relations.Compute(1));
            EXPECT_EQ(DatabaseCell(grid, 1, 0), "Region") << "equal counts: the later variable first";
            EXPECT_EQ(DatabaseCell(grid, 4, 0), "Age");
        }
        sheet.PressButton(platform::IDOK);
    });
    EXPECT_EQ(sheet.DoModal(nullptr), platform::IDOK);
    EXPECT_STREQ(DBaseRelationsPage::SignificanceSymbol(0), "X");
    EXPECT_STREQ(DBaseRelationsPage::SignificanceSymbol(4), "TS");
}

TEST_F(DatabaseSheetTest, CancellingTheComputationClosesTheWholeSheet)
{
    DatabaseStoppingProgress progress;
    ScopedService<ProgressDialogs> progressService{&progress};
    DatabaseSheetRun run(study, false);
    // Activating the summary starts its computation, and the registered progress asks that to
    // stop. The sheet then ends during the step, Run notices and does not press OK, so the
    // IDCANCEL below is the sheet's own result.
    const platform::INT_PTR result = run.Run([&] { (void)run.sheet.SetActivePage(4); });
    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_TRUE(run.sheet.WasAbandoned());
    ASSERT_FALSE(progress.titles.empty());
    EXPECT_EQ(progress.titles.front(), "Calculs statistiques");
}

TEST_F(DatabaseSheetTest, PageTextsAreSavedAsTabSeparatedLines)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "dbsheet";
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "Variables.txt";
    // A file left by an earlier run would let the test pass without anything being written.
    std::filesystem::remove(target);
    study.path = File((folder / "Enquete.hyp").string().c_str());
    dialogtest::AnsweringChooser chooser;
    chooser.answer = target.string();
    ScopedService<FileChooser> chooserService{&chooser};
    DatabaseSheetRun run(study, false);
    String records;
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(0));
        // Command 1 exports the text of the active page, here the variables. The chooser answers
        // with the target path, so no window opens for it.
        run.sheet.RunPageCommand(1);
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        Window page = run.Page(run.records);
        page.SetItemText(5, "Nom;Age");
        run.records.ApplyColumns();
        // Rows 2 and 3, columns 1 and 2: N2 with 32 and N3 with 43. The selection leaves out the
        // header row, yet the text must begin with the columns' names.
        run.records.GetGrid().SelectRange(2, 1, 3, 2, false, true);
        ASSERT_TRUE(run.records.GetText(records));
    });
    EXPECT_EQ(DatabaseLatin(chooser.asked.title), "Exporter");
    // The proposed name is the study's own path with the extension .txt; the file itself is
    // written where the chooser said.
    EXPECT_EQ(chooser.asked.proposedName, File((folder / "Enquete.txt").string().c_str()));
    // Opened as binary so that the \r\n line ends are compared as they were written.
    std::ifstream saved(target, std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(text.str().rfind(DatabaseLatin(Literal("N°\tVariable\tType\tLibellé\tModalités\r\n1\tNom\t")), 0), 0u);
    EXPECT_EQ(DatabaseLatin(records), "Nom\tAge\r\nN2\t32\r\nN3\t43\r\n") << "the names first, then the selected rows";
}

TEST_F(DatabaseSheetTest, TheListPageListsTheObservationsOfTheSheetsSamples)
{
    study.structuredLists.AddString("[Nom] ; [Age]");
    AddProfile("Femmes", "Sexe = 2");
    study.SetCurrentProfile(study.profiles.GetAt(0));
    DatabaseSheetRun run(study, false);
    std::string shown;
    // Opens the page file again at each call, so a later call sees what a refresh has written
    // since.
    const auto read = [&] {
        std::ifstream page(ToNativePath(run.list.GetControls().GetPageFile()));
        std::stringstream text;
        text << page.rdbuf();
        return text.str();
    };
    run.Run([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(3));
        Window page = run.Page(run.list);
        page.SetComboSelection(DBaseListControls::Definitions, 0);
        // Choosing an entry from code sends no notification to the page, so the one a user's
        // choice would cause is sent by hand.
        dialogtest::Driven<Dialog>::Click(page, DBaseListControls::Definitions, platform::CBN_SELCHANGE);
        shown = read();
        Profile older;
        older.expression = "[Age] > 40";
        // Nothing is done to the list page after this, so a changed file shows that the sheet
        // passed the filter on and the page wrote its list again.
        run.sheet.SetFilter(older);
    });
    EXPECT_NE(shown.find("<td>N2&nbsp;"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<td>N1&nbsp;"), std::string::npos) << "a man";
    // Read once the sheet has closed, while run still holds the page object. N2 is 32 and falls
    // out; N8 is a woman of 58 and stays.
    const std::string filtered = read();
    EXPECT_EQ(filtered.find("<td>N2&nbsp;"), std::string::npos) << "32 years: refreshed under the sheet's filter";
    EXPECT_NE(filtered.find("<td>N8&nbsp;"), std::string::npos);
    study.structuredLists.RemoveAll();
}

// The visible page's window of the active sheet (the top of the order may be
// a hidden window the sheet owns, such as a combo box's drop list).
Window DatabaseShownPage()
{
    // Looks among the active window's children for a visible one that holds a control with id 3,
    // as the pages do, and passes over buttons. When none fits, an empty Window comes back.
    Window sheet(platform::GetActiveWindow());
    std::vector<platform::HWND> children;
    sheet.GetChildWindows(children);
    for (platform::HWND child : children)
    {
        // Filled with zeros, so the name is an empty text if the class cannot be read.
        char name[64] = {};
        (void)platform::GetClassName(child, name, sizeof name);
        if (platform::IsWindowVisible(child) && Window(child).GetItem(3).GetHandle() != nullptr &&
            std::string(name) != "Button")
            return Window(child);
    }
    return Window();
}

TEST_F(DatabaseSheetTest, TheDocumentsCommandsOpenTheSheetOnTheirPages)
{
    study.structuredLists.AddString("[Nom]");
    ::Setup setup;
    StudyDocumentDialogs dialogs(setup);
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    struct Case
    {
        int page;
        int control;
        const char* text;
    };
    // A control's id with its text tells which page came up. Page -1 stands for the relations
    // command, which takes no page number.
    const Case cases[] = {{0, 7, "Sélectionner..."}, {1, 6, "Construire"}, {-1, 5, "Statistiques..."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        std::string shown;
        // The document's commands build their own sheet, out of the test's reach, so the step
        // finds it as the active window and closes it by clicking OK. It is queued first because
        // the command does not return before the sheet closes.
        screen.QueueStep([&] {
            shown = DatabaseLatin(DatabaseShownPage().GetItemText(c.control));
            Window sheet(platform::GetActiveWindow());
            dialogtest::Driven<Dialog>::Click(sheet, platform::IDOK);
        });
        if (c.page < 0)
            dialogs.ShowDatabaseRelations(study);
        else
            dialogs.ShowDatabaseProperties(study, c.page, false);
        EXPECT_EQ(shown, DatabaseLatin(Literal(c.text)));
    }
    study.structuredLists.RemoveAll();
}

TEST_F(DatabaseSheetTest, DeletingIsOfferedOnlyOnASurveyHeldAlone)
{
    // Of these modes only 2 shows button 9, although the pages are editable in all three runs.
    // Being editable is thus not enough for deleting.
    for (const int mode : {2, 1, 0})
    {
        SCOPED_TRACE(mode);
        // The shell and its service last for one turn of the loop and are in place before the
        // sheet is built.
        DatabaseOpenModeShell shell(mode);
        ScopedService<StudyShellValues> shellService{&shell};
        DatabaseSheetRun run(study, true);
        bool shown = false;
        run.Run([&] {
            ASSERT_TRUE(run.sheet.SetActivePage(1));
            Window page = run.Page(run.records);
            shown = dialogtest::IsShown(page, 9);
        });
        EXPECT_EQ(shown, mode == 2);
    }
}

TEST_F(DatabaseSheetTest, TheRunsOfNumbersAreWrittenAsTheyAreAsked)
{
    struct Case
    {
        std::vector<int> numbers;
        const char* separator;
        const char* expected;
    };
    // Numbers that follow each other join into first-last, even when there are only two: 1, 2, 4,
    // 5, 6 becomes 1-2;4-6. A number alone stays alone, and no numbers give an empty text. The
    // separator is written as given, its space included.
    const Case cases[] = {{{3, 4, 5, 9}, ", ", "3-5, 9"}, {{1}, ";", "1"}, {{1, 2, 4, 5, 6}, ";", "1-2;4-6"}, {{}, ";", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseLatin(DBaseRecordsPage::DescribeRuns(c.numbers, c.separator)), c.expected);
}

} // namespace

namespace
{

// A window's rectangle in the sheet's client coordinates.
platform::Rect DatabaseRectIn(platform::HWND sheet, platform::HWND child)
{
    // GetWindowRect answers in screen coordinates. Both corners are then mapped from the screen,
    // meant by the nullptr, to the sheet, so a page can be compared with the tabs and the client
    // area.
    platform::Rect r;
    (void)platform::GetWindowRect(child, &r);
    platform::Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    (void)platform::MapWindowPoints(nullptr, sheet, corners, 2);
    return platform::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// How many pixels of the sheet's picture inside the client rectangle pass the test (0x00BBGGRR).
int DatabaseCountPixels(const platform::Bitmap& image, platform::HWND sheet, const platform::Rect& r,
                        const std::function<bool(int, int, int)>& test)
{
    // The picture covers the whole window with its frame, while r counts from the client area.
    // Each point is therefore shifted by the distance between the two corners: with the window at
    // 100, 100 and the client origin at 104, 124, client point 10, 5 is pixel 14, 29.
    platform::Rect frame;
    (void)platform::GetWindowRect(sheet, &frame);
    platform::Point origin{0, 0};
    (void)platform::ClientToScreen(sheet, &origin);
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
        {
            // A COLORREF keeps red in its low byte, so the test receives red, green and blue in
            // that order.
            const auto c = static_cast<int>(platform::ColorRefFromArgb(
                image.GetPixel(x + origin.x - frame.left, y + origin.y - frame.top)));
            count += test(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) ? 1 : 0;
        }
    return count;
}

} // namespace

TEST_F(DatabaseSheetTest, TheButtonRowStandsAboveTheTabsWithItsPictures)
{
    DatabaseSheetRun run(study, false);
    bool clickedOpen = false;
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Run is not used, because this sheet has to close by a real click on OK; the button press Run
    // adds would hide a click that does nothing.
    screen.QueueStep([&] {
        ASSERT_TRUE(run.sheet.SetActivePage(1));
        Profile older;
        older.expression = "[Age] > 40";
        run.sheet.SetFilter(older); // shows the clear button too
        Window sheet(run.sheet.Window::GetHandle());
        const platform::HWND self = sheet.GetHandle();
        (void)platform::ShowWindow(self, platform::SW_SHOW);
        const std::shared_ptr<platform::Bitmap> image = platform::RenderWindowImage(self);
        ASSERT_NE(image, nullptr);
        const std::filesystem::path out = std::filesystem::path(SUITE_OUTPUT_DIR);
        std::filesystem::create_directories(out);
        (void)platform::HeadlessDisplay::SaveWindowPng(self, (out / "database-sheet.png").string());

        // Loose bounds on each channel, so that shades of a colour count too. The checks below
        // then ask for more than eight such pixels inside a button's rectangle.
        auto green = [](int r, int g, int b) { return g > 120 && r < 80 && b < 100; };
        auto blue = [](int r, int g, int b) { return b > 150 && r < 100 && g < 140; };
        auto red = [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; };
        auto dark = [](int r, int g, int b) { return r < 64 && g < 64 && b < 64; };
        struct Case
        {
            int id;
            std::function<bool(int, int, int)> colour;
        } cases[] = {{platform::IDOK, green},
                     {DBaseProperties::PageMenuButton, dark},
                     {DBaseProperties::FilterButton, blue},
                     {DBaseProperties::ClearFilterButton, red}};
        const std::vector<platform::Rect> tabs = run.sheet.GetTabRects();
        ASSERT_FALSE(tabs.empty());
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.id);
            // The kind of button sits in the low bits of the style beside other flags, so it is
            // masked out before the comparison.
            const auto style =
                static_cast<platform::DWORD>(platform::GetWindowLong(sheet.GetItem(c.id).GetHandle(), platform::GWL_STYLE));
            EXPECT_EQ(style & platform::BS_TYPEMASK, static_cast<platform::DWORD>(platform::BS_OWNERDRAW));
            ASSERT_NE(run.sheet.FindIconButton(c.id), nullptr);
            EXPECT_NE(run.sheet.FindIconButton(c.id)->GetImage(), nullptr) << "its icon is in the resources";
            EXPECT_TRUE(dialogtest::IsShown(sheet, c.id));
            const platform::Rect r = sheet.GetItemRect(c.id);
            EXPECT_GT(DatabaseCountPixels(*image, self, r, c.colour), 8) << "the picture is painted";
            EXPECT_LE(r.bottom, tabs.front().top) << "the row stands above the tabs";
            EXPECT_GT(r.top, 0);
        }
        // The status in blue.
        EXPECT_GT(DatabaseCountPixels(*image, self, sheet.GetItemRect(DBaseProperties::StatusText), blue), 8);
        // The text button shows no picture: the counts above can fail.
        EXPECT_EQ(DatabaseCountPixels(*image, self, sheet.GetItemRect(DBaseProperties::StrataButton), blue), 0);
        EXPECT_EQ(run.sheet.FindIconButton(DBaseProperties::StrataButton), nullptr);

        // Left to right: Strates, the filter buttons, the status, the page menu and OK, none overlapping.
        const int order[] = {DBaseProperties::StrataButton, DBaseProperties::FilterButton,
                             DBaseProperties::ClearFilterButton, DBaseProperties::StatusText,
                             DBaseProperties::PageMenuButton, platform::IDOK};
        // The variable left carries the right edge of the item before, so one comparison proves
        // both the order and the lack of overlap. The clear button is shown only under a filter,
        // which is why the step set one at its start.
        const platform::Rect client = sheet.GetClientRect();
        int left = client.left;
        for (int id : order)
        {
            SCOPED_TRACE(id);
            const platform::Rect r = sheet.GetItemRect(id);
            EXPECT_GT(r.left, left);
            EXPECT_GT(r.Width(), 0);
            EXPECT_GT(r.Height(), 0);
            EXPECT_LE(r.bottom, tabs.front().top);
            EXPECT_TRUE(dialogtest::IsShown(sheet, id));
            left = r.right;
        }
        EXPECT_LT(left, client.right) << "OK inside the sheet";
        // The page sits under the tabs, inside the sheet, with no button line left below it.
        const platform::Rect page = DatabaseRectIn(self, run.records.Window::GetHandle());
        EXPECT_GE(page.top, tabs.front().bottom);
        EXPECT_LE(page.bottom, client.bottom);
        // A line of buttons under the page would leave a gap at least as high as OK.
        EXPECT_LT(client.bottom - page.bottom, sheet.GetItemRect(platform::IDOK).Height());
        EXPECT_FALSE(dialogtest::IsShown(sheet, platform::IDCANCEL));

        // OK, drawn by the sheet, still closes it when clicked.
        const platform::HWND ok = sheet.GetItem(platform::IDOK).GetHandle();
        // If the click works, the sheet ends with IDOK and the step queued next has nothing to do.
        // If not, that step notes it and ends the sheet with IDCANCEL, so the test fails instead
        // of waiting.
        platform::HeadlessDisplay::ClickWindow(ok, platform::Point{4, 4});
        screen.QueueStep([&] {
            // Reached only when the click left the sheet open.
            clickedOpen = true;
            run.sheet.PressButton(platform::IDCANCEL);
        });
    });
    EXPECT_EQ(run.sheet.DoModal(nullptr), platform::IDOK);
    EXPECT_FALSE(clickedOpen);
}

namespace
{

// Where a run of the sheet put itself and the controls of three pages.
struct DatabasePlacement
{
    // Copies of the measurements, since the windows they come from are gone when the run returns
    // and two runs are compared afterwards.
    platform::Rect window, client, tabs, okButton;
    platform::Size offset{0, 0};
    bool maximised = false;
    // By page index and control id, in the page's coordinates; the pages in the sheet's.
    std::map<std::pair<int, int>, platform::Rect> items;
    std::map<int, platform::Rect> pages;
};

DatabasePlacement DatabasePlace(DatabaseSheetRun& run)
{
    DatabasePlacement seen;
    // The controls to measure on the variables page (0), the observations page (1) and the summary
    // (4).
    const std::pair<int, std::vector<int>> controls[] = {{0, {3, 4, 5}}, {1, {3, 8, 10, 11}}, {4, {3, 4, 5}}};
    run.Run([&] {
        const platform::HWND self = run.sheet.Window::GetHandle();
        (void)platform::GetWindowRect(self, &seen.window);
        (void)platform::GetClientRect(self, &seen.client);
        seen.tabs = run.sheet.GetTabControlRect();
        seen.offset = run.sheet.GetOffset();
        seen.maximised = platform::IsZoomed(self);
        seen.okButton = run.sheet.GetItemRect(platform::IDOK);
        for (const auto& [index, ids] : controls)
        {
            // A page is made active before it is measured, so its window exists and has been laid
            // out in the sheet's present size.
            ASSERT_TRUE(run.sheet.SetActivePage(index));
            const platform::HWND page = run.sheet.GetPage(index)->GetHandle();
            seen.pages[index] = DatabaseRectIn(self, page);
            for (int id : ids)
                seen.items[{index, id}] = Window(page).GetItemRect(id);
        }
    });
    return seen;
}

// The rectangle is taken by value, so the caller's stays as it was and the result can be passed on
// to DatabaseGrown.
platform::Rect DatabaseMoved(platform::Rect r, int dx, int dy)
{
    r.Offset(dx, dy);
    return r;
}

platform::Rect DatabaseGrown(platform::Rect r, int dx, int dy)
{
    // Left and top stay put; only the far edges move, which makes this a change of size and not of
    // place.
    r.right += dx;
    r.bottom += dy;
    return r;
}

} // namespace

TEST_F(DatabaseSheetTest, TheSheetCoversTheMainViewOrTheScreenAndThePagesGrowWithIt)
{
    // Without settings or a main frame the sheet keeps its natural size. This run gives the
    // measures from which the growth in the cases below is worked out.
    DatabaseSheetRun plainRun(study, false);
    const DatabasePlacement plain = DatabasePlace(plainRun);
    EXPECT_EQ(plain.offset, (platform::Size{0, 0})) << "no main view and no option: the sheet's own size";
    EXPECT_FALSE(plain.maximised);

    struct Case
    {
        const char* name;
        bool fullScreen;
        bool mainFrame;
    };
    const Case cases[] = {{"over the main view", false, true}, {"full screen", true, false},
                          {"full screen before the main view", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::Setup setup;
        // The option goes before the main view: the third case has both and still expects the
        // whole screen.
        setup.SetSetting("Configuration", "PleinEcran", c.fullScreen ? "1" : "0");
        platform::Application app;
        platform::FrameWindow frame;
        platform::Rect view{};
        if (c.mainFrame)
        {
            const platform::Rect place{20, 10, 1220, 910};
            ASSERT_TRUE(frame.Create("Talvek", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, &place));
            // The sheet has to cover this client window, not the frame around it. Its rectangle is
            // read in screen coordinates, like the sheet's own in DatabasePlace.
            const platform::HWND client =
                platform::CreateWindowEx(0, platform::MdiClientClassName, "", platform::WS_CHILD | platform::WS_VISIBLE,
                                         0, 30, 1100, 800, frame.GetHandle(), nullptr, nullptr, nullptr);
            frame.SetMdiClient(client);
            app.SetMainFrame(&frame);
            (void)platform::GetWindowRect(client, &view);
        }
        DatabaseSheetRun run(study, false, &setup);
        const DatabasePlacement placed = DatabasePlace(run);
        // The frame is declared after app and so destroyed before it; app must not be left with a
        // pointer to it.
        app.SetMainFrame(nullptr);

        if (c.fullScreen)
        {
            const platform::Size screen = platform::GetDisplay().GetScreenSize();
            EXPECT_TRUE(placed.maximised);
            EXPECT_EQ(placed.window, (platform::Rect{0, 0, screen.cx, screen.cy}));
        }
        else
        {
            EXPECT_FALSE(placed.maximised);
            EXPECT_EQ(placed.window, view) << "over the study windows";
        }
        // The tab control takes the client area from 3.5 vertical base units down.
        EXPECT_EQ(placed.tabs.left, 0);
        EXPECT_EQ(placed.tabs.right, placed.client.right);
        EXPECT_EQ(placed.tabs.bottom, placed.client.bottom);
        EXPECT_GT(placed.tabs.top, placed.okButton.bottom);
        // The growth is read from the tab control, and the pages and their controls must have
        // moved or grown by just this much.
        const int dx = placed.tabs.Width() - plain.tabs.Width();
        const int dy = placed.tabs.Height() - plain.tabs.Height();
        // Without a real growth the comparisons below would hold even for pages that never lay
        // themselves out again.
        ASSERT_GT(dx, 100);
        ASSERT_GT(dy, 100);
        EXPECT_EQ(placed.offset, (platform::Size{dx, dy}));
        EXPECT_GT(placed.okButton.right, placed.client.right - 12) << "OK at the right edge";

        for (const auto& [index, page] : placed.pages)
        {
            SCOPED_TRACE(index);
            EXPECT_EQ(page.Width(), plain.pages.at(index).Width() + dx);
            EXPECT_EQ(page.Height(), plain.pages.at(index).Height() + dy);
            EXPECT_LE(page.bottom, placed.client.bottom);
        }
        auto before = [&](int page, int id) { return plain.items.at({page, id}); };
        auto after = [&](int page, int id) { return placed.items.at({page, id}); };
        // Variables: the grid grows, the categories stay beside it.
        EXPECT_EQ(after(0, 3), DatabaseGrown(before(0, 3), dx, dy));
        EXPECT_EQ(after(0, 4), DatabaseMoved(before(0, 4), dx, 0));
        EXPECT_EQ(after(0, 5), DatabaseGrown(DatabaseMoved(before(0, 5), dx, 0), 0, dy));
        // Observations: the categories' box at the right, the buttons under the grid.
        EXPECT_EQ(after(1, 3), DatabaseGrown(before(1, 3), dx, dy));
        EXPECT_EQ(after(1, 11), DatabaseMoved(before(1, 11), dx, 0));
        EXPECT_EQ(after(1, 8), DatabaseMoved(before(1, 8), 0, dy));
        EXPECT_EQ(after(1, 10), DatabaseMoved(before(1, 10), 0, dy));
        EXPECT_LE(after(1, 3).bottom, after(1, 8).top);
        // Summary: the two grids share the extra height, the button goes under them.
        EXPECT_EQ(after(4, 3), DatabaseGrown(before(4, 3), dx, dy / 2));
        // An odd height is shared without losing a pixel: with dy = 301 the first grid grows by
        // 150, the second moves down by 150 and grows by 151, and the button moves by the full
        // 301.
        EXPECT_EQ(after(4, 4), DatabaseGrown(DatabaseMoved(before(4, 4), 0, dy / 2), dx, dy - dy / 2));
        EXPECT_EQ(after(4, 5), DatabaseMoved(before(4, 5), 0, dy));
        EXPECT_LE(after(4, 3).bottom, after(4, 4).top);
    }
}

namespace
{

// A numeric answer of the real storage kinds shows with its question's
// decimals, in the sheet's decimal character: 2100,50 is not rounded to
// 2101; the integer kinds show whole numbers whatever their decimals, and a
// missing answer shows nothing.
TEST_F(DatabaseSheetTest, NumericAnswersShowWithTheirQuestionsDecimals)
{
    struct Case
    {
        int storage; // TypeNombre
        int decimals;
        double value;
        const char* shown; // '.' standing for the decimal character
    };
    // With kinds 3 and 4 the decimals decide: two of them turn 2100.5 into 2100.50 and -3.456 into
    // -3.46, and none rounds 2100.5 up to 2101. Kind 1 drops the fraction and shows 2100 although
    // two decimals are asked for.
    const Case cases[] = {{4, 2, 2100.5, "2100.50"}, {4, 1, 2100.5, "2100.5"}, {3, 3, 0.125, "0.125"},
                          {4, 2, -3.456, "-3.46"},   {4, 2, 12, "12.00"},      {4, 0, 2100.5, "2101"},
                          {1, 2, 2100.5, "2100"},    {2, 2, 34, "34"}};
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        // The questions pile up in one survey, so a counter keeps their names apart: revenu1,
        // revenu2 and so on.
        Question* revenu =
            studytest::AddQuestion(*study.database, TypeNumeric, ("revenu" + std::to_string(++made)).c_str());
        // Set before the numbers are stored, so that these go in with the kind under test.
        // Observation 1 gets the value and observation 2 the missing one.
        revenu->GetRecord().TypeNombre = c.storage;
        revenu->GetRecord().NbDecimales = c.decimals;
        studytest::SetNumbers(*revenu, {c.value, MissingValue});
        std::string text = DatabaseLatin(DatabaseCellText(study, *revenu, 0, -1, false));
        // Turns a decimal comma into a point, so that the table of cases holds for either
        // character.
        std::replace(text.begin(), text.end(), ',', '.');
        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(DatabaseLatin(DatabaseCellText(study, *revenu, 1, -1, false)), "");
    }
}

} // namespace

// The grids and the structured list are written in the settings' font of the
// database lists; without settings, Arial 8.
TEST_F(DatabaseSheetTest, GridsAndListUseTheListFontOfTheSettings)
{
    study.structuredLists.AddString("[Nom]");
    struct Case
    {
        const char* name;
        const char* face; // null: no settings
        const char* size;
        std::string expectedFace;
        int expectedPoints;
    };
    const Case cases[] = {
        {"set", "Courier New", "12", "Courier New", 12},
        {"without settings", nullptr, nullptr, "Arial", 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::Setup setup;
        // Without a face the setup stays unfilled and the sheet is given a null pointer instead,
        // the case that falls back to Arial 8.
        if (c.face)
        {
            setup.SetSetting("Configuration", "PoliceTableur", c.face);
            setup.SetSetting("Configuration", "TaillePoliceTableur", c.size);
        }
        DatabaseSheetRun run(study, false, c.face ? &setup : nullptr);
        std::string face;
        std::string numericFace;
        int height = 0;
        std::string list;
        run.Run([&] {
            ASSERT_TRUE(run.sheet.SetActivePage(0));
            // The font is reached through the grid's default cell, so its face and height are
            // copied while the sheet is still open.
            const platform::LogFont* font = run.variables.GetGrid().GetDefaultCell(false, false)->GetFont();
            ASSERT_NE(font, nullptr);
            face = font->faceName;
            height = font->height;
            ASSERT_TRUE(run.sheet.SetActivePage(4));
            const platform::LogFont* numeric = run.results.GetNumericGrid().GetDefaultCell(false, false)->GetFont();
            ASSERT_NE(numeric, nullptr);
            numericFace = numeric->faceName;
            ASSERT_TRUE(run.sheet.SetActivePage(3));
            Window page = run.Page(run.list);
            // A definition has to be chosen, and the change notified, before the page file is read
            // for its styles.
            page.SetComboSelection(DBaseListControls::Definitions, 0);
            dialogtest::Driven<Dialog>::Click(page, DBaseListControls::Definitions, platform::CBN_SELCHANGE);
            std::ifstream file(ToNativePath(run.list.GetControls().GetPageFile()));
            std::stringstream text;
            text << file.rdbuf();
            list = text.str();
        });
        EXPECT_EQ(face, c.expectedFace);
        EXPECT_EQ(numericFace, c.expectedFace);
        // The expected height comes from the points at 96 dots per inch: 12 points are 12 * 96 /
        // 72 = 16 pixels.
        EXPECT_EQ(height, platform::FontHeightFromPoints(c.expectedPoints, 96));
        // The same style must stand on the body and again on the table of the written page, so one
        // helper builds the text searched for in both. The start of the page is printed when a
        // search fails.
        const std::string style =
            DatabaseLatin(FormatCssStyleAttribute(c.expectedFace.c_str(), c.expectedPoints, 0, -1));
        EXPECT_NE(list.find("<body " + style), std::string::npos) << list.substr(0, 400);
        EXPECT_NE(list.find("<table cellspacing=\"0\" " + style + ">"), std::string::npos) << list.substr(0, 600);
    }
    study.structuredLists.RemoveAll();
}
