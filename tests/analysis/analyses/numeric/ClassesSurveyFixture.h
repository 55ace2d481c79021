#pragma once

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A survey in a private folder under the test output, written by the
// document's own writers and attached to the tabulation engine, for the
// classification, numeric classes and chooser tests.
class ClassesMessages : public quorin::ShellMessages
{
public:
    void ShowMessage(const quorin::ShellMessage& message) override
    {
        shown.push_back(quorin::FillPlaceholders(message.frenchText, message.arguments));
    }
    bool ChooseFileToOpen(const std::string&, const std::string&, const std::string&, const std::string&,
                          std::string*) override
    {
        return false;
    }
    bool IsLocateKeyHeld() override { return false; }

    std::vector<std::string> shown;
};

// The program around the survey document for a test that opens a survey: no
// dialog, no stage, every question answered no; installed while it lives.
class ClassesQuietOpening : public quorin::SurveyOpeningServices,
                            public quorin::DocumentPrompts,
                            public quorin::SurveyPasswordDialogs,
                            public quorin::SurveyViews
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
    bool AskOpenLockedSurvey() override { return true; }
    bool AskYesNo(int, const char*) override { return false; }
    quorin::PasswordSetAnswer AskNewPassword(bool, bool) override { return {}; }
    std::optional<std::string> AskPassword(const std::string&, bool) override { return std::nullopt; }
    bool IsViewOpen(quorin::ViewKind) override { return false; }
    void SendToView(quorin::ViewKind, unsigned) override {}
    void CloseView(quorin::ViewKind) override {}
    void RecomputeAnalysisResult() override {}
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string&) override {}
    std::string GetMenuItemText(int) override { return ""; }

private:
    ScopedService<quorin::SurveyOpeningServices> openingService{this};
    ScopedService<quorin::DocumentPrompts> promptsService{this};
    ScopedService<quorin::SurveyPasswordDialogs> passwordsService{this};
    ScopedService<quorin::SurveyViews> viewsService{this};
};

struct ClassesQuestion
{
    int type = 4;
    const char* name = "Q";
    const char* categories = "";
    int categoryCount = 0;
    int numberKind = 4;
};

class ClassesSurveyFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    int AddQuestion(const ClassesQuestion& spec);
    void Open();
    // One observation: each question's value (a category code for a closed
    // question, 0 none; 32767 a missing number).
    void Append(const std::vector<double>& values);

    quorin::SurveyDocument doc;
    std::string folder;
    ClassesMessages messages;
    ClassesQuietOpening quiet;

private:
    std::unique_ptr<ScopedService<quorin::ShellMessages>> installed;
};
