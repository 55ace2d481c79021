#pragma once

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/ShellServices.h"
#include "platform/win/Windows.h"

#include "core/Service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A recording stand-in for the program's message functions.
class RecordingMessages : public quorin::ShellMessages
{
public:
    struct Shown
    {
        int textId;
        std::string text; // the French text with its arguments filled in
        quorin::MessageIcon icon;
    };

    void ShowMessage(const quorin::ShellMessage& message) override
    {
        shown.push_back({message.textId, quorin::FillPlaceholders(message.frenchText, message.arguments), message.icon});
    }
    bool ChooseFileToOpen(const std::string& title, const std::string&, const std::string&, const std::string&,
                          std::string* chosen) override
    {
        dialogTitles.push_back(title);
        if (answer.empty())
            return false;
        *chosen = answer;
        return true;
    }
    bool IsLocateKeyHeld() override { return locateKeyHeld; }

    std::vector<Shown> shown;
    std::vector<std::string> dialogTitles;
    std::string answer;
    bool locateKeyHeld = false;
};

// A private folder with a program folder, a settings folder and a documents
// folder inside; the environment and the shell's paths point at them while
// the fixture lives. Messages are recorded.
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // root + "/" + relative, made with its folders; the text written into it.
    std::string WriteFile(const std::string& relative, const std::string& content);
    std::string ReadFile(const std::string& path) const;
    std::string Path(const std::string& relative) const { return root + "/" + relative; }

    std::string root;
    std::string programFolder;
    std::string settingsFolder;
    std::string documentsFolder;
    RecordingMessages messages;

private:
    ScopedService<quorin::ShellMessages>* installed = nullptr;
    std::vector<std::pair<std::string, std::string>> savedEnvironment;
};

// The shell fixture on a fresh headless display, with the standard controls
// and the program's templates registered; message boxes are recorded quietly.
class HeadlessShellFixture : public ShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Opens nothing; keeps the addresses it was asked to open.
class RecordingOpener : public quorin::LinkOpener
{
public:
    bool OpenLink(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// A dialog procedure that only accepts the initialisation.
platform::INT_PTR PlainDialogProc(platform::HWND, platform::UINT message, platform::WPARAM, platform::LPARAM);

// The headless fixture with the test template "IDD_TEST_CONTROLS" open
// as a modeless dialog.
class ControlsDialogFixture : public HeadlessShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    platform::HWND dialog = nullptr;
};
