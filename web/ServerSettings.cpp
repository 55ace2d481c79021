/*
 * Moves the server's settings between a key-value store, the ServerSettings structure and the
 * running HTTPServer. Loading takes the structure's present values as defaults for most keys,
 * turns folder names into absolute paths and brings numbers into range. Saving writes the paths
 * back relative to the program folder and removes keys that no longer apply. IniSettingsStore is
 * the store backed by an INI file, and ApplyServerSettings copies loaded values into the server,
 * so it has to come after the load.
 */
#include "web/ServerSettings.h"

#include "core/text/StdString.h"
#include "core/text/String.h"
#include "core/text/Variant.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/PasswordHash.h"
#include "platform/sys/SettingsValues.h"
#include "platform/sys/SystemInfo.h"
#include "web/http/HTTPServer.h"
#include "web/http/requests/RequestParser.h"
#include "core/io/PosixFiles.h"

#include <algorithm>

using platform::JoinStrings;
using platform::SplitDistinctTokens;

namespace
{

// Section and key names in Windows-1252 bytes.
constexpr char Section[] = "Serveur";
constexpr char DebugSection[] = "MiseAuPoint";
constexpr char KeyHost[] = "H\xF4te";                 // Hôte
constexpr char KeyCacheDelay[] = "D\xE9laiCache";     // DélaiCache
constexpr char KeySaveDelay[] = "D\xE9laiSauve";      // DélaiSauve
constexpr char KeyRequestLinks[] = "LiensRequ\xEAte";  // LiensRequête
constexpr char KeyLinkSeconds[] = "D\xE9laiLiens";      // DélaiLiens
// The literal is in two pieces because a hex escape takes in every hex digit after it: the c of
// the next letters would become part of \xE9. Key names with a, b, c, d, e or f after an escape
// need the same split.
constexpr char KeySecure[] = "S\xE9" "curis\xE9";     // Sécurisé
constexpr char KeyCryptQueries[] = "CryptRequ\xEAtes"; // CryptRequêtes
constexpr char KeyCryptList[] = "CryptListe";
constexpr char KeyMaxBody[] = "TailleMaxCorps";
constexpr char KeyMaxFormBody[] = "TailleMaxFormulaire";
constexpr char KeyMaxFormFields[] = "MaxChampsFormulaire";
constexpr char KeyMaxConnections[] = "MaxConnexions";
constexpr char KeyMaxPerAddress[] = "MaxConnexionsParAdresse";
constexpr char KeyReactors[] = "R\xE9" "acteurs"; // Réacteurs
constexpr char KeyHeadDeadline[] = "D\xE9laiEnt\xEAte"; // DélaiEntête
constexpr char KeyBodyIdle[] = "D\xE9laiCorps";         // DélaiCorps
constexpr char KeyMaxHeldBody[] = "TailleMaxCorpsTotale";

// Pack and Unpack are each other's inverse. They serve the values that must be available in clear
// again, whereas account and administrator passwords are kept as hashes.
std::string Pack(const std::string& clear) { return ToStdString(FromStdString(clear).ToBase36Groups()); }
std::string Unpack(const std::string& packed) { return ToStdString(FromStdString(packed).FromBase36Groups()); }

int ToInt(const std::string& text) { return Variant(FromStdString(text)).ToInt(); }

// Reads typed values with a fallback: when the key is absent the caller's current value comes
// back. A key that is present with an empty value counts as found and replaces it.
class Reader
{
public:
    explicit Reader(SettingsStore& store) : store(store) {}

    std::string Text(const char* key, const std::string& current, const char* section = Section)
    {
        std::string value;
        return store.Read(section, key, value) ? value : current;
    }
    int Int(const char* key, int current, const char* section = Section)
    {
        std::string value;
        return store.Read(section, key, value) ? ToInt(value) : current;
    }
    bool Flag(const char* key, bool current, const char* section = Section)
    {
        // Goes through Int, so every non-zero number reads as true.
        return Int(key, current ? 1 : 0, section) != 0;
    }

private:
    SettingsStore& store;
};

// Writes to the main section only and gathers the outcome of all its calls in ok, which stays
// false once one of them failed.
class Writer
{
public:
    explicit Writer(SettingsStore& store) : store(store) {}

    // The store is called before ok is tested. In the other order the && would skip all writes
    // after the first failure.
    void Text(const std::string& key, std::string_view value) { ok = store.Write(Section, key, value) && ok; }
    void Int(const std::string& key, std::int64_t value) { Text(key, std::to_string(value)); }
    void Flag(const std::string& key, bool value) { Text(key, value ? "1" : "0"); }
    void Delete(const std::string& key) { ok = store.DeleteKey(Section, key) && ok; }
    bool Has(const std::string& key)
    {
        std::string value;
        return store.Read(Section, key, value);
    }

    bool ok = true;

private:
    SettingsStore& store;
};

std::string MakeProgramPath(const std::string& programFolder, const std::string& path)
{
    // An empty path stays empty and does not turn into the program folder, so a setting left blank
    // remains recognisable.
    if (path.empty() || path[0] == '/')
        return path.empty() ? path : posix_files::Normalize(path);
    return posix_files::MakeAbsolute(programFolder, path);
}

std::string MakeProgramRelativePath(const std::string& programFolder, const std::string& path)
{
    const std::string base = posix_files::Normalize(programFolder);
    // The character after the prefix must be a slash: with /srv/app as program folder,
    // /srv/app/Pages becomes Pages, but /srv/app2/Pages stays whole. The program folder itself
    // also stays absolute, since nothing would be left of it.
    if (path.size() > base.size() + 1 && path.compare(0, base.size(), base) == 0 && path[base.size()] == '/')
        return path.substr(base.size() + 1);
    return path;
}

// Every key of an account beyond the last one held goes, its user and its
// password alike, even past a gap (the reader stops at the gap, so such an
// account would only come back as a stranger's the day the gap is filled);
// and so does a password beyond the last one held. The numbers are tried
// until a long run of them holds neither key.
void RemoveDroppedAccounts(Writer& write, const ServerSettings& settings)
{
    constexpr std::size_t GapLimit = 64;
    const std::size_t users = settings.users.size();
    // Tells whether the key was there, which drives the count of empty numbers below. A failed
    // deletion is recorded in the writer's ok.
    auto drop = [&write](const std::string& key) {
        if (!write.Has(key))
            return false;
        write.Delete(key);
        return true;
    };
    // With three users and one password held, MotDePasse2 and MotDePasse3 go.
    for (std::size_t i = settings.passwords.size() + 1; i <= users; ++i)
        (void)drop("MotDePasse" + std::to_string(i));
    std::size_t empty = 0;
    // With two users held the search starts at 3. If the last leftover key is at 10, the count
    // restarts there and the loop ends after 11 to 74 were found empty.
    for (std::size_t n = users + 1; empty < GapLimit; ++n)
    {
        const bool user = drop("Utilisateur" + std::to_string(n));
        const bool password = drop("MotDePasse" + std::to_string(n));
        empty = user || password ? 0 : empty + 1;
    }
}

// One reactor per two of the cores the server may run on, four at most: the
// page workers take most of the processor, and a reactor more than the cores
// can hold only wakes and waits (a server pinned to 2 of 15 cores with 4
// reactors spent a fifth more processor per respondent than with 1 or 2).
int DefaultReactorCount() { return std::clamp(platform::GetAllowedCoreCount() / 2, 1, 4); }

} // namespace

bool IniSettingsStore::Read(std::string_view section, std::string_view key, std::string& value)
{
    // The marker given as default tells an absent key from one stored empty. It is compared before
    // unescaping, and value is left untouched when the key is absent.
    const std::string stored = platform::IniFile::ReadString(path, section, key, platform::NoSettingValue);
    if (stored == platform::NoSettingValue)
        return false;
    value = platform::UnescapeSettingValue(stored);
    return true;
}

bool IniSettingsStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    // Mode 0600 lets only the file's owner read and write it, as it holds password hashes and
    // packed pass phrases. The deletions pass the same mode.
    return platform::IniFile::WriteString(path, section, key, platform::EscapeSettingValue(value), 0600);
}

bool IniSettingsStore::DeleteKey(std::string_view section, std::string_view key)
{
    return platform::IniFile::DeleteKey(path, section, key, 0600);
}

bool IniSettingsStore::DeleteSection(std::string_view section)
{
    return platform::IniFile::DeleteSection(path, section, 0600);
}

// Reads just this one list, for a caller that does not need the whole settings. An absent key
// gives an empty list here, while LoadServerSettings keeps the list it already has.
std::vector<std::string> LoadHiddenParameters(SettingsStore& store)
{
    Reader read(store);
    return SplitDistinctTokens(read.Text(KeyCryptList, ""));
}

// The structure is both input and output: fill it with defaults before the call, since an absent
// key mostly leaves its field as it was. Scripts, Pages, JS, the accounts and the reactor count do
// not follow this and start from fixed or computed values.
void LoadServerSettings(SettingsStore& store, const std::string& programFolder, ServerSettings& settings)
{
    Reader read(store);
    settings.host = read.Text(KeyHost, settings.host);
    settings.ip = read.Text("IP", settings.ip);
    settings.port = read.Int("Port", settings.port);
    settings.scripts = MakeProgramPath(programFolder, read.Text("Scripts", "Etudes"));
    settings.pages = MakeProgramPath(programFolder, read.Text("Pages", "Pages"));

    // Emptied first, because the loops below append and a second load would otherwise double the
    // accounts.
    settings.users.clear();
    settings.passwords.clear();
    for (int i = 1;; ++i)
    {
        const std::string name = read.Text(("Utilisateur" + std::to_string(i)).c_str(), "");
        if (name.empty())
            break;
        settings.users.push_back(name);
    }
    // Passwords belong to users by index, so the first missing one ends the list: skipping it
    // would shift the later passwords to the wrong users. The list can therefore be shorter than
    // the users, never longer.
    for (std::size_t i = 1; i <= settings.users.size(); ++i)
    {
        std::string stored;
        if (!store.Read(Section, "MotDePasse" + std::to_string(i), stored))
            break;
        // An older file packs the clear password: keep only its hash.
        settings.passwords.push_back(platform::IsPasswordHash(stored) ? stored
                                                                      : platform::HashPassword(Unpack(stored)));
    }

    settings.rights = read.Text("Droits", settings.rights);
    settings.smtp = read.Text("SMTP", settings.smtp);
    settings.scriptFiles = SplitDistinctTokens(read.Text("JS", "talvek.js"));
    settings.navigation = read.Flag("Navigation", settings.navigation);
    settings.cacheDelay = read.Int(KeyCacheDelay, settings.cacheDelay);
    settings.saveDelay = read.Int(KeySaveDelay, settings.saveDelay);
    settings.maxPages = read.Int("MaxPages", settings.maxPages);
    settings.debug = read.Flag("Debug", settings.debug);
    settings.startUrl = read.Text("StartURL", settings.startUrl);
    settings.accountsUrl = read.Text("URLComptesASPX", settings.accountsUrl);
    settings.secure = read.Flag(KeySecure, settings.secure);
    // With secure off, the certificate and pass phrase fields keep what they held before the load.
    if (settings.secure)
    {
        const std::string certificate = read.Text("Certificat", "");
        settings.certificate = certificate.empty() ? std::string() : MakeProgramPath(programFolder, certificate);
        // The default is packed first because the result is unpacked in either case. MotDePasse
        // without a number is the key's pass phrase; the numbered keys are account passwords.
        settings.keyPassPhrase = Unpack(read.Text("MotDePasse", Pack(settings.keyPassPhrase)));
    }
    settings.cryptList = SplitDistinctTokens(read.Text(KeyCryptList, JoinStrings(settings.cryptList)));
    settings.cryptPass = Unpack(read.Text("CryptPasse", Pack(settings.cryptPass)));
    settings.cryptQueries = SplitDistinctTokens(read.Text(KeyCryptQueries, JoinStrings(settings.cryptQueries)));
    const std::string admin = read.Text("MotDePasseAdmin", settings.adminPassword);
    // A value that is not yet a hash is taken as clear text and hashed, without the unpacking that
    // account passwords go through. The store itself changes only at the next save, which writes
    // the hash.
    settings.adminPassword = admin.empty() || platform::IsPasswordHash(admin) ? admin : platform::HashPassword(admin);

    std::string text;
    // A size limit is replaced only by a positive number, so zero or an unusable text cannot set a
    // limit that refuses every body.
    if (store.Read(Section, KeyMaxBody, text) && ParseDecimal(text) > 0)
        settings.maxContentLength = ParseDecimal(text);
    if (store.Read(Section, KeyMaxFormBody, text) && ParseDecimal(text) > 0)
        settings.maxFormBytes = ParseDecimal(text);
    const int formFields = read.Int(KeyMaxFormFields, settings.maxFormFields);
    // A number below 1 leaves the former limit in place.
    settings.maxFormFields = formFields < 1 ? settings.maxFormFields : formFields;
    settings.maxConnections = read.Int(KeyMaxConnections, settings.maxConnections);
    // Here a number below 1 becomes 1 and does not fall back to the former value, as with the
    // limit per address below.
    if (settings.maxConnections < 1)
        settings.maxConnections = 1;
    const int perAddress = read.Int(KeyMaxPerAddress, settings.maxConnectionsPerAddress);
    settings.maxConnectionsPerAddress = perAddress < 1 ? 1 : perAddress;
    const int reactors = read.Int(KeyReactors, 0);
    // 0 stands for an absent key and, like a negative number, selects the default: 2 allowed cores
    // give 1 reactor, 15 give 7 cut to 4. An explicit number may exceed that default but is held
    // to 64, so 100 becomes 64.
    settings.reactors = reactors >= 1 ? (reactors > 64 ? 64 : reactors) : DefaultReactorCount();
    const int headDeadline = read.Int(KeyHeadDeadline, settings.headDeadlineSeconds);
    settings.headDeadlineSeconds = headDeadline < 1 ? settings.headDeadlineSeconds : headDeadline;
    const int bodyIdle = read.Int(KeyBodyIdle, settings.bodyIdleSeconds);
    settings.bodyIdleSeconds = bodyIdle < 1 ? settings.bodyIdleSeconds : bodyIdle;
    if (store.Read(Section, KeyMaxHeldBody, text) && ParseDecimal(text) > 0)
        settings.maxHeldBodyBytes = ParseDecimal(text);

    // These switches are read from the debug section. The writer works on the main section only,
    // so a save leaves them as they stand in the store.
    settings.hourlyLogs = read.Flag("Log1Heure", settings.hourlyLogs, DebugSection);
    settings.debugHTTP = read.Flag("DebugHTTP", settings.debugHTTP, DebugSection);
    const int cells = read.Int("TailleTable", settings.tableCellBudget, DebugSection);
    settings.tableCellBudget = cells < 1 ? settings.tableCellBudget : cells;
    settings.ignoreReferences = read.Flag("IgnorerR\xE9" "f\xE9rences", settings.ignoreReferences, DebugSection);
    settings.acceptNoRef = read.Flag("AccepterNoRef", settings.acceptNoRef, DebugSection);
    settings.requestLinks = read.Flag(KeyRequestLinks, settings.requestLinks);
    const int linkSeconds = read.Int(KeyLinkSeconds, settings.outsideLinkSeconds);
    settings.outsideLinkSeconds = linkSeconds < 1 ? settings.outsideLinkSeconds : linkSeconds;
    settings.usageReportAddress = read.Text("Comptes", settings.usageReportAddress, "Fichiers");
}

// Goes on after a failed write and returns false at the end, so a false result can mean a partly
// saved store. Keys not named here, such as the reactor count and the time limits, stay in the
// store unchanged.
bool SaveServerSettings(SettingsStore& store, const std::string& programFolder, const ServerSettings& settings)
{
    Writer write(store);
    write.Text(KeyHost, settings.host);
    write.Text("IP", settings.ip);
    write.Int("Port", settings.port);
    // Stored relative to the program folder where possible, so the installation can be moved
    // without editing its settings.
    write.Text("Scripts", MakeProgramRelativePath(programFolder, settings.scripts));
    write.Text("Pages", MakeProgramRelativePath(programFolder, settings.pages));
    for (std::size_t i = 0; i < settings.users.size(); ++i)
        write.Text("Utilisateur" + std::to_string(i + 1), settings.users[i]);
    for (std::size_t i = 0; i < settings.passwords.size(); ++i)
        write.Text("MotDePasse" + std::to_string(i + 1), settings.passwords[i]);
    // Touches only numbers beyond those just written.
    RemoveDroppedAccounts(write, settings);
    write.Text("Droits", settings.rights);
    write.Text("SMTP", settings.smtp);
    write.Text("JS", JoinStrings(settings.scriptFiles));
    write.Flag("Navigation", settings.navigation);
    write.Int(KeyCacheDelay, settings.cacheDelay);
    write.Int(KeySaveDelay, settings.saveDelay);
    write.Int("MaxPages", settings.maxPages);
    write.Flag("Debug", settings.debug);
    write.Text("StartURL", settings.startUrl);
    write.Text("URLComptesASPX", settings.accountsUrl);
    write.Flag(KeyRequestLinks, settings.requestLinks);
    write.Int(KeyLinkSeconds, settings.outsideLinkSeconds);
    write.Flag(KeySecure, settings.secure);
    if (settings.secure)
    {
        write.Text("Certificat", MakeProgramRelativePath(programFolder, settings.certificate));
        write.Text("MotDePasse", Pack(settings.keyPassPhrase));
    }
    else
    {
        // Removes the certificate path and the pass phrase when secure is off, so they do not
        // linger in the store or return if it is switched on again.
        write.Delete("Certificat");
        write.Delete("MotDePasse");
    }
    write.Text(KeyCryptList, JoinStrings(settings.cryptList));
    write.Text("CryptPasse", Pack(settings.cryptPass));
    write.Text("MotDePasseAdmin", settings.adminPassword);
    write.Int(KeyMaxBody, settings.maxContentLength);
    write.Int(KeyMaxFormBody, settings.maxFormBytes);
    write.Int(KeyMaxFormFields, settings.maxFormFields);
    write.Int(KeyMaxConnections, settings.maxConnections);
    // Written by the server process at its start, never by a save.
    write.Delete("ProcessID");
    return write.ok;
}

void ApplyServerSettings(const ServerSettings& settings, const std::string& programFolder, HTTPServer& server)
{
    // An empty host leaves the name the server already has.
    if (!settings.host.empty())
        server.hostName = settings.host;
    server.bindAddress = settings.ip;
    server.port = settings.port;
    server.studiesFolder = settings.scripts;
    server.pagesFolder = settings.pages;
    server.programFolder = programFolder;
    server.users = settings.users;
    server.passwords = settings.passwords;
    server.debugLog = settings.debug;
    server.hourlyLogs = settings.hourlyLogs;
    server.debugHTTP = settings.debugHTTP;
    server.limits.maxContentLength = settings.maxContentLength;
    server.limits.maxFormBytes = settings.maxFormBytes;
    server.limits.maxFormFields = static_cast<std::size_t>(settings.maxFormFields);
    // The cast relies on LoadServerSettings having raised both connection limits to at least 1: a
    // negative value would turn into a huge unsigned one.
    server.maxConnections = static_cast<std::size_t>(settings.maxConnections);
    server.maxConnectionsPerAddress = static_cast<std::size_t>(settings.maxConnectionsPerAddress);
    // Covers settings that did not pass through the load, so that the server gets at least one
    // reactor.
    server.reactorCount = settings.reactors >= 1 ? settings.reactors : 1;
    // The LL makes the product 64-bit: 30 seconds give 30000, and a delay above 2147483 seconds
    // would overflow an int.
    server.headDeadlineMs = settings.headDeadlineSeconds * 1000LL;
    server.bodyIdleMs = settings.bodyIdleSeconds * 1000LL;
    server.maxHeldBodyBytes = settings.maxHeldBodyBytes;
}
