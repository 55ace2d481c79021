#pragma once

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quorin
{
class SurveyViews;
}

// A file's bytes as they are (a listing, a transferred text); empty when absent.
inline std::string ReadTestFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records the utilities' messages with their arguments filled in.
class FactorMessages : public quorin::ShellMessages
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

// A survey of numeric questions in a private folder, written by the
// document's own writers and attached to the tabulation engine, on a
// headless display with the program's templates; every analysis setting back
// to its default around each test.
class FactorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A numeric question of storage 4 (double), or a closed one with categories.
    int AddNumeric(const char* name);
    int AddClosed(const char* name, const char* categories, int count);
    void Open();
    // One observation: a number per question (32767 a non-response); a
    // closed question takes the value as its category code.
    void Append(const std::vector<double>& values);
    // Observation i written again with these values.
    void Rewrite(int i, const std::vector<double>& values);
    // Five observations of x1, x2, x3, all answered.
    void SmallSurvey();
    std::vector<std::string> Boxes() const;
    static std::string Utf8(const std::string& bytes);

    quorin::SurveyDocument doc;
    std::string folder;
    std::vector<int> questions;
    FactorMessages messages;

private:
    std::unique_ptr<quorin::SurveyViews> views;
    std::unique_ptr<ScopedService<quorin::SurveyViews>> installedViews;
    std::unique_ptr<ScopedService<quorin::ShellMessages>> installedMessages;
};
