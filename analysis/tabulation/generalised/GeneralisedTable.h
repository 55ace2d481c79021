#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The generalised table: every distinct value met in the answers of the
// chosen questions over the current selection, with its citations, its
// counts by category of a crossing question, and for each observation the
// list of values it cited (from which a new variable can be made).
namespace quorin
{

class GeneralisedAnswers;

inline constexpr int GeneralisedMaxValueLength = 255;
inline constexpr int GeneralisedListSlots = 257;
inline constexpr int GeneralisedMissingKey = 32767;

struct GeneralisedSettings
{
    std::vector<int> chosen;
    int typeFilter = 255;
    bool sequenceMode = false;
    bool namePrefix = false;
    bool minimumOn = false;
    int minimumValues = 2;
    bool exclusionOn = false;
    std::vector<std::string> exclusions;
    bool wordMode = false;
    // The characters that cut an answer into values (already decoded).
    std::string separators = "\r\n;";
    bool crossOn = false;
    int crossQuestion = -1;
    bool durationOn = false;
    bool referenceIsVariable = false;
    int referenceQuestion = -1;
    std::string referenceText;
    bool since = false;
    // 0 seconds, 1 minutes, 2 hours, 3 days, 4 weeks, 5 months, 6 years.
    int durationUnit = 3;
    // 0..9 the date masks, 10 the duration.
    int dateFormat = 0;
    bool positionsOn = false;
    std::vector<bool> positions = std::vector<bool>(256, false);
    bool codeListOn = false;
    std::string codeListFile;
    int codeColumn = 0;
    std::string simplifications;
    std::string simplificationFile;
    // 0 appearance, 1 citations, 2 alphabetical, 4 expected order.
    int sortMode = 1;
    bool descending = true;
    int columnWidth = 100;
    // 1 closed, 2 open text, 3 open numeric, 4 open coded.
    int newVariableType = 1;
    bool linkWords = false;
};

struct GeneralisedValue
{
    std::string text;
    int citations = 0;
    double sortKey = 0;
    // Counts by cross category 0..k, then the row total.
    std::vector<std::uint32_t> cross;
    int newCategory = 0;
    bool selected = false;
};

struct TypeSummary
{
    bool coded = true;
    bool dates = true;
    bool closed = true;
    bool numeric = true;
    bool text = true;
};

struct GeneralisedData
{
    bool built = false;
    // The distinct values in order of first appearance, then the TOTAL row.
    std::vector<GeneralisedValue> values;
    std::unordered_map<std::string, int> index;
    // Value indexes in display order (TOTAL last).
    std::vector<int> order;
    // GeneralisedListSlots per observation: value index + 1, 0 ends.
    std::vector<std::uint32_t> lists;
    int valueCount = 0;
    long long totalCitations = 0;
    int nonResponses = 0;
    int mostValues = 0;
    int longest = -1;
    int crossCategories = 0;
    std::vector<bool> columnEmpty = std::vector<bool>(256, true);
    TypeSummary types;
    // The most cited value after a sort, and its citations.
    int mostCited = -1;
};

GeneralisedSettings& Generalised();
GeneralisedData& GeneralisedTableData();

// The observation's value list (GeneralisedListSlots entries).
const std::uint32_t* ObservationValues(int observation);

// Rebuilds the table from the settings over the answers given.
void BuildGeneralisedTable(GeneralisedAnswers& answers);
void FreeGeneralisedTable();
void ClassifyChosenVariables(GeneralisedAnswers& answers);
// The sort key; the text is the date in the chosen mask or the duration, or
// the missing-value text with GeneralisedMissingKey.
double FormatDateByKind(GeneralisedAnswers& answers, int question, int observation, std::string& text);
double ComputeDurationValue(GeneralisedAnswers& answers, int question, int observation, std::string& text);
// The sort key of the code: its line in the code list, -1 when not found, 0
// without a code list.
double KeepCodeCharacters(std::string& text);
// The mask of a date format kind 0..9 ("" for others).
const char* GeneralisedDateMask(int kind);

} // namespace quorin
