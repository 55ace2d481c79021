#pragma once

#include <array>
#include <string>
#include <vector>

// The multiple tables ("Tableaux multiples"): the kind chosen in their
// dialog and its definition, kept between openings; the joined flat tables
// (kind 4), the juxtaposed cross tables (kind 5) and the broken-down table
// (kind 6) built from it, with their counting, layouts and titles.
namespace quorin
{

struct CompoundDefinition;
struct SurveyDocument;

inline constexpr int MultipleJoined = 4;
inline constexpr int MultipleJuxtaposed = 5;
inline constexpr int MultipleBrokenDown = 6;
inline constexpr int MultipleNumeric = 13;
inline constexpr int MultipleTexts = 12;
inline constexpr int MultipleUnequal = 14;
inline constexpr int MultipleCompound = 19;
// Made by the listing companion from the chosen questions.
inline constexpr int MultipleSpecificCategories = 18;
inline constexpr int MultipleTwoEvaluations = 23;
// The work structures hold 255 rows, column cells and definitions.
inline constexpr int MultipleLimit = 255;

enum MultipleTablesError : int
{
    MultipleNoError = 0,
    MultipleNoRowVariable = 1,
    MultipleNoColumnVariables = 2,
    MultipleTooManyRows = 3,
    MultipleTooManyColumns = 4,
    MultipleIncompleteDefinition = 6,
    MultipleNothingChosen = 7,
    MultipleMixedTypes = 8,
};

struct MultipleTablesState
{
    // 0 never chosen (opens as 1000).
    int kind = 0;
    std::vector<int> rowVariables;
    int rowVariable = -1;
    std::vector<int> columnVariables;
    // (category + 1) x 1000 + question, one per column.
    std::vector<int> columnDefinitions;
    int groupChoice = 0;
    bool scaleAsNumber = false;
    // "Rendre disponible dans un article de menu" of kinds 7, 15, 18, 19, 22, 23.
    std::array<bool, 6> menuFlags{};
    bool menuFlagChanged = false;
    int error = MultipleNoError;
};

MultipleTablesState& MultipleTables();

int EncodeColumnDefinition(int question, int category);
// False for a number naming no question.
bool DecodeColumnDefinition(const SurveyDocument& doc, int code, int& question, int& category);

// The kind for the row variables (types outside 1 to 6 ignored): 4, 12, 13
// or 14 set in the state and 0 returned, or error 8 (kind unchanged).
int ChooseJuxtaposedKind();
std::string MultipleTablesErrorText(int error);

// The sum of (categories + 1) over the column questions.
int JuxtaposedColumnCells(const SurveyDocument& doc, const std::vector<int>& columns);

// A new current result of the state's kind (4, 5, 6 or 19) with its
// definition, counted, laid out and titled; false when it has nothing to show.
bool SetUpJuxtaposedTable();
// The same shown in the analysis window; 1 when shown.
int OpenJuxtaposedTable();

// Kinds 12, 13 and 14: the row questions as a summary table of the state's
// kind (chosen from their types first when it is 0 or 2000); false when it
// has nothing to show. The same shown in the analysis window; 1 when shown.
bool SetUpNumericJuxtaposedTable();
int OpenNumericJuxtaposedTable();

// Counting (the definition of the current table): kind 4 copies the
// question counts; kinds 5 and 6 count one selected observation's record.
void AccumulateJoinedCounts(CompoundDefinition& definition);
void AccumulateJuxtaposed(CompoundDefinition& definition, const unsigned char* record);
void AccumulateBrokenDown(CompoundDefinition& definition, const unsigned char* record);
// The counting pass of the current table's kind; false when it is none of 4 to 6.
bool CountMultipleTable();

// Kinds 4, 5 and 6: layout, cells and computation of the current table;
// their titles.
void LayoutJoinedTable();
void LayoutJuxtaposedTable();
void LayoutBrokenDownTable();
void BuildJoinedTitle();
void BuildJuxtaposedTitle();
void BuildBrokenDownTitle();

} // namespace quorin
