#pragma once

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "core/Service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Records the messages shown, with their arguments filled in.
class MeansTestMessages : public quorin::ShellMessages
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

struct MeansQuestion
{
    int type = 1;
    const char* name = "Q";
    const char* categories = "";
    int categoryCount = 0;
    int maxAnswers = 1;
    int numberKind = 4;
};

// A survey in a private folder, written by the document's own writers and
// attached to the tabulation engine, every engine setting at its default;
// the tables of means and their services installed as the program does.
class MeansFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    int AddQuestion(const MeansQuestion& question);
    void Open();
    // One observation: the bytes of each question's field in order.
    void Append(const std::vector<std::vector<unsigned char>>& fields);
    // A numeric field of storage 4 (double); the missing value for NaN.
    static std::vector<unsigned char> Number(double value);
    static std::string Utf8(const std::string& bytes);

    quorin::SurveyDocument doc;
    std::string folder;
    MeansTestMessages messages;

private:
    std::unique_ptr<ScopedService<quorin::ShellMessages>> installed;
    quorin::FrameOnlyCharts frameCharts;
    std::unique_ptr<ScopedService<quorin::ResultCharts>> installedCharts;
};
