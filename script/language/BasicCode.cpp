/*
 * Defines both destructors; a code list empties itself when destroyed.
 */
#include "script/language/BasicCode.h"

BasicCode::~BasicCode() = default;

BasicCodes::~BasicCodes()
{
    RemoveAll();
}
