#pragma once

#include "core/text/String.h"

class Object;
class Sheet;

// Which object property sheet a properties command opens.

// The kind whose property sheet shows the selection (every object when
// nothing is selected); 0 when none fits.
unsigned ChooseSelectionPropertiesKind(const Sheet& sheet);
// The page a context object's sheet opens on for the part clicked (empty:
// the first page); false when the kind has no property sheet here.
bool ChooseContextPropertiesPage(const Object& object, int part, String& page);
// Whether the kind's launcher is run again while it asks for it.
bool PropertiesRunAgain(unsigned kind);
