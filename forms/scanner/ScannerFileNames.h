#pragma once

#include "core/text/String.h"

// File names of the scanned-page reading.

// The next pre-scanned image after this one: its trailing digits (before
// the extension) plus 1, as wide as they were ("scan009.tif" -> "scan010.tif");
// a name without trailing digits gets "1" ("scan.tif" -> "scan1.tif").
String NextScannedImageName(const String& path);
// The image of a page read: "<form>.<observation number + 1>.<page + 1>.bmp".
String ScannedPageImageName(int formNumber, int observationNumber, int page);
// The image of a page that failed: "~hh.mm.ss.bmp" at that time of day.
String FailedPageImageName(int hour, int minute, int second);
// The folder of the page images: the setting, "Scanner" when it is empty,
// taken from the study folder when it is relative.
String ScannedImageFolder(const String& setting, const String& studyFolder);
