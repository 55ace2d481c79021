/*
 * Finds the customisation file and answers what it replaces: keys, pictures, the logo, panel
 * backgrounds and interface texts. ReadCustomisedModeNumber has to run first, since the other
 * functions rely on the number and file path it leaves in Customisation(). A number of 0 means
 * standard mode, in which texts pass unchanged and the program's own resource numbers are given.
 * The replacement texts are read only when the first text is to be replaced, then kept in memory.
 */
#include "analysis/shell/panels/CustomisedMode.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/util/FileUtilities.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorin
{

namespace
{

constexpr std::size_t CustomisedKeyCapacity = 254;

std::string ReadWholeCustomisationFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void LoadCustomisedTexts()
{
    CustomisedModeState& state = Customisation();
    // Set before the search, so a missing file is looked for once and not again for each text.
    state.textsLoaded = true;
    state.texts.clear();
    std::string path;
    // Without a "Chaines" key the name looked for is "xxx".
    if (FindProgramFile(ReadCustomisedKey("Chaines").empty() ? "xxx" : ReadCustomisedKey("Chaines"), "txt", &path,
                        false) != 1)
        return;
    state.texts = ReadWholeCustomisationFile(path);
}

// Customised pictures are ours as PNG; a customisation may still ship BMP.
bool FindCustomisedPicture(const std::string& name, std::string* path)
{
    return FindProgramFile(name, "png", path, false) == 1 || FindProgramFile(name, "bmp", path, false) == 1;
}

} // namespace

CustomisedModeState& Customisation()
{
    static CustomisedModeState state;
    return state;
}

void ResetCustomisedMode() { Customisation() = CustomisedModeState{}; }

void ReadCustomisedModeNumber()
{
    CustomisedModeState& state = Customisation();
    state.number = 0;
    state.read = true;
    // Dropped here so that a second call does not go on using the texts of the former
    // customisation.
    state.textsLoaded = false;
    state.texts.clear();
    std::string file;
    if (FindProgramFile("oem", "ini", &file, false) != 1)
    {
        state.customisationFile.clear();
        return;
    }
    state.customisationFile = file;
    const std::string value = ReadProfileString("Quorin", "OEM", "0", QuorinIni());
    // A value that is not a number gives 0: the mode stays standard although customisationFile is
    // set.
    state.number = std::atoi(value.c_str());
}

std::string ReadCustomisedKey(const std::string& key)
{
    // Depends on the file alone, not on the mode number, so keys can be read while the number is
    // 0.
    const CustomisedModeState& state = Customisation();
    if (state.customisationFile.empty())
        return "";
    std::string value = ReadProfileString("OEM", key.c_str(), "", state.customisationFile);
    if (value.size() > CustomisedKeyCapacity)
        value.resize(CustomisedKeyCapacity);
    return value;
}

bool FindCustomisedBitmap(const std::string& key, std::string* path)
{
    if (CustomisedMode() == 0)
        return false;
    std::string name = ReadCustomisedKey(key);
    if (name.empty())
        name = key;
    return FindCustomisedPicture(name, path);
}

int HomeLogoId(int variant, int screenLanguage)
{
    if (CustomisedMode() != 0)
        return 0;
    // Variant 0 with language 1 gives 7012 + 100 = 7112; a variant other than 0 and 2 starts from
    // 7002.
    const int base = variant == 0 ? 7012 : variant == 2 ? 7000 : 7002;
    return base + 100 * screenLanguage;
}

PanelBackground ChoosePanelBackground(int variant)
{
    PanelBackground background;
    if (CustomisedMode() == 0)
    {
        // Variant 3 gives picture 6030.
        background.resourceId = 6000 + 10 * variant;
        return background;
    }
    std::string path;
    if (FindCustomisedBitmap("fond", &path))
        background.picturePath = path;
    return background;
}

bool FindCustomisedReplacement(const std::string& file, const std::string& text, std::string* replacement)
{
    if (text.empty())
        return false;
    // An entry must follow a CR LF and match the whole quoted text exactly, upper and lower case
    // included: after a line break, "Open", a tab and "Ouvrir" turn Open into Ouvrir. The first
    // match wins.
    const std::string needle = "\r\n\"" + text + "\"\t";
    const std::size_t at = file.find(needle);
    if (at == std::string::npos)
        return false;
    std::size_t from = at + needle.size();
    // The quotes round the replacement are optional, and each is removed on its own.
    if (from < file.size() && file[from] == '"')
        ++from;
    // The value ends at the next CR, or at the end of the file when the last line has none.
    std::size_t end = file.find('\r', from);
    std::string value = file.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (!value.empty() && value.back() == '"')
        value.pop_back();
    // An empty replacement counts as none, so the text keeps its original wording.
    if (value.empty())
        return false;
    *replacement = value;
    return true;
}

void ApplyCustomisedText(std::string& text)
{
    if (CustomisedMode() == 0)
        return;
    if (!Customisation().textsLoaded)
        LoadCustomisedTexts();
    std::string replacement;
    if (FindCustomisedReplacement(Customisation().texts, text, &replacement))
        text = replacement;
}

} // namespace quorin
