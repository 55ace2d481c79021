#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The optional companion library shared with the main program ("talvek.dll",
// loaded as talvek.so from the Modules folder only). Every entry point is
// bound by name; one that is missing, or called without the library, does
// nothing and answers 0.
namespace quorin
{

inline constexpr int CompanionEntryCount = 17;

// Unloads what was loaded, then loads the library: 1 when loaded.
int LoadCompanionBridge();
void UnloadCompanionBridge();
int IsCompanionBridgeLoaded();
// How many of the 17 entry points the library exports.
int CountBoundEntryPoints();
// 1 when the loaded library exports the entry point of that name.
int IsCompanionEntryBound(const std::string& name);

// The window the library gave at start-up (0 without it): the main window's parent.
platform::HWND& HostWindow();

// The wrappers, one per entry point, with the arguments the callers give.
int Quorin2TalvekConvert(const std::string& source, const std::string& target);
int Quorin2TalvekGetTranslations(const std::string& study, const std::string& textFile);
int Quorin2TalvekSetTranslations(const std::string& study, const std::string& textFile);
int Quorin2TalvekTables(const std::string& questionnaire, int stratum);
int Quorin2TalvekDownload(const std::string& study);
int Quorin2TalvekPublish(const std::string& localFile, const std::string& target, const std::string& account,
                         const std::string& password, const std::string& remoteFolder);
int Quorin2TalvekBasic(const std::string& questionnaire, int mode, int question);
int Quorin2TalvekExit();
platform::HWND Quorin2TalvekGetWindow();
// The path the library gives, empty for none.
std::string Quorin2TalvekImport();
int Quorin2TalvekSetTitle(const std::string& title);
int Quorin2TalvekSetWindowSize(platform::HWND mainWindow);
// Shows HostWindow first. stage is the main program's stage to enter;
// workStage, the analysis program's own, is handed over as a copy and becomes
// the view to open when the survey is opened again (StageToReopen).
int Quorin2TalvekStages(const std::string& questionnaire, const std::string& stageDigits, int stage,
                        platform::HWND mainWindow, std::string& surveySlot, int workStage);
int Quorin2TalvekUpdateLanguage();
// Kind 1; the login and password the library holds.
int Quorin2TalvekGetPublishInfos(std::string* login, std::string* password);
int Quorin2TalvekSetPublishInfos(const std::string& login, const std::string& password);

int& StageToReopen();

} // namespace quorin
