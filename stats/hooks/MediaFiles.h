#pragma once

#include "core/text/String.h"

// Where the media files of a study are found (pictures, dictionaries, the
// stop-word file). The settings implement it over their media folders and
// each program installs it at start-up as Service<MediaFileLookup>.
class MediaFileLookup
{
public:
    virtual ~MediaFileLookup() = default;
    // A rooted name is kept as it is; otherwise the first existing file among
    // the study folder (may be empty), its "multimedia" sub-folder, the media
    // folders of the settings and the program folder. Empty when none exists.
    virtual String FindMediaFile(const String& name, const String& studyFolder) const = 0;
};
