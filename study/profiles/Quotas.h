#pragma once

#include "core/containers/Array.h"
#include "core/text/Strings.h"
#include "stats/StatisticRules.h"

class PropertyInputStream;
class PropertyOutputStream;
class Questions;
class Survey;
class XMLPropertyReader;
class XMLPropertyWriter;

// The quota of on-line collection: the closed questions whose categories make
// the cells, a target count per cell, the link for a respondent over quota,
// and the enable flag. Cells are numbered in mixed radix, the first question
// varying slowest; an observation is placed by the first code it cites.
class Quotas
{
public:
    void Clear();
    // The questions of the variables that exist and are closed, in order.
    void GetQuestions(const Survey& survey, Questions& out) const;
    // The observations per cell; observations without an answer inside the
    // categories of every question are not counted.
    void CountCells(const Questions& questions, Array<int>& counts) const;
    // True when enabled and the observation's cell holds more observations
    // than its target; the link then goes to linkOut.
    bool IsExceeded(const Survey& survey, int observation, String& linkOut) const;
    // Targets and counts only when some question defines cells.
    void GetCounts(const Survey& survey, Questions& questions, Array<int>& targets, Array<int>& counts) const;

    // Lists are appended to.
    bool ReadProperties(PropertyInputStream& stream);
    bool ReadXML(XMLPropertyReader& reader);
    // Nothing without variables.
    void WriteProperties(PropertyOutputStream& stream) const;
    void WriteXML(XMLPropertyWriter& writer) const;

    Strings variables;
    Array<int> values;
    String link;
    int enabled = 0;
    StatisticRules rules;
};

// The cell of an observation: -1 when one of the questions has no code within
// its categories (a multiple or ordered question by its first cited code).
int GetQuotaCell(const Questions& questions, int observation);
