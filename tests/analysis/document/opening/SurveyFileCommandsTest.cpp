/*
 * Exercises the commands that open, import, save, copy and find surveys, using real files in the
 * test's folder and dialogs run on a headless display. Small recording services answer for the
 * file dialogs, the text analysis, the tabulation and the text copy, and note what they were
 * given. Dialog answers are queued in the order the dialogs will appear, before the command runs;
 * a step left over means that a dialog did not come up. The data file kind, the paths and the work
 * stage are shared by the program, so the fixture or the test puts them back.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/SpssReadBack.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/DataFileOpening.h"
#include "analysis/document/questionnaire/OlderGenerations.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/opening/SaveAsDialog.h"
#include "analysis/document/opening/SurveyFinder.h"
#include "analysis/document/opening/SurveyFinderDialog.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/StageMenus.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/opening/TextExchanges.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/panels/Stages.h"
#include "platform/win/Menus.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// Answers for the user and the shell without a window. An empty saveName acts as a cancelled save
// dialog, because ChooseSaveName then returns false. Stage and side-panel requests are kept in
// order, so a test can look at the last one.
class FileCommandServices : public SurveyOpeningServices
{
public:
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string& proposed, SaveChoice& choice) override
    {
        proposals.push_back(proposed);
        choice.path = saveName;
        return !saveName.empty();
    }
    int AskYesNoCancel(const char*) override { return 1; }
    void SwitchToStage(int stage) override { stages.push_back(stage); }
    bool ApplySidePanel(int kind) override
    {
        sidePanels.push_back(kind);
        return false;
    }
    int CurrentStage() override { return -1; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "testeur"; }

    std::string saveName;
    std::vector<std::string> proposals;
    std::vector<int> stages;
    std::vector<int> sidePanels;
};

// The text analysis's imports: each makes the target a copy of a survey
// saved beforehand (its questionnaire and answers).
class RecordingTextExchange : public TextAnalysisExchange
{
public:
    int ImportTaggedText(SurveyDocument&, const std::string& path, const std::string& target) override
    {
        return Import("tagged", path, target);
    }
    int ImportAnnotatedText(SurveyDocument&, const std::string& path, const std::string& target) override
    {
        return Import("annotated", path, target);
    }
    int ExportTextsForMethod(SurveyDocument&) override
    {
        calls.push_back("method");
        return 1;
    }
    // Produces real files, so that the opening after the import finds a survey. The questionnaire
    // goes to target as given, the answers beside it with .rep as the extension: target
    // "fiches.que" also gives "fiches.rep". Files already there are replaced. copy_file throws if
    // the model was not saved first.
    int Import(const std::string& kind, const std::string& path, const std::string& target)
    {
        calls.push_back(kind + " " + path + " " + target);
        namespace fs = std::filesystem;
        fs::copy_file(model + ".que", target, fs::copy_options::overwrite_existing);
        fs::copy_file(model + ".rep", fs::path(target).replace_extension(".rep"), fs::copy_options::overwrite_existing);
        return 1;
    }
    std::string model; // the saved survey's path without extension
    // One entry per call: the kind, the source path and the target separated by spaces, or just
    // "method" for the export.
    std::vector<std::string> calls;
};

class RecordingTextCopy : public QuestionnaireTextCopy
{
public:
    // Returns the running count, so the first call gives 1, which the tests read as success.
    int WriteQuestionnaireAsText(SurveyDocument&) override { return ++written; }
    int written = 0;
};

// Reports success for whatever file it gets, so the number of entries alone tells whether a file
// was passed on.
class RecordingCountTables : public CountTableOpening
{
public:
    int OpenCountTableFile(const std::string& path) override
    {
        opened.push_back(path);
        return 1;
    }
    std::vector<std::string> opened;
};

std::string DialogText(HWND dialog, int id)
{
    // A control text longer than the buffer would be cut, so this suits summaries and labels, not
    // whole files.
    char text[4096] = "";
    platform::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

bool Enabled(HWND dialog, int id) { return platform::IsWindowEnabled(platform::GetDlgItem(dialog, id)); }

// The finder's list (control 6): one column of every item, and a header click.
std::vector<std::string> FinderColumnTexts(HWND dialog, int column)
{
    HWND list = platform::GetDlgItem(dialog, 6);
    std::vector<std::string> texts;
    // The control writes each text into the buffer that the cell points to, so the text is copied
    // into the result before the buffer goes out of scope.
    const int items = static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < items; i++)
    {
        char buffer[512] = "";
        platform::LVITEM cell;
        // The item number travels in wParam; the structure carries only the column and the buffer.
        cell.iSubItem = column;
        cell.pszText = buffer;
        cell.cchTextMax = static_cast<int>(sizeof buffer);
        (void)platform::SendMessage(list, platform::LVM_GETITEMTEXT, static_cast<platform::WPARAM>(i),
                                    reinterpret_cast<platform::LPARAM>(&cell));
        texts.push_back(buffer);
    }
    return texts;
}

// Builds the notification that a list view sends when a header is clicked and hands it straight to
// the dialog, so no mouse input is needed. It names control 6 as the sender and iSubItem as the
// column. It is sent, so the list can be read as soon as this returns.
void ClickFinderHeader(HWND dialog, int column)
{
    platform::NMLISTVIEW click{};
    click.hdr.hwndFrom = platform::GetDlgItem(dialog, 6);
    click.hdr.idFrom = 6;
    click.hdr.code = static_cast<platform::UINT>(platform::LVN_COLUMNCLICK);
    click.iSubItem = column;
    (void)platform::SendMessage(dialog, platform::WM_NOTIFY, 6, reinterpret_cast<platform::LPARAM>(&click));
}

// CheckDlgButton changes the mark without notifying the dialog, so the command of a real click has
// to follow. Because that command is sent and not posted, its effects are in place on return.
void Click(HWND dialog, int id)
{
    platform::CheckDlgButton(dialog, id, platform::BST_CHECKED);
    (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
}

} // namespace

class SurveyFileCommandsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        // Held by pointer so that TearDown can withdraw the services at a chosen moment, not only
        // when the fixture is destroyed.
        installedServices = std::make_unique<ScopedService<SurveyOpeningServices>>(&services);
        installedTables = std::make_unique<ScopedService<CountTableOpening>>(&tables);
        savedKind = DataFileKind();
    }
    // The survey is closed first, while the recording services are still installed. The rest is
    // undone in the reverse order of SetUp, and the base fixture comes last.
    void TearDown() override
    {
        (void)CloseSurvey(doc);
        DataFileKind() = savedKind;
        installedTables.reset();
        installedServices.reset();
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // A closed question and a numeric one, with two observations, saved as "s.que".
    void SaveSurveyWithAnswers(const std::string& title = "Petite")
    {
        // One question with three categories; the two observations answer it with 2 and 3.
        AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
        Open();
        doc.questionnaire.Titre.Set(title.c_str());
        doc.questionnaire.Langue.Set("FR");
        doc.questionnaire.StadePanneau = 30;
        WriteFile(doc.surveyFileName, "");
        ASSERT_EQ(1, SaveSurvey(doc));
        AppendObservation({2});
        AppendObservation({3});
        (void)WriteAnswersHeader(doc);
        // The survey is opened again from its file, so the tests work on what was really written
        // and not on the fields set above.
        doc.surveyFileName = Path("s.que");
        OpenSurvey(doc, OpenNamed);
        ASSERT_TRUE(doc.surveyOpen);
    }
    // One step in the next modal dialog: act, then end it with the button.
    void Answer(std::function<void(HWND)> act, int button)
    {
        // act and button are captured by value, because Answer returns before the dialog opens. A
        // null act just presses the button. The command is posted, so the step is over before the
        // dialog ends.
        Display().QueueStep([act, button] {
            HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }

    FileCommandServices services;
    RecordingCountTables tables;
    int savedKind = 0;

private:
    std::unique_ptr<ScopedService<SurveyOpeningServices>> installedServices;
    std::unique_ptr<ScopedService<CountTableOpening>> installedTables;
};

TEST(DataFileKindTest, TheChoiceGivesTheKind)
{
    struct Case
    {
        int button;
        int studyFormat;
        bool ctrl;
        int kind;
    };
    // Two buttons depend on more than their number: 101 turns from a merge file into a data text
    // when Ctrl is held, and 103 follows studyFormat, 0 for SPSS and 1 for Triple-S. Button 0
    // gives kind 0.
    const Case cases[] = {
        {101, 0, false, DataFileForMerge}, {101, 0, true, DataTextFile},     {102, 0, false, DataSourceForMerge},
        {103, 0, false, SpssStudyFile},    {103, 1, false, TripleSStudyFile}, {104, 0, false, ClipboardForMerge},
        {105, 0, false, TextToAnalyse},    {106, 0, false, WebData},          {0, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, DataFileKindOfChoice(c.button, c.studyFormat, c.ctrl)) << c.button << " " << c.ctrl;
}

TEST_F(SurveyFileCommandsTest, TheSuggestedNameIsTheFirstFreeOne)
{
    // A name counts as taken when one of the survey's other files has it: reste.rep blocks reste
    // and reste0.ouv blocks reste0, so the proposal is reste1 although no questionnaire of that
    // name exists.
    WriteFile(Path("donnees.que"), "");
    WriteFile(Path("donnees0.que"), "");
    WriteFile(Path("lot7.que"), "");
    WriteFile(Path("lot8.que"), "");
    WriteFile(Path("reste.rep"), ""); // answer files without their questionnaire
    WriteFile(Path("reste0.ouv"), "");
    struct Case
    {
        std::string path;
        std::string proposed;
    };
    const Case cases[] = {
        {Path("libre.sav"), Path("libre.que")},
        {Path("donnees.sav"), Path("donnees1.que")}, // no number: 0, then 1
        {Path("lot7.txt"), Path("lot9.que")},        // its own number, then the next ones
        {Path("reste.sav"), Path("reste1.que")},     // no file of the survey there
        {Path("absent/x.sav"), ""},                  // no folder: no name
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // An old proposal is put in first, so the cases that expect an empty name pass only if the
        // function really clears it.
        ProposedSurveyName() = "ancien";
        SuggestSurveyFileName(c.path);
        EXPECT_EQ(c.proposed, ProposedSurveyName());
    }
    // The proposal is kept by the program between calls, so it is not left for later tests.
    ProposedSurveyName().clear();
}

TEST_F(SurveyFileCommandsTest, TheKindDialogOffersTheStudyListOnlyForAStudy)
{
    // Starting from a kind that is not a study, list 113 must be disabled at first and be enabled
    // by the click on 103. Item 1 of the list then selects the Triple-S format.
    DataFileKind() = DataFileForMerge;
    // Both flags start with the opposite of what is expected, so a step that never ran fails the
    // test.
    bool listBefore = true;
    bool listAfter = false;
    Answer(
        [&](HWND dialog) {
            listBefore = Enabled(dialog, 113);
            Click(dialog, 103);
            listAfter = Enabled(dialog, 113);
            (void)platform::SendDlgItemMessage(dialog, 113, platform::CB_SETCURSEL, 1, 0);
        },
        platform::IDOK);
    ASSERT_EQ(1, ChooseDataFileKind(1));
    EXPECT_FALSE(listBefore);
    EXPECT_TRUE(listAfter);
    EXPECT_EQ(TripleSStudyFile, DataFileKind());
    // The previous kind is preselected; Cancel keeps it.
    bool studyChecked = false;
    Answer([&](HWND dialog) { studyChecked = platform::IsDlgButtonChecked(dialog, 103) == platform::BST_CHECKED; },
           platform::IDCANCEL);
    EXPECT_EQ(0, ChooseDataFileKind(1));
    EXPECT_TRUE(studyChecked);
    EXPECT_EQ(TripleSStudyFile, DataFileKind());
}

TEST_F(SurveyFileCommandsTest, ACountTableFileGoesToTheTabulationAndNeedsAFile)
{
    const std::string table = Path("effectifs.txt");
    WriteFile(table, "Sexe\tOui\tNon\r\nHomme\t10\t20\r\n");
    // The path must reach the tabulation unchanged. The second call has no file to pass on, so the
    // count of opened files stays at 1.
    EXPECT_EQ(1, OpenDataFile(doc, CountTableFile, table));
    ASSERT_EQ(1u, tables.opened.size());
    EXPECT_EQ(table, tables.opened[0]);
    // Asking for a file that is not there, the file dialog (answered by nothing) cancels.
    EXPECT_EQ(0, OpenDataFile(doc, CountTableFile, Path("absent.txt")));
    EXPECT_EQ(1u, tables.opened.size());
}

TEST_F(SurveyFileCommandsTest, ATabulatedTextBecomesASurveyThatIsOpened)
{
    const std::string data = Path("mesures.txt");
    WriteFile(data, "AGE\tSEXE\r\n31\tH\r\n45\tF\r\n52\tF\r\n");
    bool taggedOffered = true;
    // Three dialogs come up in turn: the form of the text, the file's options and the review of
    // the questions. Each takes one queued answer. Choice 4, the tagged form, is disabled here
    // because no text analysis is installed.
    Answer([&](HWND dialog) { taggedOffered = Enabled(dialog, 4); }, platform::IDOK);
    // The file's options, then the review of the questions found.
    Answer(nullptr, platform::IDOK);
    Answer(nullptr, platform::IDOK);
    ASSERT_EQ(1, OpenDataFile(doc, DataTextFile, data));
    EXPECT_FALSE(taggedOffered);
    EXPECT_TRUE(doc.surveyOpen);
    EXPECT_EQ(Path("mesures.que"), doc.surveyFileName);
    // Three lines under the header line give three observations, and the columns AGE and SEXE give
    // the two questions.
    EXPECT_EQ(3, doc.observationCount);
    EXPECT_EQ(2, doc.QuestionCount());
    ASSERT_FALSE(services.stages.empty());
    EXPECT_EQ(30, services.stages.back());
    // Cancelled at the form's question: nothing made.
    ASSERT_EQ(1, CloseSurvey(doc));
    const std::string other = Path("autre.txt");
    WriteFile(other, "A\tB\r\n1\t2\r\n");
    // A single answer is queued: the cancel has to stop the import before the options and the
    // review ask for theirs.
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_EQ(0, OpenDataFile(doc, DataTextFile, other));
    EXPECT_FALSE(doc.surveyOpen);
    EXPECT_FALSE(PathExists(Path("autre.que")));
}

TEST_F(SurveyFileCommandsTest, CancelledSpssOptionsReadNothing)
{
    const std::string sav = Path("cas.sav");
    // The file is a complete study with one variable and two cases, so the 0 below comes from the
    // cancel and not from a failed read.
    ASSERT_TRUE(WriteSpssFixture(sav, {{.name = "N"}}, {{"1"}, {"2"}}, "Cas"));
    bool testBoxShown = false;
    // Visibility is read inside the step, because the control exists only while the dialog is
    // open.
    Answer([&](HWND dialog) { testBoxShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 3)); },
           platform::IDCANCEL);
    EXPECT_EQ(0, OpenDataFile(doc, SpssStudyFile, sav));
    EXPECT_TRUE(testBoxShown);
    EXPECT_FALSE(doc.surveyOpen);
    EXPECT_FALSE(PathExists(Path("cas.que")));
    EXPECT_FALSE(PathExists(Path("cas.rep")));
}

TEST_F(SurveyFileCommandsTest, ACancelledOpeningOfADataFileLeavesTheOpenSurveyOpen)
{
    // This open survey, with its two observations, is what each cancelled command below must leave
    // as it was.
    SaveSurveyWithAnswers();
    const std::string sav = Path("cas.sav");
    ASSERT_TRUE(WriteSpssFixture(sav, {{.name = "N"}}, {{"1"}, {"2"}}, "Cas"));
    const std::string data = Path("mesures.txt");
    WriteFile(data, "AGE\tSEXE\r\n31\tH\r\n");
    struct Case
    {
        const char* what;
        std::function<int()> open;
        int dialogs; // answered with Cancel
    };
    // Each case stops at a different point of the opening. The second one needs no queued answer,
    // because its file choice cancels without a step.
    const Case cases[] = {
        {"kind", [&] { return ChooseAndOpenDataFile(doc, 1, ""); }, 1},
        {"count table without a file", [&] { return OpenDataFile(doc, CountTableFile, Path("absent.txt")); }, 0},
        {"statistical study options", [&] { return OpenDataFile(doc, SpssStudyFile, sav); }, 1},
        {"form of the text of data", [&] { return OpenDataFile(doc, DataTextFile, data); }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.dialogs; i++)
            Answer(nullptr, platform::IDCANCEL);
        EXPECT_EQ(0, c.open());
        EXPECT_TRUE(doc.surveyOpen);
        EXPECT_EQ(Path("s.que"), doc.surveyFileName);
        EXPECT_EQ(2, doc.observationCount);
        // A step left over here would answer the dialog of the next case and shift the answers
        // that follow.
        EXPECT_EQ(0u, Display().PendingSteps());
    }
    EXPECT_FALSE(PathExists(Path("cas.que")));
    EXPECT_FALSE(PathExists(Path("mesures.que")));
}

TEST_F(SurveyFileCommandsTest, ABackupCopiesTheWholeSurveyAndMayBeOpened)
{
    SaveSurveyWithAnswers();
    // The name has no extension: the backup makes a folder "copie" and puts copie.que and
    // copie.rep in it.
    services.saveName = Path("copie");
    const std::string before = ReadFile(Path("s.rep"));
    // The choice is filled in by hand, so the save runs without the dialog; the other fields keep
    // their defaults.
    SaveAsChoice choice;
    choice.choice = SaveAsBackup;
    ASSERT_EQ(1, CarryOutSaveAs(doc, choice));
    // As a folder of that name holding the questionnaire and its answers.
    EXPECT_EQ(before, ReadFile(Path("copie/copie.rep")));
    EXPECT_TRUE(PathExists(Path("copie/copie.que")));
    // The fixture's prompts answer yes to "Ouvrir la sauvegarde ?".
    EXPECT_EQ(Path("copie/copie.que"), doc.surveyFileName);
    EXPECT_EQ(2, doc.observationCount);
}

TEST_F(SurveyFileCommandsTest, TheDialogGreysTheStratumWithoutOneAndCopiesTheQuestionnaire)
{
    SaveSurveyWithAnswers();
    services.saveName = Path("nouvelle.que");
    bool stratumEnabled = true;
    bool copyListBefore = true;
    bool copyListAfter = false;
    bool backupChecked = false;
    Answer(
        [&](HWND dialog) {
            // Read before anything is changed: the backup is the preselected choice, so list 11,
            // which belongs to the questionnaire copy, is still disabled.
            stratumEnabled = Enabled(dialog, SaveAsCurrentStratum);
            copyListBefore = Enabled(dialog, 11);
            backupChecked = platform::IsDlgButtonChecked(dialog, SaveAsBackup) == platform::BST_CHECKED;
            // Choosing in the list selects its choice.
            (void)platform::SendDlgItemMessage(dialog, 11, platform::CB_SETCURSEL, CopyForNewSurvey, 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                        platform::MAKEWPARAM(11, platform::CBN_SELCHANGE), 0);
            // CB_SETCURSEL does not notify the dialog, which is why CBN_SELCHANGE is sent by hand
            // just above. By this line the dialog has handled it and enabled the list.
            copyListAfter = Enabled(dialog, 11);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunSaveAsDialog(doc));
    EXPECT_FALSE(stratumEnabled);
    EXPECT_FALSE(copyListBefore);
    EXPECT_TRUE(copyListAfter);
    EXPECT_TRUE(backupChecked);
    // The new survey's copy has no answers, and it is the open survey.
    EXPECT_TRUE(PathExists(Path("nouvelle.que")));
    EXPECT_FALSE(PathExists(Path("nouvelle.rep")));
    EXPECT_EQ(Path("nouvelle.que"), doc.surveyFileName);
    EXPECT_EQ(0, doc.observationCount);
    // The kind picked in the list is kept after the dialog has closed.
    EXPECT_EQ(CopyForNewSurvey, QuestionnaireCopyKind());
}

TEST_F(SurveyFileCommandsTest, TheDialogShowsItsExplanationsInTheSmallFont)
{
    SaveSurveyWithAnswers();
    // The shared fonts have to exist before the dialog opens. They are released at the end of the
    // test, when the dialog that used them is gone.
    CreateDocumentFonts();
    const platform::HFONT small = GetSharedFont(SharedFont::Small);
    // WM_GETFONT gives null for a control that uses the system font, so a null small font would
    // let the comparisons below pass for the wrong reason.
    ASSERT_NE(small, nullptr);
    std::vector<platform::HFONT> fonts;
    Answer(
        [&fonts](HWND dialog) {
            // The first four numbers are explanations. The last, 3, is one of the choices and
            // serves as the counter-example, so the order matters to the index checks below.
            for (int id : {5, 7, 9, 13, 3})
                fonts.push_back(reinterpret_cast<platform::HFONT>(
                    platform::SendDlgItemMessage(dialog, id, platform::WM_GETFONT, 0, 0)));
        },
        platform::IDCANCEL);
    EXPECT_EQ(0, RunSaveAsDialog(doc));
    ASSERT_EQ(fonts.size(), 5u);
    for (std::size_t k = 0; k < 4; k++)
        EXPECT_EQ(fonts[k], small) << "explanation " << k;
    EXPECT_NE(fonts[4], small) << "the choices keep the dialog's font";
    DeleteSharedGdi();
}

TEST_F(SurveyFileCommandsTest, ADosSurveyWhoseTextsHaveNoRoomIsRefusedWithTheDiskMessage)
{
    // One text question of 10 characters, one observation, and its texts.
    WriteFile(Path("Nenq01.dat"), "1\r\nA\r\nTitre\r\n");
    WriteFile(Path("Qenq01.dat"), "entete\r\n*Remarque\r\nREM\r\n10\r\n1\r\n1\r\n1\r\nx\r\na\r\n");
    // The length 5 is given because the literal contains zero bytes; without it the string would
    // end after the first byte.
    WriteFile(Path("Denq01.dat"), std::string("\x01\x00\x00  ", 5) + "texte     ");
    const std::string texts = "xx" + std::string(4000, 'a') + "*";
    WriteFile(Path("Cenq01.dat"), texts);
    services.saveName = Path("dos.que");
    struct Case
    {
        long long room;
        int result;
        bool textsWritten;
    };
    // The texts file holds 2 + 4000 + 1 = 4003 bytes, so 2000 free bytes are too few and the
    // import is refused, while 1 << 30 leaves ample room.
    const Case cases[] = {{2000, 0, false}, {1LL << 30, 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.room);
        (void)CloseSurvey(doc);
        // The files of an earlier turn are removed, so that finding dos.ouv afterwards proves that
        // this turn wrote it.
        std::filesystem::remove(Path("dos.que"));
        std::filesystem::remove(Path("dos.rep"));
        std::filesystem::remove(Path("dos.ouv"));
        messages.shown.clear();
        // The free space is reported by this function and not by the real disk. room is captured
        // by value because doc keeps the function after this turn of the loop.
        doc.freeSpace = [room = c.room](const std::string&) { return room; };
        EXPECT_EQ(c.result, ImportDosSurvey(doc, Path("Denq01.dat")));
        EXPECT_EQ(c.textsWritten, PathExists(Path("dos.ouv")));
        if (!c.textsWritten)
        {
            ASSERT_EQ(1u, messages.shown.size());
            // The c is written as \x63 because a hex escape takes in the hex digits that follow
            // it: \xE9crire would be read as \xE9c and then "rire".
            EXPECT_EQ("Impossible d'\xE9\x63rire sur le disque.", messages.shown[0]);
        }
    }
}

TEST_F(SurveyFileCommandsTest, TheFinderSearchesAFolderAndOpensTheChosenSurvey)
{
    SaveSurveyWithAnswers("Enquete trouvee");
    ASSERT_EQ(1, CloseSurvey(doc));
    // The folder then holds two questionnaires, s.que at the top and cachee.que below a folder
    // whose name starts with a dot; only the first may be counted.
    std::filesystem::create_directories(Path(".cache"));
    WriteFile(Path(".cache/cachee.que"), "");
    std::string countLine;
    std::string summary;
    int items = 0;
    bool searchModeEnabled = true;
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        // Button 100 stands for the search, the mode the finder is opened in, so it is disabled.
        searchModeEnabled = Enabled(dialog, 100);
        platform::SetDlgItemText(dialog, 3, (folder + "/").c_str());
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 1, 0);
        // The search command above was sent, not posted, so the search is over and the list, the
        // count and the summary can be read here.
        items = static_cast<int>(
            platform::SendDlgItemMessage(dialog, 6, platform::LVM_GETITEMCOUNT, 0, 0));
        countLine = DialogText(dialog, 8);
        summary = DialogText(dialog, 7);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 4, 0);
    });
    // The step selects no item itself, yet command 4 opens the survey that was found.
    ASSERT_EQ(1, ShowSurveyFinder(doc, 1));
    EXPECT_FALSE(searchModeEnabled);
    EXPECT_EQ(1, items); // the hidden folder is not searched
    // The literal is cut after \xE9 because the e that follows is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ("1 enqu\xEAtes trouv\xE9" "es", countLine);
    // The summary must begin with the number of observations and the title; what comes after them
    // is left open.
    EXPECT_EQ(0u, summary.find("2 observations\r\nEnquete trouvee"));
    EXPECT_TRUE(doc.surveyOpen);
    EXPECT_EQ(Path("s.que"), doc.surveyFileName);
}

TEST_F(SurveyFileCommandsTest, TheFinderSwitchesToTheHistoryTemplateAndCancelsThere)
{
    std::vector<std::string> captions;
    // Two steps serve one call: command 102 leaves the first dialog, the finder comes back in its
    // history form, and the second step runs there.
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        char caption[128] = "";
        platform::GetWindowText(dialog, caption, sizeof caption);
        captions.push_back(caption);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 102, 0);
    });
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        char caption[128] = "";
        platform::GetWindowText(dialog, caption, sizeof caption);
        captions.push_back(caption);
        // "Historique..." is the mode shown: disabled; the others lead on.
        EXPECT_FALSE(Enabled(dialog, 102));
        EXPECT_TRUE(Enabled(dialog, 101));
        EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(dialog, 21)));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 20, 0);
    });
    // Switching the mode must not end the finder for the caller; the 0 comes from the cancel,
    // command 20, in the second dialog.
    EXPECT_EQ(0, ShowSurveyFinder(doc, 1));
    ASSERT_EQ(2u, captions.size());
    EXPECT_EQ("Chercher...", captions[0]);
    EXPECT_EQ("Historique...", captions[1]);
    EXPECT_FALSE(doc.surveyOpen);
}

TEST_F(SurveyFileCommandsTest, HeaderClicksTurnTheOrderAndANewSearchStartsItAgain)
{
    std::filesystem::create_directories(Path("enquetes"));
    // The names are not created in sorted order, so the creation order matches neither of the two
    // expected ones.
    for (const char* name : {"b", "a", "c"})
        WriteFile(Path(std::string("enquetes/") + name + ".que"), "Version=5108\r\n");
    std::vector<std::vector<std::string>> orders;
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        platform::SetDlgItemText(dialog, 3, Path("enquetes").c_str());
        // Each round searches, then clicks the first header twice. The first round fills orders[0]
        // and orders[1], the second orders[2] and orders[3].
        for (int round = 0; round < 2; round++)
        {
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, 1, 0);
            ClickFinderHeader(dialog, 0);
            orders.push_back(FinderColumnTexts(dialog, 0));
            ClickFinderHeader(dialog, 0);
            orders.push_back(FinderColumnTexts(dialog, 0));
        }
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 20, 0);
    });
    EXPECT_EQ(0, ShowSurveyFinder(doc, 1));
    // Which direction comes first is left open; the two clicks only have to give these two orders,
    // one each.
    const std::vector<std::string> up = {"a", "b", "c"}, down = {"c", "b", "a"};
    ASSERT_EQ(4u, orders.size());
    // Each click turns the order; after a new search the clicks start as they did.
    EXPECT_NE(orders[0], orders[1]);
    EXPECT_TRUE((orders[0] == up && orders[1] == down) || (orders[0] == down && orders[1] == up));
    EXPECT_EQ(orders[0], orders[2]);
    EXPECT_EQ(orders[1], orders[3]);
}

TEST_F(SurveyFileCommandsTest, AVanishedSurveyOfTheHistoryIsMarkedAndDoesNotOpen)
{
    const std::string savedIni = Paths().quorinIniPath;
    Paths().quorinIniPath = Path("Quorin.ini");
    WriteFile(Path("ici.que"), "Version=5108\r\n");
    // Two history entries: parti.que has a date after the star but no file, while ici.que has a
    // file and no date.
    WriteFile(Paths().quorinIniPath, "[HISTORIQUE]\r\nFICHISTORIQUE1=" + Path("parti.que") +
                                         "*03/02/24 09:00\r\nFICHISTORIQUE2=" + Path("ici.que") + "\r\n");
    std::vector<std::string> names, marks, dates;
    bool openStayed = false;
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        names = FinderColumnTexts(dialog, 0);
        marks = FinderColumnTexts(dialog, 1);
        dates = FinderColumnTexts(dialog, 2);
        HWND list = platform::GetDlgItem(dialog, 6);
        // The item is looked up by name, so the test does not depend on the order in which the
        // finder lists the history.
        for (int i = 0; i < static_cast<int>(names.size()); i++)
            if (names[static_cast<std::size_t>(i)] == "parti")
                SelectListViewItem(list, i, true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 4, 0);
        // The open command above was sent, so its refusal shows at once: the dialog must not be
        // marked as ended before command 20 is posted to cancel it.
        platform::INT_PTR ended = 0;
        openStayed = !platform::IsDialogEnded(dialog, &ended);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 20, 0);
    });
    // Mode 2 opens the finder directly on the history.
    EXPECT_EQ(0, ShowSurveyFinder(doc, 2));
    // The path is put back before the first ASSERT, since a failed one leaves the test at once.
    Paths().quorinIniPath = savedIni;
    ASSERT_EQ(2u, names.size());
    for (std::size_t i = 0; i < names.size(); i++)
    {
        SCOPED_TRACE(names[i]);
        // The vanished survey shows "?" and the date from its entry; the other shows "-" and an
        // empty date.
        EXPECT_EQ(names[i] == "parti" ? "?" : "-", marks[i]);
        EXPECT_EQ(names[i] == "parti" ? "03/02/24 09:00" : "", dates[i]);
    }
    EXPECT_TRUE(openStayed);
    EXPECT_FALSE(doc.surveyOpen);
}

namespace
{

// A bar of three menus: the file items, the stage items, the design menu.
platform::HMENU MakeStageTestBar()
{
    platform::HMENU bar = platform::CreateMenu();
    platform::HMENU file = platform::CreatePopupMenu();
    // Items 4, 5, 7 and 8 are the ones expected to be greyed without a stage; the test does not
    // check 3.
    for (platform::UINT id : {3u, 4u, 5u, 7u, 8u})
        (void)platform::AppendMenu(file, platform::MF_STRING, id, "f");
    platform::HMENU stages = platform::CreatePopupMenu();
    for (platform::UINT id = 21; id <= 28; id++)
        (void)platform::AppendMenu(stages, platform::MF_STRING, id, "s");
    (void)platform::AppendMenu(bar, platform::MF_POPUP, reinterpret_cast<platform::UINT_PTR>(file), "Fichier");
    (void)platform::AppendMenu(bar, platform::MF_POPUP, reinterpret_cast<platform::UINT_PTR>(stages), "Stade");
    (void)platform::AppendMenu(bar, platform::MF_STRING, 900, "Questionnaire");
    // Once appended, the popups belong to the bar, so the caller destroys the bar alone.
    return bar;
}

bool StageItemChecked(platform::HMENU bar, platform::UINT id)
{
    // The search by command number goes into the popups as well, so the handle of the bar is
    // enough.
    return (platform::GetMenuState(bar, id, platform::MF_BYCOMMAND) & platform::MF_CHECKED) != 0;
}

bool StageItemGrayed(platform::HMENU bar, platform::UINT id)
{
    return (platform::GetMenuState(bar, id, platform::MF_BYCOMMAND) & platform::MF_GRAYED) != 0;
}

} // namespace

TEST_F(SurveyFileCommandsTest, TheStageItemsFollowTheStageAndThePanelKind)
{
    platform::HMENU bar = MakeStageTestBar();
    // The stage and the panel kind are shared by the program; both are put back at the end of the
    // test.
    const int savedStage = WorkStage();
    const int savedKind = SidePanel().kind;
    WorkStage() = static_cast<int>(Stage::None);
    UpdateStageMenus(bar);
    for (platform::UINT id : {4u, 5u, 7u, 8u})
        EXPECT_TRUE(StageItemGrayed(bar, id)) << id;
    struct Case
    {
        Stage stage;
        int panel;
        platform::UINT checked;
    };
    // Entry checks item 22 and Analysis item 23. The third case keeps the Analysis stage, but the
    // text panel moves the mark from 23 to 24.
    const Case cases[] = {
        {Stage::Entry, HomePanel, 22},
        {Stage::Analysis, HomePanel, 23},
        {Stage::Analysis, TextPanel, 24}, // a panel kind chosen: no stage item checked
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.checked);
        WorkStage() = static_cast<int>(c.stage);
        SidePanel().kind = c.panel;
        UpdateStageMenus(bar);
        EXPECT_FALSE(StageItemGrayed(bar, 4));
        EXPECT_FALSE(StageItemGrayed(bar, 5));
        // The whole range is looked at, so a mark left over from the previous case would fail too.
        for (platform::UINT id = 21; id <= 28; id++)
            EXPECT_EQ(id == c.checked, StageItemChecked(bar, id)) << id;
    }
    // No stage: the side panel is hidden whatever is asked.
    WorkStage() = static_cast<int>(Stage::None);
    ShowSidePanel(true);
    EXPECT_FALSE(SidePanelShown());
    WorkStage() = savedStage;
    SidePanel().kind = savedKind;
    platform::DestroyMenu(bar);
}

// The tagged and annotated texts reach the text analysis's imports when it
// is installed; without it their choices stay greyed and nothing is opened.
class TextImportsTest : public SurveyFileCommandsTest
{
protected:
    void SetUp() override
    {
        SurveyFileCommandsTest::SetUp();
        // The files written here, s.que and s.rep, are the model that the recording exchange
        // copies. The survey is then closed, so each test starts with none open.
        SaveSurveyWithAnswers();
        ASSERT_EQ(1, CloseSurvey(doc));
        exchange.model = Path("s");
    }
    // SetUp does not install it: a test that wants the text analysis does so itself, and the first
    // test runs without it.
    RecordingTextExchange exchange;
};

TEST_F(TextImportsTest, WithoutTheTextAnalysisTextsAreGreyedAndNothingOpens)
{
    const std::string texts = Path("entretiens.txt");
    WriteFile(texts, "<Q1>bonjour\r\n");
    // No answer is queued, because without the text analysis the command has to return before it
    // shows a form.
    EXPECT_EQ(0, OpenDataFile(doc, TextToAnalyse, texts));
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_FALSE(doc.surveyOpen);
    // An open survey is not closed for texts that cannot open.
    doc.surveyFileName = Path("s.que");
    OpenSurvey(doc, OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    EXPECT_EQ(0, OpenDataFile(doc, TextToAnalyse, texts));
    EXPECT_TRUE(doc.surveyOpen);
    EXPECT_EQ(Path("s.que"), doc.surveyFileName);
    ASSERT_EQ(1, CloseSurvey(doc));
    bool textOffered = true;
    bool webChecked = false;
    Answer(
        [&](HWND dialog) {
            textOffered = Enabled(dialog, 105);
            webChecked = platform::IsDlgButtonChecked(dialog, 106) == platform::BST_CHECKED;
        },
        platform::IDCANCEL);
    // Mode 2 offers the texts and the web data. With the texts disabled, the preselection falls on
    // the web data, button 106.
    EXPECT_EQ(0, ChooseDataFileKind(2));
    EXPECT_FALSE(textOffered);
    EXPECT_TRUE(webChecked);
}

TEST_F(TextImportsTest, TaggedDataArePreselectedWithoutTabsAndImportedByTheTextAnalysis)
{
    // Installed for the length of this test, the exchange makes choice 4 available, which is
    // disabled for the tabulated text in the earlier test.
    ScopedService<TextAnalysisExchange> installed(&exchange);
    const std::string data = Path("fiches.txt");
    WriteFile(data, "<NOM>Durand\r\n<AGE>31\r\n");
    bool taggedOffered = false;
    bool taggedChecked = false;
    Answer(
        [&](HWND dialog) {
            taggedOffered = Enabled(dialog, 4);
            taggedChecked = platform::IsDlgButtonChecked(dialog, 4) == platform::BST_CHECKED;
        },
        platform::IDOK);
    ASSERT_EQ(1, OpenDataFile(doc, DataTextFile, data));
    EXPECT_TRUE(taggedOffered);
    EXPECT_TRUE(taggedChecked) << "no tab in the file: tagged";
    ASSERT_EQ(1u, exchange.calls.size());
    // The target is the path of the data file with .que in place of .txt.
    EXPECT_EQ("tagged " + data + " " + Path("fiches.que"), exchange.calls[0]);
    EXPECT_TRUE(doc.surveyOpen);
    EXPECT_EQ(Path("fiches.que"), doc.surveyFileName);
    // The two observations come from the saved model that the exchange copied, not from the lines
    // of fiches.txt.
    EXPECT_EQ(2, doc.observationCount);
    ASSERT_FALSE(services.stages.empty());
    EXPECT_EQ(30, services.stages.back());
}

TEST_F(TextImportsTest, TextsToAnalyseAreAnnotatedOrTaggedAndShowTheTextPanel)
{
    ScopedService<TextAnalysisExchange> installed(&exchange);
    struct Case
    {
        int button; // 0 keeps the default
        const char* name;
        const char* kind;
    };
    // The first turn keeps the form's own choice and imports annotated text; the second picks
    // button 4 and imports tagged text.
    for (const Case& c : {Case{0, "notes", "annotated"}, Case{4, "balises", "tagged"}})
    {
        SCOPED_TRACE(c.name);
        exchange.calls.clear();
        services.sidePanels.clear();
        const std::string texts = Path(std::string(c.name) + ".txt");
        WriteFile(texts, "un texte\r\n");
        Answer(
            [&](HWND dialog) {
                if (c.button != 0)
                {
                    // CheckDlgButton does not clear the other buttons of a group, so 3 has to be
                    // unchecked by hand or both would be marked.
                    platform::CheckDlgButton(dialog, 3, platform::BST_UNCHECKED);
                    platform::CheckDlgButton(dialog, c.button, platform::BST_CHECKED);
                }
            },
            platform::IDOK);
        ASSERT_EQ(1, OpenDataFile(doc, TextToAnalyse, texts));
        ASSERT_EQ(1u, exchange.calls.size());
        // Only the start of the entry is compared, as the kind comes first and the two paths
        // follow it.
        EXPECT_EQ(0u, exchange.calls[0].find(c.kind));
        EXPECT_EQ(Path(std::string(c.name) + ".que"), doc.surveyFileName);
        ASSERT_FALSE(services.sidePanels.empty());
        EXPECT_EQ(1, services.sidePanels.back()) << "the text-analysis side panel after the opening's own";
        // The survey is closed so that the next turn, and the cancelled call after the loop, start
        // with none open.
        ASSERT_EQ(1, CloseSurvey(doc));
    }
    // Cancelled at the form: nothing imported, nothing open.
    exchange.calls.clear();
    Answer(nullptr, platform::IDCANCEL);
    // notes.txt is still there from the first turn, so the 0 comes from the cancel and not from an
    // absent file.
    EXPECT_EQ(0, OpenDataFile(doc, TextToAnalyse, Path("notes.txt")));
    EXPECT_TRUE(exchange.calls.empty());
    EXPECT_FALSE(doc.surveyOpen);
}

TEST_F(TextImportsTest, TheKindDialogOffersTextsAndTheirPreparation)
{
    ScopedService<TextAnalysisExchange> installed(&exchange);
    // The kind kept from before decides which button is preselected: TextToAnalyse checks 105.
    DataFileKind() = TextToAnalyse;
    bool textChecked = false;
    Answer([&](HWND dialog) { textChecked = platform::IsDlgButtonChecked(dialog, 105) == platform::BST_CHECKED; },
           platform::IDOK);
    ASSERT_EQ(1, ChooseDataFileKind(2));
    EXPECT_TRUE(textChecked);
    EXPECT_EQ(TextToAnalyse, DataFileKind());
    // "Préparer le texte..." ends the choice and runs the text preparation.
    std::string preparation;
    // Two dialogs answer one call: button 3 leaves the choice of the kind, then 1 closes the
    // preparation. The call gives 0, as no kind was chosen.
    Answer(nullptr, 3);
    Answer(
        [&](HWND dialog) {
            char caption[128] = "";
            platform::GetWindowText(dialog, caption, sizeof caption);
            preparation = caption;
        },
        1);
    EXPECT_EQ(0, ChooseDataFileKind(2));
    EXPECT_EQ("Pr\xE9paration des textes", preparation);
}

// The start screen's "Texte à analyser" asks the kind among the texts and the
// web data (not the data files), then imports the text chosen; a cancel there
// opens nothing.
TEST_F(TextImportsTest, TheTextChoiceAsksAmongTheTextsAndImportsTheOneChosen)
{
    ScopedService<TextAnalysisExchange> installed(&exchange);
    // The earlier kind belongs to a button that this dialog does not offer, so the preselection
    // has to fall back on the texts.
    DataFileKind() = DataSourceForMerge;
    const std::string texts = Path("entretiens.txt");
    WriteFile(texts, "un texte\r\n");
    bool textChecked = false;
    bool dataFileOffered = true;
    Answer(
        [&](HWND dialog) {
            textChecked = platform::IsDlgButtonChecked(dialog, 105) == platform::BST_CHECKED;
            // GetDlgItem gives null for a number the dialog does not have, so button 101 must be
            // absent here and not merely disabled.
            dataFileOffered = platform::GetDlgItem(dialog, 101) != nullptr;
        },
        platform::IDOK);
    Answer(nullptr, platform::IDOK); // "Les textes sont annotés"
    // Two answers are used up, one for the kind and one for the form of the texts.
    ASSERT_EQ(1, ChooseAndOpenDataFile(doc, 2, texts));
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_TRUE(textChecked) << "a text is preselected over an earlier data source";
    EXPECT_FALSE(dataFileOffered);
    EXPECT_EQ(TextToAnalyse, DataFileKind());
    ASSERT_EQ(1u, exchange.calls.size());
    EXPECT_EQ("annotated " + texts + " " + Path("entretiens.que"), exchange.calls[0]);
    EXPECT_TRUE(doc.surveyOpen);
    ASSERT_EQ(1, CloseSurvey(doc));

    exchange.calls.clear();
    // Only the choice of the kind is answered; the cancel has to keep the form of the texts from
    // being shown.
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_EQ(0, ChooseAndOpenDataFile(doc, 2, texts));
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_TRUE(exchange.calls.empty());
    EXPECT_FALSE(doc.surveyOpen);
}

TEST_F(TextImportsTest, SaveAsOffersTheTextMethodAndTheTextCopyWhenInstalled)
{
    ScopedService<TextAnalysisExchange> installed(&exchange);
    RecordingTextCopy textCopy;
    // Both services are installed before the dialog opens, because its lists depend on them: the
    // method in list 18 and the copy as a text in list 11.
    ScopedService<QuestionnaireTextCopy> installedCopy(&textCopy);
    doc.surveyFileName = Path("s.que");
    OpenSurvey(doc, OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    std::vector<std::string> conversions;
    int copies = 0;
    Answer(
        [&](HWND dialog) {
            // The lines are copied while the dialog is open. CB_GETLBTEXT is given no length, so
            // the buffer has to be large enough for the longest line.
            for (int i = 0; i < static_cast<int>(platform::SendDlgItemMessage(dialog, 18, platform::CB_GETCOUNT, 0, 0)); i++)
            {
                char line[256] = "";
                (void)platform::SendDlgItemMessage(dialog, 18, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(i),
                                                   reinterpret_cast<platform::LPARAM>(line));
                conversions.push_back(line);
            }
            copies = static_cast<int>(platform::SendDlgItemMessage(dialog, 11, platform::CB_GETCOUNT, 0, 0));
            (void)platform::SendDlgItemMessage(dialog, 18, platform::CB_SETCURSEL, 2, 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(18, platform::CBN_SELCHANGE), 0);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunSaveAsDialog(doc));
    // Index 2, checked next, is also the line that the step selected, so OK leads to the export
    // for the method and the only call recorded is "method".
    ASSERT_EQ(7u, conversions.size());
    EXPECT_EQ("M\xE9thode Alceste", conversions[2]);
    EXPECT_EQ(4, copies) << "the copy as a text";
    EXPECT_EQ(std::vector<std::string>{"method"}, exchange.calls);
    // The second save skips the dialog and passes the choice directly; written at 1 shows that the
    // copy ran once.
    SaveAsChoice choice;
    choice.choice = SaveAsQuestionnaireCopy;
    choice.copyKind = CopyAsText;
    EXPECT_EQ(1, CarryOutSaveAs(doc, choice));
    EXPECT_EQ(1, textCopy.written);
}
