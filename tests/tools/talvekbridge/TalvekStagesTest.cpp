/*
 * Checks how the main program is started on a survey: which arguments it gets, where it is looked
 * for, that it is waited for and what is said when it cannot start. The first two are tested as
 * plain functions; the run itself is tested with a small shell script in the program's place. That
 * script leaves files beside itself, and the tests read them to learn what it received and whether
 * it had finished. Each test works under its own emptied folder, so a trace found there comes from
 * the present run.
 */
#include "tools/talvekbridge/TalvekStages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using talvekbridge::StagesOutcome;
using talvekbridge::StagesRequest;
namespace fs = std::filesystem;

// The old folder is removed first because several checks rest on a file being absent, and one left
// by an earlier run would break them.
fs::path EmptyFolder(const std::string& name)
{
    const fs::path folder = fs::path(SUITE_OUTPUT_DIR) / "stages" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A stand-in for the main program at `program`: it writes each argument it
// got on a line of arguments.txt beside it, then, a moment later, ended.txt,
// and ends with `status`.
void WriteStandIn(const fs::path& program, int status)
{
    const fs::path folder = program.parent_path();
    // The shell's printf repeats its format for each argument, and the quoted "$@" keeps an
    // argument with blanks in one piece, so one line means one argument. The pause gives a caller
    // that does not wait time to return before ended.txt exists.
    WriteText(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (folder / "arguments.txt").string() +
                           "'\nsleep 1\necho done > '" + (folder / "ended.txt").string() + "'\nexit " +
                           std::to_string(status) + "\n");
    // A file made by a stream has no execute permission, and without it the search would pass over
    // the script.
    fs::permissions(program, fs::perms::owner_all);
}

// A survey's questionnaire in its own folder, with its study beside it or not.
fs::path WriteSurvey(const fs::path& folder, const std::string& name, bool withStudy)
{
    fs::create_directories(folder);
    WriteText(folder / (name + ".que"), "[Questionnaire]\n");
    // The study is tied to the questionnaire only by having the same folder and base name, with
    // another extension.
    if (withStudy)
        WriteText(folder / (name + ".hyp"), "<talvek/>\n");
    return folder / (name + ".que");
}

// Joins the items with a line end after each, the same form as arguments.txt, so one helper serves
// for both comparisons and a failure shows readable lines.
std::string Lines(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + "\n";
    return text;
}

TEST(TalvekStages, TheArgumentsOpenTheStudyAtTheStageAsTheProgramsOwnCommandLine)
{
    const fs::path folder = EmptyFolder("arguments");
    const std::string withStudy = WriteSurvey(folder / "a", "enquete", true).string();
    const std::string withoutStudy = WriteSurvey(folder / "b", "enquete", false).string();
    const std::string study = (folder / "a" / "enquete.hyp").string();
    struct Case
    {
        const char* what;
        StagesRequest request;
        std::vector<std::string> expected;
    };
    // The request holds the questionnaire, the stages to offer, the one stage to open and the
    // language. A list such as "235" gives -stades235, while a single stage 4 gives -stade4; an
    // empty language adds no argument. The study replaces the questionnaire only when its file
    // exists, which is why the two surveys sit in separate folders.
    const Case cases[] = {
        {"the forms, from the design stage", {withStudy, "", 1, "FR"}, {"/p/talvek", study, "-stade1", "-langFR"}},
        {"the dashboards, from the analysis stage", {withStudy, "", 4, "EN"}, {"/p/talvek", study, "-stade4", "-langEN"}},
        {"the operator module: its stages offered", {withStudy, "235", 0, "FR"},
         {"/p/talvek", study, "-stades235", "-langFR"}},
        {"every stage offered, no language", {withStudy, "12345", 0, ""}, {"/p/talvek", study, "-stades12345"}},
        {"a survey without a study: the survey, whose study the program makes",
         {withoutStudy, "", 1, "FR"},
         {"/p/talvek", withoutStudy, "-stade1", "-langFR"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lines(talvekbridge::StageArguments("/p/talvek", c.request)), Lines(c.expected));
    }
}

TEST(TalvekStages, TheProgramIsLookedForBesideTheAnalysisProgramThenInItsOwnFolderBesideIt)
{
    const fs::path apps = EmptyFolder("find");
    const fs::path quorin = apps / "quorin";
    fs::create_directories(quorin);
    // The slash at the end must not matter: taking the parent of a path that ends in one gives the
    // same folder back, and the second place would then be sought inside quorin instead of beside
    // it.
    EXPECT_EQ(Lines(talvekbridge::MainProgramCandidates(quorin.string() + "/")),
              Lines({(quorin / "talvek").string(), (apps / "talvek" / "talvek").string()}));
    EXPECT_EQ(talvekbridge::FindMainProgram(quorin.string()), "");
    // A file that cannot be run, or a folder, is not the program.
    fs::create_directories(apps / "talvek" / "talvek");
    WriteText(quorin / "talvek", "not a program\n");
    // Without the execute permission the first place is no match, while the second is held by a
    // folder, so both are refused for different reasons.
    fs::permissions(quorin / "talvek", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(talvekbridge::FindMainProgram(quorin.string()), "");
    // The folder has to go because the script is now written as a file under that same name.
    fs::remove_all(apps / "talvek");
    fs::create_directories(apps / "talvek");
    WriteStandIn(apps / "talvek" / "talvek", 0);
    // The file that cannot be run is still in the first place, so this also shows that the search
    // goes on past it.
    EXPECT_EQ(talvekbridge::FindMainProgram(quorin.string()), (apps / "talvek" / "talvek").string());
    WriteStandIn(quorin / "talvek", 0);
    // Both places now hold a program that can be run, and the one beside the analysis program
    // wins.
    EXPECT_EQ(talvekbridge::FindMainProgram(quorin.string()), (quorin / "talvek").string());
}

TEST(TalvekStages, TheProgramGetsEachArgumentWholeAndIsWaitedFor)
{
    const fs::path folder = EmptyFolder("run");
    const fs::path program = folder / "bin" / "talvek";
    fs::create_directories(program.parent_path());
    WriteStandIn(program, 0);
    // Blanks, quotes and a semicolon in the survey's path stay in one argument.
    const fs::path survey = WriteSurvey(folder / "mes enquêtes; 'x'", "enquête \"a\"", true);
    // Starts with some text so that the later check proves the call empties the message on
    // success.
    std::string message = "x";
    const StagesOutcome outcome =
        talvekbridge::RunMainProgramStages(program.parent_path().string(), {survey.string(), "", 4, "FR"}, &message);
    EXPECT_EQ(outcome, StagesOutcome::Ended);
    EXPECT_EQ(message, "");
    // Written after the script's pause, this file exists only if the call waited for the end.
    EXPECT_TRUE(fs::exists(program.parent_path() / "ended.txt")) << "returned before the program ended";
    // The extension is replaced on a copy, so the survey's own path is left as it was.
    const fs::path study = fs::path(survey).replace_extension(".hyp");
    // Three lines, not four: the shell does not count the program's own path among the arguments.
    EXPECT_EQ(ReadText(program.parent_path() / "arguments.txt"), Lines({study.string(), "-stade4", "-langFR"}));
}

TEST(TalvekStages, WhatCannotBeStartedIsSaidAndNothingRuns)
{
    const fs::path folder = EmptyFolder("refused");
    const fs::path survey = WriteSurvey(folder / "survey", "enquete", true);
    // This folder has no program, and neither has the talvek folder beside it, so both places fail
    // and both are named in the message.
    const fs::path empty = folder / "empty";
    fs::create_directories(empty);
    const fs::path program = folder / "bin" / "talvek";
    fs::create_directories(program.parent_path());
    WriteStandIn(program, 3);
    struct Case
    {
        const char* what;
        std::string programFolder;
        std::string questionnaire;
        StagesOutcome expected;
        std::string message;
    };
    // One thing is wrong at a time: the first case has a good survey, and the other two have a
    // program that could run.
    const Case cases[] = {
        {"no program", empty.string(), survey.string(), StagesOutcome::NoProgram,
         "the program 'talvek' is not installed (looked for as " + (empty / "talvek").string() + " " +
             (folder / "talvek" / "talvek").string() + ")"},
        {"no questionnaire file", program.parent_path().string(), (folder / "none.que").string(),
         StagesOutcome::NoSurvey, "no questionnaire file '" + (folder / "none.que").string() + "'"},
        {"an empty path", program.parent_path().string(), "", StagesOutcome::NoSurvey, "no questionnaire file ''"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string message;
        EXPECT_EQ(talvekbridge::RunMainProgramStages(c.programFolder, {c.questionnaire, "235", 0, "FR"}, &message),
                  c.expected);
        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(fs::exists(program.parent_path() / "arguments.txt")) << "the program was started";
    }
    // A program that ended badly has still been run and waited for: its status is told.
    std::string message;
    // This run must stay after the loop, since it creates the arguments.txt whose absence is
    // checked there.
    EXPECT_EQ(talvekbridge::RunMainProgramStages(program.parent_path().string(), {survey.string(), "", 1, ""},
                                                 &message),
              StagesOutcome::Ended);
    // The outcome says only that the program ran to its end, so a status other than zero can be
    // learnt from the message alone.
    EXPECT_EQ(message, program.string() + " ended with status 3");
    EXPECT_TRUE(fs::exists(program.parent_path() / "ended.txt"));
}

} // namespace
