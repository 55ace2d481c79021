#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The dialogs that lead from the analysis program to the online service: the
// data-analysis chooser, the direct publication of the survey's files, the
// web-statistics module and the online publication dialog. Account names and
// passwords stay in memory and go to the companion library only: they are
// never written to a settings file, the trace file or a message.
namespace quorin
{

struct PublicationState
{
    bool useQuorinOnline = true;
    std::string publishLogin;
    std::string publishPassword;
    bool accountKnown = false;
    bool kirvanoDemoChoice = true;
    std::string onlineAccount;  // the web-statistics dialog's account
    std::string onlinePassword;
};

PublicationState& Publication();

// The service's addresses, deployment settings of [INTERNET] in Quorin.ini.
std::string OnlinePublishingAddress();
std::string OnlineStatisticsAddress(); // the page is this followed by "/kirvano"
std::string OnlineAccountPageAddress(); // ends with "/comptes/index.aspx"

// What publishing asks of its neighbours; the program's start-up leaves the
// defaults (the companion library, the survey's facts).
struct PublicationHooks
{
    // One transfer: non-zero when it went through.
    std::function<int(const std::string& local, const std::string& remote, const std::string& account,
                      const std::string& password, const std::string& folder)>
        transfer;
    std::function<std::string()> questionnairePath;
    std::function<std::string()> studyPublicationPage; // empty: none
    // Unset: companion action 2 and the publishing program QvnPublish.
    std::function<void()> multimediaForms;
    std::function<int()> publishProgram;
};

PublicationHooks& PublicationServices();

// "http://" in front of a server typed without "http://" or "https://" (exact case).
std::string NormalizePublishServer(const std::string& server);
int PublishSurveyFiles(const std::string& server, const std::string& account, const std::string& password);
// Percent-encodes a query value.
std::string EncodeQueryValue(const std::string& value);

void RunDataAnalysisChooser();
void RunPublishDialog();
// Analysis command 741, the web-statistics item of menu 10.
inline constexpr int KirvanoCommand = 741;
void RunKirvanoDialog();
// Puts command 741 into the analysis stage's commands.
void InstallWebStatisticsCommand();
void RunOnlinePublicationDialog();

// The online account kept by the companion library (kind 1).
void GetPublishSettings();
void SetPublishSettings();

platform::INT_PTR PublishDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR KirvanoDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR OnlinePublicationDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
