#pragma once

#include "core/text/String.h"

// The picture file the user chooses ("Ouvrir une image"), empty on cancel or
// without a file chooser.
String AskPictureFile();
