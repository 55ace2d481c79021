#pragma once

#include <string>

// The settings that the analysis program writes into the main program's
// Talvek.ini at each start of its first instance.
namespace quorin
{

// Values of the installation, with no built-in meaning here: the analysis
// program only copies them into Talvek.ini. Read from Quorin.ini
// [DEPLOIEMENT], each empty by default.
struct DeploymentSettings
{
    std::string onlineService;   // ServiceEnLigne: the online service's address
    std::string informationSite; // SiteInformation: its information site
    std::string testLogin;       // CompteTest
    std::string testPassword;    // MotDePasseTest
    std::string accountLogin;    // CompteQOL: the default [Publication] QOL account
    std::string accountPassword; // MotDePasseQOL
};

DeploymentSettings ReadDeploymentSettings();

// The 55 colours of [Fichiers] Couleurs.
extern const char* const MainProgramColours;

// Reads and writes the main program's keys in the table's order; versionText
// gets " - XML" when [MiseAuPoint] FormatXML begins with '1'. The file is
// left readable by its owner only.
void WriteMainProgramSettings(const DeploymentSettings& deployment, std::string& versionText);

} // namespace quorin
