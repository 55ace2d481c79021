/*
 * Pins down how the argument list turns into the run's options, mostly through tables that give
 * the arguments and the expected fields side by side. The stage text the parser yields, such as
 * "23", is also what the lock mode and stage list rules are tested on. Everything passes in and
 * out as plain values, and the study files named need not exist.
 */
#include "shell/app/CommandLine.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandLineTest, LaterArgumentsOverwriteAndUnknownOptionsAreIgnored)
{
    const CommandLine line = ParseCommandLine(
        {"a.hyp", "-stades12", "-stade3", "-vue7", "-a", "-recalcul", "-langEN", "b.hyp", "-Interview", "-interview2"});
    EXPECT_EQ(line.studyPath, "b.hyp");
    // Two file arguments follow two rules: the last one, b.hyp, becomes the study, while the first
    // one, a.hyp, stays as the framework file.
    EXPECT_EQ(line.frameworkFile, "a.hyp");
    EXPECT_EQ(line.allowedStages, "12");
    EXPECT_EQ(line.startStage, 3);
    EXPECT_EQ(line.viewNumber, 7);
    EXPECT_FALSE(line.interactiveImport);
    EXPECT_TRUE(line.recalculateOnOpen);
    EXPECT_EQ(line.dataLanguage, "EN");
    // "-Interview" differs in letter case and "-interview2" has a tail; the option must match as a
    // whole, so neither counts.
    EXPECT_FALSE(line.interview);
    EXPECT_FALSE(line.IsReaderMode());
}

// Rows are filled by position, so the order of the fields is the order of the columns. Several
// neighbours are strings, and swapping two of them would still compile.
struct OptionCase
{
    std::vector<std::string> arguments;
    std::string allowedStages;
    // 0 stands for no start stage, whether the option is absent, has no number or has an
    // unreadable one.
    int startStage;
    // -1 means the option was not given. "-vuex" gives 0 instead: the option is there but its
    // number cannot be read.
    int viewNumber;
    bool interview;
    std::string readerFile;
    std::string scriptFile;
    std::string studyPath;
    std::string frameworkFile;
    bool cati;
};

TEST(CommandLineTest, OptionTable)
{
    // Some rows turn on order: a bare "-stades" after "-stades12" empties the list again, whereas
    // a reader file switches interview off whether it comes before or after it.
    const OptionCase cases[] = {
        {{}, "", 0, -1, false, "", "", "", "", false},
        {{"-stades"}, "", 0, -1, false, "", "", "", "", false},
        {{"-stades12", "-stades"}, "", 0, -1, false, "", "", "", "", false},
        // "stades" is tried before "stade": never a start stage.
        {{"-stades4"}, "4", 0, -1, false, "", "", "", "", false},
        {{"-stade"}, "", 0, -1, false, "", "", "", "", false},
        {{"-stadex"}, "", 0, -1, false, "", "", "", "", false},
        {{"-vuex"}, "", 0, 0, false, "", "", "", "", false},
        {{"-vue12"}, "", 0, 12, false, "", "", "", "", false},
        {{"-interview"}, "", 0, -1, true, "", "", "", "", false},
        {{"-interview", "-reader/r/lecteur.ini"}, "", 0, -1, false, "/r/lecteur.ini", "", "", "", false},
        {{"-reader/r/l.ini", "-interview"}, "", 0, -1, false, "/r/l.ini", "", "", "", false},
        {{"-cati"}, "", 0, -1, false, "", "", "", "", true},
        {{"-Cati", "-catix"}, "", 0, -1, false, "", "", "", "", false},
        {{"-script/s/run.bas"}, "", 0, -1, false, "", "/s/run.bas", "", "", false},
        // An absolute path is a file, not a switch.
        {{"/x/s.hyp"}, "", 0, -1, false, "", "", "/x/s.hyp", "/x/s.hyp", false},
        {{"/x/a.hyp", "/y/b.hyp"}, "", 0, -1, false, "", "", "/y/b.hyp", "/x/a.hyp", false},
        // The framework's own switches mean nothing here.
        {{"-p", "-dde", "-Embedding", "-Register", "-"}, "", 0, -1, false, "", "", "", "", false},
    };
    for (const OptionCase& c : cases)
    {
        std::string joined;
        for (const std::string& a : c.arguments)
            joined += a + " ";
        SCOPED_TRACE(joined);
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.allowedStages, c.allowedStages);
        EXPECT_EQ(line.startStage, c.startStage);
        EXPECT_EQ(line.viewNumber, c.viewNumber);
        EXPECT_EQ(line.interview, c.interview);
        EXPECT_EQ(line.readerFile, c.readerFile);
        EXPECT_EQ(line.scriptFile, c.scriptFile);
        EXPECT_EQ(line.studyPath, c.studyPath);
        EXPECT_EQ(line.frameworkFile, c.frameworkFile);
        EXPECT_EQ(line.cati, c.cati);
    }
}

TEST(CommandLineTest, DataLockModeTable)
{
    // Without sharing every row gives 2. With sharing, an empty list or one holding 1 or 4 also
    // gives 2, the lists "2" and "23" give 1, and "5" alone gives 0. So "13" is 2 because of its
    // 1, although 3 is in "23" as well.
    struct Case
    {
        const char* stages;
        bool share;
        int mode;
    } cases[] = {
        {"13", true, 2}, {"23", true, 1}, {"23", false, 2}, {"5", true, 0},
        {"5", false, 2}, {"", true, 2},   {"4", true, 2},   {"2", true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.stages) + (c.share ? " shared" : " exclusive"));
        EXPECT_EQ(ComputeDataLockMode(c.stages, c.share), c.mode);
    }
}

TEST(CommandLineTest, StageListRules)
{
    // An empty list means no restriction, so any stage asked about is in it.
    EXPECT_TRUE(IsStageInList("", 3));
    EXPECT_TRUE(IsStageInList("23", 3));
    EXPECT_FALSE(IsStageInList("23", 1));
    // The list is read digit by digit: "23" holds 2 and 3, and 12 is no entry of it.
    EXPECT_FALSE(IsStageInList("23", 12));
    EXPECT_EQ(CountStagesInList("2"), 1);
    // The letter is skipped and the repeated 2 counts once.
    EXPECT_EQ(CountStagesInList("2a2"), 1);
    // An empty list allows several stages, so it must not pass for a run limited to a single one.
    EXPECT_GT(CountStagesInList(""), 1);
}

} // namespace

namespace
{

// "-h" and "--help" ask for the usage wherever they stand; other switches,
// and a study named "h", do not. The usage is in the program's French and
// names both.
TEST(CommandLineTest, HelpSwitchesAskForTheUsage)
{
    // The match is on the whole argument: "-hyp" begins with "-h" and "-help" lacks a dash, and
    // neither asks for the usage.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"--help"}, true},        {{"-h"}, true},          {{"enquete.hyp", "-h"}, true},
        {{"enquete.hyp"}, false},  {{"h"}, false},          {{"-help"}, false},
        {{"-hyp"}, false},         {{}, false},
    };
    for (const auto& [arguments, asks] : cases)
    {
        SCOPED_TRACE(arguments.empty() ? std::string("(none)") : arguments.back());
        EXPECT_EQ(AsksForUsage(arguments), asks);
    }
    const std::string usage = CommandLineUsage();
    EXPECT_EQ(usage.rfind("Usage : talvek ", 0), 0u) << usage;
    EXPECT_NE(usage.find("-h, --help"), std::string::npos) << usage;
}

} // namespace
