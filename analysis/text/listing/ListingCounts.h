#pragma once

#include <string>
#include <vector>

// The counting behind the brief listing ("Caractériser des observations"):
// which observations form the group, the distribution of one question in the
// group against the whole selection, the specificity indicators and the
// listing's text.
namespace quorin
{

struct SurveyDocument;

// The group's kinds (the kind of TheBriefListingCriterion): 1 the
// selection, 2 the active filter, 3 a per-observation mark among the
// values, 4 the cell test (a code minus one among the row values and, when
// any, among the column values), 5 a per-observation number among the numbers.
enum ListingGroupKind
{
    GroupSelection = 1,
    GroupFilter = 2,
    GroupMarks = 3,
    GroupCells = 4,
    GroupNumbers = 5,
};

struct ListingGroupData
{
    std::vector<int> marks;      // kind 3, per observation
    std::vector<double> values;  // kind 5, per observation
    std::vector<double> numbers; // kind 5, the group's numbers
};
ListingGroupData& ListingGroup();

struct BriefListingSettings
{
    int mode = 2;    // 1 numbers, 2 the variable, 3 every question
    int display = 8; // 4 observations, 8 distribution, 16 specificities, 32 chart
    int specificityKind = 0; // 0 ratio, 1 chi-square contribution, 2 comparison of frequencies
    bool percentOfObservations = false;
    int significanceAs = 1; // 1 numbers, 2 symbols
    bool sortCategories = true;
    bool ignoreNoAnswer = true;
    bool ignoreEmptyCategories = false;
    int chartKind = 0; // the graph's style: 0 "Barres accolées", 1 "Barres des écarts"
};
BriefListingSettings& TheBriefListingSettings();

inline constexpr double UndefinedIndicator = 32767.0;
inline constexpr int ListingTextLimit = 16000;

struct ListingCounts
{
    int question = -1;
    int groupSize = 0;
    int selectedCount = 0;
    int categoryCount = 1; // categories + 1 (0 no answer)
    std::vector<int> total, group;
    long long totalCitations = 0, groupCitations = 0;
    struct Numbers
    {
        int missing = 0;
        int count = 0;
        double sum = 0, squares = 0;
        double minimum = 32767.32767, maximum = 32767.32767;
    } wholeNumbers, groupNumbers;
    std::vector<double> specificity;
    double chi2 = 0;
    int chi2Cells = 0;
    int smallExpected = 0;
    std::vector<int> members; // observations of the group, in order
};

// Whether observation i belongs to the group (counted only inside the selection).
bool IsInListingGroup(SurveyDocument& doc, int i);
// Counts the group and the selection on the question (-1 membership only).
ListingCounts CountListing(SurveyDocument& doc, int question, const BriefListingSettings& s);
void CountObservationForListing(SurveyDocument& doc, int i, ListingCounts& c);
void ComputeSpecificity(ListingCounts& c, const BriefListingSettings& s);
// The bases of the percentages: the group's and the whole selection's
// observations, or their citations.
double ListingGroupBase(const ListingCounts& c, const BriefListingSettings& s);
double ListingWholeBase(const ListingCounts& c, const BriefListingSettings& s);
// The categories in the listing's order (category 0 and empty ones left out by the settings).
std::vector<int> ListingCategoryOrder(const ListingCounts& c, const BriefListingSettings& s);
// The key of a specificity in the order: |value|, a ratio below 1 by its inverse.
double SpecificityRank(double value, int kind);
// The listing's text for the counts (at most 16,000 characters of lines).
std::string BuildListingText(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s);
// Mode 1: the numbers " %d ;" with a line break after a running count above 80.
std::string ListingNumbers(const std::vector<int>& members);
std::string DescribeGroupByQuestion(SurveyDocument& doc, int question, const BriefListingSettings& s);
// The header over the listing.
std::string ListingHeader(SurveyDocument& doc, const std::string& title, const ListingCounts& c,
                          const BriefListingSettings& s);
// Ends a text past the limit with CR LF and six dots.
void CapListingText(std::string& text);

} // namespace quorin
