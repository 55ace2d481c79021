#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The resource script of the suite (UTF-8 text, one statement a line) and its
// parser. A script holds dialog templates, menus, accelerator tables, string
// tables and binary files; ids are numbers or names given by DEFINE or read
// from a C++ header by INCLUDE.

namespace rc {

struct Control
{
    std::string className;
    std::string text;
    long long id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog
{
    std::string name; // empty when known by its number only
    long long id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string fontName;
    int fontPoints = 0;
    std::string className;
    std::string menu;
    std::vector<Control> controls;
};

struct MenuItem
{
    int depth = 0;
    std::uint32_t flags = 0;
    long long id = 0;
    std::string text;
};

struct Menu
{
    std::string name;
    long long id = 0;
    std::vector<MenuItem> items;
};

struct Accelerator
{
    std::uint8_t flags = 0;
    std::uint16_t key = 0;
    std::uint16_t command = 0;
};

struct AcceleratorTable
{
    std::string name;
    long long id = 0;
    std::vector<Accelerator> entries;
};

struct StringEntry
{
    unsigned id = 0;
    std::string text;
};

struct Binary
{
    std::string name;
    long long id = 0;
    std::string type;
    std::vector<std::uint8_t> bytes;
};

struct Script
{
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;
    std::vector<AcceleratorTable> accelerators;
    std::vector<StringEntry> strings;
    std::vector<Binary> binaries;
    std::map<std::string, long long> symbols;
};

// Parses a script into `out` (several scripts may go into one). On failure
// `error` is "file:line: message" and out is left as it was.
[[nodiscard]] bool ParseScriptText(std::string_view text, const std::string& fileName, const std::string& baseFolder,
                                   Script& out, std::string& error);
[[nodiscard]] bool ParseScriptFile(const std::string& path, Script& out, std::string& error);

// The value of a constant name of the window layer (WS_CHILD, IDOK, VK_F3 ...).
bool FindConstant(const std::string& name, long long& value);

} // namespace rc
