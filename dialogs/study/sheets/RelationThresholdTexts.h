#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

class Statistics;

// The texts of the relation thresholds shared by the relation study dialog
// and the graph wizard's thresholds page. Tests are numbered 0 chi-square,
// 1 analysis of variance, 2 correlation, the order of the study's current
// thresholds and of their symbol thresholds.
bool IsCorrelationTest(int test);
// The relation kind (512, 1024, 2048) of a test.
int RelationKindOfTest(int test);
// A percentage for chi-square and anova, a plain number for correlations,
// with every significant decimal.
String RelationThresholdText(int test, double value);
// Chi-square and anova ignore a "%" and what follows it.
double ParseRelationThreshold(int test, const String& text);
// The three symbol thresholds ("TS", "S", "PS") of the test.
const double* SymbolThresholds(const Statistics& statistics, int test);
// The symbol of a value: "TS", "S", "PS" or "NS".
const char* RelationThresholdSymbol(const Statistics& statistics, int test, double value);
// The combo's four entries: the three symbol thresholds, then the current
// threshold, or 0.1 (correlations 0.9) when it is one of the three.
Strings RelationThresholdChoices(const Statistics& statistics, int test);
