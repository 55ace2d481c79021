#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"

#include <vector>

class Question;
class Sheet;

// The tooltip of an input object: its first question's name, then ", ",
// the second's and ", ..." when it shows more than one.
String MakeInputTooltip(const std::vector<Question*>& questions);
// The tooltip for the topmost input object under the point; empty without one.
String FindInputTooltip(const Sheet& sheet, platform::Point point);
