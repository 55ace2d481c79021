#pragma once

#include <string>

// The web server's section "Serveur" of the settings file, read and written
// by the web layer at its place in the settings object's order (between
// "Proxy" and "Mail"). The same step hands the proxy and the clients' time
// limits to the outbound clients. The program installs it as
// Service<ServerSettingsStep>; without it the step is skipped.
class ServerSettingsStep
{
public:
    virtual ~ServerSettingsStep() = default;
    // Paths are native: the program's own settings file (the bottom of the
    // stack, whatever reader file lies above it) and the program folder.
    virtual void LoadServerSection(const std::string& settingsFile, const std::string& programFolder) = 0;
    // False when the file could not be written.
    [[nodiscard]] virtual bool SaveServerSection(const std::string& settingsFile, const std::string& programFolder) = 0;
};
