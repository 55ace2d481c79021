#pragma once

#include "tests/analysis/shell/ShellTestSupport.h"

#include "analysis/shell/app/ShellHandlers.h"

#include <string>
#include <vector>

// The headless shell with empty handler tables, the exit recorded instead of
// ending the test, and the main window's classes registered. Calls of the
// recording survey operations land in calls, in order.
class AppFixture : public HeadlessShellFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills closeSurvey and openSurvey with recorders; closeSurvey answers closeAnswer.
    void RecordSurveyOperations();
    // Creates the main window as the start-up does (no start-up steps).
    platform::HWND CreateMain();
    void WriteQuorinIni(const std::string& section, const std::string& key, const std::string& value);

    std::vector<std::string> calls;
    std::vector<int> exitCodes;
    int closeAnswer = 1;
};
