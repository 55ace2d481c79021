/*
 * Opens, closes and saves studies through Document and through OpenStudyDocument, with fake
 * dialogs and a fake shell that count and record the calls. Prepare writes a questionnaire and
 * keeps one study as keyed text and as XML; a test writes one of these, sometimes altered, to a
 * file and opens it. The outcome is read from the document, the message box log, the fakes and the
 * files on disk. The last test forks a child that serves the study and is killed, to leave a
 * journal for the open to deal with.
 */
#include "study/document/Document.h"

#include "core/io/OutputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "platform/framework/DocumentTemplate.h"
#include "platform/framework/FrameWindow.h"
#include "platform/framework/ViewBase.h"
#include "platform/win/MessageBox.h"
#include "study/document/StudyTemplate.h"
#include "study/online/AnswerJournal.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"
#include "tests/study/document/DocumentCommandsSupport.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "ui/sys/FileQuestions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace studytest;

namespace
{

void WriteBytes(const std::string& file, const std::string& bytes)
{
    // Binary mode keeps the \r\n of the study texts as they are, and the stream's end at return
    // writes the bytes out before a test opens the file.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}


class ScriptedChooser : public FileChooser
{
public:
    bool Choose(const FileQuestion&, File* chosen) override
    {
        asked++;
        if (answer.IsEmpty())
            return false;
        *chosen = answer;
        return true;
    }
    File answer;
    int asked = 0;
};

class DocumentTest : public ::testing::Test
{
protected:
    DocumentTest()
    {
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
        // Mode 2 is the exclusive user, who is asked before changes are lost; a test that needs
        // the shared mode sets 1.
        shell.values.openMode = 2;
    }
    ~DocumentTest() override { platform::SetMessageBoxEcho(true); }

    // A questionnaire beside a study file of the given name, in both forms.
    void Prepare(const char* name)
    {
        folder = TestFolder(name);
        Study source;
        source.path = File((folder + "/etude.hyp").c_str());
        source.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
        ASSERT_TRUE(source.database->WriteQuestionnaireFile(source.database->GetFile(), true));
        Sheet page("Accueil", false);
        // The study keeps a bare pointer to this local sheet. The sheet is destroyed before
        // source, so the list has to be emptied at the end.
        Sheets(source).sheets = {&page};
        source.id = "DOC1";
        String keyedText;
        {
            // The inner block ends the streams before the text is read, so nothing they may still
            // hold is missing from keyed.
            BufferOutputStream buffer(keyedText);
            PropertyOutputStream stream(buffer);
            source.WriteKeyed(stream);
        }
        keyed = ToStdString(keyedText);
        String xmlText;
        {
            BufferOutputStream buffer(xmlText);
            XMLPropertyWriter writer(buffer, true);
            source.WriteXML(writer, false);
        }
        xml = ToStdString(xmlText);
        Sheets(source).sheets.clear();
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
            texts.push_back(record.text);
        return texts;
    }

    StudyEnvironment environment;
    ShellValuesScope shell;
    DialogsScope dialogs;
    FakeDocumentShell documentShell;
    std::string folder;
    std::string keyed;
    std::string xml;
};

} // namespace

namespace
{

// The questionnaire's answers read as a server (or its restart) reads them.
std::unique_ptr<DBase> ReadServedAnswers(const std::string& questionnaire)
{
    const File file(questionnaire.c_str());
    auto database = std::make_unique<DBase>(file, "test");
    database->SetDatabaseFile(file);
    // The questionnaire comes first because the data is read against its questions; || stops there
    // if it fails. Either failure gives null.
    if (database->ReadQuestionnaireFile(file, 0, false) != SurveyReadResult::Read ||
        database->ReadDataFile(file, false) != SurveyReadResult::Read)
        return nullptr;
    return database;
}

// A child that serves the study, stores a changed and a new observation in
// the journal (each durable, as a thanked submission is), then is killed
// before anything folds the journal. Returns the child's wait status.
int KilledServerStatus(const std::string& questionnaire, const std::string& journalPath)
{
    // Both processes go on from here. The parent waits for the child and returns its status, or -1
    // when the fork or the wait failed; the code below the if runs in the child alone.
    const pid_t child = fork();
    if (child != 0)
    {
        int status = 0;
        return child < 0 || waitpid(child, &status, 0) != child ? -1 : status;
    }
    std::unique_ptr<DBase> served = ReadServedAnswers(questionnaire);
    // The child leaves through _exit so that it does not run the test program's exit handlers or
    // flush its copied buffers. The codes 2 to 5 tell which step failed.
    if (!served)
        _exit(2);
    AnswerJournal journal(journalPath);
    if (!journal.Open(*served))
        _exit(3);
    served->GetQuestion(0)->SetClosedAnswer(1, 3, -1);
    // The five observations of the test questionnaire have indexes 0 to 4, so added is 5, the
    // index the parent reads later.
    const int added = served->InsertRecord(-1);
    served->GetQuestion(0)->SetClosedAnswer(added, 2, -1);
    served->GetQuestion(2)->SetValueText(added, String("61"), -1);
    if (!journal.WaitDurable(journal.Append(*served, 1)) || !journal.WaitDurable(journal.Append(*served, added)))
        _exit(4);
    // SIGKILL cannot be caught, so no destructor runs and the journal stays as written. The line
    // after is reached only if the signal could not be raised.
    raise(SIGKILL);
    _exit(5);
}

} // namespace

TEST_F(DocumentTest, ReadsByContentWhateverTheExtension)
{
    Prepare("document_content");
    struct Case
    {
        const char* name;
        bool asXML;
    };
    // The endings are crossed: XML under .hyp and keyed text under .qvnx. A reader that went by
    // the ending would take the wrong form in both rounds.
    const Case cases[] = {{"xml.hyp", true}, {"keyed.qvnx", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "/" + c.name;
        // The keyed file names its questionnaire relative to its own folder.
        std::string named = keyed;
        const std::string empty = ToStdString(Literal("Enquête=\r\n"));
        // The keyed text leaves the questionnaire unnamed, which works for etude.hyp beside
        // etude.que. There is no keyed.que, so the name is put in.
        named.replace(named.find(empty), empty.size(), ToStdString(Literal("Enquête=etude.que\r\n")));
        WriteBytes(file, c.asXML ? xml : named);
        Document document;
        ASSERT_TRUE(document.OnOpenDocument(file)) << testing::PrintToString(Messages());
        EXPECT_EQ(ToStdString(document.id), "DOC1");
        EXPECT_EQ(document.database->GetQuestionCount(), 3);
        EXPECT_EQ(Sheets(document).GetCount(), 1);
        // Keyed text runs the wizard once at the open and XML does not. The counts are put back to
        // zero because the fakes last for both rounds.
        EXPECT_EQ(dialogs.dialogs.wizardRuns, c.asXML ? 0 : 1);
        dialogs.dialogs.wizardRuns = 0;
        // Once the stage is chosen, the explorer opens the groups the study fills.
        EXPECT_EQ(documentShell.explorerExpansions, 1);
        EXPECT_EQ(documentShell.expandedStrata, document.GetProfileCount() > 0);
        EXPECT_EQ(documentShell.expandedLanguages, document.languages.GetCount() > 0);
        documentShell.explorerExpansions = 0;
        EXPECT_EQ(document.GetPathName(), file);
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(DocumentTest, OpeningFailures)
{
    Prepare("document_failures");
    struct Case
    {
        const char* name;
        const char* bytes; // null: no file
        const char* message; // null: none
    };
    const Case cases[] = {
        {"absent.hyp", nullptr, "Ouverture de l'étude \"%s\" impossible."},
        {"old.hyp", "Version=1.3.0.20\r\nDonnées=x\r\nParamètres=\r\nEnquête=\r\n",
         "Le format de l'étude \"%s\" est incorrect."},
        {"older.hyp", "Version=1.3.0.19\r\nDonnées=x\r\nMéthode=\r\nEnquête=\r\n",
         "Le format de l'étude \"%s\" est incorrect."},
        {"cut.hyp", "Version=5.0.0.100\r\nDonnées=x\r\n", "Le format de l'étude \"%s\" est incorrect."},
        {"noversion.hyp", "Données=x\r\nParamètres=\r\nEnquête=\r\n", nullptr},
        {"badxml.qvnx", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<quorin><talvek><id>1</id></talvek></quorin>",
         "Le format de l'étude \"%s\" est incorrect."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        platform::ClearMessageBoxLog();
        const std::string file = folder + "/" + c.name;
        if (c.bytes)
            WriteBytes(file, ToStdString(Literal(c.bytes)));
        Document document;
        EXPECT_FALSE(document.OnOpenDocument(file));
        const std::vector<std::string> messages = Messages();
        if (!c.message)
        {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        std::string expected = ToStdString(Literal(c.message));
        expected.replace(expected.find("%s"), 2, file);
        EXPECT_EQ(messages[0], expected);
    }
}

TEST_F(DocumentTest, MatchingOlderMethodLineIsAccepted)
{
    Prepare("document_method");
    const std::string file = folder + "/etude.hyp";
    std::string older = keyed;
    // Replaces the first line up to but not including its \r\n, so the rest of the header stays on
    // lines of its own.
    older.replace(0, older.find("\r\n"), "Version=1.3.0.20");
    older.replace(older.find(ToStdString(Literal("Paramètres="))), ToStdString(Literal("Paramètres=")).size(),
                  ToStdString(Literal("Méthode=")));
    WriteBytes(file, older);
    Document document;
    EXPECT_TRUE(document.OnOpenDocument(file)) << testing::PrintToString(Messages());
    // An old file: its compatibility setting is converted.
    EXPECT_EQ(document.compatible, 0);
}

TEST_F(DocumentTest, OldestHeaderNamesTheQuestionnaireOnce)
{
    Prepare("document_oldest");
    const std::string file = folder + "/etude.hyp";
    std::string oldest = ToStdString(Literal("Version=1.2.0.0\r\nBaseDeDonnées=etude.que\r\n"));
    // Keeps the study from its ID= line on and puts the two-line old header in front. The relative
    // name in it must come out as one full path in the study's folder, both as file and as source.
    oldest += keyed.substr(keyed.find("ID="));
    WriteBytes(file, oldest);
    Document document;
    ASSERT_TRUE(document.OnOpenDocument(file)) << testing::PrintToString(Messages());
    EXPECT_EQ(ToStdString(document.database->GetFile()), folder + "/etude.que");
    EXPECT_EQ(ToStdString(document.database->GetSource()), folder + "/etude.que");
}

TEST_F(DocumentTest, CancelledStageDialogLeavesNoStudyOpen)
{
    Prepare("document_stage");
    WriteBytes(folder + "/etude.hyp", keyed);
    dialogs.dialogs.stageAnswer = false;
    const int before = GetStudies().GetCount();
    platform::DocumentTemplate documents("Talvek!\nTalvek!\nTalvek!\n\n.hyp\nTalvek\nEtude Talvek!",
                                         [] { return std::make_unique<Document>(); }, nullptr, nullptr);
    // The start sheet is on the screen while the stage is chosen; it closes
    // with the study, so that no window is left over a freed sheet.
    documentShell.showAll = true;
    // By the time the dialog is refused, the document exists and its sheet is shown, so the open
    // has to undo both: the study leaves the list of studies and the template, and the sheet's
    // window closes.
    EXPECT_EQ(OpenStudyDocument(documents, File((folder + "/etude.hyp").c_str())), nullptr);
    EXPECT_EQ(dialogs.dialogs.stagesShown, 1);
    EXPECT_EQ(GetStudies().GetCount(), before);
    EXPECT_TRUE(documents.GetDocuments().empty());
    EXPECT_EQ(documentShell.closed, std::vector<std::string>{"Accueil"});
}

// A study that closes, or is freed with the program, first closes the windows
// of its sheets: none may paint a freed sheet.
TEST_F(DocumentTest, AClosedStudyClosesTheWindowsOfItsSheets)
{
    Prepare("document_close");
    WriteBytes(folder + "/etude.hyp", keyed);
    for (const bool freed : {false, true})
    {
        SCOPED_TRACE(freed ? "freed" : "closed");
        auto document = std::make_unique<Document>();
        ASSERT_TRUE(document->OnOpenDocument(folder + "/etude.hyp"));
        ASSERT_NE(document->sheets, nullptr);
        ASSERT_GT(document->sheets->GetCount(), 0);
        documentShell.shown.insert(document->sheets->GetAt(0));
        documentShell.closed.clear();
        // Freeing goes straight to the destructor with no call to OnCloseDocument from here, so
        // either way of ending a study has to close the windows.
        if (freed)
            document.reset();
        else
            document->OnCloseDocument();
        EXPECT_EQ(documentShell.closed.size(), 1u);
        documentShell.shown.clear();
    }
}

TEST_F(DocumentTest, RefusedSurveyPasswordFailsSilently)
{
    Prepare("document_password");
    {
        // Writes the questionnaire again with a password, over the one from Prepare. The password
        // is set before the write so that the file carries it, and the block frees this study
        // before the document opens the file.
        Study source;
        source.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
        ASSERT_TRUE(source.database->SetPassword("clef"));
        ASSERT_TRUE(source.database->WriteQuestionnaireFile(source.database->GetFile(), true));
    }
    WriteBytes(folder + "/etude.hyp", keyed);
    struct Case
    {
        const char* given;
        bool opened;
    };
    for (const Case& c : {Case{"autre", false}, Case{"clef", true}})
    {
        SCOPED_TRACE(c.given);
        dialogs.dialogs.password = c.given;
        Document document;
        EXPECT_EQ(document.OnOpenDocument(folder + "/etude.hyp"), c.opened);
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(DocumentTest, QuestionnaireOpensItsStudyOrANewOne)
{
    Prepare("document_template");
    // The two null arguments are the makers of frame and view, which
    // TheFrameTheTemplateMadeIsLetGo passes; here a document stands without them.
    platform::DocumentTemplate documents("Talvek!\nTalvek!\nTalvek!\n\n.hyp\nTalvek\nEtude Talvek!",
                                         [] { return std::make_unique<Document>(); }, nullptr, nullptr);
    const File questionnaire((folder + "/etude.que").c_str());
    // A .que path turns into the .hyp path beside it, while a .qvnx path comes back unchanged.
    EXPECT_EQ(ToStdString(GetStudyPathFor(questionnaire)), folder + "/etude.hyp");
    EXPECT_EQ(ToStdString(GetStudyPathFor(File("/x/y.qvnx"))), "/x/y.qvnx");

    // No study file: a new study from the questionnaire, without asking the source.
    Document* created = OpenStudyDocument(documents, questionnaire);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(dialogs.dialogs.sourcesAsked, 0);
    EXPECT_TRUE(created->path.IsEmpty());
    EXPECT_EQ(ToStdString(created->database->GetFile()), folder + "/etude.que");
    // Closed before the second part, since a questionnaire still in use would lead
    // OpenStudyDocument to the open study and a null result.
    documents.CloseDocument(created);

    // With the study file: that study.
    WriteBytes(folder + "/etude.hyp", keyed);
    Document* opened = OpenStudyDocument(documents, questionnaire);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(ToStdString(opened->path), folder + "/etude.hyp");
    EXPECT_EQ(ToStdString(opened->id), "DOC1");
}

TEST_F(DocumentTest, AQuestionnaireInUseReassociatesItsStudy)
{
    Prepare("document_reassociate");
    platform::DocumentTemplate documents("Talvek!\nTalvek!\nTalvek!\n\n.hyp\nTalvek\nEtude Talvek!",
                                         [] { return std::make_unique<Document>(); }, nullptr, nullptr);
    const File questionnaire((folder + "/etude.que").c_str());
    Document* created = OpenStudyDocument(documents, questionnaire);
    ASSERT_NE(created, nullptr);
    // Kept for comparison and not to be followed: the study replaces its database below.
    const DBase* first = created->database.get();
    const int runs = dialogs.dialogs.wizardRuns;
    const int activated = documentShell.studyWindowActivated;

    // The open study comes forward (its own window: it shows no sheet) and
    // takes a new database on the same questionnaire.
    EXPECT_EQ(OpenStudyDocument(documents, questionnaire), nullptr);
    EXPECT_EQ(documentShell.studyWindowActivated, activated + 1);
    EXPECT_EQ(dialogs.dialogs.wizardRuns, runs + 1);
    ASSERT_NE(created->database.get(), nullptr);
    EXPECT_NE(created->database.get(), first);
    EXPECT_EQ(ToStdString(created->database->GetFile()), folder + "/etude.que");
    EXPECT_EQ(created->GetSurvey()->GetQuestionCount(), 3);

    // A study that shows a view and a form brings the view forward.
    Sheet form("Saisie", true);
    Sheet page("Accueil", false);
    // These sheets are locals, and the study holds bare pointers to them; they are taken out again
    // before the study closes.
    Sheets(*created).sheets = {&form, &page};
    documentShell.shown = {&form, &page};
    const int sheetsShown = shell.values.sheetsShown;
    EXPECT_EQ(OpenStudyDocument(documents, questionnaire), nullptr);
    // sheetsShown rises while the count of window activations stays, so the study came forward
    // through its sheet.
    EXPECT_EQ(shell.values.sheetsShown, sheetsShown + 1);
    EXPECT_EQ(documentShell.studyWindowActivated, activated + 1);
    Sheets(*created).sheets.clear();
    documentShell.shown.clear();

    // A wizard that fails leaves the study on its database.
    const DBase* second = created->database.get();
    // Removing the questionnaire makes the next association fail. The same pointer afterwards
    // shows that the old database is kept when no new one could be had.
    std::filesystem::remove(folder + "/etude.que");
    EXPECT_FALSE(created->ReassociateDatabase());
    EXPECT_EQ(created->database.get(), second);
    EXPECT_EQ(documents.GetDocuments().size(), 1u);
    documents.CloseDocument(created);
}

TEST_F(DocumentTest, TheFrameTheTemplateMadeIsLetGo)
{
    Prepare("document_frame");
    WriteBytes(folder + "/etude.hyp", keyed);
    platform::DocumentTemplate documents(
        "Talvek!\nTalvek!\nTalvek!\n\n.hyp\nTalvek\nEtude Talvek!", [] { return std::make_unique<Document>(); },
        [] { return std::make_unique<platform::FrameWindow>(); }, [] { return std::make_unique<platform::ViewBase>(); });
    Document* opened = OpenStudyDocument(documents, File((folder + "/etude.hyp").c_str()));
    ASSERT_NE(opened, nullptr);
    // The sheets open in views of their own: the document keeps no view and the frame no window.
    EXPECT_EQ(opened->GetFirstView(), nullptr);
    ASSERT_NE(documents.GetFrame(opened), nullptr);
    // The template still has a frame object for the document, but the window behind it is gone, so
    // the handle is null.
    EXPECT_EQ(documents.GetFrame(opened)->GetHandle(), nullptr);
    EXPECT_EQ(documents.GetDocuments().size(), 1u);
    documents.CloseDocument(opened);
    EXPECT_TRUE(documents.GetDocuments().empty());
}

TEST_F(DocumentTest, SharedStudyClosesWithoutQuestion)
{
    Prepare("document_shared");
    WriteBytes(folder + "/etude.hyp", keyed);
    Document document;
    ASSERT_TRUE(document.OnOpenDocument(folder + "/etude.hyp"));
    document.SetModified(true, nullptr);
    ASSERT_TRUE(document.IsModified());
    shell.values.openMode = 1;
    // Answer 2 is Cancel. Were a question shown in shared mode, SaveModified would get this answer
    // and return false.
    platform::QueueMessageBoxAnswer(2);
    EXPECT_TRUE(document.SaveModified());
    // 6 is the Yes answer of a Win32 message box, given here without a box. The file still equals
    // keyed afterwards, so the change was not written.
    EXPECT_EQ(document.QuerySave(false), 6);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadFileBytes(folder + "/etude.hyp"), keyed);
    platform::ClearMessageBoxLog();

    // The exclusive user is asked; cancel keeps the study open.
    shell.values.openMode = 2;
    platform::QueueMessageBoxAnswer(2);
    EXPECT_FALSE(document.CloseIfAllowed());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], ToStdString(Literal("Enregistrer les modifications apportées à l'étude \"etude\" ?")));
    EXPECT_TRUE(document.IsModified());
}

TEST_F(DocumentTest, SaveAsMovesTheQuestionnaireOrRestoresIt)
{
    Prepare("document_save_as");
    WriteBytes(folder + "/etude.hyp", keyed);
    surveyfiles::RecordingPrompts prompts;
    ScriptedChooser chooser;
    ScopedService<FileChooser> installed(&chooser);
    Document document;
    ASSERT_TRUE(document.OnOpenDocument(folder + "/etude.hyp"));

    // A failed save as: the file that stood at the chosen path stays.
    const std::string standing = folder + "/autre.hyp";
    WriteBytes(standing, "ancien");
    chooser.answer = File(standing.c_str());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    // Lowers the soft limit alone, so it can be raised again without special rights. With at most
    // 64 bytes per file the save breaks off partway, and as SIGXFSZ is ignored the write returns
    // an error instead of ending the process.
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool failedSave = document.DoSave(std::string());
    // Put back before the first check, because the limit holds for the whole process and could cut
    // short other files it writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(failedSave);
    EXPECT_EQ(ReadFileBytes(standing), "ancien");
    // The failed save must leave the study usable: its questionnaire has its old name and its lock
    // path is still set.
    EXPECT_EQ(ToStdString(document.database->GetFile()), folder + "/etude.que");
    EXPECT_FALSE(document.database->lockPath.IsEmpty());

    // A save as that works: the questionnaire follows the new name.
    const std::string chosen = folder + "/nouveau.hyp";
    chooser.answer = File(chosen.c_str());
    // An empty path makes DoSave ask the chooser, whose answer settles both names: nouveau.hyp and
    // nouveau.que.
    ASSERT_TRUE(document.DoSave(std::string()));
    EXPECT_EQ(ToStdString(document.database->GetFile()), folder + "/nouveau.que");
    EXPECT_EQ(document.GetPathName(), chosen);
    EXPECT_TRUE(std::filesystem::exists(folder + "/nouveau.que"));
    EXPECT_NE(ReadFileBytes(chosen).find("ID=DOC1"), std::string::npos);
    EXPECT_FALSE(document.IsModified());
}

// The desktop opens a study whose server was killed with thanked submissions
// in its journal: the open folds them into the answer files and removes the
// journal, so that an edit made now survives the server's next start (which
// replays whatever journal it finds). A journal a live server holds is left
// to that server.
TEST_F(DocumentTest, AJournalLeftByAKilledServerIsFoldedAtTheOpen)
{
    Prepare("document_journal");
    const std::string file = folder + "/etude.hyp";
    const std::string questionnaire = folder + "/etude.que";
    const std::string journalPath = AnswerJournal::PathFor(questionnaire);
    WriteBytes(file, keyed);
    const int status = KilledServerStatus(questionnaire, journalPath);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Makes sure that there is something to fold; with an empty journal the open below would prove
    // nothing.
    ASSERT_TRUE(AnswerJournal::HoldsEntries(journalPath));
    {
        Document document;
        ASSERT_TRUE(document.OnOpenDocument(file)) << testing::PrintToString(Messages());
        ASSERT_NE(document.database, nullptr);
        ASSERT_EQ(document.database->GetRecordCount(), 6);
        EXPECT_EQ(document.database->GetQuestion(0)->GetClosedAnswer(1, -1), 3);
        EXPECT_EQ(ToStdString(document.database->GetQuestion(2)->GetValueText(5, -1)), "61");
        EXPECT_FALSE(std::filesystem::exists(journalPath));
        // The user's edit after the crash, saved.
        document.database->GetQuestion(0)->SetClosedAnswer(1, 1, -1);
        ASSERT_TRUE(document.FlushAnswers(true));
    }
    // The server starts again: nothing to replay, the edit and both stored
    // observations are what it reads.
    std::unique_ptr<DBase> restarted = ReadServedAnswers(questionnaire);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(AnswerJournal::Replay(journalPath, *restarted), 0);
    ASSERT_EQ(restarted->GetRecordCount(), 6);
    // The edit wrote 1 over the child's 3. Had the journal remained, its replay would have brought
    // the 3 back.
    EXPECT_EQ(restarted->GetQuestion(0)->GetClosedAnswer(1, -1), 1);
    EXPECT_EQ(restarted->GetQuestion(0)->GetClosedAnswer(5, -1), 2);
    EXPECT_EQ(ToStdString(restarted->GetQuestion(2)->GetValueText(5, -1)), "61");

    // A live server's journal: its entries are its own to fold.
    AnswerJournal live(journalPath);
    // This object holds the journal until the end of the test, so the document below meets a
    // journal in use.
    ASSERT_TRUE(live.Open(*restarted));
    restarted->GetQuestion(2)->SetValueText(0, String("44"), -1);
    ASSERT_TRUE(live.WaitDurable(live.Append(*restarted, 0)));
    {
        Document document;
        ASSERT_TRUE(document.OnOpenDocument(file)) << testing::PrintToString(Messages());
        ASSERT_NE(document.database, nullptr);
        // The value is the one in the data file, not the 44 waiting in the journal, which keeps
        // its entries for the server.
        EXPECT_EQ(ToStdString(document.database->GetQuestion(2)->GetValueText(0, -1)), "20");
        EXPECT_TRUE(AnswerJournal::HoldsEntries(journalPath));
    }
}
