#pragma once

#include "core/text/String.h"

#include <functional>

class Object;

// name, or the next numbered name after it (NextNumberedName) for as long as
// another of the sheet's objects of that kind bears it: the default name of
// a card that was given none. bears tells whether an object bears a name.
String FreeCardName(const Object& card, unsigned kind, String name,
                    const std::function<bool(const Object& other, const String& name)>& bears);
