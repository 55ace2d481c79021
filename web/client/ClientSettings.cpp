/*
 * Holds one process-wide copy of the outbound clients' settings and hands it out by value, so a
 * caller keeps a consistent set while another thread replaces it. Loading fills a private copy
 * from the store, corrects its limits and publishes it in one step at the end. The switch that
 * turns the proxy off is a separate atomic, which loading does not touch.
 */
#include "web/client/ClientSettings.h"

#include "core/text/StdString.h"
#include "core/text/Variant.h"
#include "web/ServerSettings.h"

#include <atomic>
#include <mutex>
#include <string>

namespace
{

// Guards currentSettings.
std::mutex clientSettingsLock;
ClientSettings currentSettings;
std::atomic<bool> proxyDisabledForRun{false};

constexpr char ProxySection[] = "Proxy";
constexpr char ClientDebugSection[] = "MiseAuPoint";

void ReadText(SettingsStore& store, const char* section, const char* key, String& value)
{
    std::string text;
    // An absent key leaves value as it was, which is how the current settings serve as defaults.
    if (store.Read(section, key, text))
        value = FromStdString(text);
}

void ReadInt(SettingsStore& store, const char* section, const char* key, int& value)
{
    std::string text;
    if (store.Read(section, key, text))
        value = Variant(FromStdString(text)).ToInt();
}

} // namespace

ClientSettings GetClientSettings()
{
    std::lock_guard<std::mutex> hold(clientSettingsLock);
    return currentSettings;
}

void SetClientSettings(const ClientSettings& settings)
{
    std::lock_guard<std::mutex> hold(clientSettingsLock);
    currentSettings = settings;
}

void LoadClientSettings(SettingsStore& store)
{
    ClientSettings settings = GetClientSettings();
    int on = settings.proxy.on ? 1 : 0;
    ReadInt(store, ProxySection, "Proxy", on);
    settings.proxy.on = on != 0;
    ReadText(store, ProxySection, "H\xF4te", settings.proxy.host); // Hôte
    ReadInt(store, ProxySection, "Port", settings.proxy.port);
    ReadText(store, ProxySection, "Utilisateur", settings.proxy.user);
    String packed;
    ReadText(store, ProxySection, "MotDePasse", packed);
    // An absent or empty password keeps the one already held.
    if (!packed.IsEmpty())
        settings.proxy.password = packed.FromBase36Groups();
    ReadInt(store, ClientDebugSection, "TimeOutHTTPS", settings.timeOutHTTPS);
    ReadInt(store, ClientDebugSection, "TimeOutPublication", settings.timeOutPublication);
    ReadInt(store, ClientDebugSection, "TimeOutSMTP", settings.timeOutSMTP);
    // A limit of 0 or less becomes 1: libcurl, for one, takes a low-speed time of 0 as no limit at
    // all.
    if (settings.timeOutHTTPS < 1)
        settings.timeOutHTTPS = 1;
    if (settings.timeOutPublication < 1)
        settings.timeOutPublication = 1;
    if (settings.timeOutSMTP < 1)
        settings.timeOutSMTP = 1;
    SetClientSettings(settings);
}

bool IsProxyDisabledForRun()
{
    return proxyDisabledForRun.load();
}

void SetProxyDisabledForRun(bool disabled)
{
    proxyDisabledForRun.store(disabled);
}
