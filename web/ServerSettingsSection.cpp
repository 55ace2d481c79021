/*
 * Each load or save builds its own store over the named file; loading also replaces the
 * process-wide client settings, which saving does not write back.
 */
#include "web/ServerSettingsSection.h"

#include "web/client/ClientSettings.h"

void ServerSettingsSection::LoadServerSection(const std::string& settingsFile, const std::string& programFolder)
{
    IniSettingsStore store(settingsFile);
    LoadServerSettings(store, programFolder, settings);
    LoadClientSettings(store);
}

bool ServerSettingsSection::SaveServerSection(const std::string& settingsFile, const std::string& programFolder)
{
    IniSettingsStore store(settingsFile);
    return SaveServerSettings(store, programFolder, settings);
}
