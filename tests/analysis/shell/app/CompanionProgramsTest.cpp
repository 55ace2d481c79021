/*
 * Checks how the shell hands work to its companion programs and takes the survey back afterwards.
 * Small shell scripts stand in for the programs: each copies the request file it would have read
 * to a capture file, because the shell clears or restores the request once the program ends. The
 * path under test saves or closes the survey, runs the program or a library entry, then opens the
 * survey again, and calls records that order. The hooks in Companions() supply the survey's path,
 * selection and view state.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <chrono>
#include <filesystem>
#include <vector>

namespace
{

class CompanionProgramsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Has to follow AppFixture::SetUp, which empties the handler table that the recorders are
        // put into.
        RecordSurveyOperations();
        std::filesystem::create_directories(settingsFolder); // the start-up makes it
        // The file must really exist, because an action on a survey without its file stops before
        // closing it.
        questionnaire = WriteFile("surveys/enq.que", "Q");
        quorin::CompanionHooks& hooks = quorin::Companions();
        hooks = quorin::CompanionHooks();
        hooks.questionnairePath = [this] { return questionnaire; };
        hooks.setQuestionnairePath = [this](const std::string& path) { questionnaire = path; };
        hooks.isSurveyOpen = [] { return true; };
        quorin::Handlers().survey.saveSurvey = [this] {
            calls.push_back("SaveSurvey");
            return 1;
        };
    }
    void TearDown() override
    {
        // The hooks point into this fixture, so they are dropped before it goes away.
        quorin::Companions() = quorin::CompanionHooks();
        // Releases the key even when a test ends early, since the key state would otherwise carry
        // over to the next test.
        platform::SetKeyDown(platform::VK_CONTROL, false);
        AppFixture::TearDown();
    }
    // A companion program that copies the file given to the capture file.
    void InstallCopyingProgram(const std::string& name, const std::string& copied)
    {
        // The name ends in .exe, but the first line makes it a script for /bin/sh. The single
        // quotes keep a path with spaces in one piece.
        const std::string path = WriteFile("program/" + name + ".exe",
                                           "#!/bin/sh\ncp '" + copied + "' '" + Path("captured") + "'\n");
        // A freshly written file is normally not executable, and the script could not be started
        // without this.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    }
    std::string Captured(const char* section, const char* key)
    {
        // The default tells a missing key from an empty one: a cleared key reads as "", an absent
        // one as (none).
        return quorin::ReadIniString(section, key, "(none)", Path("captured"));
    }

    std::string questionnaire;
};

TEST_F(CompanionProgramsTest, AMissingCompanionStartsNothingAndLeavesTheSurvey)
{
    EXPECT_EQ(quorin::RunMergeTool(0, 3, false), 0);
    EXPECT_EQ(quorin::RunListProgram(), 0);
    ASSERT_FALSE(messages.shown.empty()) << "the missing listing program is named";
    EXPECT_NE(messages.shown.back().text.find("'QvnList' n'est pas install"), std::string::npos);
    EXPECT_EQ(quorin::RunPublishProgram(), 0);
    EXPECT_EQ(quorin::RunMergeProgram({"x"}, false), 0);
    // The missing program is noticed before the survey is touched, so there is neither a save nor
    // a close to undo.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(quorin::LayoutQuestionnaire(), 0);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, "Le fichier 'QvnPrSc.exe' est absent. Recommencez l'installation.");
    EXPECT_TRUE(calls.empty());
}

TEST_F(CompanionProgramsTest, RecoderWithCtrlHeldAsksForTheExpertMode)
{
    InstallCopyingProgram("QvnMerge", settingsFolder + "/qvnmerge.ini");
    platform::SetKeyDown(platform::VK_CONTROL, true);
    // The 7 arrives as the auto key and the 1 selects RECODER, also written as Mode. With false as
    // the last argument no Macro key is written; the next test passes true and finds 26.
    EXPECT_EQ(quorin::RunMergeTool(7, 1, false), 1);
    platform::SetKeyDown(platform::VK_CONTROL, false);
    EXPECT_EQ(Captured("DEMARRAGE", "action"), "RECODER");
    EXPECT_EQ(Captured("DEMARRAGE", "Mode"), "1");
    EXPECT_EQ(Captured("DEMARRAGE", "Enqu\xEAteSource"), questionnaire);
    EXPECT_EQ(Captured("RECODER", "expert"), "1");
    EXPECT_EQ(Captured("RECODER", "MaxCarCode"), "48");
    EXPECT_EQ(Captured("RECODER", "auto"), "7");
    EXPECT_EQ(Captured("DEMARRAGE", "Macro"), "(none)");
    // The request is cleared afterwards and the same survey opened again.
    EXPECT_EQ(quorin::ReadIniString("DEMARRAGE", "action", "(none)", settingsFolder + "/qvnmerge.ini"), "");
    // The survey is saved and closed before it is opened again, so the program works on the
    // current file while the shell does not hold it.
    EXPECT_EQ(calls, (std::vector<std::string>{"SaveSurvey", "CloseSurvey", "OpenSurvey " + questionnaire}));
}

TEST_F(CompanionProgramsTest, ANewerUserParameterFileKeepsItsOwnKeys)
{
    InstallCopyingProgram("QvnMerge", settingsFolder + "/qvnmerge.ini");
    const std::string installed = WriteFile("program/QvnMerge.ini", "[Prefs]\r\nkeep=installed\r\n");
    const std::string user =
        WriteFile("config/Quorin/qvnmerge.ini", "[Prefs]\r\nkeep=user\r\n[RECODER]\r\nstale=1\r\n[EXPORTER]\r\nEchantillon=3\r\nFichier=f\r\n");
    // Both files were written moments apart, so the times are set explicitly: one hour between
    // them makes the user file clearly the newer one.
    std::filesystem::last_write_time(installed, std::filesystem::last_write_time(user) - std::chrono::hours(1));
    EXPECT_EQ(quorin::RunMergeTool(0, 2, true), 1);
    EXPECT_EQ(Captured("Prefs", "keep"), "user");
    // The old RECODER key is gone, while EXPORTER loses Echantillon but keeps Fichier, so the
    // sections are not all cleared in the same way.
    EXPECT_EQ(Captured("RECODER", "stale"), "(none)");
    EXPECT_EQ(Captured("EXPORTER", "Echantillon"), "(none)");
    EXPECT_EQ(Captured("EXPORTER", "Fichier"), "f");
    EXPECT_EQ(Captured("DEMARRAGE", "Macro"), "26");
    EXPECT_EQ(Captured("RASSEMBLER", "Modeex"), "2");
    // RASSEMBLER opens the result survey; without one the former survey comes back.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "OpenSurvey " + questionnaire);
    // An older user copy is replaced by the installed file.
    std::filesystem::last_write_time(user, std::filesystem::last_write_time(installed) - std::chrono::hours(2));
    EXPECT_EQ(quorin::RunMergeTool(0, 3, false), 1);
    EXPECT_EQ(Captured("Prefs", "keep"), "installed");
}

TEST_F(CompanionProgramsTest, TheListingSeesItsRequestAndTheFormerLogComesBack)
{
    // The length is given because the text holds a null byte: 6 letters, the null and 3 letters
    // make 10. Without it the string would end after former.
    const std::string log = WriteFile("surveys/enq.log", std::string("former\0log", 10));
    InstallCopyingProgram("QvnList", log);
    quorin::CompanionHooks& hooks = quorin::Companions();
    hooks.questionSelection = [] { return std::vector<int>{3, 7, 9}; };
    hooks.profileActive = [] { return true; };
    hooks.observationCount = [] { return 5; };
    // For observations 1 to 5 the remainders are 1, 0, 1, 0, 1, which gives the 10101 that closes
    // the request.
    hooks.isObservationSelected = [](int observation) { return observation % 2 == 1; };
    hooks.listFontFace = [] { return std::string("Arial"); };
    hooks.listFontSize = [] { return 9; };
    EXPECT_EQ(quorin::ListObservations(), 1);
    // Observations 1 to 5, the odd ones selected.
    EXPECT_EQ(ReadFile(Path("captured")), "3\r\n7, 9\r\n10101");
    // The request took the place of the survey's log while the program ran. The comparison covers
    // all 10 bytes, so a restore that stopped at the null would fail.
    EXPECT_EQ(ReadFile(log), std::string("former\0log", 10));
    EXPECT_EQ(quorin::ReadIniString("presenter", "taille_police", "", Path("program/QvnList.ini")), "9");
    EXPECT_EQ(quorin::ReadIniString("presenter", "police", "", Path("program/QvnList.ini")), "Arial");
    EXPECT_TRUE(calls.empty()); // the survey stays open
}

TEST_F(CompanionProgramsTest, ActionTwoWithoutAStageOnlyClosesAndReopens)
{
    quorin::WorkStage() = -1;
    // Unlike action 1, which saves first, this action goes straight to closing.
    EXPECT_EQ(quorin::RunCompanionAction(2), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseSurvey", "OpenSurvey " + questionnaire}));
    EXPECT_EQ(quorin::WorkStage(), -1);
}

// The forms, the operator module and the dashboards (the one action of the
// three stages) reach the library's stages with the stage of each, and the
// survey comes back; when the library could not start the main program,
// that is said.
TEST_F(CompanionProgramsTest, TheMainProgramsStagesOpenFromEachStageAndAFailureIsSaid)
{
    std::filesystem::create_directories(programFolder + "/Modules");
    std::filesystem::copy_file(TEST_BRIDGE_STAGES_LIBRARY, programFolder + "/Modules/talvek.so",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string log = Path("stages.txt");
    setenv("TEST_BRIDGE_LOG", log.c_str(), 1);
    ASSERT_EQ(quorin::LoadCompanionBridge(), 1);
    struct Case
    {
        int stage;
        const char* answer;
        std::string called; // what the library was given
        bool said;
    };
    // The second number the library receives is the work stage itself. The last row repeats stage
    // 2 with the answer 0, so the message can only come from the library's failure.
    const Case cases[] = {
        {0, "1", "Stages " + questionnaire + " 1 0 \nlanguage FR\n", false},
        {1, "1", "Stages " + questionnaire + " 0 1 235\nlanguage FR\n", false},
        {2, "1", "Stages " + questionnaire + " 4 2 \nlanguage FR\n", false},
        {2, "0", "Stages " + questionnaire + " 4 2 \nlanguage FR\n", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stage) + " answering " + c.answer);
        // Each row starts without a log, so the comparison sees the lines of its own call only.
        std::filesystem::remove(log);
        setenv("TEST_BRIDGE_STAGES_ANSWER", c.answer, 1);
        calls.clear();
        messages.shown.clear();
        quorin::WorkStage() = c.stage;
        // The action answers 1 even in the row where the library reports failure; that failure
        // shows only in the message.
        EXPECT_EQ(quorin::RunCompanionAction(2), 1);
        EXPECT_EQ(ReadFile(log), c.called);
        // The work stage the action started from is the one the reopened survey comes back to.
        EXPECT_EQ(quorin::StageToReopen(), c.stage);
        // Stops here when a call is missing, as the two checks below read the first two entries.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.front(), "CloseSurvey");
        EXPECT_EQ(calls[1], "OpenSurvey " + questionnaire) << "the survey comes back after the main program";
        ASSERT_EQ(messages.shown.size(), c.said ? 1u : 0u);
        if (c.said)
        {
            EXPECT_NE(messages.shown.back().text.find("Le programme 'talvek' n'a pas pu"), std::string::npos);
        }
    }
    // TearDown of this class does not unload the bridge, so the test does it before removing the
    // variables the library uses.
    quorin::UnloadCompanionBridge();
    unsetenv("TEST_BRIDGE_STAGES_ANSWER");
    unsetenv("TEST_BRIDGE_LOG");
    quorin::WorkStage() = -1;
}

TEST_F(CompanionProgramsTest, ASurveyWithoutItsFileStaysOpen)
{
    // Only the path is set and no file is written. Action 1 still saves, then finds no file,
    // answers 0 and never closes the survey.
    questionnaire = Path("surveys/never-saved.que");
    EXPECT_EQ(quorin::RunCompanionAction(1), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"SaveSurvey"}));
}

TEST_F(CompanionProgramsTest, OnlyAViewOtherThanTheStagesHomeIsOffTheHomeView)
{
    const platform::HWND main = CreateMain();
    platform::HWND active = nullptr;
    bool questionnaireView = false;
    // The hooks read the two locals by reference, so each row only has to change the variables.
    quorin::Handlers().survey.getActiveView = [&active] { return active; };
    quorin::DisplayServices().questionnaireViewOpen = [&questionnaireView] { return questionnaireView; };
    struct Case
    {
        int stage;
        bool viewActive;
        bool questionnaireViewOpen;
        bool offHome;
    };
    // With no stage or no active view the answer is always no. At stage 0 the open questionnaire
    // view counts as home, so the third row is off home and the fourth is not; at stage 1 that
    // same view is off home.
    const Case cases[] = {
        {-1, true, false, false}, {0, false, false, false}, {0, true, false, true}, {0, true, true, false},
        {1, true, true, true},    {2, false, false, false}, {2, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stage) + (c.viewActive ? " view" : "") + (c.questionnaireViewOpen ? " q" : ""));
        quorin::WorkStage() = c.stage;
        active = c.viewActive ? main : nullptr;
        questionnaireView = c.questionnaireViewOpen;
        EXPECT_EQ(quorin::IsOffHomeView(), c.offHome);
    }
    // Installed as the companions' question, a merge or companion action marks the survey modified.
    int marked = 0;
    quorin::Companions().isOffHomeView = quorin::IsOffHomeView;
    quorin::Companions().markSurveyModified = [&marked] { ++marked; };
    quorin::WorkStage() = 2;
    // Stage 2 with an active view and no questionnaire view, as the last row left it, is off home,
    // so the action marks the survey once.
    active = main;
    EXPECT_EQ(quorin::RunCompanionAction(10), 1);
    EXPECT_EQ(marked, 1);
    // The display hook refers to a local of this test and must not outlive it.
    quorin::DisplayServices() = quorin::DisplayHooks();
    quorin::WorkStage() = -1;
}

// The survey a companion action closed comes back without its password being
// asked again; the merge tool's reopening and any later opening still ask.
TEST_F(CompanionProgramsTest, OnlyTheReopeningAfterACompanionActionSkipsThePassword)
{
    std::vector<bool> skipped;
    quorin::Handlers().survey.openSurvey = [&skipped](const std::string&) {
        // The flag is read during the opening itself, because it is already down again when the
        // action returns, as the last check shows.
        skipped.push_back(quorin::SkipPasswordCheck());
        return 1;
    };
    InstallCopyingProgram("QvnMerge", settingsFolder + "/qvnmerge.ini");
    EXPECT_EQ(quorin::RunCompanionAction(10), 1);
    EXPECT_EQ(quorin::RunMergeTool(0, 3, false), 1);
    // The first entry comes from the companion action, the second from the merge tool, whose
    // reopening follows in the same process and must not inherit the flag.
    EXPECT_EQ(skipped, (std::vector<bool>{true, false}));
    EXPECT_FALSE(quorin::SkipPasswordCheck());
}

} // namespace
