#pragma once

#include <span>

// How a value of the settings file is stored.
enum class SettingForm
{
    Text,
    Integer,     // decimal text; a text that is no number reads as 0
    Flag,        // "1" or "0"; any non-zero number is true
    Real,        // shortest form, "." as decimal point
    ProgramPath, // relative to the program folder in the file, absolute in memory
    Password,    // packed in base-36 groups in the file, clear in memory
    Colour,      // hexadecimal, "%06X"
    Custom,      // lists, numbered keys, ladders, colour tables: read and written by Setup's own code
};

// One key that the settings object reads and writes. Names and default
// texts are UTF-8 here; the file holds them in the program's code page.
struct SettingKey
{
    const char* section;
    const char* key;
    SettingForm form;
    const char* defaultValue;
};

// Every key, section by section, in the order they are read and written.
std::span<const SettingKey> GetSettingKeys();

// The sections in the order of reading and writing, before and after the
// web server's section "Serveur".
std::span<const char* const> GetSectionsBeforeServer();
std::span<const char* const> GetSectionsAfterServer();
// Sections of older versions, deleted at each save.
std::span<const char* const> GetObsoleteSections();
