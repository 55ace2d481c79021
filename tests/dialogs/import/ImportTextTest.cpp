/*
 * Checks the text import at three levels: the parser that splits a file into fields and records,
 * the importer that guesses types and fills a survey, and the wizard in which fields are chosen
 * and renamed. Parser and importer tests need just a folder for their files, so the base fixture
 * sets up no display; a derived fixture adds one for the wizard tests. Those queue steps that run
 * inside the wizard's modal loop. A replacement progress service records the tasks opened and can
 * stop one of them at a given step.
 */
#include <gtest/gtest.h>

#include "tests/dialogs/DialogsTestSupport.h"
#include "core/Service.h"
#include "dialogs/import/ImportFieldPages.h"
#include "dialogs/import/ImportText.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "SuiteResources.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"
#include "dialogs/import/SurveyImport.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/hooks/ProgressDialogs.h"
#include "survey/Survey.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string ImportUtf8(const String& text) { return text.ToUTF8().GetText(); }

// Copies into a standard vector, which can be compared with a literal list in one go and is
// printed by gtest when they differ.
std::vector<std::string> ImportList(const Strings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); i++)
        out.push_back(ImportUtf8(list.GetAt(i)));
    return out;
}

// Gives each test an emptied folder to write its source files in.
class ImportTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("importtext");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // Binary mode keeps tabs and line ends as given, which matters because the parser's separators
    // are under test. The temporary stream closes at the end of its statement, so the file can be
    // opened at once.
    String Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return String(path.string().c_str());
    }

    std::filesystem::path folder;
};

// What detection should find in a text. The record count leaves out the names line when there is
// one.
struct DetectionCase
{
    const char* text;
    char separator;
    bool names;
    std::vector<std::string> fieldNames;
    int records;
};

} // namespace

TEST_F(ImportTextTest, DetectionFindsTheSeparatorAndTheNamesLine)
{
    // A first line of words above numbers is taken as names. "1,2,3" is data, so names are made
    // from Variable1 on and both lines count as records. "Yes No" is text but is still read as
    // data. In the last case the two blank lines at the top are skipped, leaving one names line
    // and one record.
    const DetectionCase cases[] = {
        {"Name;Age\nAnn;34\nBob;51\n", ';', true, {"Name", "Age"}, 2},
        {"1,2,3\n4,5,6\n", ',', false, {"Variable1", "Variable2", "Variable3"}, 2},
        {"Yes No\nYes Maybe\n", ' ', false, {"Variable1", "Variable2"}, 2},
        {"\n\nA\tB\n1\t2\n", '\t', true, {"A", "B"}, 1},
    };
    int n = 0;
    for (const DetectionCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        ImportText engine;
        // Opened without options, so separator and names line come from the text itself.
        ASSERT_TRUE(engine.Open(Write("d" + std::to_string(n++) + ".txt", c.text), String()));
        EXPECT_EQ(engine.fieldSeparator, c.separator);
        EXPECT_EQ(engine.namesLine, c.names);
        Strings names;
        Strings labels;
        // Fills the names and returns the number of records, so both are checked from one call.
        EXPECT_EQ(engine.ReadFields(names, labels), c.records);
        EXPECT_EQ(ImportList(names), c.fieldNames);
    }
}

TEST_F(ImportTextTest, OptionsChooseLinesSeparatorsAndMissingMarks)
{
    const std::string longLine(40000, 'x');
    // After the blank first line come names, labels and three data lines. The 40000-character line
    // is dropped, which leaves two records.
    const String path = Write("o.txt", "\nAge\tVille\nÂge\tVille de résidence\n-\t.\n" + longLine + "\n--\tParis\n");
    ImportText engine;
    // Names line present, labels line present, tab (9) between fields, line feed (10) between
    // records, and "-" and "." as missing-value characters.
    ASSERT_TRUE(engine.Open(path, "1 1 1 9 10 -."));
    Strings names;
    Strings labels;
    EXPECT_EQ(engine.ReadFields(names, labels), 2) << "the long line is skipped";
    EXPECT_EQ(ImportList(labels), (std::vector<std::string>{"Âge", "Ville de résidence"}));
    Strings first;
    engine.ReadRecord(0, first);
    EXPECT_EQ(ImportList(first), (std::vector<std::string>{"", ""})) << "one missing-value character reads empty";
    // Record 1 is the line after the skipped one. "--" is kept because a missing value is a single
    // character, not a run of them.
    Strings second;
    engine.ReadRecord(1, second);
    EXPECT_EQ(ImportList(second), (std::vector<std::string>{"--", "Paris"}));
    // Two records have indices 0 and 1; asking for index 2 leaves the list empty.
    Strings beyond;
    engine.ReadRecord(2, beyond);
    EXPECT_EQ(beyond.GetCount(), 0);
    // The options come back just as they were given, so they can be stored and used to open the
    // file again.
    EXPECT_EQ(ImportUtf8(engine.GetOptions()), "1 1 1 9 10 -.");

    // No names line but a labels line: the names are made, data from line 2.
    ImportText labelled;
    // The missing-value characters are left out of these options, which still open the file.
    ASSERT_TRUE(labelled.Open(Write("l.txt", "Sexe\tAge\n1\t20\n2\t30\n"), "1 0 1 9 10"));
    Strings made;
    Strings madeLabels;
    EXPECT_EQ(labelled.ReadFields(made, madeLabels), 2);
    EXPECT_EQ(ImportList(made), (std::vector<std::string>{"Variable1", "Variable2"}));
    EXPECT_EQ(ImportList(madeLabels), (std::vector<std::string>{"Sexe", "Age"}));
    // An engine that has opened nothing already has usable options: a names line, no labels line,
    // tab, line feed and "-".
    EXPECT_EQ(ImportUtf8(ImportText().GetOptions()), "1 1 0 9 10 -");
    ImportText signedSeparator;
    // The separator is written as a signed character: 0xA7 is 167, and 167 - 256 = -89.
    signedSeparator.fieldSeparator = static_cast<char>(0xA7);
    EXPECT_EQ(ImportUtf8(signedSeparator.GetOptions()), "1 1 0 -89 10 -") << "codes above 127 are negative";
}

TEST_F(ImportTextTest, SurveyFieldsJoinRepeatedColumnsAndGuessTypes)
{
    // The first three columns differ only in case and stand together, so they merge into one
    // question. The two A columns have B between them and stay apart, which gives Q1, A, B and A.
    const String path = Write("s.txt", "Q1;q1;Q1;A;B;A\na;;c;1;oui;x\nb;d;;2;non;y\nb;d;;3;oui;y\nb;d;;4;oui;y\nb;d;;5;non;y\n");
    DBase database{File(path), String()};
    ASSERT_TRUE(ImportTextSurvey(database));
    ASSERT_EQ(database.GetQuestionCount(), 4) << "only consecutive equal names merge";
    EXPECT_EQ(ImportUtf8(database.GetQuestion(0)->GetName()), "Q1");
    EXPECT_EQ(database.GetRecordCount(), 5);
    EXPECT_EQ(database.GetQuestion(0)->GetType(), static_cast<unsigned>(TypeMultiple)) << "three columns, several answers";
    // The first record holds "a", nothing and "c" in the merged columns.
    EXPECT_EQ(ImportUtf8(database.GetQuestion(0)->GetValueText(0, -1)), "a ; c") << "the empty column adds no answer";
    EXPECT_EQ(database.GetQuestion(1)->GetType(), static_cast<unsigned>(TypeNumeric));
    EXPECT_EQ(ImportUtf8(database.GetQuestion(1)->GetValueText(1, -1)), "2");
    // Five records with just "oui" and "non" are enough for a closed question.
    EXPECT_TRUE(database.GetQuestion(2)->IsClosed()) << database.GetQuestion(2)->GetType();
    EXPECT_EQ(ImportUtf8(database.GetQuestion(2)->GetValueText(0, -1)), "oui");

    // Imported again into the former questions: their types, no guess.
    DBase again{File(path), String()};
    ASSERT_TRUE(ImportTextSurvey(again, &database));
    // The two values "oui" and "non" come from the former question B.
    EXPECT_EQ(again.GetQuestion(2)->GetModalities().GetCount(), 2);
    EXPECT_TRUE(again.GetQuestion(2)->IsClosed());

    // A file that does not exist makes the import return false.
    DBase missing{File(String((folder / "none.txt").string().c_str())), String()};
    EXPECT_FALSE(ImportTextSurvey(missing));
}

// Goes through the general opening function with no wizard pages given, so the text is imported
// without questions and both columns are kept.
TEST_F(ImportTextTest, OpeningATextSourceImportsIt)
{
    dialogtest::QuietShellValues values;
    // Registers the address of the local above it, which must therefore be declared first and
    // destroyed last.
    ScopedService<StudyShellValues> valuesService{&values};
    const String path = Write("open.txt", "Age\tVille\n20\tParis\n30\tLyon\n");
    DBase database{File(path), String()};
    database.SetDatabaseFile(File());
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported));
    EXPECT_TRUE(imported);
    EXPECT_EQ(database.GetQuestionCount(), 2);
    EXPECT_EQ(database.GetRecordCount(), 2);
}

namespace {

// Runs the wizard's steps inside its modal loop.
class SteppedTextImportPages : public TextImportPages
{
public:
    // Filled before the import starts. The queue refers to these elements, so they must not change
    // while the wizard is open.
    std::vector<std::function<void(PropSheet&)>> steps;

protected:
    // Queues before DoModal because that call blocks until the wizard closes. The wizard is
    // captured by reference and is valid only until this method returns.
    int RunWizard(PropSheet& wizard) override
    {
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        for (auto& step : steps)
            screen.QueueStep([&wizard, &step] { step(wizard); });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

// Sends the notification a button gives its parent when clicked. The page has handled it by the
// time the call returns.
void ImportClick(Window& page, int id)
{
    (void)platform::SendMessage(page.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), platform::BN_CLICKED),
                                reinterpret_cast<platform::LPARAM>(page.GetItem(id).GetHandle()));
}

// Moves the selection first, then sends the given code, so the page's handler sees the new row.
// The code decides the gesture: LBN_SELCHANGE for a single click, LBN_DBLCLK for a double click.
void ImportSelect(Window& page, int id, int line, unsigned code)
{
    page.SetListSelection(id, line);
    (void)platform::SendMessage(page.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(page.GetItem(id).GetHandle()));
}

// Adds to the file folder what a wizard needs in order to run: controls, resources and a headless
// display.
class ImportPagesTest : public ImportTextTest
{
protected:
    void SetUp() override
    {
        // The base version prepares the folder that Write uses, and overriding it would otherwise
        // skip that.
        ImportTextTest::SetUp();
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        // The new display starts with no queued steps, so nothing left by another test can act on
        // this one's wizard.
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
    }
    // SetUp turned the echo off for the whole process, so it is turned on again here.
    void TearDown() override { platform::SetMessageBoxEcho(true); }
};

} // namespace

TEST_F(ImportPagesTest, TheChosenFieldsBecomeTheSurveysQuestions)
{
    // Ville has two distinct values in three records, which the second page's category list relies
    // on.
    const String path = Write("w.txt", "Age\tVille\tNote\n20\tParis\t1\n30\tLyon\t2\n40\tParis\t3\n");
    DBase database{File(path), String()};
    SteppedTextImportPages pages;
    pages.steps = {
        [](PropSheet& w) {
            Window page(w.GetActivePage()->GetHandle());
            EXPECT_EQ(ImportUtf8(page.GetItemText(8)), "Enregistrement n°1 / 3");
            EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(5).GetHandle())) << "no record before the first";
            // Control 7 jumps to the last record, here from 1 to 3, and the field list then shows
            // that record's values.
            ImportClick(page, 7);
            EXPECT_EQ(ImportUtf8(page.GetItemText(8)), "Enregistrement n°3 / 3");
            EXPECT_EQ(ImportUtf8(GetListBoxText(page.GetItem(3).GetHandle(), 1)), "Ville\tParis");
            // Fields are chosen in two ways: Note by selecting row 2 and pressing control 9, Ville
            // by double-clicking row 1. Age is left out, and the order Note, Ville is the reverse
            // of the file's.
            ImportSelect(page, 3, 2, platform::LBN_SELCHANGE);
            ImportClick(page, 9);
            ImportSelect(page, 3, 1, platform::LBN_DBLCLK);
            EXPECT_EQ(ImportUtf8(page.GetItemText(14)), "2 champ(s) sélectionné(s)");
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) {
            Window page(w.GetActivePage()->GetHandle());
            // The second page opens on the first field chosen, not on the first column of the
            // file.
            EXPECT_EQ(ImportUtf8(page.GetItemText(4)), "Note");
            page.SetItemText(4, "Classe");
            (void)platform::SendMessage(page.GetHandle(), platform::WM_COMMAND,
                                        platform::MAKEWPARAM(4, platform::EN_CHANGE),
                                        reinterpret_cast<platform::LPARAM>(page.GetItem(4).GetHandle()));
            // Moving to another field must not lose the name just typed: question 0 is still
            // called "Classe" after the import.
            ImportSelect(page, 3, 1, platform::LBN_SELCHANGE);
            EXPECT_EQ(ImportUtf8(page.GetItemText(4)), "Ville");
            EXPECT_EQ(platform::SendMessage(page.GetItem(8).GetHandle(), platform::LB_GETCOUNT, 0, 0), 2)
                << "Paris and Lyon";
            w.PressButton(platform::ID_WIZFINISH);
        },
    };
    bool imported = false;
    dialogtest::QuietShellValues values;
    ScopedService<StudyShellValues> valuesService{&values};
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported, &pages));
    ASSERT_EQ(database.GetQuestionCount(), 2) << "the two chosen fields, in the order chosen";
    EXPECT_EQ(ImportUtf8(database.GetQuestion(0)->GetName()), "Classe");
    EXPECT_EQ(ImportUtf8(database.GetQuestion(1)->GetName()), "Ville");
    // Record 1 is the file's second data line, so moving through the preview did not change where
    // the import starts.
    EXPECT_EQ(ImportUtf8(database.GetQuestion(1)->GetValueText(1, -1)), "Lyon");
}

// Cancel gives false like a failed opening, but without a message box, and the survey gets no
// questions.
TEST_F(ImportPagesTest, ACancelledWizardImportsNothingAndSaysNothing)
{
    const String path = Write("c.txt", "Age\n20\n");
    DBase database{File(path), String()};
    SteppedTextImportPages pages;
    pages.steps = {[](PropSheet& w) { w.PressButton(platform::IDCANCEL); }};
    dialogtest::QuietShellValues values;
    ScopedService<StudyShellValues> valuesService{&values};
    EXPECT_FALSE(OpenSurveyDatabase(database, false, nullptr, nullptr, &pages));
    EXPECT_EQ(database.GetQuestionCount(), 0);
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

namespace {

// The program's progress dialog, asked to stop at one step of one task.
class StoppingImportProgress : public ProgressDialogs
{
public:
    // What was asked for when a progress dialog was opened, kept so that the test can check it
    // after the import.
    struct Opened
    {
        std::string title;
        int steps;
        bool cancellable;
    };
    // Counts its own calls, so every task starts again from zero.
    class Steps : public ProgressSteps
    {
    public:
        Steps(int stopAt) : stopAt(stopAt) {}
        // The count is raised before the comparison, so a limit of 3 stops on the third call. A
        // limit of 0 never matches, since the first call already gives 1.
        bool Step() override { return ++count == stopAt; }

    private:
        int stopAt;
        int count = 0;
    };
    // Records every task but passes the limit only to the one whose title matches; the others get
    // 0 and run to their end.
    std::unique_ptr<ProgressSteps> Open(const String& title, int steps, bool cancellable) override
    {
        opened.push_back({ImportUtf8(title), steps, cancellable});
        return std::make_unique<Steps>(ImportUtf8(title) == stopTitle ? stopAt : 0);
    }

    std::string stopTitle;
    // Zero lets every task finish, whatever the title.
    int stopAt = 0;
    std::vector<Opened> opened;
};

} // namespace

// Runs the importer directly, without the wizard, to see what a stop in either task leaves in the
// survey.
TEST_F(ImportTextTest, TypeAnalysisAndSurveyCreationShowTheirProgress)
{
    const String path = Write("p.txt", "Ville;Age\nParis;20\nLyon;30\nParis;40\nNice;50\n");
    struct Case
    {
        const char* name;
        const char* stopTitle;
        int stopAt;
        bool settled; // the names of towns settle as anything but numeric
        std::vector<std::string> stored; // the first question's values
    };
    // When creation stops at the third of four records, the first two are already stored and the
    // others read as empty. The list is empty for the stopped analysis, where the values are not
    // compared.
    const Case cases[] = {
        {"never stopped", "", 0, true, {"Paris", "Lyon", "Paris", "Nice"}},
        // Unsettled, the field keeps the numeric type it starts with.
        {"analysis stopped at the third record", "Analyse des types", 3, false, {}},
        {"creation stopped at the third record", "Création de l'enquête", 3, true, {"Paris", "Lyon", "", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoppingImportProgress progress;
        progress.stopTitle = c.stopTitle;
        progress.stopAt = c.stopAt;
        // In place before the importer starts, so that both tasks ask this object for their
        // dialogs, and withdrawn at the end of each pass.
        ScopedService<ProgressDialogs> progressService{&progress};
        DBase database{File(path), String()};
        // The calls build on one another: Open reads the source, the chosen columns are set, the
        // analysis settles their types and CreateSurvey uses these to store the records.
        TextImporter importer;
        ASSERT_TRUE(importer.Open(database));
        // Column indices, here Ville and Age in the order of the file.
        importer.selected = {0, 1};
        // Stopping the analysis from its progress dialog still gives true, so the result alone
        // does not show that the types are settled.
        EXPECT_TRUE(importer.AnalyseTypes(true)) << "only the time limit gives false";
        importer.CreateSurvey(database);
        // Both tasks open a dialog even when the first was stopped, so a stopped analysis does not
        // prevent the survey from being created.
        ASSERT_EQ(progress.opened.size(), 2u);
        EXPECT_EQ(progress.opened[0].title, "Analyse des types");
        EXPECT_EQ(progress.opened[1].title, "Création de l'enquête");
        for (const StoppingImportProgress::Opened& opened : progress.opened)
        {
            EXPECT_EQ(opened.steps, 4) << "the record count";
            // The dialogs are opened as not cancellable, yet a true result from Step still ends
            // the task.
            EXPECT_FALSE(opened.cancellable);
        }
        ASSERT_EQ(database.GetQuestionCount(), 2);
        // The record count covers the whole file even when creation stopped early; the records not
        // reached exist but are empty.
        EXPECT_EQ(database.GetRecordCount(), 4);
        const Question& first = *database.GetQuestion(0);
        EXPECT_EQ(first.GetType() != static_cast<unsigned>(TypeNumeric), c.settled) << first.GetType();
        if (c.stored.empty())
            continue;
        std::vector<std::string> stored;
        // Reads all four records, including those after the stop, to show that they are blank.
        for (int n = 0; n < 4; n++)
            stored.push_back(ImportUtf8(first.GetValueText(n, -1)));
        EXPECT_EQ(stored, c.stored);
    }
}
