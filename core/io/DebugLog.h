#pragma once

class String;
class Variant;

// Appends the value's text and CR LF to the debug log: "debug.log" in the
// user's state folder ($XDG_STATE_HOME, else ~/.local/state, then "Quorin"; the
// program's own folder is not writable on Linux), or the file given to
// SetDebugLogPath. Nothing happens when it cannot be opened.
void WriteDebugLog(const Variant& value);
// An empty path restores the default.
void SetDebugLogPath(const String& path);
// The file WriteDebugLog appends to; empty when there is none.
String GetDebugLogPath();
