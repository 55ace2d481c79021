#pragma once

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/WinTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <optional>
#include <string>
#include <vector>


// Records the messages shown, with their arguments filled in.
class TabulationMessages : public quorin::ShellMessages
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
class QuietOpening : public quorin::SurveyOpeningServices,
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

// Opens a copy of the sample survey of data/samples in folder.
inline void OpenSampleSurveyCopy(quorin::SurveyDocument& doc, const std::string& folder)
{
    for (const char* extension : {".que", ".rep", ".ouv"})
        std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                   folder + "/enquete" + extension);
    doc.surveyFileName = folder + "/enquete.que";
    quorin::OpenSurvey(doc, quorin::OpenNamed);
}

// A bare main window, for the status line, while it lives; the one before
// comes back after it.
class ScopedMainWindow
{
public:
    ScopedMainWindow();
    ~ScopedMainWindow();
    ScopedMainWindow(const ScopedMainWindow&) = delete;
    ScopedMainWindow& operator=(const ScopedMainWindow&) = delete;
    platform::HWND Window() const { return window; }

private:
    platform::HWND window = nullptr;
    platform::HWND before = nullptr;
};

// A filter condition on a question, as reset and then included
// (connector -1 for the first of a filter); no category chosen yet.
FilterCondition ConditionOn(int connector, int question);
// Makes the survey's active filter keep the observations that gave category
// 1 of the question.
void FilterOnFirstCategory(quorin::SurveyDocument& doc, int question);

struct TestQuestion
{
    int type = 1;
    const char* name = "Q";
    const char* categories = "";
    int categoryCount = 0;
    int maxAnswers = 1;
    int numberKind = 2;
};

// A survey in a private folder, written by the document's own writers and
// attached to the tabulation engine; every engine setting back to its
// default around each test.
class TabulationFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    int AddQuestion(const TestQuestion& spec);
    void Open();
    // One observation: the bytes of each question's field in order.
    void Append(const std::vector<std::vector<unsigned char>>& fields);
    // A numeric field of storage 4 (double).
    static std::vector<unsigned char> Number(double value);
    // French text (UTF-8 in the sources) as the program's bytes, and back.
    static std::string Fr(const char* utf8);
    static std::string Utf8(const std::string& bytes);

    quorin::SurveyDocument doc;
    std::string folder;
    TabulationMessages messages;

private:
    std::unique_ptr<ScopedService<quorin::ShellMessages>> installed;
    // The charts the program installs until the statistical analyses draw them.
    quorin::FrameOnlyCharts frameCharts;
    std::unique_ptr<ScopedService<quorin::ResultCharts>> installedCharts;
};

// The tables of means by criteria as the analyses build them: only what
// they were asked to open is kept.
class OpenedMeans : public quorin::CategoryMeansServices
{
public:
    void Layout(int) override {}
    void Compute(int) override {}
    void Title(int) override {}
    void Comment(int) override {}
    std::string CellText(int, int, int) override { return {}; }
    bool WindowCommand(int, int) override { return false; }
    int Open(int kind) override
    {
        opened.push_back({kind, quorin::ChosenQuestions().MeansRowQuestion, quorin::ChosenQuestions().CriteriaList});
        return 1;
    }
    int Rebuild(int) override { return 0; }
    struct Opened
    {
        int kind;
        int row;
        std::vector<int> criteria;
    };
    std::vector<Opened> opened;
};
