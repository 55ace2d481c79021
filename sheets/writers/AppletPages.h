#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <functional>
#include <vector>

class Sheet;

// A colour value (red in the low byte) as six upper-case hexadecimal
// digits: red first for the applet's parameter, blue first for the
// collection file.
String AppletColourHex(int colour, bool redFirst);
// The applet page of a list of sheets (with a name prefix: their page
// parameters alone).
String WriteSheetsAppletViews(const std::vector<Sheet*>& sheets, const String& prefix, int observation,
                              Strings& files);
// The names "err1" to "err11" with the entry check messages, shared by the
// applet form and the collection file.
void WriteAppletErrorTexts(const Sheet& sheet, const std::function<void(const String&, const String&)>& write);
