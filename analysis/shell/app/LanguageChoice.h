#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The language dialog (command 30000): a new screen language is written to
// the settings and takes effect at the next start, so the program ends right
// after the change. The hidden specific-functions dialog (command 1789) runs
// a customer-specific job named in specifique.ini, or offers a few special
// functions.
namespace quorin
{

inline constexpr const char* LanguageDialogTemplate = "IDD_003_LANGUE";
inline constexpr const char* SpecificFunctionsTemplate = "IDD_001_CTRLALTF";
inline constexpr int LanguageNameTexts = 4110; // 4110 to 4114

// The jobs and developer functions behind the specific-functions dialog; an
// empty entry does nothing (and a job not known answers false).
struct SpecificFunctionHooks
{
    std::function<bool(const std::string& keyword)> runCustomerJob;
    std::function<void()> developerFunction;
    std::function<void()> prepareQuickSurveyModels;
    std::function<void()> listFolderFiles;
    std::function<std::string()> questionnairePath; // "" when no survey is open
};

SpecificFunctionHooks& SpecificFunctions();
// The jobs' settings: specifique.ini in the open questionnaire's folder.
std::string SpecificSettingsPath();

// Command 30000.
int ChooseScreenLanguage();
platform::INT_PTR LanguageDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);
// Command 1789.
int RunSpecificFunction();
platform::INT_PTR SpecificFunctionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam);
// Asks for a ".que" or ".qvnx" file and has the companion library convert it
// into BridgeConversionTarget's file.
int ConvertSurveyFormat();
// What the bridge converts a survey into: a questionnaire (.que) into its
// study file (.hyp), any other file into a newer-format survey (.qvnx).
std::string BridgeConversionTarget(const std::string& source);

} // namespace quorin
