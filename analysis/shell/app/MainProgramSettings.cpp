/*
 * Brings the main program's Talvek.ini in line with this installation: deployment values come from
 * Quorin.ini through ReadDeploymentSettings, and WriteMainProgramSettings combines them with the
 * screen language, the version of talvek.dll and fixed values. Some keys are overwritten
 * unconditionally, while others are read first and replaced only when their present value calls
 * for it. The writes are gathered in one batch, which is committed before the file's permissions
 * are narrowed.
 */
#include "analysis/shell/app/MainProgramSettings.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/sys/IniFile.h"

#include <cstdlib>
#include <sys/stat.h>

namespace quorin
{

const char* const MainProgramColours =
    "FF8080,602080,C0FFFF,E0E0A0,800060,8080FF,C08000,FFC0C0,800000,FF00FF,00FFFF,FFFF00,800080,000080,808000,"
    "FF0000,FFCC00,FFFFCC,CCFFCC,99FFFF,FFCC99,CC99FF,FF99CC,99CCFF,FF6633,CCCC33,00CC99,00CCFF,0099FF,0066FF,"
    "996666,969696,663300,669933,003300,003333,003399,663399,993333,333333,000000,FFFFFF,0000FF,00FF00,FF0000,"
    "00FFFF,FF00FF,FFFF00,000080,008000,800000,008080,800080,808000,C0C0C0";

namespace
{

std::string Read(const char* section, const char* key)
{
    // The default "" makes a missing key look like an empty one, which the tests on the account
    // and the explorer width below rely on.
    return ReadProfileString(section, key, "", Paths().talvekIniPath);
}

void Write(const char* section, const char* key, const std::string& value)
{
    (void)WriteProfileString(section, key, value.c_str(), Paths().talvekIniPath);
}

std::string Deployment(const char* key) { return ReadIniString("DEPLOIEMENT", key, "", QuorinIni()); }

} // namespace

DeploymentSettings ReadDeploymentSettings()
{
    DeploymentSettings settings;
    settings.onlineService = Deployment("ServiceEnLigne");
    settings.informationSite = Deployment("SiteInformation");
    settings.testLogin = Deployment("CompteTest");
    settings.testPassword = Deployment("MotDePasseTest");
    settings.accountLogin = Deployment("CompteQOL");
    settings.accountPassword = Deployment("MotDePasseQOL");
    return settings;
}

void WriteMainProgramSettings(const DeploymentSettings& deployment, std::string& versionText)
{
    // One rewrite of the file for all the keys; keys the main program changes meanwhile stay.
    platform::IniFileBatch batch(NativePath(Paths().talvekIniPath));
    // The code is used three times below: in the name of the conditions page, as the folder of the
    // styles file and to leave out the online keys for "PO".
    const std::string language = GetLanguageCode(Languages().screenLanguage);
    if (ReadProfileString("MiseAuPoint", "FormatXML", "0", Paths().talvekIniPath).starts_with('1'))
        versionText += " - XML";
    const std::string account = Read("Publication", "QOL");
    // The search is reversed on purpose: it asks whether the stored value is part of ";;". That
    // holds for "", ";" and ";;", the forms of an account with no fields filled in, so the default
    // goes in. A value such as "1;name;word" is not found and stays.
    if (std::string(";;").find(account) != std::string::npos)
        Write("Publication", "QOL", "1;" + deployment.accountLogin + ";" + deployment.accountPassword);
    Write("Fichiers", "Conditions", deployment.informationSite + "/conditions" + language + ".htm");
    std::string libraryVersion;
    int libraryNumber = 0;
    ReadFileVersion(Paths().programFolder + "/talvek.dll", &libraryVersion, &libraryNumber);
    Write("Version", "Version", libraryVersion);
    const std::string styles = Read("Fichiers", "Styles");
    // Only a value that names the standard styles file, in either spelling, is pointed to the
    // current language's folder: with "PO" it becomes "PO\Styles.hys". A styles file of another
    // name is kept.
    if (styles.find("Styles.hys") != std::string::npos || styles.find("styles.hys") != std::string::npos)
        Write("Fichiers", "Styles", language + "\\Styles.hys");
    Write("Configuration", "LongeurVariables", "255");
    Write("Configuration", "LongeurWordBreak", "255");
    if (language != "PO")
    {
        Write("Fichiers", "QuorinOnline", deployment.onlineService);
        Write("Fichiers", "CompteTest", deployment.testLogin);
        Write("Fichiers", "MotDePasseTest", deployment.testPassword);
    }
    Write("MiseAuPoint", "Office", "1111110");
    Write("MiseAuPoint", "StylesXML", "1");
    Write("MiseAuPoint", "TimeOutPublication", "18000");
    // The accented letter is written as one byte. The hex escape ends at the "r" because that is
    // not a hex digit; a following letter from a to f would be read as part of the escape.
    Write("MiseAuPoint", "TableauCaract\xE9ristiques", "1");
    Write("MiseAuPoint", "MaxVariablesGroupe", "255");
    Write("Fichiers", "Couleurs", MainProgramColours);
    Write("MiseAuPoint", "Th\xE8me1", "2");
    Write("MiseAuPoint", "Th\xE8me2", "11");
    const std::string explorer = Read("BarresOutils", "Tailleexplorateur");
    if (!explorer.empty())
    {
        // Widths from 250 to 500 stay as they are, both ends included. "600" and "120" become
        // "250", and so does text without a leading number, which atoi reads as 0. A missing width
        // is not written at all.
        const int width = std::atoi(explorer.c_str());
        if (width < 250 || width > 500)
            Write("BarresOutils", "Tailleexplorateur", "250");
    }
    (void)batch.Commit();
    // It may hold the test account's password: the owner's only.
    ::chmod(NativePath(Paths().talvekIniPath).c_str(), S_IRUSR | S_IWUSR);
}

} // namespace quorin
