/*
 * Checks three things: how a start command line becomes a start request, how the display profile
 * block is saved to disk and loaded back, and how telephone exchange options are carried out. The
 * request, the block, the handler tables and the work stage are shared by the whole process, so
 * the fixture or the test itself resets them. ProcessCommandLine only records what was asked.
 * RunTelephoneRequests acts on it later, through the installed handlers and once a survey is
 * known.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/ShellPaths.h"

#include <filesystem>
#include <random>

namespace
{

class StartSequenceTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        quorin::Start() = quorin::StartRequest();
        quorin::DisplayProfileBlock() = quorin::WorkStateBlock{};
        std::filesystem::create_directories(settingsFolder);
        // Tests below write config/Quorin/quorin.tra by hand and expect WorkStatePath() to name
        // that same file, so the application data folder has to be the fixture's settings folder.
        quorin::Paths().appDataFolder = settingsFolder;
    }
};

TEST_F(StartSequenceTest, CommandLines)
{
    const std::string folder = Path("My Survey");
    const std::string questionnaire = WriteFile("My Survey/enq.que", "Q");
    WriteFile("My Survey/enq.rep", "R");
    // Unlike enq.rep, this file has no .que of the same name beside it, so it cannot be resolved
    // to a questionnaire.
    WriteFile("My Survey/alone.rep", "R");
    const std::string data = WriteFile("My Survey/x.dat", "D");
    struct Case
    {
        std::string line;
        int action;
        int stage;
        std::string survey;
        std::string dataFile;
    };
    // An option counts only after a blank, and a single stage digit is scaled by ten: "-stade3"
    // gives 30 and "-stade2" gives 20, while 10 and 11 stay as they are. Naming a .rep file yields
    // the .que beside it. Action 1 goes with a survey, 6 with a data file and 0 with nothing
    // usable.
    const Case cases[] = {
        {"-stade3 \"" + folder + "/enq.rep\"", 1, 0, questionnaire, ""}, // no blank before the option
        {" -stade3 \"" + folder + "/enq.rep\"", 1, 30, questionnaire, ""},
        {folder + "/enq.rep", 1, 0, questionnaire, ""},                  // unquoted: to the end of the line
        {"\"" + folder + "/enq.que\" -stade10", 1, 10, questionnaire, ""},
        {" -stade11 " + folder + "/enq.que", 1, 11, questionnaire, ""},
        {" -stade2 " + folder + "/x.dat", 6, 20, "", data},
        {folder + "/alone.rep", 0, 0, "", ""},                            // no questionnaire beside it
        {folder + "/missing.que", 0, 0, "", ""},
        {"", 0, 0, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Each case starts from an empty request, otherwise the cases that expect zeros and empty
        // names would see the values of the case before.
        quorin::Start() = quorin::StartRequest();
        quorin::ProcessCommandLine(c.line);
        EXPECT_EQ(quorin::Start().startAction, c.action);
        EXPECT_EQ(quorin::Start().requestedStage, c.stage);
        EXPECT_EQ(quorin::Start().surveyFileName, c.survey);
        EXPECT_EQ(quorin::Start().externalDataFile, c.dataFile);
    }
}

TEST_F(StartSequenceTest, CatiRequestsAreFlagsAndRemoved)
{
    const std::string questionnaire = WriteFile("s/enq.que", "Q");
    quorin::ProcessCommandLine(" -importcati -exportcati " + questionnaire);
    EXPECT_TRUE(quorin::Start().importAnswers);
    EXPECT_TRUE(quorin::Start().exportAnswers);
    EXPECT_FALSE(quorin::Start().deleteObservations);
    // An exact match shows that both options were taken out of the line before the rest was read
    // as an unquoted path.
    EXPECT_EQ(quorin::Start().surveyFileName, questionnaire);
}

TEST_F(StartSequenceTest, WorkStateRoundTrip)
{
    quorin::DisplayProfileBlock()[0] = 7;
    // Together with element 0 this marks both ends of the 5000-element block, so a copy that stops
    // short is noticed.
    quorin::DisplayProfileBlock()[4999] = 9;
    quorin::SaveWorkState();
    // 5004 is the 4-byte stamp plus 5000 elements of one byte each.
    EXPECT_EQ(std::filesystem::file_size(quorin::WorkStatePath()), 5004u);
    const std::string bytes = ReadFile(quorin::WorkStatePath());
    // The explicit length is needed because the stamp contains zero bytes; without it the string
    // would end after the first byte.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x82\0\0\0", 4));
    // Clearing the block in memory makes sure the values checked below come from the file.
    quorin::DisplayProfileBlock() = quorin::WorkStateBlock{};
    EXPECT_EQ(quorin::LoadWorkState(), 1);
    EXPECT_EQ(quorin::DisplayProfileBlock()[0], 7);
    EXPECT_EQ(quorin::DisplayProfileBlock()[4999], 9);
}

TEST_F(StartSequenceTest, DamagedWorkStateIsDeleted)
{
    const std::string valid = std::string("\x82\0\0\0", 4) + std::string(5000, 'a');
    const std::string cases[] = {
        std::string(5000, '\0'),                         // stamp missing
        std::string("\x81\0\0\0", 4) + std::string(5000, 'a'), // wrong stamp
        valid + "x",                                     // too long
    };
    for (const std::string& content : cases)
    {
        SCOPED_TRACE(content.size());
        WriteFile("config/Quorin/quorin.tra", content);
        EXPECT_EQ(quorin::LoadWorkState(), 0);
        EXPECT_FALSE(std::filesystem::exists(quorin::WorkStatePath()));
        // The wrong-stamp and too-long files carry 'a' in their body, so a zero here shows that no
        // part of a refused file reached the block.
        EXPECT_EQ(quorin::DisplayProfileBlock()[0], 0);
    }
    // Random bytes after a correct stamp are kept as an opaque block, never read as settings here.
    std::mt19937 random(5);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::string noise = std::string("\x82\0\0\0", 4);
    for (int i = 0; i < 5000; ++i)
        noise += static_cast<char>(random());
    WriteFile("config/Quorin/quorin.tra", noise);
    EXPECT_EQ(quorin::LoadWorkState(), 1);
}

TEST_F(StartSequenceTest, KeepOptionsOffWritesAndReadsNothing)
{
    WriteQuorinIni("OPTIONS", "CONSERVER LES OPTIONS", "0");
    quorin::SaveWorkState();
    EXPECT_FALSE(std::filesystem::exists(quorin::WorkStatePath()));
    WriteFile("config/Quorin/quorin.tra", std::string("\x82\0\0\0", 4) + std::string(5000, 'a'));
    EXPECT_EQ(quorin::LoadWorkState(), 0);
    // With the option off the load also answers 0, but this is not treated as damage: the
    // well-formed file stays on disk.
    EXPECT_TRUE(std::filesystem::exists(quorin::WorkStatePath()));
    EXPECT_EQ(quorin::DisplayProfileBlock()[0], 0);
}

} // namespace

namespace
{

TEST_F(StartSequenceTest, TelephoneRequestsRunInTheEntryStageInTheirOrder)
{
    quorin::Handlers() = quorin::ShellHandlers();
    quorin::StageServices() = quorin::StageHooks();
    // Starting in another stage makes the stage recorded by the handlers meaningful: the 1 in the
    // expected pairs can only come from a switch made for the commands.
    quorin::WorkStage() = static_cast<int>(quorin::Stage::Analysis);
    std::vector<std::pair<int, int>> ran; // command, stage
    // Command 46 gets a recorder too, so its absence from the expected list shows that it was not
    // run.
    for (int command : {50, 46, 4})
        quorin::Handlers().entry.commands[command] = [&ran](int c) {
            ran.emplace_back(c, quorin::WorkStage());
            return 1;
        };
    quorin::ProcessCommandLine(" -exportcati -importcati");
    EXPECT_TRUE(quorin::TelephoneExchangeAsked());
    // Without a survey nothing runs.
    quorin::RunTelephoneRequests();
    EXPECT_TRUE(ran.empty());
    quorin::StageServices().hasQuestionnairePath = [] { return true; };
    // The earlier call without a survey must leave the requests pending, since this one runs them
    // without the command line being read again.
    quorin::RunTelephoneRequests();
    // The import (50) comes before the export (4) although the command line names the export
    // first: the order is fixed, not taken from the line.
    const std::vector<std::pair<int, int>> expected = {{50, 1}, {4, 1}};
    EXPECT_EQ(expected, ran);
    quorin::Start() = quorin::StartRequest();
    EXPECT_FALSE(quorin::TelephoneExchangeAsked());
    // The handlers hold a reference to the local list, so they have to be dropped before the test
    // returns.
    quorin::Handlers() = quorin::ShellHandlers();
    quorin::StageServices() = quorin::StageHooks();
    quorin::WorkStage() = static_cast<int>(quorin::Stage::None);
}

} // namespace

namespace
{

TEST_F(StartSequenceTest, TheTelephoneImportGoesStraightToTheTextImportWhenOneIsGiven)
{
    quorin::Handlers() = quorin::ShellHandlers();
    quorin::StageServices() = quorin::StageHooks();
    quorin::StageServices().hasQuestionnairePath = [] { return true; };
    int menuImports = 0, directImports = 0;
    quorin::Handlers().entry.commands[50] = [&menuImports](int) { return ++menuImports; };
    // When this direct import is set it takes the place of entry command 50; both are installed
    // here so that the counters tell which one ran.
    quorin::TelephoneAnswersImport() = [&directImports] { return ++directImports; };
    quorin::ProcessCommandLine(" -importcati");
    quorin::RunTelephoneRequests();
    // This hook lies outside the handler tables, so resetting those would leave it pointing at a
    // local counter.
    quorin::TelephoneAnswersImport() = nullptr;
    EXPECT_EQ(0, menuImports); // the menus' command first offers the import methods
    EXPECT_EQ(1, directImports);
    quorin::Start() = quorin::StartRequest();
    quorin::Handlers() = quorin::ShellHandlers();
    quorin::StageServices() = quorin::StageHooks();
    quorin::WorkStage() = -1;
}

} // namespace
