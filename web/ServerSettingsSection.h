#pragma once

#include "shell/settings/ServerSettingsStep.h"
#include "web/ServerSettings.h"

// The web server's step of the settings object: the section "Serveur" into
// and out of the held settings, and the proxy and time limits handed to the
// outbound clients as the file is read.
class ServerSettingsSection : public ServerSettingsStep
{
public:
    void LoadServerSection(const std::string& settingsFile, const std::string& programFolder) override;
    [[nodiscard]] bool SaveServerSection(const std::string& settingsFile, const std::string& programFolder) override;

    ServerSettings settings;
};
