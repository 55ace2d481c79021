#pragma once

#include <string>

// The server road of the study application's start-up: the settings located
// and read as far as the server needs, then the server loop. Never opens a
// display; every message goes to the console or the system log.

// The settings file is "Talvek.ini" of the user's settings folder when it
// exists there, else the one of the program folder (LocateSettingsFile).

// The folder the server's relative paths and its "Logs" folder are taken
// from: $TALVEK_SERVER_ROOT when it is an absolute path, else the program folder.
std::string ServerRootFolder();

// Runs the server road; the process exit code: 0 after a stop, the start
// result (1 to 6) after a failed start, 78 when the settings do not put the
// program in server mode.
int RunServerRoad();

// The exit code when the settings do not ask for server mode.
constexpr int ExitNotServerMode = 78;
