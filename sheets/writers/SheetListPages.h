#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <vector>

class Sheet;

// The page writers and exports of a list of sheets: sheet n (from 1) writes
// with the name prefix followed by n and "_".

// Every page of every sheet as an enhanced metafile; false when a page could not be written.
bool ExportSheetsPagesAsEmf(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                            const String& captionPrefix, Strings& files, Strings& captions);
// Every page of every sheet as a complete HTML file (no observation); false when a page could not be written.
bool ExportSheetsPagesAsHTML(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                             const String& captionPrefix, bool flow, bool positioned, bool images, Strings& files,
                             Strings& captions);
// A list of the sheets' contents parts.
String WriteSheetsPicturePages(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                               int observation, int page, bool anchors, bool conditions, Strings& pageTexts,
                               Strings& files);
// A list of the sheets' indexes; a one-page sheet is linked to its page file.
String WriteSheetsPictureFiles(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                               int observation, Strings& pageTexts, Strings& pageFiles, Strings& files);
