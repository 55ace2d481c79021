/*
 * Converts relation thresholds between numbers and text, and rates a value against the levels held
 * in the statistics. Test 2 is the correlation test: its values are plain numbers, and a value
 * must reach a level to earn its symbol. The other tests use percentages, and a value must not
 * exceed the level.
 */
#include "dialogs/study/sheets/RelationThresholdTexts.h"

#include "core/text/NumberText.h"
#include "objects/drawn/RelationServices.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "stats/Statistics.h"

bool IsCorrelationTest(int test) { return test == 2; }

int RelationKindOfTest(int test)
{
    return test == 0 ? RelationClosedClosed : test == 1 ? RelationClosedNumeric : RelationNumericNumeric;
}

String RelationThresholdText(int test, double value)
{
    return IsCorrelationTest(test) ? FormatNumber(value, -1, true, false) : FormatPercent(value, -1);
}

double ParseRelationThreshold(int test, const String& text)
{
    if (!IsCorrelationTest(test))
        return ParsePercent(text);
    double value = 0;
    (void)ParseDisplayedNumber(text, value);
    return value;
}

const double* SymbolThresholds(const Statistics& statistics, int test)
{
    return test == 0 ? statistics.GetFFLevels() : test == 1 ? statistics.GetFNLevels() : statistics.GetNNLevels();
}

const char* RelationThresholdSymbol(const Statistics& statistics, int test, double value)
{
    const double* levels = SymbolThresholds(statistics, test);
    static const char* const Symbols[] = {"TS", "S", "PS"};
    // The first level met wins, so the order of the levels matters. With levels 0.01, 0.05 and 0.1
    // for test 0, a value of 0.03 fails the first, meets the second and gives "S".
    for (int level = 0; level < 3; ++level)
        if (IsCorrelationTest(test) ? value >= levels[level] : value <= levels[level])
            return Symbols[level];
    return "NS";
}

Strings RelationThresholdChoices(const Statistics& statistics, int test)
{
    const double* levels = SymbolThresholds(statistics, test);
    const double current = statistics.thresholds[test];
    Strings items;
    for (int level = 0; level < 3; ++level)
        (void)items.AddString(RelationThresholdText(test, levels[level]));
    // The last choice is the current threshold, unless it equals one of the levels already listed;
    // a fixed value then takes its place.
    const bool listed = current == levels[0] || current == levels[1] || current == levels[2];
    (void)items.AddString(RelationThresholdText(test, listed ? (IsCorrelationTest(test) ? 0.9 : 0.1) : current));
    return items;
}
