/*
 * Builds a table of means from the answers. BuildCategoryMeansTable creates the table, resets the
 * whole-sample figures and the reading plan, and scans the selected observations into one
 * accumulator per category and criterion; SetUpMeansTable, which needs that scan done, copies the
 * accumulators to the planes, computes and drops unwanted rows. Category k starts in row k + 1, so
 * row 1 is the non-response and the last row the total. The whole-sample and reading statics must
 * have the size of the record's criteria while records are accumulated.
 */
#include "analysis/analyses/means/MeansLayout.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansEditing.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorin
{

namespace
{

// The pass kind of the tables of means.
constexpr int MeansPassKind = 12;

// Whole-sample figures per criterion, each observation once: the total row
// of the first computation.
struct WholeSample
{
    // Indexed like the criteria: the weight without a value, the weighted sum and the weighted sum
    // of squares.
    std::vector<double> missing, sums, squares;
};

WholeSample& Whole()
{
    static WholeSample whole;
    return whole;
}

// Number of answer codes to read from the field of the row question. Types 2 and 3 can hold
// several, limited by the field so that the loop does not run into the next one: MaxReponses 5 in
// a width of 3 gives 3. At least one slot is read, even for a maximum of 0.
int AnswerSlots(const QuestionRecord& q)
{
    if (q.Type == 2 || q.Type == 3)
        return std::max(1, std::min(q.MaxReponses, q.fieldWidth));
    return 1;
}

void AddValue(double w, double value, double& missing, double& sum, double& square)
{
    // A missing value adds its weight to missing alone, so the weight that has a value is the
    // total weight less missing. With weight 2, a value of 3 adds 6 to the sum and 18 to the
    // square.
    if (value == MeansMissingValue)
        missing += w;
    else
    {
        sum += w * value;
        square += w * value * value;
    }
}

// Where each criterion is read: numeric questions straight from their
// field (number kind), the others through their answer value (-1).
struct MeansReading
{
    std::vector<int> offsets, numberKinds;
    // Scratch for the record being read, sized once per table to spare an allocation per
    // observation.
    std::vector<double> values;
};

MeansReading& Reading()
{
    static MeansReading reading;
    return reading;
}

// Looks up each criterion once before the scan, so that AccumulateMeansRecord can read numeric
// fields without going back to the question.
void PrepareReading(const SurveyDocument& doc, const std::vector<int>& criteria)
{
    MeansReading& reading = Reading();
    reading.offsets.assign(criteria.size(), 0);
    reading.numberKinds.assign(criteria.size(), -1);
    reading.values.assign(criteria.size(), MeansMissingValue);
    for (std::size_t c = 0; c < criteria.size(); c++)
    {
        const QuestionRecord& q = doc.Question(criteria[c]);
        reading.offsets[c] = q.fieldOffset;
        if (q.Type == 4)
            reading.numberKinds[c] = q.TypeNombre;
    }
}

// A numeric field as its number; doubles, the usual storage of the
// criteria, read in place on a little-endian machine.
double ReadCriterion(const unsigned char* field, int numberKind)
{
    if constexpr (std::endian::native == std::endian::little)
        if (numberKind == 4)
        {
            double value;
            // Copied byte by byte because a field may start at any offset of the record, where a
            // direct double access could be misaligned.
            std::memcpy(&value, field, sizeof value);
            return value;
        }
    return answer_layout::LoadNumericField(field, numberKind);
}

void AccumulateMeansValues(CategoryMeansRecord& m, int category, double w, const double* values)
{
    // 0 is the non-response and is accepted; a code above categoryCount has no accumulator and is
    // ignored.
    if (category < 0 || category > m.categoryCount)
        return;
    const std::size_t C = m.criteria.size();
    // The pointer then advances by criterion, which relies on the accumulators of one category
    // lying side by side. Their slots are 0 missing weight, 1 sum, 2 squares and 3 total weight.
    MeansAccumulator* a = &m.Accumulator(category, 0);
    for (std::size_t c = 0; c < C; c++, a++)
    {
        (*a)[3] += w;
        AddValue(w, values[c], (*a)[0], (*a)[1], (*a)[2]);
    }
}

void TitleTheTable(ResultTable& t, const CategoryMeansRecord& m)
{
    const SurveyDocument& doc = EngineSurvey();
    const int K = m.categoryCount;
    const int C = static_cast<int>(m.criteria.size());
    // With 3 categories: row 1 non-response, rows 2 to 4 the categories, row 5 the total.
    t.RowLabels[1] = PaperText(325, "Non réponse");
    for (int k = 1; k <= K; k++)
        t.RowLabels[static_cast<std::size_t>(k + 1)] = GetCategoryLabel(doc, m.counts.rowQuestion, k);
    t.RowLabels[static_cast<std::size_t>(K + 2)] = PaperText(326, "TOTAL");
    for (int r = 1; r <= K + 1; r++)
        t.RowFlags[static_cast<std::size_t>(r)] |= FlagData;
    t.RowFlags[static_cast<std::size_t>(K + 2)] |= FlagTotal;
    for (int c = 1; c <= C; c++)
    {
        t.ColumnHeaders[static_cast<std::size_t>(c)] = GetQuestionName(doc, m.criteria[static_cast<std::size_t>(c - 1)]);
        t.ColumnFlags[static_cast<std::size_t>(c)] |= FlagData | FlagTotal;
    }
    t.RowCount = K + 2;
    t.ColumnCount = C;
    // RowOrder[i] is the row of category code i, where code 0 is the non-response: code 2 leads to
    // row 3.
    for (int i = 0; i < t.RowCount && i < ResultSlots; i++)
        t.RowOrder[static_cast<std::size_t>(i)] = i + 1;
}

// Empty categories from row 2 on, while at least two rows stay.
void DropEmptyCategories(ResultTable& t, CategoryMeansRecord& m)
{
    ResetTableSelection(t);
    t.SelectionAxis = SelectionRows;
    int marked = 0;
    // Starts at 2 because the non-response row has its own rule in SetUpMeansTable, and stops
    // before the total row.
    for (int r = 2; r < t.RowCount; r++)
    {
        if (m.P[r][0] != 0.0)
            continue;
        // The rows left are counted with the total, so at least one data row stays beside it even
        // if all categories are empty.
        if (t.RowCount - (marked + 1) < 2)
            break;
        t.SelectionMarks[static_cast<std::size_t>(r)] = 1;
        marked++;
    }
    if (marked == 0)
    {
        ResetTableSelection(t);
        return;
    }
    DeleteSelectedMeansRows();
    ResetTableSelection(t);
    ComputeResultTable();
}

void DropNonResponseRow(ResultTable& t, CategoryMeansRecord& m)
{
    // The last turn brings the total row up as well, since r + 1 reaches RowCount.
    for (int r = 1; r < t.RowCount; r++)
    {
        t.RowLabels[static_cast<std::size_t>(r)] = t.RowLabels[static_cast<std::size_t>(r + 1)];
        t.RowFlags[static_cast<std::size_t>(r)] = t.RowFlags[static_cast<std::size_t>(r + 1)];
        for (int c = 0; c <= t.ColumnCount; c++)
        {
            m.S[r][c] = m.S[r + 1][c];
            m.Q[r][c] = m.Q[r + 1][c];
            m.P[r][c] = m.P[r + 1][c];
        }
    }
    t.RowLabels[static_cast<std::size_t>(t.RowCount)].clear();
    t.RowFlags[static_cast<std::size_t>(t.RowCount)] = 0;
    for (int i = 1; i < t.RowCount; i++)
        t.RowOrder[static_cast<std::size_t>(i)] -= 1;
    t.RowCount--;
    // The non-response no longer has a row; its entry is set here because the loop above starts at
    // code 1.
    t.RowOrder[0] = -1;
    ComputeResultTable();
}

} // namespace

// For a caller that already knows the category. It feeds only the accumulators of that category;
// the whole-sample figures are left to AccumulateMeansRecord.
void AccumulateMeansObservation(int category, const unsigned char* record, int observation)
{
    CategoryMeansRecord* m = LastCategoryMeans();
    if (!m)
        return;
    const SurveyDocument& doc = EngineSurvey();
    std::vector<double> values(m->criteria.size());
    for (std::size_t c = 0; c < values.size(); c++)
        values[c] = GetAnswerValue(doc, m->criteria[c], record);
    AccumulateMeansValues(*m, category, ObservationWeight(observation), values.data());
}

// Adds one observation to each category it answered and once to the whole sample. Reading and
// Whole are indexed without a size check, so BuildCategoryMeansTable must have sized them for
// these criteria.
void AccumulateMeansRecord(const unsigned char* record, int observation)
{
    CategoryMeansRecord* m = LastCategoryMeans();
    if (!m)
        return;
    const SurveyDocument& doc = EngineSurvey();
    // Each criterion is read once for every category the observation counts in.
    MeansReading& reading = Reading();
    const std::size_t C = m->criteria.size();
    for (std::size_t c = 0; c < C; c++)
        reading.values[c] = reading.numberKinds[c] >= 0
                                ? ReadCriterion(record + reading.offsets[c], reading.numberKinds[c])
                                : GetAnswerValue(doc, m->criteria[c], record);
    const double w = ObservationWeight(observation);
    const QuestionRecord& q = doc.Question(m->counts.rowQuestion);
    const int slots = AnswerSlots(q);
    // Slots 4, 0, 7 count in categories 4 and 7; a field that is empty throughout counts once, as
    // the non-response.
    for (int s = 0; s < slots; s++)
    {
        const int code = GetCategoryCode(record + q.fieldOffset + s);
        // An empty first slot is the non-response; later empty slots nothing.
        if (code == 0 && s > 0)
            continue;
        AccumulateMeansValues(*m, code, w, reading.values.data());
    }
    // Outside the slot loop on purpose: an observation with two answers enters two rows, but its
    // values must enter the total only once.
    WholeSample& whole = Whole();
    for (std::size_t c = 0; c < C; c++)
        AddValue(w, reading.values[c], whole.missing[c], whole.sums[c], whole.squares[c]);
}

void FillMeansTable()
{
    ResultTable* t = CurrentResult();
    CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return;
    const int C = static_cast<int>(m->criteria.size());
    const int total = t->RowCount;
    const WholeSample& whole = Whole();
    for (int r = 1; r < total; r++)
    {
        for (int c = 1; c <= C; c++)
        {
            // Row r takes category r - 1. S receives the sums, Q the squares and P the missing
            // weights, except that column 0 of P holds the weight of the whole row.
            const MeansAccumulator& a = m->Accumulator(r - 1, c - 1);
            m->S[r][c] = a[1];
            m->Q[r][c] = a[2];
            m->P[r][c] = a[0];
        }
        m->P[r][0] = C > 0 ? m->Accumulator(r - 1, 0)[3] : 0.0;
        // Adds to what is there, so P must be zero on entry, as SetUpMeansTable ensures.
        m->P[total][0] += m->P[r][0];
    }
    for (int c = 1; c <= C && static_cast<std::size_t>(c) <= whole.sums.size(); c++)
    {
        m->S[total][c] = whole.sums[static_cast<std::size_t>(c - 1)];
        m->Q[total][c] = whole.squares[static_cast<std::size_t>(c - 1)];
        m->P[total][c] = whole.missing[static_cast<std::size_t>(c - 1)];
    }
}

// Returns the number of criteria, or 0 when there is no table of means to set up.
int SetUpMeansTable()
{
    ResultTable* t = CurrentResult();
    CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return 0;
    TitleTheTable(*t, *m);
    for (ResultGrid<double>* plane : {&m->S, &m->P, &m->Q})
        plane->Fill(0.0);
    FillMeansTable();
    ComputeResultTable();
    const TabulationOptions& options = Tabulation().options;
    if (options.removeEmpty)
        DropEmptyCategories(*t, *m);
    // An empty non-response row goes whatever the options say, a filled one only on request. More
    // than two rows are required so that a data row remains above the total.
    if (t->RowCount > 2 && (m->P[1][0] == 0.0 || options.removeNonResponses))
        DropNonResponseRow(*t, *m);
    QuestionChoice& chosen = ChosenQuestions();
    chosen.CriteriaList = m->criteria;
    chosen.CriteriaCount = static_cast<int>(m->criteria.size());
    return chosen.CriteriaCount;
}

int BuildCategoryMeansTable()
{
    const QuestionChoice& chosen = ChosenQuestions();
    // Limited to the shorter of the count and the list: a count of 5 over a list of 3 takes 3.
    std::vector<int> criteria(chosen.CriteriaList.begin(),
                              chosen.CriteriaList.begin() +
                                  std::min<std::ptrdiff_t>(chosen.CriteriaCount, static_cast<std::ptrdiff_t>(chosen.CriteriaList.size())));
    if (CreateCategoryMeansTable(chosen.MeansRowQuestion, criteria) != 1)
        return 0;
    // These statics outlive a table, so figures left from the previous one must be cleared before
    // the scan adds to them.
    WholeSample& whole = Whole();
    whole.missing.assign(criteria.size(), 0.0);
    whole.sums.assign(criteria.size(), 0.0);
    whole.squares.assign(criteria.size(), 0.0);
    SurveyDocument& doc = EngineSurvey();
    PrepareReading(doc, criteria);
    const int ended = ScanObservations(doc, MeansPassKind, [&doc](unsigned char* record, int observation) {
        if (IsObservationSelected(doc, observation))
            AccumulateMeansRecord(record, observation);
    });
    // A scan that did not reach its end leaves partial sums, so the table is released instead of
    // shown.
    if (ended != 1)
    {
        ReleaseCategoryMeans();
        return 0;
    }
    ResetTableSelection(*CurrentResult());
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

} // namespace quorin
