#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FilterCondition;
struct FilterRecord;

// The selection of observations of the open survey: the active filter, the
// strata and their per-observation masks, the readable text of a condition
// and its evaluation over the answer records.
namespace quorin
{

struct SurveyDocument;

// The most strata a survey keeps (their numbers fit a byte, 0 being none).
inline constexpr int MaxStrata = 255;

// A record with one reset condition (connector -1, question -1), made the
// current filter; the caller decides where it goes (owned by the selection
// until then).
FilterRecord* NewFilter(SurveyDocument& doc);
void ResetCondition(FilterCondition& condition);
// 1 when the active filter exists and its first condition is complete.
int HasActiveFilter(SurveyDocument& doc);

// The readable text of one condition (normalising it in place); 1 when the
// condition selects something definite.
int FormatCondition(const SurveyDocument& doc, std::string& text, FilterCondition& condition);
int DescribeCondition(const SurveyDocument& doc, FilterCondition& condition, std::string* text = nullptr);
std::string DescribeFilter(const SurveyDocument& doc, FilterRecord& record);
std::string StratumName(const SurveyDocument& doc, int n);

// Evaluation over one answer record.
int GetCategoryCode(const unsigned char* place);
int EvaluateCondition(SurveyDocument& doc, const FilterCondition& condition, const unsigned char* record,
                      int observation);
// The conditions of a filter that take part (complete ones), for a pass.
std::vector<int> CompleteConditions(SurveyDocument& doc, FilterRecord& record);
// Those conditions tested on one record and combined in order by their
// connectors (-1 the first, 0 and, 1 or, 2 and not); true when there is none.
bool CombinedConditionsHold(SurveyDocument& doc, const std::vector<const FilterCondition*>& conditions,
                            const unsigned char* record, int observation);
// Evaluates the record over every observation into flags; the number passing.
int EvaluateFilter(SurveyDocument& doc, FilterRecord& record, std::vector<std::int32_t>& flags);
int ComputeFilterMembership(SurveyDocument& doc);
int ComputeStratumMembership(SurveyDocument& doc);

// Strata.
void FreeStrata(SurveyDocument& doc);
void DeleteStratum(SurveyDocument& doc, int n);
// Makes the current stratum's record the current filter, recomputes its
// membership, invalidates the counts and refreshes the views.
void ApplyCurrentStratum(SurveyDocument& doc);

// The strata dialog's list and button states, by the selected entry (-1 none).
std::vector<std::string> StrataListEntries(const SurveyDocument& doc);
struct StrataButtons
{
    bool apply = false;
    bool modify = false;
    bool remove = false;
    bool characterise = false;
    bool definitionShown = false;
    std::string definition;
};
StrataButtons UpdateStrataButtons(SurveyDocument& doc, int selected);

// The strata dialog as a model: what its controls do, without the window.
class StrataDialogModel
{
public:
    explicit StrataDialogModel(SurveyDocument& doc);
    const std::vector<std::string>& Entries() const { return entries; }
    int Selected() const { return selected; }
    void Select(int entry);
    StrataButtons Buttons() { return UpdateStrataButtons(doc, selected); }
    // "&Supprimer": false when the button is disabled.
    bool DeleteSelected();
    // Buttons 1 to 4: puts the remembered stratum back; the button's number.
    int End(int button);

private:
    SurveyDocument& doc;
    std::vector<std::string> entries;
    int selected = -1;
    int remembered = 0;
};

// Text and date matching of the text analysis. Options (32767 unset): 1
// wildcard pattern, 2 case and accents count, 4 the match starts a word, 8 it
// ends one, 16 the whole answer equals the pattern.
int MatchTextCondition(const char* text, const char* pattern, int options);
int IsValueInList(double value, const char* list);
// The same with the items read as dates of that mask kind (ParseDateText).
int IsDateInList(double value, int maskKind, const char* list);
// Mode 1 a list of dates and ranges, 2 no date, else DateFrom <= date < DateTo (0 no bound).
int MatchDateCondition(double date, int maskKind, const FilterCondition& condition);

} // namespace quorin
