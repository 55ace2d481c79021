#pragma once

class Variant;
struct StatisticRules;

// The statistic rules as the run of numbered properties that the group and
// characteristics cards give them, by offset from the run's first number:
// from ignoring missing answers (0) to the sort order (36). A card of
// several variables applies a set to each variable's rules.
constexpr int CardRulesPropertyCount = 37;

// Empty outside the run.
Variant GetCardRulesProperty(const StatisticRules& rules, int offset);
// The class width (offset 9) is set in hundredths, rounded to the nearest
// (a typed 0.57 is 56.999... hundredths in binary).
void SetCardRulesProperty(StatisticRules& rules, int offset, const Variant& value);
