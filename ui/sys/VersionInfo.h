#pragma once

#include "core/text/String.h"

// The program file's version block: named texts ("FileVersion",
// "InternalName" ...). A Linux program file has no version resource, so the
// block is made at start-up by the program (its internal name) around the
// suite's own version.
class VersionInfo
{
public:
    // The one block of the process.
    static VersionInfo& Get();

    // The text stored under a name; empty when there is none.
    String GetValue(const char* name) const;
    void SetValue(const char* name, const String& value);
    // Back to the start-up block (the suite's version, no internal name).
    void Reset();

    String GetFileVersion() const { return GetValue("FileVersion"); }
    String GetInternalName() const { return GetValue("InternalName"); }
    // The "FileVersion" text split at '.': its first four parts, a missing part giving 0.
    void GetFileVersionNumbers(int& a, int& b, int& c, int& d) const;

private:
    VersionInfo();
    struct Entry
    {
        String name;
        String value;
    };
    Entry entries[8];
    int count = 0;
};

// The application name: the internal name translated for the interface, or
// the program file's name without folder and extension when there is none.
void SetApplicationNames();
String GetApplicationName();
// The settings file the framework treats as the program's profile: the first
// one pushed when SetApplicationNames ran.
String GetProfileName();
