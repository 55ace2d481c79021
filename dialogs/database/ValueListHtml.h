#pragma once

#include "core/text/String.h"

#include <functional>

class Question;
class Samples;
class Study;

// What a structured list of the survey's values shows.
struct ValueListRequest
{
    // Observations that every sample accepts; null or empty takes all.
    const Samples* samples = nullptr;
    // Pieces separated by ";", each an automatic text (its line breaks caret-escaped).
    String definition;
    // Null lists the observations in survey order.
    const Question* sortBy = nullptr;
    bool descending = false;
    // The font of the page and its tables; none leaves the browser's.
    String fontFace;
    int fontPoints = 0;
};

// The list as an HTML page in UTF-8: one row per observation whose pieces are
// not all empty, one cell per piece; a closed sort question splits it into
// one table per category. step is called once per observation and answers
// true to stop; false when stopped.
bool BuildValueListHtml(Study& study, const ValueListRequest& request, String& html,
                        const std::function<bool()>& step = {});
