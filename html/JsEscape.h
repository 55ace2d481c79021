#pragma once

#include "core/text/String.h"

// A text put inside a JavaScript string literal (quoted with ' or "): the
// backslash, both quotes and every control byte are written as escapes, and
// "</" as "<\/", so that the text can neither end its literal nor the
// script element around it. Other bytes stay as they are.
String EscapeJsString(const String& text);
