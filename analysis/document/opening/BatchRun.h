#pragma once

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/shell/ShellMessages.h"

#include <optional>
#include <string>
#include <utility>

// The program around the survey document for a run without windows or a user
// to ask (the demonstration, the benchmarks): no dialog, no stage, no view; a
// locked survey is opened anyway and every other question gets the one answer
// given.
namespace quorin
{

class BatchRun : public SurveyOpeningServices,
                 public DocumentPrompts,
                 public SurveyPasswordDialogs,
                 public SurveyViews
{
public:
    // userName goes into the survey's history and lock; yes answers the
    // yes/no questions (and yes/no/cancel ones) with yes, otherwise no.
    BatchRun(std::string userName, bool yes) : user(std::move(userName)), answer(yes) {}
    // Installs the four services for the rest of the run.
    void Install();

    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice&) override { return false; }
    int AskYesNoCancel(const char*) override { return answer ? 1 : 0; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return -1; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return user; }
    bool AskOpenLockedSurvey() override { return true; }
    bool AskYesNo(int, const char*) override { return answer; }
    PasswordSetAnswer AskNewPassword(bool, bool) override { return {}; }
    std::optional<std::string> AskPassword(const std::string&, bool) override { return std::nullopt; }
    bool IsViewOpen(ViewKind) override { return false; }
    void SendToView(ViewKind, unsigned) override {}
    void CloseView(ViewKind) override {}
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return ""; }

private:
    std::string user;
    bool answer;
};

// The messages of a batch run, one a line on the error output; each text goes
// through toOutput first when one is given (code-page bytes to the terminal's
// encoding, say). No file dialog.
class BatchMessages : public ShellMessages
{
public:
    using Conversion = std::string (*)(const std::string&);
    explicit BatchMessages(Conversion toOutput = nullptr) : convert(toOutput) {}
    // Installs the service for the rest of the run.
    void Install();

    void ShowMessage(const ShellMessage& message) override;
    bool ChooseFileToOpen(const std::string&, const std::string&, const std::string&, const std::string&,
                          std::string*) override
    {
        return false;
    }
    bool IsLocateKeyHeld() override { return false; }

private:
    Conversion convert;
};

} // namespace quorin
