#pragma once

#include "core/containers/Table.h"
#include "core/text/Strings.h"
#include "stats/multivariate/Matrix.h"
#include "stats/Statistic.h"

#include <cstdint>

// Frequencies of the categories of a closed question, and the rows that the
// cards show: grouping by items, simplification into a collecting category,
// sorting, percentages, confidence intervals and significance marks. Category
// 0 is the no-answer category until Finish removes it.
class StatisticF : public StatisticX
{
public:
    StatisticF(Statistics* owner, int kind, const Samples& samples, const Question* question,
               const StatisticRules& rules);
    StatisticF(const StatisticF& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;
    void Finish() override;
    int GetCategoryOfText(const String& text) override;
    void GetCategoriesOfRecord(int record, Array<int>& list) override;
    // Reorders the categories in place. A statistic of the list is shared by
    // every reader that asked for it, whatever its sort mode: a reader sorts it
    // and reads it right away, and a table that keeps its own order of these
    // categories works on a clone.
    void Sort(const StatisticRules& rules) override;

    // Mode 1 (or 0 for multiple answers): every record fed; else the shown counts.
    double GetTotal(int mode) const;
    void GetPercentages(int mode, Vector& out) const;
    double GetMeanCount() const;
    int GetCategoryAtRank(int rank) const;
    int GetLargestCategory(double& count) const;
    int CountGreater(int i) const;
    int CountSmaller(int i) const;
    int GetShownCategory(int counted) const;
    int GetCountedCategory(int shown) const;
    // Half-widths in percentage points.
    void GetConfidenceIntervals(int mode, double confidence, Vector& out) const;
    void GetSignificanceMarks(Array<std::int8_t>& marks, const Vector& reference) const;
    void GetValueSignificanceMarks(Array<std::int8_t>& marks, const Vector& values, const Vector& reference) const;

    // Category edits; each keeps labels, counts and the map consistent.
    void DeleteCategory(int i, int mapValue);
    int MergeCategory(int i, const String& label, int other);
    void SwapCategories(int i, int j);
    void GroupByItems(const String& text);
    void SortRange(int mode, int first, int last);
    // Replace the categories outright (tables built from other statistics);
    // the caller keeps labels, counts and the map the same length.
    void SetLabels(const Strings& value) { labels = value; }
    void SetCounts(const Vector& value) { counts = value; }
    void SetCategoryMap(const Array<int>& value) { categoryMap = value; }
    void SetMissingShown(bool value) { missingShown = value ? 1 : 0; }

    int GetCategoryCount() const { return labels.GetCount(); }
    const Strings& GetLabels() const { return labels; }
    const Vector& GetCounts() const { return counts; }
    const Array<int>& GetCategoryMap() const { return categoryMap; }
    const Strings& GetGroupedLabels() const { return groupedLabels; }
    int GetOtherIndex() const { return otherIndex; }
    bool IsMissingShown() const { return missingShown != 0; }

protected:
    // The closed answer's weight into its category; counts has one entry per
    // category (the question never gives a code beyond its categories).
    void CountClosedAnswer(int record, double* countData, int countCount)
    {
        int code = question->GetClosedAnswer(record, -1);
        double w = AddWeights(record, code == 0);
        if (code < countCount)
            countData[code] += w;
    }
    // The counting loop for every record at weight one: the codes counted
    // whole, then each code through the same step as one record. False when
    // the records are filtered or weighted, or the codes not single bytes.
    bool CountEveryRecordOnce(double* countData, int countCount);
    // counts[0] and the number of non-empty categories after the loop.
    void CompleteCounts();
    void DropUnscoredCategories();
    void SimplifyByCount();
    void SimplifyByPercentage();
    void SimplifyByRows();
    void MarkSignificant(Array<std::int8_t>& marks, double level) const;
    void AppendShown(int counted, Array<int>& list) const;

    Strings labels;
    Vector counts;
    Array<int> categoryMap;
    Strings groupedLabels;
    int otherIndex = -1;
    int missingShown = 0;
};

// a * 100 / b; MissingValue when either is missing or b is 0.
double Percentage(double a, double b);
// Whether category a may come before b in a sort of that mode.
bool CompareCategories(const Question* question, int mode, const String& labelA, const String& labelB,
                       double countA, double countB);
// The same test with texts compared case- and accent-insensitively (the
// captions of a group card's sorts).
bool CompareCaptions(const Question* question, int mode, const String& captionA, const String& captionB,
                     double valueA, double valueB);
// One entry per label: 0 unassigned, -1 excluded, g > 0 the group number.
Array<int> ParseItems(const Strings& labels, const String& text, Strings& groupLabels);
// The row indexes of a column that a characteristics card retains.
Array<int> SelectPrincipalElements(int column, bool tested, double threshold, double minimumCount,
                                   bool positiveOnly, const Matrix& counts, const Matrix& tests,
                                   const Table<std::int8_t>& marks);
