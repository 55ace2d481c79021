/*
 * Answers the study's questions about languages, number formats and files by asking the shared
 * Setup, and keeps no values of its own. SelectLanguages and SetSurveyTextLanguage go the other
 * way and change that Setup, so their effect reaches its other users too. Language numbers are
 * positions in setup.languages, and a number outside the list gives an empty code.
 */
#include "shell/settings/SetupStudySettings.h"

#include "core/text/NumberText.h"
#include "shell/datafiles/FileLookups.h"
#include "shell/settings/Setup.h"

int SetupStudySettings::GetLanguageCount() const
{
    return static_cast<int>(setup.languages.size());
}

String SetupStudySettings::GetLanguageCode(int index) const
{
    if (index < 0 || index >= GetLanguageCount())
        return String();
    return setup.languages[static_cast<std::size_t>(index)].code;
}

int SetupStudySettings::GetLanguageIndex() const
{
    return setup.GetLanguageIndex();
}

String SetupStudySettings::GetCurrentLanguageCode() const
{
    return GetLanguageCode(setup.GetLanguageIndex());
}

String SetupStudySettings::GetLanguageName(const String& code) const
{
    // The settings name a language "code - name"; a language they do not know comes back as its code alone.
    const String named = setup.GetLanguageName(code);
    const int dash = named.Find(" - ", true);
    // For "EN - English" the dash is at 2 and the length is 12, so the name is the 7 characters
    // from position 5. Without a separator the result is empty, not the code.
    return dash < 0 ? String() : named.Mid(dash + 3, named.GetLength() - dash - 3);
}

bool SetupStudySettings::UsesDefaultLanguage() const
{
    // The settings file has no default-language fallback key: the interface
    // language is the only language asked before the survey's own.
    return false;
}

int SetupStudySettings::GetDefaultLanguageIndex() const
{
    return setup.GetDefaultLanguageIndex();
}

// Only the second language changes; the interface language is passed back as it stands.
void SetupStudySettings::SelectLanguages(const String& code)
{
    setup.SetLanguages(setup.interfaceCode, code);
}

void SetupStudySettings::SetSurveyTextLanguage(const String& code)
{
    // Pages of other studies read it meanwhile: the same language is not written again.
    const LangParams* row = setup.FindLanguage(code);
    // An unknown code leaves the language unchanged, and a known one is stored in the spelling of
    // its row.
    if (row && setup.dataCode != row->code)
        setup.dataCode = row->code;
}

int SetupStudySettings::GetValueDecimals() const
{
    return setup.GetIntSetting("Configuration", "NombreDécimalesValeurs");
}

int SetupStudySettings::GetPercentDecimals() const
{
    return setup.GetIntSetting("Configuration", "NombreDécimalesPourcentages");
}

bool SetupStudySettings::GetThousandsSeparator() const
{
    return setup.GroupThousands();
}

String SetupStudySettings::FormatPercent(double value, int decimals) const
{
    const String text = FormatNumber(value, decimals, true, false);
    // An empty number text stays empty, so no lone "%" is shown.
    return text.IsEmpty() ? text : text + "%";
}

bool SetupStudySettings::UsesXMLFormat() const
{
    return setup.GetFlagSetting("MiseAuPoint", "FormatXML");
}

String SetupStudySettings::MakeRelativePath(const String& path, const String& baseFolder) const
{
    // A path without a root counts as relative already and is returned untouched.
    if (!HasRoot(path))
        return path;
    return setup.MakeMediaPathRelative(path, baseFolder);
}

String SetupStudySettings::FindMediaFile(const String& path, const String& baseFolder) const
{
    const File found = setup.FindMediaFile(path, baseFolder);
    if (found.Exists())
        return found;
    // A rooted path that finds no file comes back as given, while a relative one gives an empty
    // text; a non-empty answer therefore does not prove that the file exists.
    return HasRoot(path) ? path : String();
}

String SetupStudySettings::FindLanguageFile(const String& name) const
{
    const File found = setup.FindLanguageFile(name);
    if (found.Exists())
        return found;
    return String();
}
