#pragma once

#include "core/MissingValue.h"
#include "core/text/String.h"
#include "objects/cards/group/GroupBoldText.h"

class Graphic;
class GroupObject;
class ResultsFormat;
class Samples;

// What the conditional formats of a group card test for one charted value.
// Ranks of 32767 match no MaxValues or MinValues rule; a mark of 0 none.
struct GroupChartCell
{
    double value = MissingValue;
    double previous = MissingValue;
    double count = 0;
    double share = MissingValue;
    int mark = 0;
    int rankAbove = 32767;
    int rankBelow = 32767;
    // Counted from 1; 0 with an empty label for none.
    int row = 0;
    String rowLabel;
    int column = 0;
    String columnLabel;
};

// The first format that matches, tried in the fixed order (mark, largest,
// smallest, value, count, share, progression, condition); null for none.
// A missing value matches none of the value tests. The condition runs over
// the samples given (none: the whole survey).
const ResultsFormat* FindGroupChartFormat(const GroupObject& card, const GroupChartCell& cell,
                                          const Samples* samples);
// Whether a format recolours chart values and styles their labels.
bool AppliesToChart(const ResultsFormat* format);
// The format's fill colour when it applies to charts, else -1.
int GroupChartFormatColour(const ResultsFormat* format);
// A label in the format's look when it applies to charts, else a plain one
// (an empty text gives an empty slot).
void AddGroupChartLabel(Graphic& chart, const String& text, const ResultsFormat* format);
// The number pattern of counts handed to the outside library: the card's
// when the sheet's weighting gives counts decimals, else "#".
String GroupChartCountPattern(const GroupObject& card);
// The pattern of statistic index k: percentages for 5, counts for 7, none
// for the Student t (8), else the card's decimals.
String GroupChartStatisticPattern(const GroupObject& card, int k);
