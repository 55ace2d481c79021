#pragma once

#include "core/text/String.h"

// What the exports by observation read of the shell and the study server.
// The shell installs its implementation as Service<StudyExportSettings> at
// start-up (tests install a double).
class Study;

class StudyExportSettings
{
public:
    virtual ~StudyExportSettings() = default;
    // "OfficeUTF8" of "MiseAuPoint": HTML exports written in UTF-8.
    virtual bool UsesOfficeUTF8() const = 0;
    // In server mode: the folder of generated pages that mirrors the study's
    // folder (relative to the server's studies folder), made when missing.
    virtual String GetServerCacheFolder(const Study& study) const = 0;
};
