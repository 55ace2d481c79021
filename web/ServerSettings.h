#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The list forms (SplitDistinctTokens, JoinStrings) are those of every settings file.
#include "platform/sys/SettingsValues.h"

class HTTPServer;

// The settings-file access the shell gives (read with a missing marker, write,
// delete a key or a section); the web server reads and writes its section
// through it.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // False when the key is absent.
    virtual bool Read(std::string_view section, std::string_view key, std::string& value) = 0;
    [[nodiscard]] virtual bool Write(std::string_view section, std::string_view key, std::string_view value) = 0;
    [[nodiscard]] virtual bool DeleteKey(std::string_view section, std::string_view key) = 0;
    [[nodiscard]] virtual bool DeleteSection(std::string_view section) = 0;
};

// A store over one ini file: caret escapes on values, "^" as the missing
// marker, the file kept private (mode 0600) since it holds pass phrases.
class IniSettingsStore : public SettingsStore
{
public:
    explicit IniSettingsStore(std::string path) : path(std::move(path)) {}
    bool Read(std::string_view section, std::string_view key, std::string& value) override;
    [[nodiscard]] bool Write(std::string_view section, std::string_view key, std::string_view value) override;
    [[nodiscard]] bool DeleteKey(std::string_view section, std::string_view key) override;
    [[nodiscard]] bool DeleteSection(std::string_view section) override;

private:
    std::string path;
};

// The section "Serveur" of the settings file, with the two debugging flags of
// "MiseAuPoint" the server reads. Folders are held absolute.
struct ServerSettings
{
    std::string host;
    std::string ip;
    int port = 80;
    std::string scripts;
    std::string pages;
    std::vector<std::string> users;
    // Per user: a salted hash. A clear value read from an older file is hashed
    // at once and the hash is what the next save writes.
    std::vector<std::string> passwords;
    std::string rights;
    std::string smtp;
    std::vector<std::string> scriptFiles{"talvek.js"};
    bool navigation = false;
    int cacheDelay = 30;
    int saveDelay = 3;
    int maxPages = 10;
    bool debug = false;
    std::string startUrl;
    std::string accountsUrl;
    bool secure = false;
    std::string certificate;
    std::string keyPassPhrase; // clear in memory, packed in the file: the TLS library needs it
    std::vector<std::string> cryptList;
    std::string cryptPass; // clear in memory, packed in the file: compared with requests
    // The administrator's password as a salted hash ("MotDePasseAdmin"); a
    // clear value read from an older file is hashed at once. Empty disables
    // the administrator account.
    std::string adminPassword;
    std::vector<std::string> cryptQueries{"home", "infos", "close", "flush", "exist2",
                                          "download", "settranslations", "gettranslations", "style"};
    // Bounds of what one connection may make the server hold.
    std::int64_t maxContentLength = 256LL * 1024 * 1024;
    // A posted form's body ("TailleMaxFormulaire") and fields ("MaxChampsFormulaire").
    std::int64_t maxFormBytes = 1024 * 1024;
    int maxFormFields = 10000;
    int maxConnections = 4096;
    // Limits that keep the server serving under slow or hostile clients.
    int maxConnectionsPerAddress = 256;
    // The reactors that accept and serve static files: one per two of the cores the server may run on (1 to 4) unless set; 1 serves every socket on one thread.
    int reactors = 0;
    int headDeadlineSeconds = 10;
    int bodyIdleSeconds = 60;
    std::int64_t maxHeldBodyBytes = 256LL * 1024 * 1024;
    // Section "MiseAuPoint": read only.
    bool hourlyLogs = false;
    bool debugHTTP = false;
    // The cells an observations page of the study server holds ("TailleTable").
    int tableCellBudget = 10000;
    // Posts of forms: the replay check off ("IgnorerRéférences"), or lifted
    // by a request's "noref" ("AccepterNoRef").
    bool ignoreReferences = false;
    bool acceptNoRef = false;
    // Section "Serveur": a request's linkafter and linkbefore are used ("LiensRequête").
    bool requestLinks = false;
    // Section "Serveur": the seconds an outside link whose answer a page
    // uses may take ("DélaiLiens").
    int outsideLinkSeconds = 10;
    // Section "Fichiers", read only: where the new units are reported ("Comptes").
    std::string usageReportAddress;
};

// Reads the sections; the values already in settings are the defaults.
void LoadServerSettings(SettingsStore& store, const std::string& programFolder, ServerSettings& settings);
// The setting CryptListe alone: the names of the parameters that links carry
// in their encoded part (the desktop program builds links without serving).
std::vector<std::string> LoadHiddenParameters(SettingsStore& store);
// Writes the keys of the section "Serveur" that it knows, in their order, and
// removes the known keys it has no value for (passwords of accounts no longer
// held, the certificate and its pass phrase without HTTPS, "ProcessID");
// every other key of the section stays. False when the file could not be written.
[[nodiscard]] bool SaveServerSettings(SettingsStore& store, const std::string& programFolder,
                                      const ServerSettings& settings);
// Writes the values into the server object, before HTTPServer::Start.
void ApplyServerSettings(const ServerSettings& settings, const std::string& programFolder, HTTPServer& server);
