/*
 * Destroying a BasicCodes runs RemoveAll first, while its members still exist.
 */
#include "script/BasicCode.h"

BasicCode::~BasicCode() = default;

BasicCodes::~BasicCodes()
{
    RemoveAll();
}
