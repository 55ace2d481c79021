#pragma once

#include "core/text/String.h"
#include "study/online/StudyRequest.h"

// A web request the study keeps for a later reply: a copy of the request,
// with its arrival time, under the name it is kept by.
struct KeptRequest
{
    StudyRequest request;
    String name;
};
