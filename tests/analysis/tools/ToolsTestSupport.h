#pragma once

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"
#include "tests/analysis/EnglishPaperTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The messages shown, with their arguments filled in.
class ShownMessages : public quorin::ShellMessages
{
public:
    void ShowMessage(const quorin::ShellMessage& message) override
    {
        shown.push_back(quorin::FillPlaceholders(message.frenchText, message.arguments));
    }
    bool ChooseFileToOpen(const std::string&, const std::string&, const std::string&, const std::string&,
                          std::string* chosen) override
    {
        if (chosenFile.empty())
            return false;
        *chosen = chosenFile;
        return true;
    }
    bool IsLocateKeyHeld() override { return false; }

    std::vector<std::string> shown;
    std::string chosenFile;
};

// Yes/no questions answered from a list (yes when it runs out), each recorded.
class ScriptedPrompts : public quorin::DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return false; }
    bool AskYesNo(int, const char* frenchText) override
    {
        asked.emplace_back(frenchText);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::vector<bool> answers;
    std::vector<std::string> asked;
};

// The opening of a survey without its dialogs: nothing chosen, no stage.
class QuietOpening : public quorin::SurveyOpeningServices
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

struct ToolQuestion
{
    int type = 1;
    const char* name = "Q";
    int maxAnswers = 1;
    int numberKind = 2;
    const char* categories = "";
    int categoryCount = 0;
    int codeLength = 8;
};

// A survey with real files in a private folder under the build tree; the
// pipeline's process-wide state reset and its kinds registered.
class ToolsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void AddQuestion(const ToolQuestion& fields);
    // Lays the questions out and names the files (survey "s" in the folder);
    // the questionnaire file is written so that saving has a target.
    void Open();
    // Appends an observation: the record's fields from bytes (after the
    // 16-byte header) and its '*'-ended texts.
    void AppendObservation(const std::vector<unsigned char>& fields, const std::string& texts = "");
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    std::string ReadFile(const std::string& path) const;
    void WriteFile(const std::string& path, const std::string& bytes) const;
    // The bytes of record i of the answers file (header included).
    std::vector<unsigned char> Record(int i);

    quorin::SurveyDocument doc;
    std::string folder;
    ShownMessages messages;
    ScriptedPrompts prompts;
    QuietOpening opening;

private:
    std::unique_ptr<ScopedService<quorin::SurveyOpeningServices>> installedOpening;
    std::unique_ptr<ScopedService<quorin::ShellMessages>> installedMessages;
    std::unique_ptr<ScopedService<quorin::DocumentPrompts>> installedPrompts;
};

