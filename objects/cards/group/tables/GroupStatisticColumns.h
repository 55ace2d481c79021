#pragma once

#include "core/text/String.h"

#include <vector>

class GroupObject;

// A sub-column of the statistic group that the closed-by-numeric tables
// repeat under every heading: statistic k, or a rank by statistic k.
struct GroupStatisticColumn
{
    int statistic;
    bool rank;
    // The heading: a text of the program, in French when the table lacks it.
    int captionId;
    const char* caption;
    // Of the first selected statistic (both "Min" and "Max" when min-max
    // comes first) and its ranks: these carry the row's format.
    bool leading;
};

// The sub-columns of the card's selection (fnMean ... fnRank) in their fixed
// order, "Rang" after the first selected statistic; empty when nothing but
// the rank is selected.
std::vector<GroupStatisticColumn> GroupStatisticColumns(const GroupObject& card);
// The heading of a sub-column in the interface language.
String GroupStatisticCaption(const GroupStatisticColumn& column);
