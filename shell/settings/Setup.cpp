/*
 * Keeps the plain settings as text in one map, under a folded name made of section and key, and
 * converts them to a number or flag at each read. The constructor fills the map from the key table
 * and then replaces the defaults that come from other code, such as program paths and resource
 * texts. ApplyGuards corrects sizes in the map itself, and PublishSettings copies values into the
 * lower layers, which keep their copy until it runs again.
 */
#include "shell/settings/Setup.h"

#include "core/io/IoSettings.h"
#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "shell/settings/ExternApprovalsSetup.h"
#include "shell/settings/SettingKeys.h"
#include "shell/settings/SettingValues.h"
#include "stats/Lexicon.h"
#include "stats/StatisticsSettings.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/texts/StringID.h"

#include <array>
#include <functional>
#include <string_view>

namespace
{

constexpr std::array<double, 7> DefaultFF = {0.01, 0.1, 0.5, 1, 5, 15, 20};
constexpr std::array<double, 7> DefaultNN = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3};

} // namespace

Setup::Setup()
{
    // Custom keys have no single text value; members hold their state. The table's defaults go in
    // first, since this loop would overwrite the values set below.
    for (const SettingKey& key : GetSettingKeys())
        if (key.form != SettingForm::Custom)
            values[ValueKey(key.section, key.key)] = SettingName(key.defaultValue);
    const StatisticsSettings statistics;
    SetSetting("Configuration", "SéparateursMots", statistics.wordSeparators);
    SetSetting("Configuration", "SéparateursRéponses", statistics.answerSeparators);
    SetSetting("Fichiers", "Multimédia", MakeProgramPath(StringID(IDS_MULTIMEDIA_FOLDER)));
    SetSetting("Fichiers", "Mots-outils", StringID(IDS_STOP_WORDS_FILE));
    SetSetting("BarresOutils", "TexteEtat", StringID(IDS_DATABASE_STATUS));
    SetSetting("Caere", "Répertoire", MakeProgramPath("Caere"));
    colours = GetBuiltInColours();
    // The index order FF, FN, NN is the one LadderIndex uses for reading and writing. FF and FN
    // start from the same rising steps, NN from falling ones.
    ladders[0].assign(DefaultFF.begin(), DefaultFF.end());
    ladders[1].assign(DefaultFF.begin(), DefaultFF.end());
    ladders[2].assign(DefaultNN.begin(), DefaultNN.end());
    formScriptProgramPresent = GetModuleFile("omvex.exe").Exists();
}

namespace
{

// The folded key of a section and key, remembered by the thread for the
// texts it was folded from: pages read the same few settings many times, and
// folding makes several strings.
const std::string& RememberedValueKey(const char* section, const char* key)
{
    struct Folded
    {
        std::string section;
        std::string key;
        std::string folded;
    };
    thread_local std::array<Folded, 16> remembered;
    // A string_view cannot be made from a null pointer, so null is treated as empty text before
    // anything is hashed.
    if (section == nullptr || key == nullptr)
    {
        thread_local std::string unnamed;
        unnamed = ValueKey(section != nullptr ? section : "", key != nullptr ? key : "");
        return unnamed;
    }
    const std::size_t slot = (std::hash<std::string_view>()(section) ^ std::hash<std::string_view>()(key)) % 16;
    Folded& entry = remembered[slot];
    // Different pairs can share a slot, so the texts themselves are compared. A collision costs a
    // new folding but cannot return another setting's key.
    if (entry.folded.empty() || entry.section != section || entry.key != key)
        entry = Folded{section, key, ValueKey(section, key)};
    // The reference holds until this thread asks for another pair in the same slot, so use it at
    // once, as GetSetting does.
    return entry.folded;
}

} // namespace

String Setup::GetSetting(const char* section, const char* key) const
{
    const auto found = values.find(RememberedValueKey(section, key));
    // An unknown key and a stored empty value look the same to the caller.
    return found == values.end() ? String() : found->second;
}

int Setup::GetIntSetting(const char* section, const char* key) const
{
    return Variant(GetSetting(section, key)).ToInt();
}

bool Setup::GetFlagSetting(const char* section, const char* key) const { return GetIntSetting(section, key) != 0; }

double Setup::GetRealSetting(const char* section, const char* key) const
{
    return Variant(GetSetting(section, key)).ToDouble();
}

void Setup::SetSetting(const char* section, const char* key, const String& value)
{
    // No range check happens here, and layers that copied the old value keep it until
    // PublishSettings.
    values[ValueKey(section, key)] = value;
}

void Setup::ApplyGuards()
{
    // Sizes and counts: a negative one would make negative cuts and loops.
    for (const char* key : {"LongeurVariables", "LongeurWordBreak", "LongeurMaximum"})
        if (GetIntSetting("Configuration", key) < 0)
            SetSetting("Configuration", key, "0");
    for (const char* key : {"MaxVariablesGroupe", "TailleTable"})
        if (GetIntSetting("MiseAuPoint", key) < 0)
            SetSetting("MiseAuPoint", key, "0");
    // The minimum is 1, not 0: a stored 0 or -5 becomes 1 before PublishSettings passes it to
    // SetWriteBufferSize.
    if (GetIntSetting("MiseAuPoint", "TamponEcriture") < 1)
        SetSetting("MiseAuPoint", "TamponEcriture", "1");
}

void Setup::PublishSettings() const
{
    StatisticsSettings statistics;
    statistics.wordSeparators = GetSetting("Configuration", "SéparateursMots");
    statistics.answerSeparators = GetSetting("Configuration", "SéparateursRéponses");
    statistics.thousandsSeparator = GroupThousands();
    // Thresholds are matched by position and the loop runs to the size of the target array, so the
    // names must keep its order and be at least as many.
    const char* thresholds[] = {"FF", "FN", "NN", "FF1", "FF2", "FF3", "FN1", "FN2", "FN3", "NN1", "NN2", "NN3"};
    for (std::size_t i = 0; i < statistics.thresholds.size(); ++i)
        statistics.thresholds[i] = GetRealSetting("Seuils", thresholds[i]);
    statistics.strict = GetIntSetting("Calculs", "Strict");
    statistics.strictMinimumTotal = GetIntSetting("Calculs", "CalculsStrictsEffectifMin");
    statistics.strictMaximumPercentage = GetRealSetting("Calculs", "CalculsStrictsPourcentageInf5");
    const char* principal[] = {"PrincipauxElémentSignificatifs", "PrincipauxElémentsEffectif",
                               "PrincipauxElémentsEcart", "PrincipauxElémentsMax"};
    for (std::size_t i = 0; i < statistics.principalElements.size(); ++i)
        statistics.principalElements[i] = GetIntSetting("Calculs", principal[i]);
    SetStatisticsSettings(statistics);
    SetStopWordFile(GetSetting("Fichiers", "Mots-outils"));
    SetWriteBufferSize(GetIntSetting("MiseAuPoint", "TamponEcriture"));
    SetDecimalChars(userDecimalChar, languageDecimalChar);
    PublishApprovedExternLibraries();
}

bool Setup::HasLongLabel(const Strings& texts) const
{
    const int limit = GetIntSetting("Configuration", "LongeurWordBreak");
    // The limit itself still fits: with 20, a text of 21 characters is the first to count as long.
    for (int i = 0; i < texts.GetCount(); ++i)
        if (texts[i]->GetLength() > limit)
            return true;
    return false;
}

bool Setup::GroupThousands() const { return GetIntSetting("Configuration", "SéparateurMilliers") != 0; }

String Setup::GetLanguageCode(int which) const
{
    if (which == 0)
        return dataCode;
    if (which == 1)
        return interfaceCode;
    // Any other number asks for the default language: the interface's row, else the one for FR,
    // else an empty code.
    const int index = GetDefaultLanguageIndex();
    return index >= 0 ? languages[static_cast<std::size_t>(index)].code : String();
}
