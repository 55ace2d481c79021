#pragma once

#include "core/text/String.h"
#include "web/html/ParameterList.h"

#include <cstdint>

// A web request the study keeps for a later reply: its query text, when it
// arrived (tick count) and the name it is kept under, over its parameters.
struct KeptRequest
{
    String query;
    std::uint32_t arrivalTick = 0;
    String name;
    ParameterList parameters;
};
