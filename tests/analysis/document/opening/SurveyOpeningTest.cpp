/*
 * Tests how a survey is opened, saved, copied and closed, by running the real functions on files
 * in the fixture's own folder. Two documents take part: doc builds a survey and writes it to disk,
 * then opened reads it back, so what the checks find in opened came through the files. Every
 * dialog goes to a scripted double that hands out prepared answers and records what it was asked,
 * which is how a test proves that a question was or was not put. Some tests fork a child process,
 * because a termination request or a lock held by a live program cannot be shown inside one
 * process. The later tests run the same functions on copies of a shipped sample.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/texts/Languages.h"

#include <algorithm>

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/OlderConversion.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "core/io/File.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "platform/sys/PasswordHash.h"
#include "platform/sys/TerminationRequests.h"
#include "survey/files/DBase.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/LockFileRoutines.h"

#include <csignal>
#include <deque>
#include <filesystem>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorin;

namespace
{

// Stands in for the shell around the opening code. The plain fields are answers a test sets
// beforehand; the vectors record calls in order, so back() is the latest one.
class RecordingOpeningServices : public SurveyOpeningServices
{
public:
    // An empty toOpen plays a cancelled dialog: path is still written, but the false result is
    // what the caller goes by.
    bool ChooseSurveyToOpen(const std::string&, std::string& path, bool& dos) override
    {
        path = toOpen;
        dos = false;
        return !toOpen.empty();
    }
    // The proposal is recorded before the outcome is known, so a test can check the proposed name
    // even for a save it cancels. An empty saveName means cancelled.
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string& proposed, SaveChoice& choice) override
    {
        proposals.push_back(proposed);
        choice.path = saveName;
        choice.replaceConfirmed = replaceConfirmed;
        return !saveName.empty();
    }
    int AskYesNoCancel(const char* text) override
    {
        asked.push_back(text);
        return yesNoCancel;
    }
    // Keeps both the history and the current stage, so that CurrentStage answers as a real shell
    // would after the switch.
    void SwitchToStage(int stage) override
    {
        stages.push_back(stage);
        current = stage;
    }
    int CurrentStage() override { return current; }
    void AddRecentFile(const std::string& path) override { recent.push_back(path); }
    std::string UserName() override { return "testeur"; }
    // Returns true for a non-zero kind, meaning the panel took the place of the stage; 0 means the
    // survey has no side panel and its stage has to be shown. The kind is recorded in both cases.
    bool ApplySidePanel(int kind) override
    {
        panels.push_back(kind);
        return kind != 0;
    }
    std::vector<int> panels;

    std::string toOpen;
    std::string saveName;
    bool replaceConfirmed = false;
    // 1 is yes, 0 is no and -1 is cancel. The default of yes means that a close which asks will
    // save, unless the test sets something else first.
    int yesNoCancel = 1;
    int current = -1;
    std::vector<std::string> asked;
    std::vector<int> stages;
    std::vector<std::string> recent;
    std::vector<std::string> proposals;
};

// Plays a user at the password dialog who types the queued entries one after the other and cancels
// once they run out.
class TypedPasswords : public SurveyPasswordDialogs
{
public:
    PasswordSetAnswer AskNewPassword(bool, bool) override { return {}; }
    // The count goes up before the queue is looked at, so a cancelled dialog counts as asked too.
    std::optional<std::string> AskPassword(const std::string&, bool) override
    {
        asked++;
        if (typed.empty())
            return std::nullopt;
        std::string next = typed.front();
        typed.pop_front();
        return next;
    }
    std::deque<std::string> typed;
    int asked = 0;
};

// Answers yes/no questions from a queue (yes when empty) and records them.
class QueuedPrompts : public DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return openLocked; }
    bool AskYesNo(int, const char* text) override
    {
        asked.push_back(text);
        if (answers.empty())
            return true;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The answer for a survey locked by a live program. It is false by default, so a test that
    // wants to get past such a lock has to say so.
    bool openLocked = false;
    std::deque<bool> answers;
    std::vector<std::string> asked;
};

} // namespace

// Adds to the document fixture a second document, opened, and the three dialog doubles. The
// doubles are installed for the length of one test, and each test starts with fresh queues and
// records.
class SurveyOpeningTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        installedServices = std::make_unique<ScopedService<SurveyOpeningServices>>(&services);
        installedPasswords = std::make_unique<ScopedService<SurveyPasswordDialogs>>(&passwords);
        installedPrompts = std::make_unique<ScopedService<DocumentPrompts>>(&queued);
        // The second document takes over the free space function or figure that the base fixture
        // prepared for doc, so both work under the same conditions.
        opened.freeSpace = doc.freeSpace;
    }
    void TearDown() override
    {
        (void)CloseSurvey(opened);
        // Runs after the close above, because that close may still ask a question or switch the
        // stage and needs the doubles in place. They are removed in the reverse of the order in
        // which SetUp installed them.
        installedPrompts.reset();
        installedPasswords.reset();
        installedServices.reset();
        DocumentFixture::TearDown();
    }

    // Survey "s" with a closed and a text question, saved by SaveSurvey.
    void SaveSmallSurvey(int stage = 10)
    {
        // The closed question gets index 0 and the text question index 1, unless a test added
        // questions of its own before calling this.
        AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        doc.questionnaire.Titre.Set("Petite");
        doc.questionnaire.Langue.Set("FR");
        doc.questionnaire.StadePanneau = stage;
        WriteFile(doc.surveyFileName, "");
        ASSERT_EQ(1, SaveSurvey(doc));
    }
    // Asserts nothing itself, because many tests expect a refusal. A caller that goes on to use
    // the survey must check surveyOpen first.
    void OpenNamedSurvey(const std::string& path)
    {
        opened.surveyFileName = path;
        OpenSurvey(opened, OpenNamed);
    }

    SurveyDocument opened;
    RecordingOpeningServices services;
    TypedPasswords passwords;
    QueuedPrompts queued;

private:
    // Declared after the doubles they point to, so they are destroyed before them even if TearDown
    // did not run to its end.
    std::unique_ptr<ScopedService<SurveyOpeningServices>> installedServices;
    std::unique_ptr<ScopedService<SurveyPasswordDialogs>> installedPasswords;
    std::unique_ptr<ScopedService<DocumentPrompts>> installedPrompts;
};

// The full round trip: questions, observations, title, stage and name come back from disk, and the
// opening adds the file to the recent list.
TEST_F(SurveyOpeningTest, OpensASavedSurveyWithItsAnswers)
{
    SaveSmallSurvey(30);
    AppendObservation({2}, "texte*");
    AppendObservation({3}, "*");
    (void)WriteAnswersHeader(doc);
    // Two leftovers put beside the survey before it opens. The opening is expected to remove both,
    // as the PathExists checks further down show.
    WriteFile(Path("s.log"), "log");
    WriteFile(Path(".hyp"), "x");
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);
    EXPECT_EQ(2, opened.QuestionCount());
    EXPECT_EQ(2, opened.observationCount);
    EXPECT_EQ("s", opened.surveyName);
    EXPECT_STREQ("Petite", opened.questionnaire.Titre.Get());
    ASSERT_FALSE(services.stages.empty());
    EXPECT_EQ(30, services.stages.back());
    ASSERT_FALSE(services.recent.empty());
    EXPECT_EQ(Path("s.que"), services.recent.back());
    EXPECT_FALSE(PathExists(Path("s.log")));
    EXPECT_FALSE(PathExists(Path(".hyp")));
    EXPECT_EQ(0, passwords.asked);
    // The opening leaves a trace in the survey's history, signed with the name that UserName
    // returned.
    EXPECT_NE(std::string::npos, std::string(opened.questionnaire.Historique.Get()).find("(testeur);"));
}

// Printed results follow the questionnaire's language from its opening on,
// whatever the paper language was before.
TEST_F(SurveyOpeningTest, ThePaperLanguageIsTheQuestionnairesOnceItOpens)
{
    // The language state is global to the process, so a copy is taken here and put back at the end
    // for the tests that follow.
    const LanguageState languages = Languages();
    ResetLanguages();
    // Starts from a paper language that differs from the survey's, so that finding DE afterwards
    // can only be the work of the opening.
    Languages().paperLanguage = FindLanguageByCode("EN");
    SaveSmallSurvey(30);
    // SaveSmallSurvey stored FR, hence the second save: the file must hold a language that is
    // neither the starting one nor the helper's default.
    doc.questionnaire.Langue.Set("DE");
    ASSERT_EQ(1, SaveSurvey(doc));
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);
    EXPECT_EQ("DE", GetLanguageCode(Languages().paperLanguage));
    EXPECT_EQ(Languages().paperTableLanguage,
              Languages().records[static_cast<std::size_t>(FindLanguageByCode("DE"))].tableLanguage);
    Languages() = languages;
}

// A stratum the user defined is saved with the survey and is there again,
// with its name and condition, once the survey is opened anew.
TEST_F(SurveyOpeningTest, StrataDefinedAreThereWhenTheSurveyOpensAgain)
{
    SaveSmallSurvey(30);
    AppendObservation({2}, "*");
    (void)WriteAnswersHeader(doc);
    auto stratum = std::make_unique<FilterRecord>();
    stratum->Nom.Set("Les b");
    FilterCondition condition;
    condition.Variable = 1;
    condition.Compris = 1;
    condition.Parmi.Set("texte");
    stratum->conditions.push_back(condition);
    // The selection owns the stratum from here on, so stratum must not be used after this line.
    doc.selection.strata.push_back(std::move(stratum));
    ASSERT_EQ(1, SaveSurvey(doc));
    // Closing doc first leaves the files as the single source: whatever opened shows was read back
    // from disk.
    ASSERT_EQ(1, CloseSurvey(doc));
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);
    ASSERT_EQ(1u, opened.selection.strata.size());
    EXPECT_STREQ("Les b", opened.selection.strata[0]->Nom.Get());
    ASSERT_EQ(1u, opened.selection.strata[0]->conditions.size());
    EXPECT_EQ(1, opened.selection.strata[0]->conditions[0].Variable);
    EXPECT_STREQ("texte", opened.selection.strata[0]->conditions[0].Parmi.Get());
    // Saved again from the program's strata: still one, not two.
    ASSERT_EQ(1, SaveSurvey(opened));
    QuestionnaireDescription d;
    SurveyToDescription(opened, d);
    // The description is built from the open survey's strata. A stratum that was both kept from
    // the file and added again from the program would make this 2.
    EXPECT_EQ(1u, d.samples.size());
    d.questions.clear();
}

// Closed while the program is being ended (a termination request), a
// questionnaire changed without observations is neither asked about (nobody
// answers, and the question would hold the program's end for ever) nor saved.
// The request marks the whole process: the close runs in a child.
TEST_F(SurveyOpeningTest, ATerminationRequestClosesAChangedQuestionnaireWithoutAskingOrSaving)
{
    SaveSmallSurvey();
    const std::string questionnaire = doc.surveyFileName;
    const std::string before = ReadFile(questionnaire);
    // The literal is split in two because a hex escape takes in all the hex digits that follow it:
    // written in one piece, \xE9e would be read as one number instead of the accented byte and the
    // letter e.
    doc.questionnaire.Titre.Set("Chang\xE9" "e");
    doc.modified = true;
    const pid_t child = fork();
    if (child == 0)
    {
        // The handler does nothing; the raised signal has to be registered as a request. Exit code
        // 3 tells a failed setup apart from a failed check, which gives 1.
        if (!platform::WatchTerminationRequests([] {}) || std::raise(SIGTERM) != 0 ||
            !platform::IsTerminationRequested())
            _exit(3);
        const int closed = CloseSurvey(doc);
        // _exit leaves at once, without running the exit handlers and static destructors that the
        // child inherited from the test program. The results are checked here because the parent
        // cannot see the child's services or doc.
        _exit(closed == 1 && services.asked.empty() && ReadFile(questionnaire) == before ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: asked or saved; 3: no request marked";
    // Without a request the same close asks.
    services.yesNoCancel = 0;
    // The fork gave the child its own copy of the memory, so doc is still open and modified here
    // and no request is marked. The answer 0 closes without saving, which is why the file still
    // equals before.
    ASSERT_EQ(1, CloseSurvey(doc));
    EXPECT_EQ(services.asked.size(), 1u);
    EXPECT_EQ(ReadFile(questionnaire), before);
}

// A survey in the configured backup folder is not opened in place. The user is offered a copy, and
// the copy is what opens; saying no or cancelling the name dialog leaves no survey open.
TEST_F(SurveyOpeningTest, ASurveyOfTheBackupFolderOpensOnlyAsACopyMadeElsewhere)
{
    SaveSmallSurvey(30);
    AppendObservation({2}, "texte*");
    (void)WriteAnswersHeader(doc);
    const std::string backups = Path("Sauvegardes");
    std::filesystem::create_directories(backups);
    for (const char* extension : {".que", ".rep", ".ouv"})
        std::filesystem::copy_file(Path(std::string("s") + extension), backups + "/s" + extension);
    // The settings are shared by the whole process, so the folder is kept here and restored after
    // the loop.
    const std::string savedFolder = CurrentSettings().backupsFolder;
    CurrentSettings().backupsFolder = backups;
    struct Case
    {
        const char* name;
        bool copy;
        const char* target;
    };
    const Case cases[] = {
        {"refused", false, ""},
        {"copy cancelled", true, ""},
        {"copied", true, "copie.que"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        queued.asked.clear();
        // One answer is queued for the one question expected. The size check on queued.asked below
        // would reveal a second question, which the empty queue would otherwise quietly answer
        // with yes.
        queued.answers = {c.copy};
        // An empty name makes ChooseSaveName return false, so the second case says yes to the copy
        // and then cancels the name dialog.
        services.saveName = *c.target ? Path(c.target) : std::string();
        OpenNamedSurvey(backups + "/s.que");
        ASSERT_EQ(1u, queued.asked.size());
        EXPECT_EQ("Impossible d'ouvrir directement la sauvegarde automatique. Faire une copie ?", queued.asked[0]);
        EXPECT_EQ(*c.target != 0, opened.surveyOpen);
        if (*c.target)
        {
            EXPECT_EQ(Path(c.target), opened.surveyFileName);
            EXPECT_EQ(1, opened.observationCount);
            EXPECT_TRUE(PathExists(Path("copie.rep")));
        }
        else
            EXPECT_TRUE(opened.surveyFileName.empty());
        // The backup itself is never touched.
        EXPECT_FALSE(PathExists(backups + "/s.lck"));
        EXPECT_TRUE(PathExists(backups + "/s.rep"));
        // Returns 1 in the two cases that opened nothing as well: closing a document without an
        // open survey counts as a success.
        ASSERT_EQ(1, CloseSurvey(opened));
    }
    CurrentSettings().backupsFolder = savedFolder;
}

TEST_F(SurveyOpeningTest, AnalysisStageWithoutObservationsOpensInDataEntry)
{
    SaveSmallSurvey(30);
    // An answers file with its header only is deleted.
    WriteFile(Path("s.rep"), std::string(320, '\0'));
    // The survey was saved with stage 30 and now has an answers file that holds no observation.
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);
    EXPECT_EQ(0, opened.observationCount);
    EXPECT_TRUE(opened.answersFileName.empty());
    EXPECT_FALSE(PathExists(Path("s.rep")));
    ASSERT_FALSE(services.stages.empty());
    // The stored 30 is not honoured with zero observations; the opening falls back to stage 20.
    EXPECT_EQ(20, services.stages.back());
}

// The weight question is named in a settings file beside the survey, under weight in the section
// [quorin]. The opening turns that name into a question index, or into -1 when it cannot be used.
TEST_F(SurveyOpeningTest, TheWeightQuestionComesFromTheSurveySettings)
{
    // Added before the helper's two questions, so POIDS has index 0, C has 1 and T has 2. That is
    // why the first case expects 0, which must not be mistaken for having no weight.
    AddQuestion({.type = 4, .name = "POIDS"});
    SaveSmallSurvey();
    struct Case
    {
        const char* settings;
        int weightQuestion;
    };
    const Case cases[] = {
        {"[quorin]\r\nweight=POIDS\r\n", 0},
        {"[quorin]\r\nweight=C\r\n", -1}, // a closed question weighs nothing
        {"[quorin]\r\nweight=ABSENT\r\n", -1},
        {"[autre]\r\nweight=POIDS\r\n", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.settings);
        WriteFile(Path("s.v50"), c.settings);
        OpenNamedSurvey(Path("s.que"));
        ASSERT_TRUE(opened.surveyOpen);
        EXPECT_EQ(c.weightQuestion, opened.weightQuestion);
        EXPECT_EQ(c.weightQuestion >= 0, opened.weightingOn);
        ASSERT_EQ(1, CloseSurvey(opened));
        // The close resets the index, so one case cannot pass on the result of the case before it.
        EXPECT_EQ(-1, opened.weightQuestion);
    }
}

// A stage requested from outside replaces the stored one for a single opening. A value that is not
// a stage changes nothing, and the stored 10 is used.
TEST_F(SurveyOpeningTest, AStageAskedFromOutsideWinsOnce)
{
    SaveSmallSurvey(10);
    RequestOpeningStage(99); // not a stage: ignored
    OpenNamedSurvey(Path("s.que"));
    ASSERT_FALSE(services.stages.empty());
    EXPECT_EQ(10, services.stages.back());
    ASSERT_EQ(1, CloseSurvey(opened));
    RequestOpeningStage(20);
    OpenNamedSurvey(Path("s.que"));
    EXPECT_EQ(20, services.stages.back());
    EXPECT_EQ(20, opened.questionnaire.StadePanneau);
    services.yesNoCancel = 0; // closed unsaved: the file keeps its own code
    ASSERT_EQ(1, CloseSurvey(opened));
    OpenNamedSurvey(Path("s.que"));
    // The request for 20 was used up by the opening before, and that survey was closed unsaved, so
    // the file's 10 applies again.
    EXPECT_EQ(10, services.stages.back());
}

TEST_F(SurveyOpeningTest, TheSurveyTakesTheCodeOfTheStageAskedFromOutside)
{
    // Stage 10 opens the question list from the survey's own code: asked
    // for alone, it must leave the survey holding 10, not its stored 20.
    SaveSmallSurvey(20);
    // Asked for against a stored 20, so a 10 found afterwards can only have come from the request.
    RequestOpeningStage(10);
    OpenNamedSurvey(Path("s.que"));
    ASSERT_FALSE(services.stages.empty());
    EXPECT_EQ(10, services.stages.back());
    EXPECT_EQ(10, opened.questionnaire.StadePanneau);
    // The code is the survey's own now: saved at the close, it opens stage 10 again.
    ASSERT_EQ(1, CloseSurvey(opened));
    // yesNoCancel was left at 1, so the close above stored the new code. No request is pending any
    // more: this 10 comes from the file.
    OpenNamedSurvey(Path("s.que"));
    EXPECT_EQ(10, services.stages.back());
}

// The opening first offers the survey's Panneau value to ApplySidePanel. If that returns true the
// stage switch is left out; if it returns false the stored stage is shown.
TEST_F(SurveyOpeningTest, ASidePanelTakesThePlaceOfTheStage)
{
    SaveSmallSurvey(20);
    OpenNamedSurvey(Path("s.que"));
    // With no panel stored, the kind 0 is still offered once, and the double refuses it, which
    // leads on to stage 20.
    EXPECT_EQ(services.panels, std::vector<int>{0});
    ASSERT_FALSE(services.stages.empty());
    EXPECT_EQ(20, services.stages.back());
    opened.questionnaire.Panneau = 3;
    ASSERT_EQ(1, SaveSurvey(opened));
    ASSERT_EQ(1, CloseSurvey(opened));
    // Drops the stages of the first opening and its close, so that the check below looks at the
    // second opening alone.
    services.stages.clear();
    OpenNamedSurvey(Path("s.que"));
    ASSERT_FALSE(services.panels.empty());
    EXPECT_EQ(services.panels.back(), 3);
    // Only the closing's "no stage": the opening switched to none.
    EXPECT_TRUE(std::all_of(services.stages.begin(), services.stages.end(), [](int stage) { return stage == -1; }));
    EXPECT_TRUE(opened.surveyOpen);
}

// studyPublication works as a cache: -1 means not looked up yet, 0 none and 1 found. The test sets
// it back to -1 by hand wherever it wants a fresh search of the folder.
TEST_F(SurveyOpeningTest, TheStudyPublicationIsFoundOncePerSurvey)
{
    SaveSmallSurvey();
    EXPECT_EQ(0, HasStudyPublication(doc)); // no study file
    doc.studyPublication = -1;
    // The study file alone is not enough. The lookup also needs a page beside it, either one named
    // after the Etude value or publication.htm.
    WriteFile(Path("s.hyp"), "[Etude]\r\nEtude=sondage\r\n");
    EXPECT_EQ(0, HasStudyPublication(doc)); // no page beside it
    WriteFile(Path("publication.htm"), "<html></html>");
    EXPECT_EQ(0, HasStudyPublication(doc)); // remembered until the survey closes
    // Only after this reset is the page written above noticed. Without it the remembered 0 would
    // be returned again.
    doc.studyPublication = -1;
    EXPECT_EQ(1, HasStudyPublication(doc));
    EXPECT_EQ(Path("publication.htm"), doc.studyPage);
    // The study's own page comes first.
    WriteFile(Path("sondage.htm"), "<html></html>");
    doc.studyPublication = -1;
    EXPECT_EQ(1, HasStudyPublication(doc));
    EXPECT_EQ(Path("sondage.htm"), doc.studyPage);
    // Opening computes it, closing forgets it.
    OpenNamedSurvey(Path("s.que"));
    // Compared with 1 without a call to HasStudyPublication, which shows that the opening itself
    // filled the value in.
    EXPECT_EQ(1, opened.studyPublication);
    ASSERT_EQ(1, CloseSurvey(opened));
    EXPECT_EQ(-1, opened.studyPublication);
    EXPECT_TRUE(opened.studyPage.empty());
}

// Each file is refused with exactly one message and leaves no survey and no questions in the
// document. The table pairs a file name and its content with the message that has to appear.
TEST_F(SurveyOpeningTest, FilesThatAreNotQuestionnaires)
{
    SaveSmallSurvey();
    struct Case
    {
        const char* name;
        std::string content;
        const char* messageStart;
        bool readError; // the message ends with CR LF and the path
    };
    const Case cases[] = {
        {"s.rep", "", "Les fichiers s.rep, s.ouv, s.tri contiennent", false},
        {"x.doc", "", "Impossible d'ouvrir ce fichier avec Le Quorin.", false},
        {"v.que", "3100 0 0",
         "Ce fichier n'est pas un fichier cr\xE9\xE9 avec le Quorin ou bien a \xE9t\xE9 endommag\xE9. "
         "L'ouverture est impossible.",
         true},
        {"n.que", "Version=6000\r\n",
         "Ce fichier a \xE9t\xE9 cr\xE9\xE9 avec une version post\xE9rieure du logiciel. L'ouverture est impossible.",
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An empty content means that the bytes do not matter: a file already there is left alone,
        // and a missing one is created empty so that the refusal is not about an absent file.
        if (!c.content.empty() || !PathExists(Path(c.name)))
            WriteFile(Path(c.name), c.content);
        messages.shown.clear();
        OpenNamedSurvey(Path(c.name));
        EXPECT_FALSE(opened.surveyOpen);
        EXPECT_EQ(0, opened.QuestionCount());
        ASSERT_EQ(1u, messages.shown.size());
        // find returning 0 means that the message begins with the expected text, so the rest of it
        // may vary.
        EXPECT_EQ(0u, messages.shown[0].find(c.messageStart)) << messages.shown[0];
        if (c.readError)
        {
            EXPECT_EQ(std::string(c.messageStart) + "\r\n" + Path(c.name), messages.shown[0]);
        }
    }
}

// A live holder on the lock file makes the opening ask. With openLocked false the survey stays
// closed, and with true it opens although the lock is held.
TEST_F(SurveyOpeningTest, LockOfAnotherUser)
{
    SaveSmallSurvey();
    WriteFile(Path("s.lck"), std::string("\x02\x01", 2));
    // Plays the other program from within this process. It must stay in scope until the end of the
    // test, since the lock counts as live as long as its holder keeps it.
    lock_file::Holder other;
    ASSERT_TRUE(other.Take(File(Path("s.lck").c_str())));
    OpenNamedSurvey(Path("s.que"));
    EXPECT_FALSE(opened.surveyOpen);
    queued.openLocked = true;
    OpenNamedSurvey(Path("s.que"));
    EXPECT_TRUE(opened.surveyOpen);
}

// A survey read beside the open one (a panel, a split's copy) is read under
// its lock, which the loading keeps while it settles and reads the answers;
// a survey another live program holds is read as it stands.
TEST_F(SurveyOpeningTest, ASurveyReadBesideIsReadUnderItsLock)
{
    SaveSmallSurvey();
    SurveyDocument beside;
    ASSERT_EQ(1, LoadSurveyLocked(beside, Path("s.que")));
    EXPECT_TRUE(beside.lockWritten) << "the lock outlived the loading's close of the document";
    ASSERT_NE(beside.lockHolder, nullptr);
    EXPECT_TRUE(beside.lockHolder->IsHeld());
    EXPECT_EQ(ReadFile(Path("s.lck")), std::string("\x02\x01", 2));
    // The document does not give the lock back by itself after loading. The caller releases it,
    // and that also removes the lock file.
    UnlockSurvey(beside);
    EXPECT_FALSE(PathExists(Path("s.lck")));

    // Held by another live program in the middle of a save (the questionnaire
    // before kept beside): read as it stands, nothing of the other's settled.
    WriteFile(Path("s.lck"), std::string("\x02\x01", 2));
    lock_file::Holder other;
    ASSERT_TRUE(other.Take(File(Path("s.lck").c_str())));
    // Imitates the state in the middle of a save, where the earlier questionnaire is kept under
    // .old. An opening with the right to settle would deal with this file, so its survival proves
    // that nothing was settled.
    WriteFile(Path("s.que.old"), ReadFile(Path("s.que")));
    SurveyDocument held;
    EXPECT_EQ(1, LoadSurveyLocked(held, Path("s.que")));
    // lockWritten tells whether this document wrote the lock itself. False here means that it read
    // the survey without owning it.
    EXPECT_FALSE(held.lockWritten);
    EXPECT_TRUE(queued.asked.empty()) << "nothing asked";
    EXPECT_TRUE(PathExists(Path("s.que.old"))) << "the other program's kept file stays";
    EXPECT_EQ(ReadFile(Path("s.lck")), std::string("\x02\x01", 2)) << "the other program's lock stays";
}

// The lock file of a program that was killed: no live holder backs it, so the
// survey opens without a question and this program holds it now.
TEST_F(SurveyOpeningTest, LockOfAProgramGoneIsTakenOver)
{
    SaveSmallSurvey();
    // Just the file, with no Holder taken on it. That is the difference from the test of another
    // user's lock, where the same bytes do block the opening.
    WriteFile(Path("s.lck"), std::string("\x02\x01", 2));
    OpenNamedSurvey(Path("s.que"));
    EXPECT_TRUE(opened.surveyOpen);
    ASSERT_NE(opened.lockHolder, nullptr);
    EXPECT_TRUE(opened.lockHolder->IsHeld());
}

// Another quorin, a live process, holds the survey and stands in the middle
// of a save of its questionnaire with the answers (the new questionnaire in
// place, the one before kept beside it). Opened here anyway, the survey is
// read as it is: what the other keeps aside is its own to settle, and its
// save, once done, stays the whole new version. Once that program is gone,
// opening settles a save it left cut short.
TEST_F(SurveyOpeningTest, ASaveUnderWayInALiveProgramIsNotSettledByAnotherOpening)
{
    SaveSmallSurvey();
    AppendObservation({2}, "texte*");
    (void)WriteAnswersHeader(doc);
    const std::string older = ReadFile(Path("s.que"));
    doc.questionnaire.Titre.Set("Nouvelle");
    ASSERT_EQ(1, SaveSurvey(doc));
    const std::string newer = ReadFile(Path("s.que"));
    const std::string answers = ReadFile(Path("s.rep"));
    ASSERT_NE(older, newer);
    // The first round lets the other program finish its save, the second kills it halfway. Both go
    // through the same steps up to the point where the child is paused.
    for (bool finished : {true, false})
    {
        SCOPED_TRACE(finished ? "the other save ends" : "the other program is killed");
        // Puts the questionnaire back to the older version for each round, because the round
        // before may have left the newer one in place.
        WriteFile(Path("s.que"), older);
        // Two pipes keep the processes in step: the child writes to paused when it reaches the
        // chosen moment, then waits on release until the parent lets it go on.
        int paused[2], release[2];
        ASSERT_EQ(pipe(paused), 0);
        ASSERT_EQ(pipe(release), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The child must drop its own copy of the writing end. As long as it held one, the
            // parent's close would not end the read below and the child would wait for ever.
            close(release[1]);
            SurveyDocument other;
            other.surveyFileName = doc.surveyFileName;
            other.answersFileName = doc.answersFileName;
            if (LockSurvey(other, true) != 1 || !other.lockWritten)
                _exit(3);
            // The hook runs at the steps of the commit and stops at the one where the new
            // questionnaire is in place but the answers are not. The read returns when the parent
            // closes its end; no byte is ever sent.
            answer_set::SetStepHook([&](answer_set::Step step) {
                if (step != answer_set::Step::QuestionnairePlaced)
                    return;
                (void)!write(paused[1], "x", 1);
                char go = 0;
                (void)!read(release[0], &go, 1);
            });
            FileReplacement replaced;
            // The answers are written to a replacement first, then the commit places the
            // questionnaire through the lambda and the answers after it. The hook fires between
            // the two.
            const bool saved = replaced.Open(other.answersFileName) && replaced.Write(answers.data(), answers.size()) &&
                               CommitQuestionnaireSet(
                                   other, [&] { return ReplaceFileDurably(other.surveyFileName, newer); }, nullptr,
                                   replaced);
            _exit(saved ? 0 : 1);
        }
        // The parent closes the ends it does not use. Without the close of paused[1], a child that
        // died early would leave the read below blocked instead of ending it.
        close(release[0]);
        close(paused[1]);
        char mark = 0;
        ASSERT_EQ(read(paused[0], &mark, 1), 1) << "the other program reached its step";
        close(paused[0]);
        // The child is alive and holds the lock, so this opening gets through only because the
        // prompt answers yes.
        queued.openLocked = true;
        OpenNamedSurvey(Path("s.que"));
        EXPECT_TRUE(opened.surveyOpen);
        EXPECT_STREQ(opened.questionnaire.Titre.Get(), "Nouvelle") << "read as it stands";
        EXPECT_EQ(ReadFile(Path("s.que.old")), older) << "the kept questionnaire is left to its program";
        (void)CloseSurvey(opened);
        // The kill has to come before release is closed. In the other order the child could wake
        // up and finish the save that is meant to be cut short.
        if (!finished)
            kill(child, SIGKILL);
        close(release[1]);
        int status = 0;
        // Waiting here makes sure that the child is really gone, and its hold on the lock with it,
        // before the survey is opened again.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (finished)
        {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        // From here an opening that met a live lock would fail, so success shows that the lock was
        // taken over without needing the prompt's yes.
        queued.openLocked = false;
        OpenNamedSurvey(Path("s.que"));
        ASSERT_TRUE(opened.surveyOpen) << "the lock of a program gone is taken over";
        // A save that ended is the new version; one killed before its answers
        // were in place is taken back to the version before, whole.
        EXPECT_STREQ(opened.questionnaire.Titre.Get(), finished ? "Nouvelle" : "Petite");
        // The answers written by the child are the same bytes as before, so both outcomes hold one
        // observation; the title is what tells the versions apart.
        EXPECT_EQ(opened.observationCount, 1);
        EXPECT_FALSE(PathExists(Path("s.que.old")));
        EXPECT_FALSE(PathExists(Path("s.rep.old")));
        (void)CloseSurvey(opened);
    }
}

// Each line of a text file becomes a question, with tabs between name, label and categories. A
// line with categories gives a closed question, one without gives a text question.
TEST_F(SurveyOpeningTest, TextFileBecomesAQuestionnaire)
{
    // Mixes CR LF and LF endings and adds an empty line, a line of blanks and one of semicolons.
    // These three yield nothing, which leaves AGE, SEXE and NOM as questions 0, 1 and 2.
    WriteFile(Path("q.txt"), "AGE\tVotre \xE2ge\r\nSEXE\tSexe\tHomme\tFemme\tAutre\n\r\n  \n;;\nNOM\n");
    OpenNamedSurvey(Path("q.txt"));
    ASSERT_EQ(3, opened.QuestionCount());
    EXPECT_EQ(6, opened.Question(0).Type);
    EXPECT_STREQ("Votre \xE2ge", opened.Question(0).Libelle.Get());
    EXPECT_EQ(1, opened.Question(1).Type);
    EXPECT_EQ(3, opened.Question(1).NbModalites);
    EXPECT_STREQ("Homme ; Femme ; Autre ;", opened.Question(1).Modalites.Get());
    EXPECT_STREQ("NOM", opened.Question(2).Variable.Get());
    EXPECT_TRUE(opened.modified);
    ASSERT_FALSE(services.stages.empty());
    EXPECT_EQ(10, services.stages.back());
    // Clears the mark so that the close in TearDown sees no unsaved change in this questionnaire,
    // which was made from text.
    opened.modified = false;
    // Answered no, nothing is made.
    SurveyDocument other;
    queued.answers = {false};
    other.surveyFileName = Path("q.txt");
    OpenSurvey(other, OpenNamed);
    EXPECT_EQ(0, other.QuestionCount());
}

// This fixture sets up no converter, so the newer format cannot be read. The refusal has to leave
// both source files where they were.
TEST_F(SurveyOpeningTest, NewerFormatWithoutConverter)
{
    WriteFile(Path("n.qvnx"), "<survey/>");
    WriteFile(Path("n.qvnd"), "data");
    OpenNamedSurvey(Path("n.qvnx"));
    EXPECT_FALSE(opened.surveyOpen);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ("Convertisseur absent !", messages.shown.back());
    EXPECT_TRUE(PathExists(Path("n.qvnx")));
    EXPECT_TRUE(PathExists(Path("n.qvnd")));
}

// A stored password in the older form is still accepted when the right word is typed, and the next
// save replaces it with a hash. Cancelling the dialog leaves the survey closed without a message.
TEST_F(SurveyOpeningTest, PasswordAskedAndOlderFormReplaced)
{
    SaveSmallSurvey();
    (void)CloseSurvey(doc);
    // An older file whose stored password is the grouped form of "abc".
    QuestionnaireDescription d;
    // The file is read and written through the description routines, below the survey document,
    // because a save through SaveSurvey would not keep the older form that this test needs.
    d.filePath = String(Path("s.que").c_str());
    DescriptionLayout layout;
    ASSERT_EQ(SurveyFileRead, ReadSurveyFile(d, 0, layout));
    d.Pwd.Set("LNLV3");
    ASSERT_EQ(5100, WriteSurveyFile(d, {}, 5100));

    // Cancel loads nothing and shows nothing more.
    OpenNamedSurvey(Path("s.que"));
    EXPECT_FALSE(opened.surveyOpen);
    EXPECT_EQ(1, passwords.asked);
    EXPECT_TRUE(messages.shown.empty());

    passwords.typed = {"abd", "abc"};
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);
    // One dialog from the cancelled opening plus two here: abd is refused and asked again, abc is
    // accepted, 1 + 2 = 3.
    EXPECT_EQ(3, passwords.asked);
    ASSERT_EQ(1, SaveSurvey(opened));
    QuestionnaireDescription saved;
    saved.filePath = d.filePath;
    ASSERT_EQ(SurveyFileRead, ReadSurveyFile(saved, 1, layout));
    EXPECT_TRUE(platform::IsPasswordHash(saved.Pwd.Get()));
    EXPECT_EQ(std::string::npos, ReadFile(Path("s.que")).find("LNLV3"));
}

// A format is written according to the question's type and not copied as it stands. The table
// gives the format set in memory and the one read back after a save.
TEST_F(SurveyOpeningTest, TheSaveWritesEveryFormatFromItsOwnKind)
{
    struct Case
    {
        int type;
        int image;
        const char* before;
        const char* written;
    };
    // For type 8 the English date letters become French ones, and text that is no date format
    // falls back to jj/mm/aaaa. Type 7 keeps its text unless an image is associated, type 4 keeps
    // its number format, and types 1 and 6 lose a stray one.
    const Case cases[] = {
        {8, 0, "DD/MM/YYYY HH:MM:SS", "jj/mm/aaaa hh:nn:ss"},
        {8, 0, "MM/YYYY", "mm/aaaa"},
        {8, 0, "autre chose", "jj/mm/aaaa"},
        {7, 0, "#####", "#####"},
        {7, 0, "mail", "mail"},
        {7, 1, "###", ""},
        {4, 0, "0.00", "0.00"},
        {1, 0, "stray", ""},
        {6, 0, "stray", ""},
    };
    for (const Case& c : cases)
    {
        AddQuestion({.type = c.type, .name = "Q", .categories = "a;b", .categoryCount = c.type == 1 ? 2 : 0});
        QuestionRecord& r = doc.Question(doc.QuestionCount() - 1);
        r.Format.Set(c.before);
        r.ImageAssociee = c.image;
        // All the questions were added as Q. The current count makes their names distinct: Q1, Q2
        // and so on.
        r.Variable.Set(("Q" + std::to_string(doc.QuestionCount())).c_str());
    }
    Open();
    WriteFile(doc.surveyFileName, "");
    ASSERT_EQ(1, SaveSurvey(doc));
    OpenNamedSurvey(doc.surveyFileName);
    ASSERT_TRUE(opened.surveyOpen);
    // Guards the loop below, which uses the question's index to find its case and so needs one
    // question per case in the same order.
    ASSERT_EQ(opened.QuestionCount(), static_cast<int>(std::size(cases)));
    for (int q = 0; q < opened.QuestionCount(); q++)
    {
        SCOPED_TRACE(cases[q].before);
        EXPECT_STREQ(opened.Question(q).Format.Get(), cases[q].written);
    }
}

// Closing a file with the extension .bib makes it the library file in the settings, while closing
// an ordinary .que leaves that setting alone.
TEST_F(SurveyOpeningTest, AClosedQuestionLibraryBecomesTheLibraryOfLaterCopies)
{
    SaveSmallSurvey();
    const std::string before = CurrentSettings().libraryFile;
    struct Case
    {
        std::string path;
        std::string library; // afterwards
    };
    const Case cases[] = {{Path("s.que"), before}, {Path("modeles.bib"), Path("modeles.bib")}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The document only takes the name; no modeles.bib is written. surveyOpen is set again on
        // each round because the close before it cleared it.
        doc.surveyFileName = c.path;
        doc.surveyOpen = true;
        ASSERT_EQ(1, CloseSurvey(doc));
        EXPECT_EQ(CurrentSettings().libraryFile, c.library);
    }
    CurrentSettings().libraryFile = before;
}

// A code file in the survey's own folder is stored without its path, so the reference still holds
// when the folder is moved as a whole. A path to another folder is stored in full.
TEST_F(SurveyOpeningTest, ACodeFileBesideTheSurveyIsSavedByItsNameAlone)
{
    struct Case
    {
        std::string held;
        std::string stored;
    };
    const Case cases[] = {
        {Path("villes.dic"), "villes.dic"},
        {"/ailleurs/villes.dic", "/ailleurs/villes.dic"},
        {"villes.dic", "villes.dic"},
    };
    for (const Case& c : cases)
    {
        AddQuestion({.type = 7, .name = "Q"});
        QuestionRecord& r = doc.Question(doc.QuestionCount() - 1);
        r.FichierCodes.Set(c.held.c_str());
        r.Variable.Set(("Q" + std::to_string(doc.QuestionCount())).c_str());
    }
    Open();
    WriteFile(doc.surveyFileName, "");
    ASSERT_EQ(1, SaveSurvey(doc));
    // Read back as a raw description, because the aim is to see the text stored in the file and
    // not the path an open survey would hold.
    QuestionnaireDescription saved;
    saved.filePath = String(doc.surveyFileName.c_str());
    DescriptionLayout layout;
    ASSERT_EQ(SurveyFileRead, ReadSurveyFile(saved, 1, layout));
    ASSERT_EQ(saved.questions.size(), std::size(cases));
    for (std::size_t q = 0; q < std::size(cases); q++)
    {
        SCOPED_TRACE(cases[q].held);
        EXPECT_EQ(saved.questions[q]->FichierCodes.Get(), cases[q].stored);
        // The open survey keeps the path it had.
        EXPECT_EQ(doc.Question(static_cast<int>(q)).FichierCodes.Get(), cases[q].held);
    }
}

// Bit 128 of Attributs marks an instruction as the user's own. On opening, the mark is removed
// from a multiple question whose text is merely the automatic one, and a text question keeps it.
TEST_F(SurveyOpeningTest, AnInstructionThatIsOnlyTheAutomaticOneIsNoLongerTheUsers)
{
    SaveSmallSurvey();
    (void)CloseSurvey(doc);
    const std::string automatic = FrenchText("Vous pouvez cocher plusieurs cases (2 au maximum).");
    const std::string own = FrenchText("Vous pouvez cocher plusieurs cases, et commentez.");
    struct Case
    {
        int version;
        const char* first;  // instruction of the multiple question
        const char* second; // instruction of the text question
        bool firstKept, secondKept;
    };
    // In version 5108 the text must match the automatic one in full, so the variant ending in "et
    // commentez" stays the user's. In version 5000 the same variant is taken for an old automatic
    // text and loses its mark.
    const Case cases[] = {
        {5108, automatic.c_str(), "Mon texte", false, true},
        {5108, own.c_str(), own.c_str(), true, true},
        {5000, own.c_str(), "Mon texte", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        QuestionnaireDescription d;
        d.filePath = String(Path("s.que").c_str());
        DescriptionLayout layout;
        // Reads the file left by the round before. That does no harm, as the fields that matter to
        // the case are all set again below.
        ASSERT_EQ(SurveyFileRead, ReadSurveyFile(d, 0, layout));
        d.ControlesActifs = 1;
        ASSERT_FALSE(d.questions.empty());
        d.questions[0]->Type = 2;
        // Matches the "2 au maximum" in the automatic text above; with another limit that text
        // would no longer be the automatic one for this question.
        d.questions[0]->MaxReponses = 2;
        d.questions[0]->Attributs |= 128;
        d.questions[0]->Consigne.Set(c.first);
        d.questions[1]->Attributs |= 128;
        d.questions[1]->Consigne.Set(c.second);
        ASSERT_EQ(c.version, WriteSurveyFile(d, {}, c.version));
        OpenNamedSurvey(Path("s.que"));
        ASSERT_TRUE(opened.surveyOpen);
        EXPECT_EQ(c.firstKept, (opened.Question(0).Attributs & 128) != 0);
        EXPECT_EQ(c.secondKept, (opened.Question(1).Attributs & 128) != 0);
        (void)CloseSurvey(opened);
    }
}

// Follows the dropped mark through to the next save: the old text is replaced in the file by the
// current automatic one, unmarked, and the user's own text is written back with its mark.
TEST_F(SurveyOpeningTest, ASaveWritesTheAutomaticInstructionWhereTheUserWroteNone)
{
    SaveSmallSurvey();
    (void)CloseSurvey(doc);
    const std::string automatic = FrenchText("Vous pouvez cocher plusieurs cases (2 au maximum).");
    // Version 5000: an old automatic text is no instruction of the user's any more.
    QuestionnaireDescription d;
    d.filePath = String(Path("s.que").c_str());
    DescriptionLayout layout;
    ASSERT_EQ(SurveyFileRead, ReadSurveyFile(d, 0, layout));
    d.ControlesActifs = 1;
    ASSERT_FALSE(d.questions.empty());
    d.questions[0]->Type = 2;
    d.questions[0]->MaxReponses = 2;
    d.questions[0]->Attributs |= 128;
    d.questions[0]->Consigne.Set(FrenchText("Vous pouvez cocher plusieurs cases, comme avant.").c_str());
    d.questions[1]->Attributs |= 128;
    d.questions[1]->Consigne.Set("Mon texte");
    ASSERT_EQ(5000, WriteSurveyFile(d, {}, 5000));
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);
    ASSERT_EQ(1, SaveSurvey(opened));
    QuestionnaireDescription saved;
    saved.filePath = d.filePath;
    ASSERT_EQ(SurveyFileRead, ReadSurveyFile(saved, 0, layout));
    ASSERT_EQ(2u, saved.questions.size());
    // The text that was read ended in "comme avant"; the one written is rebuilt from the question,
    // whose limit is 2.
    EXPECT_EQ(automatic, saved.questions[0]->Consigne.Get());
    EXPECT_EQ(0, saved.questions[0]->Attributs & 128);
    EXPECT_STREQ("Mon texte", saved.questions[1]->Consigne.Get());
    EXPECT_NE(0, saved.questions[1]->Attributs & 128);
}

// Renaming questions and saving carries the new names into the study file beside the survey, while
// the lines that have nothing to do with them keep their bytes.
TEST_F(SurveyOpeningTest, SaveKeepsTheStudyFileInStep)
{
    SaveSmallSurvey();
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);
    // C occurs as a Variable value, in brackets and between tags, and all three follow the new
    // name. [CC] is there to show that only a whole name is replaced.
    std::string study = "[Etude]\r\nCompatible=1\r\nVariable=C\r\nFormule=[C]+[CC]\r\n<variable>C</variable>\r\n"
                        "Variable=T\r\n[T2]\r\nCompatible=0\r\nAutre=\xE9\r\n";
    WriteFile(Path("s.hyp"), study);
    opened.Question(0).Variable.Set("C2");
    // T's new name already occurs in the bracketed form: that form stays.
    opened.Question(1).Variable.Set("T2");
    ASSERT_EQ(1, SaveSurvey(opened));
    // The main program's keys stay as it wrote them.
    EXPECT_EQ("[Etude]\r\nCompatible=1\r\nVariable=C2\r\nFormule=[C2]+[CC]\r\n<variable>C2</variable>\r\n"
              "Variable=T2\r\n[T2]\r\nCompatible=0\r\nAutre=\xE9\r\n",
              ReadFile(Path("s.hyp")));
    EXPECT_FALSE(opened.modified);
}

// A survey that has no file yet asks for a name on its first save. A name typed without an
// extension yields a folder of that name with the .que inside it.
TEST_F(SurveyOpeningTest, NewSurveyNamedWithoutExtensionGetsAFolder)
{
    AddQuestion({.type = 6, .name = "T"});
    RefreshSurveyState(doc);
    doc.questionnaire.Titre.Set("Ma grande: enqu\xEAte");
    services.saveName = Path("neuve");
    ASSERT_EQ(1, SaveSurvey(doc));
    ASSERT_FALSE(services.proposals.empty());
    // The proposal comes from the title, cut at the colon: "Ma grande: enquête" gives "Ma grande".
    EXPECT_EQ("Ma grande", services.proposals.back());
    EXPECT_EQ(Path("neuve/neuve.que"), doc.surveyFileName);
    EXPECT_TRUE(PathExists(Path("neuve/neuve.que")));
    EXPECT_EQ("neuve", doc.surveyName);
    // Cancelled: nothing is saved and the survey stays modified.
    SurveyDocument other;
    other.questions.push_back(InitQuestion());
    other.questions.back()->Type = 6;
    // One runtime entry to go with the one question, since this document is filled by hand and not
    // through the fixture.
    other.runtime.emplace_back();
    other.modified = true;
    services.saveName.clear();
    EXPECT_EQ(0, SaveSurvey(other));
    EXPECT_TRUE(other.modified);
}

// Walks through copies under another name in one go: the same name is refused, a copy over
// existing answers needs consent, and the flags decide whether the answers go along.
TEST_F(SurveyOpeningTest, SaveAsAndClose)
{
    SaveSmallSurvey();
    AppendObservation({1}, "a*");
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);

    // Same name refused.
    ProposedSurveyName() = Path("s.que");
    EXPECT_EQ(0, SaveSurveyAs(opened, 5, false, CopyQuestionnaire, false));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ("Impossible d'enregistrer une copie d'une enqu\xEAte sous le m\xEAme nom.", messages.shown.back());

    // A questionnaire copy over a survey with answers asks first; refused, nothing is deleted.
    WriteFile(Path("t.que"), "x");
    WriteFile(Path("t.rep"), std::string(400, '\1'));
    ProposedSurveyName() = Path("t.que");
    queued.answers = {false};
    EXPECT_EQ(0, SaveSurveyAs(opened, 5, false, CopyQuestionnaire, false));
    EXPECT_EQ("x", ReadFile(Path("t.que")));
    EXPECT_TRUE(PathExists(Path("t.rep")));
    ProposedSurveyName() = Path("t.que");
    // The queue is empty after the refusal above, so this time the prompt says yes. The old
    // answers file goes away, because it belonged to the questionnaire being replaced.
    EXPECT_EQ(1, SaveSurveyAs(opened, 5, false, CopyQuestionnaire, false));
    EXPECT_FALSE(PathExists(Path("t.rep")));
    EXPECT_EQ(ReadFile(Path("s.que")), ReadFile(Path("t.que")));

    // A copy with answers.
    ProposedSurveyName() = Path("u.que");
    // The flags are combined with a bitwise or; with CopyQuestionnaire alone, as above, no answers
    // file was left beside the copy.
    EXPECT_EQ(1, SaveSurveyAs(opened, 5, false, CopyQuestionnaire | CopyAnswers, false));
    EXPECT_EQ(ReadFile(Path("s.rep")), ReadFile(Path("u.rep")));

    // Closing without changes asks nothing.
    services.asked.clear();
    EXPECT_EQ(1, CloseSurvey(opened));
    EXPECT_TRUE(services.asked.empty());
    EXPECT_FALSE(PathExists(Path("s.lck")));
}

// A cancelled question keeps the survey open and makes the close return 0, so a caller must not go
// on as if it were closed. The answer no closes it and drops the change.
TEST_F(SurveyOpeningTest, CloseAsksForAModifiedSurveyWithoutObservations)
{
    SaveSmallSurvey();
    OpenNamedSurvey(Path("s.que"));
    ASSERT_TRUE(opened.surveyOpen);
    opened.modified = true;
    services.yesNoCancel = -1;
    EXPECT_EQ(0, CloseSurvey(opened));
    EXPECT_TRUE(opened.surveyOpen);
    ASSERT_EQ(1u, services.asked.size());
    services.yesNoCancel = 0;
    EXPECT_EQ(1, CloseSurvey(opened));
    EXPECT_FALSE(opened.surveyOpen);
}

// Runs the same fixture on copies of the shipped sample, so the originals are never written to,
// and sets up a private ini file that names the converter program for the tests of the newer
// format.
class SampleSurveyTest : public SurveyOpeningTest
{
protected:
    void SetUp() override
    {
        SurveyOpeningTest::SetUp();
        // The path is global to the process. It is kept here and restored in TearDown before the
        // base class cleans up.
        savedIni = Paths().quorinIniPath;
        Paths().quorinIniPath = Path("Quorin.ini");
        WriteFile(Paths().quorinIniPath, std::string("[FICHIERS]\r\nQvnConvert=") + QVNCONVERT_PATH + "\r\n");
        std::string shipped = std::string(SUITE_SOURCE_DIR) + "/data/samples/enquete";
        for (const char* extension : {".que", ".rep", ".ouv"})
            WriteFile(Path(std::string("enquete") + extension), ReadFile(shipped + extension));
    }
    void TearDown() override
    {
        Paths().quorinIniPath = savedIni;
        SurveyOpeningTest::TearDown();
    }
    std::string savedIni;
};

// The expected figures come from DBase, a separate reader of the same files, instead of being
// written into the test.
TEST_F(SampleSurveyTest, TheMainProgramsSampleOpensHere)
{
    DBase original(File(Path("enquete.que").c_str()), "enquete");
    ASSERT_TRUE(original.Open(0, false, nullptr));
    int questions = original.GetQuestionCount();
    int observations = original.GetRecordCount();
    // Gives up DBase's own hold on the survey before the document opens the same file.
    original.Unlock();
    OpenNamedSurvey(Path("enquete.que"));
    ASSERT_TRUE(opened.surveyOpen);
    EXPECT_EQ(questions, opened.QuestionCount());
    EXPECT_EQ(observations, opened.observationCount);
}

// Opened and closed without a change, the shipped sample's files stay as
// they were (an older form is brought up to date only by a save); the
// shell's figures are those of the open survey as soon as it is open.
TEST_F(SampleSurveyTest, OpenedAndClosedUnchangedTheSampleIsNotWritten)
{
    std::vector<std::pair<std::string, std::string>> before;
    for (const char* extension : {".que", ".rep", ".ouv"})
        before.emplace_back(extension, ReadFile(Path(std::string("enquete") + extension)));
    OpenNamedSurvey(Path("enquete.que"));
    ASSERT_TRUE(opened.surveyOpen);
    EXPECT_TRUE(SurveyFacts().open);
    EXPECT_EQ(SurveyFacts().questionCount, opened.QuestionCount());
    EXPECT_EQ(SurveyFacts().observationCount, opened.observationCount);
    // Makes sure that the sample has answers; otherwise the equal figures above could both be zero
    // and prove little.
    EXPECT_GT(opened.observationCount, 0);
    EXPECT_FALSE(opened.modified);
    ASSERT_EQ(1, CloseSurvey(opened));
    for (const auto& [extension, content] : before)
        EXPECT_TRUE(ReadFile(Path(std::string("enquete") + extension)) == content) << extension << " was rewritten";
    EXPECT_FALSE(PathExists(Path("enquete.lck")));
}

// The shipped sample is in the current form: opened and saved without a
// change, each of its files keeps its bytes, the main program's study file
// included, and nothing else is left beside them.
TEST_F(SampleSurveyTest, SavedUnchangedTheSampleKeepsEveryByte)
{
    const std::string shipped = std::string(SUITE_SOURCE_DIR) + "/data/samples/enquete";
    WriteFile(Path("enquete.hyp"), ReadFile(shipped + ".hyp"));
    const char* const extensions[] = {".que", ".rep", ".ouv", ".hyp"};
    std::vector<std::string> before;
    for (const char* extension : extensions)
        before.push_back(ReadFile(Path(std::string("enquete") + extension)));
    // A condition on the sample itself: without this key in the study file, the comparison after
    // the save would not show that the key survives.
    ASSERT_NE(before[3].find("Compatible=1\r\n"), std::string::npos);
    // The list of names is taken before the opening, so a lock, a kept .old or a temporary file
    // left behind would show up as a difference at the end.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path().filename().string());
    OpenNamedSurvey(Path("enquete.que"));
    ASSERT_TRUE(opened.surveyOpen);
    ASSERT_EQ(1, SaveSurvey(opened));
    ASSERT_EQ(1, CloseSurvey(opened));
    for (std::size_t k = 0; k < std::size(extensions); k++)
    {
        SCOPED_TRACE(extensions[k]);
        const std::string after = ReadFile(Path(std::string("enquete") + extensions[k]));
        EXPECT_TRUE(after == before[k]) << "now:\n" << after.substr(0, 400);
        // Compares with the shipped file as well as with the copy, which also proves that the copy
        // was faithful to begin with.
        EXPECT_TRUE(after == ReadFile(shipped + extensions[k]));
    }
    std::set<std::string> now;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        now.insert(entry.path().filename().string());
    EXPECT_EQ(files, now);
}

// Builds a survey in the newer format from the sample, then opens it. The opening converts it to a
// .que beside it, opens that, and moves the two sources to Archives in a subfolder named after the
// survey.
TEST_F(SampleSurveyTest, NewerFormatIsConvertedAndArchived)
{
    int questions = 0;
    int observations = 0;
    {
        DBase original(File(Path("enquete.que").c_str()), "enquete");
        ASSERT_TRUE(original.Open(0, false, nullptr));
        questions = original.GetQuestionCount();
        observations = original.GetRecordCount();
        String xml;
        {
            // The inner scope ends the writer and its stream before xml is read below.
            BufferOutputStream output(xml);
            XMLPropertyWriter writer(output, false);
            ASSERT_TRUE(original.WriteQuestionnaireXML(writer));
        }
        WriteFile(Path("v6.qvnx"), "<study>" + std::string(xml.GetText(), static_cast<std::size_t>(xml.GetLength())) +
                                       "</study>");
        ASSERT_TRUE(original.WriteIndexedDataFile(File(Path("v6.qvnx").c_str())));
        original.Unlock();
    }
    ASSERT_TRUE(PathExists(Path("v6.qvnd")));
    // Measured before the opening, since the file is moved by it. The same size in the archive
    // shows that it arrived whole.
    long long studySize = SizeOfFile(Path("v6.qvnx"));
    OpenNamedSurvey(Path("v6.qvnx"));
    ASSERT_TRUE(opened.surveyOpen) << (messages.shown.empty() ? "" : messages.shown.back());
    EXPECT_EQ(Path("v6.que"), opened.surveyFileName);
    EXPECT_EQ(questions, opened.QuestionCount());
    EXPECT_EQ(observations, opened.observationCount);
    EXPECT_FALSE(PathExists(Path("v6.qvnx")));
    EXPECT_FALSE(PathExists(Path("v6.qvnd")));
    EXPECT_EQ(studySize, SizeOfFile(Path("Archives/v6/v6.qvnx")));
    EXPECT_TRUE(PathExists(Path("Archives/v6/v6.qvnd")));
}

// An older v6.que lies where the conversion would put its result. It must not be opened in place
// of the failed conversion, and the sources must not be archived.
TEST_F(SampleSurveyTest, AFailedConversionKeepsTheSourcesAndOpensNothing)
{
    // The converter refuses a file without questionnaire; an older v6.que lies there.
    WriteFile(Path("v6.qvnx"), "<study></study>");
    WriteFile(Path("v6.qvnd"), "data");
    WriteFile(Path("v6.que"), ReadFile(Path("enquete.que")));
    OpenNamedSurvey(Path("v6.qvnx"));
    EXPECT_FALSE(opened.surveyOpen);
    ASSERT_FALSE(messages.shown.empty());
    // The c of échoué is written as \x63 because c is itself a hex digit and would otherwise be
    // read as part of the escape before it.
    EXPECT_EQ("la conversion a \xE9\x63hou\xE9 !", messages.shown.back());
    EXPECT_EQ("<study></study>", ReadFile(Path("v6.qvnx")));
    EXPECT_EQ("data", ReadFile(Path("v6.qvnd")));
    EXPECT_FALSE(PathExists(Path("Archives/v6/v6.qvnx")));
}

// Saves the observations of the current stratum as a survey of their own. Afterwards the document
// stands for that copy, with its name and its smaller count.
TEST_F(SampleSurveyTest, StratumCopyKeepsTheSelectedObservations)
{
    OpenNamedSurvey(Path("enquete.que"));
    ASSERT_TRUE(opened.surveyOpen);
    ASSERT_GE(opened.observationCount, 10);
    opened.selection.currentStratum = 1;
    int kept = 0;
    for (int i = 0; i < opened.observationCount; i++)
    {
        // Leaves out observations 0, 3, 6 and so on. The count to expect is taken from
        // IsObservationSelected and not from the mask, so any other rule of selection is included
        // in it.
        opened.stratumMask[static_cast<std::size_t>(i)] = i % 3 == 0 ? 0 : 1;
        kept += IsObservationSelected(opened, i);
    }
    // The two bounds keep the test meaningful: a copy of everything or of nothing could pass
    // without the stratum having been applied.
    ASSERT_GT(kept, 0);
    ASSERT_LT(kept, opened.observationCount);
    ProposedSurveyName() = Path("strate.que");
    ASSERT_EQ(1, SaveCurrentStratum(opened));
    EXPECT_EQ(Path("strate.que"), opened.surveyFileName);
    EXPECT_EQ(kept, opened.observationCount);
}

// The older target accepts at most 100 categories per question. The refusal names the questions at
// fault, and the conversion itself returns 0 with the same reason shown.
TEST_F(SampleSurveyTest, ConversionForGeneration4000RefusesManyCategories)
{
    OpenNamedSurvey(Path("enquete.que"));
    ASSERT_TRUE(opened.surveyOpen);
    std::string labels;
    for (int i = 1; i <= 120; i++)
        labels += "m" + std::to_string(i) + ";";
    opened.Question(0).Type = 1;
    opened.Question(0).Modalites.Set(labels.c_str());
    // The count is kept apart from the label text, so it has to be set along with it; 120 is above
    // the limit of 100.
    opened.Question(0).NbModalites = 120;
    // The message numbers questions from 1, so Question(0) appears as 1.
    EXPECT_EQ("Impossible de convertir pour le Quorin 4.x :\r\ndes questions (1, ) ont plus de 100 modalit\xE9s.",
              OlderConversionRefusal(opened, OlderTarget::Generation4000));
    EXPECT_EQ(0, ConvertForOlderGeneration(opened, OlderTarget::Generation4000));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(0u, messages.shown.back().find("Impossible de convertir pour le Quorin 4.x :"));
    EXPECT_NE(std::string::npos,
              OlderConversionRefusal(opened, OlderTarget::Macintosh).find("non convertibles"));
}
