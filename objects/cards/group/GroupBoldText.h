#pragma once

#include "core/text/String.h"

// The text between the bold markers "<B>" and "</B>", as every value of the
// group card's and the tree node's tables and labels is shown; built in one
// buffer, since a table makes thousands of them.
String GroupBoldText(const String& text);
