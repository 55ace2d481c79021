#pragma once

#include "tests/analysis/analyses/factor/FactorTestSupport.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"

#include <string>
#include <vector>

// The program around the survey document while a survey is saved or opened:
// no dialog, no stage, every question answered no.
class McaQuietOpening : public quorin::SurveyOpeningServices,
                        public quorin::DocumentPrompts,
                        public quorin::SurveyPasswordDialogs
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

private:
    ScopedService<quorin::SurveyOpeningServices> openingService{this};
    ScopedService<quorin::DocumentPrompts> promptsService{this};
    ScopedService<quorin::SurveyPasswordDialogs> passwordsService{this};
};

// The factor fixture with closed questions and the multiple correspondence
// analysis freed around each test.
class McaFixture : public FactorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Two single-answer questions of the given categories, one row per
    // observation (0 an unanswered question), the questions chosen.
    void ClosedSurvey(int firstCategories, int secondCategories, const std::vector<std::vector<double>>& rows);
    // Q1 = 1,1,2,2,1,2 and Q2 = 1,2,3,1,2,3, every observation answering.
    void SixObservations();
    // Prepared and computed.
    void Computed();
    // The lines of a text ended by CR LF.
    static std::vector<std::string> Lines(const std::string& text);

    McaQuietOpening opening;
};
