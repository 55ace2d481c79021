#pragma once

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Records the messages shown, with their arguments filled in.
class RecordedMessages : public quorin::ShellMessages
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

class AnsweredPrompts : public quorin::DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override
    {
        asked++;
        return openAnyway;
    }
    bool AskYesNo(int, const char* text) override
    {
        lastQuestion = text != nullptr ? text : "";
        return true;
    }

    std::string lastQuestion;
    bool openAnyway = false;
    int asked = 0;
};

struct QuestionFields
{
    int type = 1;
    int maxAnswers = 1;
    int numberKind = 2;
    int lines = 2;
    int codeLength = 49;
    const char* name = "Q";
    const char* categories = "";
    int categoryCount = 0;
};

// Appends a question built from the fields to the document's questionnaire.
void AppendTestQuestion(quorin::SurveyDocument& doc, const QuestionFields& fields);

// A survey in a private folder: questions built in memory, files written by
// the document's own writers. Messages are recorded.
class DocumentFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void AddQuestion(const QuestionFields& fields) { AppendTestQuestion(doc, fields); }
    // Lays the questions out and names the files (survey "s" in the folder).
    void Open();
    // Appends an observation: the record's fields from bytes (after the
    // 16-byte header) and its '*'-ended texts.
    void AppendObservation(const std::vector<unsigned char>& fields, const std::string& texts = "");
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    std::string ReadFile(const std::string& path) const;
    void WriteFile(const std::string& path, const std::string& bytes) const;

    quorin::SurveyDocument doc;
    std::string folder;
    RecordedMessages messages;
    AnsweredPrompts prompts;

private:
    std::unique_ptr<ScopedService<quorin::ShellMessages>> installedMessages;
    std::unique_ptr<ScopedService<quorin::DocumentPrompts>> installedPrompts;
};
