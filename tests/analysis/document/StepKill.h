#pragma once

// A writer of a survey's files run in a forked child that dies at a step of
// their placement, for the tests that open what each kill left.
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "survey/answers/AnswerSet.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs write in a child that is killed at the first step where dies says so;
// true when it was. A child left alive must have written (write true).
inline bool KilledInChild(const std::function<bool(answer_set::Step)>& dies, const std::function<bool()>& write)
{
    const pid_t child = fork();
    if (child == 0)
    {
        answer_set::SetStepHook([dies](answer_set::Step step) {
            if (dies(step))
                raise(SIGKILL);
        });
        _exit(write() ? 0 : 2);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (!WIFSIGNALED(status))
    {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed";
    }
    return WIFSIGNALED(status);
}

// Dies at that step (never, without one).
inline std::function<bool(answer_set::Step)> AtStep(std::optional<answer_set::Step> stop)
{
    return [stop](answer_set::Step step) { return stop && step == *stop; };
}

// Runs write in a child killed at its n-th point (from 0): a point is every
// step a set's writer reaches and every rename of a file, so that run for
// n = 0, 1, ... until the child lives, it is killed once at each, steps or
// not. True when it was killed.
bool KilledAtPoint(int n, const std::function<bool()>& write);

// What killed writers leave in a folder: kept copies (".old", ".undo") and
// temporary files (".<name>.XXXXXX").
inline std::vector<std::string> KillLeftovers(const std::string& folder)
{
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (name[0] == '.' || extension == ".old" || extension == ".undo")
            left.push_back(name);
    }
    return left;
}

// The opening of a survey without its dialogs, to judge what a kill left.
class QuietSurveyOpening : public quorin::SurveyOpeningServices
{
public:
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(quorin::SaveDialogKind, const std::string&, const std::string&, quorin::SaveChoice&) override
    {
        return false;
    }
    int AskYesNoCancel(const char*) override { return 0; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return -1; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "test"; }
};
