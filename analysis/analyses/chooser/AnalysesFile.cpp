/*
 * Reads the analyses file as an ini file and turns a signature into a short list of analysis keys,
 * and a key into its label and description. All lookups pass through ReadAnalysesEntry, which
 * gives an empty string when the path or key is empty, so the callers fall back to defaults
 * instead of failing.
 */
#include "analysis/analyses/chooser/AnalysesFile.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr std::size_t KeyBuffer = 512;

std::string ReadAnalysesEntry(const std::string& path, const char* section, const std::string& key)
{
    if (path.empty() || key.empty())
        return "";
    return ReadIniString(section, key.c_str(), "", path, KeyBuffer);
}

std::string AnalysisValue(const std::string& path, const std::string& key)
{
    return ReadAnalysesEntry(path, "ANALYSES", key);
}

} // namespace

std::vector<std::string> LookupSuggestions(const std::string& path, const std::string& signature,
                                           const std::vector<ChosenVariable>& chosen)
{
    if (signature.empty())
        return {};
    // If A holds "B" and B holds "PLAT CROISE", the result is "PLAT CROISE". A value that is
    // already a key list normally names no entry, so the second lookup is empty and the value
    // stays. A further reference inside B is not followed.
    std::string value = ReadAnalysesEntry(path, "JEU", signature);
    // One level of indirection: the value may name another signature.
    const std::string other = ReadAnalysesEntry(path, "JEU", value);
    if (!value.empty() && !other.empty())
        value = other;
    // The general entry serves signatures that have none of their own.
    if (value.empty())
        value = ReadAnalysesEntry(path, "JEU", "F*N*O*");
    std::vector<std::string> keys = SplitSkippingEmpty(value, " \t");
    if (chosen.size() == 1 && chosen.front().type == 5)
        std::replace(keys.begin(), keys.end(), std::string("PLATN"), std::string("PLAT"));
    if (chosen.size() >= 2)
    {
        // ACCOLE stays only if the category counts are equal: 5, 5, 5 keeps it, 5, 4 removes it.
        const bool equal =
            std::all_of(chosen.begin(), chosen.end(),
                        [&](const ChosenVariable& v) { return v.categoryCount == chosen.front().categoryCount; });
        if (!equal)
            keys.erase(std::remove(keys.begin(), keys.end(), std::string("ACCOLE")), keys.end());
    }
    // Cut after the removal, so a dropped ACCOLE does not use up a place.
    if (keys.size() > static_cast<std::size_t>(MaxSuggestions))
        keys.resize(static_cast<std::size_t>(MaxSuggestions));
    return keys;
}

std::string AnalysisLabel(const std::string& path, const std::string& key)
{
    const std::string value = AnalysisValue(path, key);
    // Without '=' the whole value is the label, since substr accepts npos as a length.
    const std::string label = value.substr(0, value.find('='));
    return label.empty() ? key : label;
}

std::string AnalysisDescription(const std::string& path, const std::string& key)
{
    const std::string value = AnalysisValue(path, key);
    const std::size_t equal = value.find('=');
    if (equal == std::string::npos)
        return LoadScreenString(13260);
    // Split at the first '=', so later ones stay in the description; "Label=" gives an empty
    // description, not the default text.
    return value.substr(equal + 1);
}

std::string AnalysesFilePath()
{
    std::string path;
    return FindProgramFile("Analyses", "txt", &path, false) == 1 ? path : std::string();
}

} // namespace quorin
