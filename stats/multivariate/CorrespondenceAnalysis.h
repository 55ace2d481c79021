#pragma once

#include "core/containers/Table.h"
#include "stats/multivariate/StatisticXXX.h"

#include <cstdint>
#include <vector>

class StatisticCompound;
class StatisticF;
class StatisticFF;

// Correspondence analysis of cross tables side by side: the column questions'
// categories are the elements, the row questions' categories the rows.
class StatisticAFC : public StatisticXXX
{
public:
    // The first columnQuestions questions (at least 1, at most all but one)
    // are crossed with each of the others.
    StatisticAFC(Statistics* owner, const Samples& samples, const Questions& questions,
                 const ArrayList<StatisticRules>& rules, int columnQuestions);
    // The tables (not owned; they outlive the analysis) as one block column;
    // with a mask, only the rows and columns that have a set flag.
    StatisticAFC(Statistics* owner, const ArrayList<StatisticFF>& tables, const Table<bool>* mask);
    // The numeric cells of a compound table, analysed at once; a cell without
    // a number counts as 0.
    StatisticAFC(Statistics* owner, const StatisticCompound& compound);
    StatisticAFC(const StatisticAFC& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    void Compute() override;
    // Analyses a table whose row and column labels and ids are already set.
    void Analyse(Matrix table, Vector rowMassesIn, Vector columnMassesIn);

    int GetColumnQuestionCount() const { return columnQuestionCount; }
    const Strings& GetRowLabels() const { return rowLabels; }
    const Array<int>& GetRowQuestions() const { return rowQuestions; }
    const Array<int>& GetRowCategories() const { return rowCategories; }
    const Vector& GetRowMasses() const { return rowMasses; }
    const Matrix& GetRowCoordinates() const { return rowCoordinates; }
    const Matrix& GetRowCosines() const { return rowCosines; }
    const Matrix& GetRowContributions() const { return rowContributions; }
    const Table<std::int8_t>& GetCellMarks() const { return marks; }

private:
    void BuildBlocks();
    void CollectLabels();
    void FillTable(Matrix& table, Vector& rowSums, Vector& columnSums);
    void RemoveRow(int i);

    std::vector<std::vector<StatisticFF*>> blocks; // block rows x block columns, not owned
    Strings rowLabels;
    Array<int> rowQuestions;
    Array<int> rowCategories;
    Vector rowMasses;
    Matrix rowCoordinates;
    Matrix rowCosines;
    Matrix rowContributions;
    Table<std::int8_t> marks;
    Table<bool> mask;
    int columnQuestionCount = 1;
};

// The analyses whose individuals are the records: a label and a code per
// record, and the categories of a supplementary question as extra points.
class StatisticXXXm : public StatisticXXX
{
public:
    StatisticXXXm(Statistics* owner, int kind, const Samples& samples, const Questions& questions,
                  const ArrayList<StatisticRules>& rules, const Question* labelQuestion,
                  const Question* codeQuestion, const Question* supplementaryQuestion);
    StatisticXXXm(const StatisticXXXm& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    void AddRecord(int record) override;

    const Matrix& GetIndividualCoordinates() const { return individualCoordinates; }
    const Matrix& GetIndividualCosines() const { return individualCosines; }
    const Matrix& GetIndividualContributions() const { return individualContributions; }
    const Strings& GetIndividualLabels() const { return individualLabels; }
    const Array<int>& GetIndividualCodes() const { return individualCodes; }
    const Strings& GetSupplementaryLabels() const { return supplementaryLabels; }
    const Vector& GetSupplementaryCounts() const { return supplementaryCounts; }
    const Matrix& GetSupplementaryCoordinates() const { return supplementaryCoordinates; }
    const Matrix& GetSupplementaryCosines() const { return supplementaryCosines; }
    // The questions that name, colour and illustrate the individuals (null: none).
    const Question* GetLabelQuestion() const { return labelQuestion; }
    const Question* GetCodeQuestion() const { return codeQuestion; }
    const Question* GetSupplementaryQuestion() const { return supplementaryQuestion; }

protected:
    Matrix individualCoordinates;
    Matrix individualCosines;
    Matrix individualContributions;
    const Question* labelQuestion;         // not owned, may be null
    const Question* codeQuestion;          // not owned, may be null
    const Question* supplementaryQuestion; // not owned, may be null
    Strings individualLabels;
    Array<int> individualCodes;
    Strings supplementaryLabels;
    Vector supplementaryCounts;
    Matrix supplementaryCoordinates;
    Matrix supplementaryCosines;
};

// Multiple correspondence analysis of closed questions over the records,
// through their Burt table.
class StatisticAFCm : public StatisticXXXm
{
public:
    StatisticAFCm(Statistics* owner, const Samples& samples, const Questions& questions,
                  const ArrayList<StatisticRules>& rules, const Question* labelQuestion,
                  const Question* codeQuestion, const Question* supplementaryQuestion);
    StatisticAFCm(const StatisticAFCm& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;

    // The Burt table of the categories analysed (the elements' order), both
    // halves filled; empty before a computation that got that far.
    const Matrix& GetBurtTable() const { return burt; }

private:
    // The non-zero cells of one record's row of the indicator table.
    struct IndicatorRow
    {
        std::vector<int> categories;
        std::vector<double> values;
        double total = 0;
        int record = 0;
    };

    bool PrepareElements();
    void RemoveEmptyCategories();
    bool Decompose();
    void ComputeIndividuals();
    void ComputeSupplementary();

    std::vector<StatisticF*> frequencies; // the list's
    std::vector<int> offsets;
    Matrix burt;
    std::vector<IndicatorRow> indicator;
    Array<int> scratch;
};
