#pragma once

#include "core/que/QuestionnaireRecords.h"

#include <array>
#include <string>
#include <vector>

// The summary tables: one table whose rows are several questions, opened on
// an entry of one of the survey's two series of definitions. Series 1 (the
// "1000" series) holds the question-type lists (type codes 1000 numeric,
// 2000 texts, 4000 closed, 5000 joined), series 0 (the "2000" series) the
// questionnaire's groups (2000 batteries of scales, 3000 tables of numbers).
// Kind 13 shows the statistics of numeric questions with an "Ensemble" row,
// kind 14 the most and least cited categories of closed questions, kind 12
// the word statistics of text questions.
namespace quorin
{

struct ResultTable;
struct SurveyDocument;

inline constexpr int TypeListSeries = 1;
inline constexpr int GroupSeries = 0;

inline constexpr int SummaryTextsKind = 12;
inline constexpr int SummaryNumericKind = 13;
inline constexpr int SummaryClosedKind = 14;
// A group of numeric questions shown as a chart: a table of numbers.
inline constexpr int SummaryNumbersKind = 21;
inline bool IsSummaryKind(int kind) { return kind >= SummaryTextsKind && kind <= SummaryClosedKind; }

// The question-type lists of the survey (series 1); the designer builds them.
struct SummaryTypeLists
{
    virtual ~SummaryTypeLists() = default;
    virtual std::vector<grouperec> TypeLists(const SurveyDocument& doc) = 0;
};

// The tables of numbers (SummaryNumbersKind) a group of numeric questions shown as a
// chart opens; the analyses build them. 1 when shown.
struct SummaryNumbersTables
{
    virtual ~SummaryNumbersTables() = default;
    virtual int Open(const grouperec& group, int entry, const std::vector<int>& questions) = 0;
};

// The definitions of a series (empty with no survey or, for series 1, no
// type lists installed).
std::vector<grouperec> SummaryDefinitions(int series);

// The result kind an entry opens (0 when the type code opens none here):
// series 1: 1000 -> 13, 2000 -> 12, 4000 -> 14, 5000 -> 4; series 0: 3000
// -> 13 (21 when the presentation word is not 1), 2000 -> 4 (13 with the
// scale switch on and a scale question first).
int SummaryKindOf(int typeCode, int series, int presentation, bool scaleSwitch, bool firstIsScale);

// An entry of a series as it would open now: its definition, its questions
// that the survey has (in the definition's order) and the kind it opens (0
// when none, or when none of its questions is left).
struct SummaryEntryChoice
{
    grouperec group;
    std::vector<int> questions;
    int kind = 0;
};
SummaryEntryChoice ChooseSummaryEntry(int entry, int series);

// The statistic each column of kind 13 shows (its code is kept in the
// column's heading cell): 1 mean, 2 minimum, 3 maximum, 4 count, 5 standard
// deviation, 6 sum, 7 part; and the test bit of the numeric-summary dialog
// that shows it.
enum SummaryStatistic : int
{
    SummaryMean = 1,
    SummaryMinimum = 2,
    SummaryMaximum = 3,
    SummaryCount = 4,
    SummaryDeviation = 5,
    SummarySum = 6,
    SummaryPart = 7,
};
// Kind 13's test bits: 4 mean, 2 minimum and maximum, 0x1000 count, 8
// deviation, 64 sum, 128 part.
inline constexpr int SummaryCountBit = 0x1000;
inline constexpr int SummaryPartBit = 128;
inline constexpr int SummaryAllStatistics = 2 | 4 | 8 | 64 | 128 | SummaryCountBit;

// Builds summary table `entry` of the series as the current result (kind,
// originTag 1000 + entry or 2000 + entry, definition record, layout,
// computation, titles); false when there is nothing to show.
bool SetUpSummaryTable(int entry, int series);
// The summary table of kind 12, 13 or 14 over the questions, made current
// with the origin tag; false when it holds nothing.
bool BuildSummaryTable(int kind, const std::vector<int>& questions, int tag);
// The same shown in the analysis window; 1 when shown.
int OpenSummaryTable(int entry, int series);

// The layout and computation steps of kinds 12 to 14 (the engine calls them).
void LayoutSummaryTable();
void ComputeSummaryTable();
// The entry's name, CR LF, and for a group its label when it has one.
void BuildSummaryTitle();
// Kind 12's list of the most frequent words; nothing for the other kinds.
void BuildSummaryComment();
std::string SummaryCellText(int row, int column);
std::string SummaryCellText(const ResultTable& table, int row, int column);

// Every text question's word statistics into its counts: [1] words, [2]
// distinct words, [5] empty answers. Until the text analysis lands a word
// is a whole answer.
void ComputeTextStatistics();

// Student comparison of two means with pooled variance (deviations with
// n - 1): t, its degrees of freedom and the confidence 1 - p.
struct MeansStudent
{
    double t = 0.0;
    int degrees = 0;
    double confidence = 0.0;
    bool valid = false;
};
MeansStudent CompareMeanStatistics(const std::array<double, 10>& first, const std::array<double, 10>& second);
// The comparison of two numeric questions appended to the current result's
// comment, which the user confirms in the comment editor; 1 when confirmed.
int CompareTwoMeans(int q1, int q2);

} // namespace quorin
