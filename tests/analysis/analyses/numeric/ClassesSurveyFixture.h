#pragma once

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"

#include <gtest/gtest.h>

#include <memory>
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

private:
    std::unique_ptr<ScopedService<quorin::ShellMessages>> installed;
};
