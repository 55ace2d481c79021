#include "analysis/shell/app/Tools.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

#include <cctype>
#include <cstdlib>

namespace quorin
{

namespace
{

// The text from position up to the first of the stops; position moves past it.
std::string TakeField(const std::string& value, std::size_t& position, const char* stops)
{
    if (position > value.size())
        return {};
    const std::size_t end = value.find_first_of(stops, position);
    std::string field = value.substr(position, end == std::string::npos ? std::string::npos : end - position);
    position = end == std::string::npos ? value.size() + 1 : end + 1;
    return field;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct ToolMenu
{
    const char* keyword;
    int menu;
};

constexpr ToolMenu ToolMenus[] = {
    {"EDITION", 1},  {"QUESTIONNAIRE", 3}, {"REPONSES", 5}, {"DEPOUILLER", 7},
    {"RECODER", 8},  {"ANALYSER", 9},      {"APPROFONDIR", 10}, {"?", 11},
};

// Which first-tool mark a menu shares: menus 1 and 3 one, 5, 10 and 11 one
// each; -1 for the menus that get no separator.
int SeparatorGroup(int menu)
{
    switch (menu)
    {
    case 1:
    case 3:
        return 0;
    case 5:
        return 1;
    case 10:
        return 2;
    case 11:
        return 3;
    default:
        return -1;
    }
}

// The value's three fields: the menu keyword ends at one of first, the
// label and the command at one of rest.
ToolValue SplitFields(const std::string& value, const char* first, const char* rest)
{
    ToolValue tool;
    std::size_t position = 0;
    tool.menu = TakeField(value, position, first);
    tool.label = TakeField(value, position, rest);
    tool.command = TakeField(value, position, rest);
    return tool;
}

// The menu entry reads the value as three comma-separated fields: a blank or
// a ';' is part of the keyword or label there, unlike when the tool is run.
ToolValue SplitMenuFields(const std::string& value) { return SplitFields(value, ",", ","); }

} // namespace

ToolValue SplitToolValue(const std::string& value) { return SplitFields(value, ",; ", ",;"); }

int ToolMenuIndex(const std::string& keyword)
{
    const std::string upper = Upper(keyword);
    for (const ToolMenu& entry : ToolMenus)
        if (upper == entry.keyword)
            return entry.menu;
    return -1;
}

std::string ReplaceSystemRoot(const std::string& command)
{
    static const std::string marker = "%SYSTEMROOT%";
    const char* root = std::getenv("SystemRoot");
    const std::string replacement = root != nullptr ? root : "";
    std::string result;
    std::size_t position = 0;
    while (position < command.size())
    {
        if (Upper(command.substr(position, marker.size())) == marker)
        {
            result += replacement;
            position += marker.size();
        }
        else
            result += command[position++];
    }
    return result;
}

int RunTool(const std::string& value)
{
    const ToolValue tool = SplitToolValue(value);
    if (tool.menu.empty() || tool.label.empty() || tool.command.empty())
        return 0;
    // A program that cannot be started fails silently, as the tools menu always did.
    (void)RunCommandLine(ReplaceSystemRoot(tool.command));
    return 1;
}

void AddToolsMenus(const std::array<platform::HMENU, StageMenuCount>& menus)
{
    bool separated[4] = {false, false, false, false};
    for (int n = 1; n <= MaximumTools; ++n)
    {
        const std::string key = "OUTIL" + std::to_string(n);
        const ToolValue tool = SplitMenuFields(ReadIniString("MENUS", key.c_str(), "", QuorinIni()));
        if (tool.menu.empty() || tool.label.empty())
            continue;
        const int menu = ToolMenuIndex(tool.menu);
        if (menu < 0 || menus[menu] == nullptr)
            continue;
        const int group = SeparatorGroup(menu);
        if (group >= 0 && !separated[group])
        {
            platform::AppendMenu(menus[menu], platform::MF_SEPARATOR, 0, nullptr);
            separated[group] = true;
        }
        const std::string text = FrenchText("¤ ") + tool.label;
        platform::AppendMenu(menus[menu], platform::MF_STRING, static_cast<platform::UINT_PTR>(FirstToolCommand + n),
                             text.c_str());
    }
}

} // namespace quorin
