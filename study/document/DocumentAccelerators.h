#pragma once

#include "platform/win/WinTypes.h"

// The keys of the document's commands, which the main frame adds to its
// table: F3 and Escape for the stage dialog (35238), Alt with "," and "?"
// for more and fewer decimals (35226, 35227).
const platform::ACCEL* GetDocumentAccelerators(int& count);
