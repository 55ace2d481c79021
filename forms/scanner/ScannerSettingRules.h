#pragma once

#include "core/text/String.h"

// How the reading settings dialog stores what was typed: values out of
// range are brought back silently.

// "Résolution": an integer, at least 100.
int ScannerResolutionFromText(const String& text);
// A percentage as typed: a "%" and what follows are ignored ("20 %" is 20).
int ScannerPercentFromText(const String& text);
// "SeuilBas": 0 when negative, 50 when 50 or more.
int ScannerLowThreshold(int value);
// "SeuilHaut": 50 when below 50, 100 when 100 or more.
int ScannerHighThreshold(int value);
