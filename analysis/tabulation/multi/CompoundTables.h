#pragma once

#include "core/que/QuestionnaireRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// The compound tables of the open survey ("Tableau composé"): tables whose
// rows are defined one by one (a category, a stratum, a profile, a category
// over several questions, another survey, fixed values, subtotals, subtitles
// and blank lines) by the categories of a column question or by one total
// column. The set lives from its first use until another survey is opened.
namespace quorin
{

struct SurveyDocument;

inline constexpr int MaximumCompoundTables = 100;
inline constexpr int MaximumCompoundLines = 1000;
inline constexpr int MaximumCumulatedQuestions = 255;
inline constexpr int MaximumFixedValues = 256;
inline constexpr int CompoundTitleCharacters = 511;
inline constexpr int CompoundPathCharacters = 255;

enum CompoundLineKind : std::uint32_t
{
    LineCategory = 0,
    LineCurrentStratum = 1,
    LineStratum = 2,
    LineProfile = 3,
    LineSubtitle = 4,
    LineBlank = 5,
    LineSubtotal = 6,
    LineCumulated = 7,
    LineOtherSurvey = 8,
    LineFixedValues = 9,
};
inline constexpr std::uint32_t CompoundLineKindCount = 10;

struct CompoundLine
{
    CompoundLine();

    std::uint32_t kind = LineCategory;
    // Kind 0: the question (-1 none); kinds 0 and 7: the category (0 the
    // non-response).
    int question = -1;
    int category = 1;
    // Kind 2: the stratum (0 the whole sample); kind 1: the stratum current
    // when the line was read.
    int stratum = 1;
    std::string title;
    // Kind 7: the questions whose category is cumulated.
    std::vector<int> questions;
    // Kind 8: the other survey's questionnaire.
    std::string otherSurvey;
    // Kind 9: the fixed values, one per column.
    std::vector<int> values;
    // Kind 3: the multi-criteria profile.
    FilterRecord profile;
    std::uint32_t bold = 0;
};

struct CompoundTable
{
    std::string name;
    // -1 a flat compound table (one total column).
    int columnQuestion = -1;
    std::vector<CompoundLine> lines;
};

struct CompoundTableSet
{
    std::vector<CompoundTable> tables;
    // -1 none chosen.
    int current = -1;
    int currentLine = 0;
    // The questionnaire the set was read for; empty before the first use.
    std::string survey;
};

CompoundTableSet& CompoundTables();
// Empties the set (the survey was closed): the next use reads the file again.
void ForgetCompoundTables();
// The current table, or null.
CompoundTable* CurrentCompoundTable();
// A new table named "Tableau composé n° #" (# its number) with one new line
// and the given column question, appended and made current; null when the
// set is full.
CompoundTable* AppendCompoundTable(int columnQuestion);
std::string ProposedCompoundTableName(int number);

// The number of values a kind-9 line holds: 1 flat, else the column
// question's category count + 2.
int CompoundColumnCount(const SurveyDocument& doc, const CompoundTable& table);
// The line text: the title and " : ", then the kind's text; with the kind's
// short name first ("<name>\t<text>") for the line list.
std::string DescribeCompoundLine(SurveyDocument& doc, CompoundLine& line, bool withKindName);
std::string CompoundKindName(std::uint32_t kind);
std::string CompoundKindDescription(std::uint32_t kind);
bool IsCompoundLineComplete(SurveyDocument& doc, CompoundLine& line);

std::string CurrentCompoundTableName();
int CurrentCompoundColumnQuestion();

} // namespace quorin
