#pragma once

#include "core/io/File.h"
#include "core/text/String.h"
#include "core/text/Variant.h"

// The program's settings: a stack of ini files, the last of which ReadSetting
// and WriteSetting use. Values are stored caret-escaped ("^t", "^w" ...), so
// tabs, line ends and a leading blank survive the ini format; the stored
// value "^" alone stands for "no value" and reads as the caller's default.

// Where the settings file of a name lives: the copy in the user's settings
// folder when that file exists, else the one beside the program.
File LocateSettingsFile(const String& settingsFileName);

// Start-up of the toolkit: the drawing objects (screen context, shared pen
// and fonts) when none are started yet, and LocateSettingsFile(name) pushed as
// the first settings file. Further calls push nothing once a file is there.
void InitUiToolkit(const String& settingsFileName);

void PushSettingsFile(const String& path);
// Removes the last file; the first one pushed is removed too when it is the only one.
void PopSettingsFile();
// The file ReadSetting and WriteSetting use (empty when none is pushed).
File GetSettingsFile();
// The first file pushed (the program's own settings), empty when none.
File GetMainSettingsFile();
int GetSettingsFileCount();

Variant ReadSetting(const char* section, const char* key, const Variant& defaultValue);
// False when no settings file is pushed or the file cannot be written (the
// value is then lost, as the callers expect of a settings file).
bool WriteSetting(const char* section, const char* key, const Variant& value);

// The program's file, its letter case normalised as stored paths are.
File GetModulePath();
// A path made absolute against the program's folder, and back.
File MakeProgramPath(const String& relativePath);
File MakeProgramRelativePath(const String& path);
