/*
 * Kills a rewrite of the survey at chosen steps and checks that opening it afterwards gives one
 * whole version, the one before or the one after. SetUp saves a survey of 400 observations and
 * keeps the bytes of its three files. For each case PutBeforeBack restores them, ChangeKilled
 * forks a child that changes and saves the survey until it is killed, and OpenedWhole loads what
 * is left on disk. The values depend only on the observation's number, so any record can be
 * checked without a stored copy. The turning point is the step AnswersPlaced: from there on the
 * new version must open.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswerSet.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quorin;
namespace layout = answer_layout;

namespace
{

// A survey saved with its answers, changed by a data tool in a child process
// killed at a chosen step of the rewrite's placement; the files the kill left
// are then opened through the program's own opening.
class KilledRewriteTest : public ToolsFixture
{
protected:
    static constexpr int Count = 400;

    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 1, .name = "C", .categories = "a ; b ; c ;", .categoryCount = 3});
        AddQuestion({.type = 4, .name = "N", .numberKind = 2});
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 6, .name = "T2"});
        Open();
        for (int i = 0; i < Count; i++)
        {
            // Field offsets count from the start of the record, whose first 16 bytes are not part
            // of the fields given here, hence the subtraction of 16. Observation 37, for example,
            // gets C = 2, N = 259 and the texts "un37|deux37*".
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            fields[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = static_cast<unsigned char>(i % 3 + 1);
            layout::StoreInt32(fields.data() + doc.Question(1).fieldOffset - 16, i * 7);
            AppendObservation(fields, "un" + std::to_string(i) + "|deux" + std::to_string(i) + "*");
        }
        // Saved before the files are read, so that the version kept in before is a complete one
        // that the program wrote itself.
        ASSERT_EQ(SaveSurvey(doc), 1);
        for (const std::string& path : Files())
            before.push_back(ReadFile(path));
        PrepareObservations(doc);
    }
    // The order matters: before holds the contents in the same order, and PutBeforeBack pairs them
    // by index.
    std::vector<std::string> Files() const { return {doc.surveyFileName, doc.answersFileName, doc.openAnswersFileName}; }
    void PutBeforeBack()
    {
        // Only these three files are restored. Others that a killed child left in the folder have
        // to be removed by the opening, which OpenedWhole checks.
        for (std::size_t k = 0; k < before.size(); k++)
            WriteFile(Files()[k], before[k]);
    }
    // The tool's work in the child: a numeric variable appended, or T1 deleted.
    static bool Change(SurveyDocument& doc, bool append)
    {
        if (!append)
        {
            // Index 2 is T1, so the texts of an observation shrink from "un5|deux5*" to "deux5*".
            PendingMark(doc, 2) = MarkDeleted;
            return tools::ApplyVariableChanges(doc, ReformatWaitKind);
        }
        auto fresh = InitQuestion();
        CopyQuestion(*fresh, doc.questionTemplate);
        doc.questionTemplate.Type = 4;
        doc.questionTemplate.TypeNombre = 2;
        doc.questionTemplate.Variable.Set("NEW");
        doc.questionTemplate.Libelle.Set("NEW");
        std::vector<std::int32_t> values;
        // The values i * 3 are the ones OpenedWhole expects when it finds a variable called NEW.
        for (int i = 0; i < doc.observationCount; i++)
            values.push_back(i * 3);
        Pipeline().observationClassNumbers = std::move(values);
        Pipeline().combinationKind = ClassNumbersKind;
        Pipeline().nameGiven = true;
        return tools::AppendNewVariable(doc, ComputeWait) >= 0;
    }
    // Forks the change; the child dies at stop (or after delay microseconds).
    // True when the child was killed.
    bool ChangeKilled(bool append, std::optional<answer_set::Step> stop, int delay = -1)
    {
        // The child changes its own copy of doc. The parent's copy keeps describing the old
        // survey, so restoring the files is enough before the next case.
        const pid_t child = fork();
        if (child == 0)
        {
            // Installed in the child only, so the opening in the parent passes the same steps
            // without being killed. With an empty stop the hook lets every step pass.
            answer_set::SetStepHook([stop](answer_set::Step step) {
                if (stop && step == *stop)
                    raise(SIGKILL);
            });
            // Status 0 needs both the change and the save to succeed, and anything else ends with
            // 2. Using _exit keeps the child from running the rest of the tests.
            _exit(Change(doc, append) && SaveSurvey(doc) == 1 ? 0 : 2);
        }
        if (delay >= 0)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            // The child may already have ended by then. It has not been waited for, so its process
            // number is still its own and the signal has no effect; the function then returns
            // false.
            kill(child, SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (!WIFSIGNALED(status))
        {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the change failed";
        }
        return WIFSIGNALED(status);
    }
    // Opens the survey from its files: the names it has, and every 37th
    // observation checked against the version those names are.
    std::vector<std::string> OpenedWhole()
    {
        SurveyDocument reopened;
        // "refused" and, below, "unreadable" equal no expected list of names, so the caller's
        // comparison fails and shows the reason.
        if (LoadSurvey(reopened, doc.surveyFileName) != 1)
            return {"refused"};
        std::vector<std::string> names;
        for (int q = 0; q < reopened.QuestionCount(); q++)
            names.emplace_back(reopened.Question(q).Variable.Get());
        EXPECT_EQ(reopened.observationCount, Count);
        // Gives the index of a name, or names.size() when it is absent. The two flags below rest
        // on this, and so do the lookups of C and N, which are in every version.
        const auto place = [&names](const char* name) {
            return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        };
        const bool hasT1 = place("T1") < static_cast<int>(names.size());
        const bool hasNew = place("NEW") < static_cast<int>(names.size());
        // Steps of 37 check eleven observations, from 0 to 370, which also takes in all three
        // codes of C.
        for (int i = 0; i < reopened.observationCount; i += 37)
        {
            if (!ReadObservation(reopened, i))
                return {"unreadable"};
            const unsigned char* record = reopened.currentRecord.data();
            EXPECT_EQ(record[reopened.Question(place("C")).fieldOffset], i % 3 + 1) << i;
            EXPECT_EQ(layout::LoadInt32(record + reopened.Question(place("N")).fieldOffset), i * 7) << i;
            if (hasNew)
            {
                EXPECT_EQ(layout::LoadInt32(record + reopened.Question(place("NEW")).fieldOffset), i * 3) << i;
            }
            const std::string n = std::to_string(i);
            EXPECT_EQ(reopened.currentTexts, hasT1 ? "un" + n + "|deux" + n + "*" : "deux" + n + "*") << i;
        }
        for (const std::string& path : Files())
            EXPECT_FALSE(std::filesystem::exists(path + ".old")) << path << ": nothing kept once opened";
        // Searching from position 0 backwards finds ".s." only at the very start, so the result is
        // 0 exactly for names that begin with it.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().rfind(".s.", 0), 0u)
                << entry.path() << ": a killed writer's file left after the opening";
        return names;
    }

    std::vector<std::string> before;
};

struct RewriteKill
{
    bool append;
    // The step at which the child dies. Empty means that it runs to its end, saving included.
    std::optional<answer_set::Step> stop;
    bool changed;
};

TEST_F(KilledRewriteTest, ARewriteKilledAtEachStepOpensAsTheSurveyBeforeOrAfter)
{
    using answer_set::Step;
    const std::vector<std::string> old{"C", "N", "T1", "T2"};
    const std::vector<std::string> appended{"C", "N", "T1", "T2", "NEW"};
    const std::vector<std::string> deleted{"C", "N", "T2"};
    // The expected version switches at AnswersPlaced for both changes. KeptAside and
    // OpenAnswersPlaced are listed for the deletion only, the change that alters the texts.
    const RewriteKill kills[] = {
        {true, Step::QuestionnaireKept, false},
        {true, Step::QuestionnairePlaced, false},
        {true, Step::AnswersPlaced, true},
        {true, std::nullopt, true},
        {false, Step::QuestionnaireKept, false},
        {false, Step::QuestionnairePlaced, false},
        {false, Step::KeptAside, false},
        {false, Step::OpenAnswersPlaced, false},
        {false, Step::AnswersPlaced, true},
        {false, std::nullopt, true},
    };
    for (const RewriteKill& k : kills)
    {
        SCOPED_TRACE(std::string(k.append ? "append" : "delete") + " at " +
                     std::to_string(k.stop ? static_cast<int>(*k.stop) : 0));
        PutBeforeBack();
        // The child must be killed exactly when a step was given. A step that the change does not
        // pass through would let the child finish and stop the test here, instead of passing
        // unnoticed.
        ASSERT_EQ(ChangeKilled(k.append, k.stop), k.stop.has_value()) << "the child reached the step";
        EXPECT_EQ(OpenedWhole(), k.changed ? (k.append ? appended : deleted) : old);
    }
}

// Kills at random moments of "append a variable, save" and "delete it,
// save": every opening is one whole version. Long: run by name.
TEST_F(KilledRewriteTest, DISABLED_RandomKillsOfAppendAndDeleteOpenWhole)
{
    const std::vector<std::string> old{"C", "N", "T1", "T2"};
    const std::vector<std::string> appended{"C", "N", "T1", "T2", "NEW"};
    const std::vector<std::string> deleted{"C", "N", "T2"};
    // The fixed seed repeats the same delays, from 0 to 29,999 microseconds, though the point each
    // one hits still depends on the machine.
    std::mt19937 random(147);
    for (int round = 0; round < 150; round++)
    {
        SCOPED_TRACE(round);
        PutBeforeBack();
        const bool append = round % 2 == 0;
        (void)ChangeKilled(append, std::nullopt, static_cast<int>(random() % 30000));
        const std::vector<std::string> opened = OpenedWhole();
        // A kill at an unknown moment may leave either version. OpenedWhole has already checked
        // the values against the names it found, so a mixture of the two fails there.
        EXPECT_TRUE(opened == old || opened == (append ? appended : deleted)) << opened.size();
    }
}

} // namespace
