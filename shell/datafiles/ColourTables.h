#pragma once

#include "core/text/String.h"

#include <cstdint>
#include <vector>

// Colours are Windows colour values (0x00BBGGRR), stored in settings and
// catalogue files as hexadecimal text.
using ColourValue = std::uint32_t;
using ColourTable = std::vector<ColourValue>;

inline constexpr int ColourTableSize = 56;

// The program's built-in 56-colour table.
const ColourTable& GetBuiltInColours();

// A list of hexadecimal colours joined by ",": 56 entries, an entry missing
// or not hexadecimal taking the built-in colour of its index; entries past
// 56 are ignored.
ColourTable ParseColourTable(const String& text);
// The 56 colours in "%06X" joined by ",".
String FormatColourTable(const ColourTable& colours);

// The entry of the absolute value i of the index when i < size; beyond, the
// entries 1 to size-1 repeat, so entry 0 is used once. A table of fewer than
// two entries gives entry 0 (0 for an empty one).
ColourValue GetCycledEntry(const ColourTable& colours, std::int64_t index);

// The fixed 16-colour table, cycled the same way.
ColourValue GetFixedColour(int index);
