#pragma once

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/Regional.h"
#include "core/Service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Records the messages shown, with their arguments filled in (UTF-8).
class RegressionMessages : public quorin::ShellMessages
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
class RegressionQuietOpening : public quorin::SurveyOpeningServices,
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

// A survey of numeric questions (stored as doubles) in a private folder,
// written by the document's own writers and attached to the tabulation
// engine; the regression's state and settings back to their defaults
// around each test.
class RegressionFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A numeric question of storage 4 (double).
    int AddNumeric(const char* name);
    void Open();
    // One observation: one value per question (32767 for no answer).
    void Append(const std::vector<double>& values);
    // Columns of values, one question each, then the survey opened.
    void MakeSurvey(const std::vector<const char*>& names, const std::vector<std::vector<double>>& columns);
    static std::string Utf8(const std::string& bytes);
    // A copy of the sample survey of data/samples in the folder, opened.
    void OpenSampleSurvey();

    quorin::SurveyDocument doc;
    std::string folder;
    RegressionMessages messages;

private:
    std::unique_ptr<ScopedService<quorin::ShellMessages>> installed;
    quorin::DisplaySwitches savedDisplay;
};
