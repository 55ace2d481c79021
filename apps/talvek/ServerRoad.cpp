#include "apps/talvek/ServerRoad.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "platform/sys/DaemonSignals.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/ServiceStatus.h"
#include "platform/sys/SupervisorNotify.h"
#include "platform/sys/SystemLog.h"
#include "shell/settings/SettingsServices.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "study/exports/StudyExportSettings.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/SettingsFiles.h"
#include "web/ServerSettings.h"
#include "web/ServerSettingsSection.h"
#include "web/client/InternetClient.h"
#include "web/client/URL.h"
#include "web/server/ServerLoop.h"
#include "web/server/TlsSettings.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"
#include "web/study/Server.h"
#include "web/study/SheetPageServices.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace
{

int ReadInt(SettingsStore& store, const char* section, const char* key)
{
    std::string value;
    return store.Read(section, key, value) ? std::atoi(value.c_str()) : 0;
}

void PrintLine(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

constexpr std::string_view ServerSection = "Serveur";
constexpr std::string_view ProcessIDKey = "ProcessID";

// The program's text translations as the study server switches them per query.
class SetupTranslations : public QueryTranslations
{
public:
    explicit SetupTranslations(Setup& setup) : setup(setup) {}

    std::string GetLanguageCode() const override
    {
        const String extra = setup.GetLanguageCode(0);
        return ToStdString(extra.IsEmpty() ? setup.GetLanguageCode(1) : extra);
    }
    void LoadTranslations(const std::string& language) override
    {
        setup.SetLanguages(setup.GetLanguageCode(1), FromStdString(language));
    }
    std::string GetLanguageName(const std::string& code) const override
    {
        return ToStdString(setup.GetLanguageName(FromStdString(code)));
    }
    std::string GetPageDirection() const override { return ToStdString(setup.tagAttributes); }

private:
    Setup& setup;
};

// The program around the loop: messages to the console and the system log,
// the start URL read once on a helper thread, the open studies closed when
// the server pauses or stops.
class DaemonHost : public ServerLoopHost
{
public:
    DaemonHost(std::string startUrl, Server& server) : startUrl(std::move(startUrl)), server(server) {}
    ~DaemonHost() override
    {
        if (startCall.joinable())
            startCall.join();
    }

    void OnServerStarted() override
    {
        // Once: the address tells an outside site that the server is up; its
        // answer is not used. A slow host must not hold the loop.
        if (startUrl.empty() || startCall.joinable())
            return;
        const std::string url = startUrl;
        startCall = std::thread([url] { (void)ReadHTTP(URL(String::FromBytes(url.data(), static_cast<int>(url.size())))); });
    }
    void CloseStudies() override { server.CloseIdleStudies(true); }
    void ShowMessage(const std::string& text) override { PrintLine(text); }
    void ReportEvent(const std::string& serviceName, const std::string& text) override
    {
        platform::WriteSystemLog(serviceName, platform::SystemLogLevel::Error, text);
        if (!platform::StandardErrorIsJournal())
            PrintLine(serviceName + ": " + text);
    }

private:
    std::string startUrl;
    Server& server;
    std::thread startCall;
};

// What the exports by observation read on the server road: the office
// setting, and the folder of generated pages that mirrors a study's folder
// (the observation exports write their "_" files there, where the server's
// housekeeping removes them with the study's other generated pages).
class ServerStudyExportSettings : public StudyExportSettings
{
public:
    ServerStudyExportSettings(const Setup& setup, const Server& server) : setup(setup), server(server) {}

    bool UsesOfficeUTF8() const override { return setup.GetFlagSetting("MiseAuPoint", "OfficeUTF8"); }
    String GetServerCacheFolder(const Study& study) const override
    {
        const File file = study.GetFilePath();
        const std::string folder =
            StudyPagesFolder(file.IsEmpty() ? std::string() : ToNativePath(file), server.studiesFolder, server.pagesFolder);
        std::error_code failed;
        std::filesystem::create_directories(folder, failed);
        return FromNativePath(folder.c_str());
    }

private:
    const Setup& setup;
    const Server& server;
};

// A clean stop takes the key away again, so that nobody reads the id of a
// process that has ended.
void RemoveProcessID(const std::string& settingsPath)
{
    if (!platform::IniFile::DeleteKey(settingsPath, ServerSection, ProcessIDKey))
        PrintLine("talvek : ProcessID n'a pas pu \xC3\xAAtre retir\xC3\xA9 de " + settingsPath + ".");
}

} // namespace

std::string ServerRootFolder()
{
    const char* root = std::getenv("TALVEK_SERVER_ROOT");
    if (root != nullptr && root[0] == '/')
        return root;
    return platform::GetProgramFolder();
}

int RunServerRoad()
{
    const std::string root = ServerRootFolder();
    platform::SetProgramFolder(root);
    // The settings object reads the whole file; the web server's section
    // comes through its step.
    InitUiToolkit("Talvek.ini");
    ServerSettingsSection serverSection;
    ScopedService<ServerSettingsStep> serverStep(&serverSection);
    Setup setup;
    setup.Load();
    InstallSettingsServices(setup);
    const std::string settingsPath = ToNativePath(GetMainSettingsFile());
    IniSettingsStore store(settingsPath);
    if (ReadInt(store, "Version", "Serveur") == 0)
    {
        PrintLine("talvek : le mode serveur n'est pas activ\xC3\xA9 (cl\xC3\xA9 Serveur de la section Version de "
                  + settingsPath + ").");
        return ExitNotServerMode;
    }
    const bool foreground = ReadInt(store, "Version", "Serveur98") != 0;
    // Nobody sits at a server: no library may ask a question from now on.
    SetServerMode(true);

    const ServerSettings& settings = serverSection.settings;
    Server server;
    ApplyServerSettings(settings, root, server);
    ApplyStudyServerSettings(settings, server);
    ApplyTlsSettings(store, root, settings, server);
    SetupTranslations translations(setup);
    ScopedService<QueryTranslations> installedTranslations(&translations);
    ServerStudyExportSettings exportSettings(setup, server);
    ScopedService<StudyExportSettings> installedExportSettings(&exportSettings);
    ScopedSheetPageServices sheetPages(server);

    platform::DaemonSignals events;
    const bool haveEvents = events.Install(!foreground);
    ServerLoopOptions options;
    options.events = haveEvents ? &events : nullptr;
    DaemonHost host(settings.startUrl, server);
    // The one write of a server run, before it serves, so that whoever sees it
    // ready finds its id; a failure only loses the marker.
    const bool savedProcessID = setup.SaveProcessID();
    if (!savedProcessID)
        PrintLine("talvek : ProcessID n'a pas pu \xC3\xAAtre \xC3\xA9" "crit dans " + settingsPath + ".");
    int result = 0;
    if (foreground)
        result = RunServerLoop(server, host, options);
    else
    {
        options.name = platform::ServiceNameForPort(settings.port);
        platform::ServiceStatus status(options.name, settings.port);
        options.status = &status;
        (void)status.Report(platform::ServiceState::StartPending, 5000, 0);
        result = RunServerLoop(server, host, options);
    }
    if (savedProcessID)
        RemoveProcessID(settingsPath);
    CleanTempFiles();
    return result;
}
