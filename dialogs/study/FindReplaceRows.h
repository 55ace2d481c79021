#pragma once

#include "core/text/String.h"

#include <functional>
#include <vector>

class Question;
class Samples;
class Study;

// What the find-and-replace wizard searches and writes.
struct FindReplaceOptions
{
    String search;
    // A template of automatic fields, filled for each observation.
    String replacement;
    // Closed questions searched by category numbers rather than labels.
    bool categoryNumbers = false;
    bool matchCase = false;
    bool wholeWords = false;
};

// The piece of an answer that stays as it is.
inline constexpr char FindReplaceUnchanged = '\x07';

// One observation that takes part: its number (0-based) and one piece per
// chosen variable, the new value or the unchanged mark alone.
struct FindReplaceRow
{
    int observation = 0;
    std::vector<String> pieces;
};

// The rows of every observation that all samples accept, in survey order.
// step is called once per observation and answers true to stop; false when
// stopped (the rows are then incomplete).
bool BuildFindReplaceRows(Study& study, const Samples& samples, const std::vector<Question*>& questions,
                          const FindReplaceOptions& options, std::vector<FindReplaceRow>& rows,
                          const std::function<bool()>& step = {});

// Writes every piece that is not the unchanged mark: an empty piece clears the answer.
void ApplyFindReplaceRows(const std::vector<Question*>& questions, const std::vector<FindReplaceRow>& rows);
