#pragma once

#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/StatisticKinds.h"

class StatisticCompound;
class StatisticNN;

// Principal components of closed and numeric questions mixed: the
// individuals are the categories of the leading closed questions, the
// variables the numeric questions, valued by a summary of each within each
// category (value types of StatisticNNN::GetCategoryValue).
class StatisticACP : public StatisticXXX
{
public:
    StatisticACP(Statistics* owner, int kind, const Samples& samples, const Questions& questions,
                 const ArrayList<StatisticRules>& rules, int valueType);
    // The rows of a compound table as individuals and its columns as
    // variables, analysed at once; rows with a cell without a number are left
    // out. A row's mass is the number of records of the survey in it.
    StatisticACP(Statistics* owner, int kind, const StatisticCompound& compound, const Survey& survey);
    StatisticACP(const StatisticACP& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    void AddRecord(int record) override;
    void Compute() override;
    // The name of the numeric question of that rank.
    void ElementText(String& out, int index) const override;

    int GetValueType() const { return valueType; }

protected:
    int CountLeadingClosed() const;
    // Coordinates of the elements of the table (elements x variables).
    void AnalyseTable(const Matrix& table);

    int valueType;
};

// The same with fewer than three numeric questions: with two, the two
// variables are the axes.
class StatisticACP2 : public StatisticACP
{
public:
    using StatisticACP::StatisticACP;
    StatisticACP2(Statistics* owner, const StatisticCompound& compound, const Survey& survey)
        : StatisticACP(owner, KindACP2, compound, survey)
    {
    }
    StatisticACP2(const StatisticACP2& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AxisText(String& out, int axis) const override;
};

// Principal components of numeric questions over the records.
class StatisticACPm : public StatisticXXXm
{
public:
    StatisticACPm(Statistics* owner, int kind, const Samples& samples, const Questions& questions,
                  const ArrayList<StatisticRules>& rules, const Question* labelQuestion,
                  const Question* codeQuestion, const Question* supplementaryQuestion);
    StatisticACPm(const StatisticACPm& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void AddRecord(int record) override;
    void Compute() override;

private:
    void ComputeSupplementary();

    Matrix data;
};

// The same with fewer than three questions, keeping the regression of the
// first two.
class StatisticACP2m : public StatisticACPm
{
public:
    StatisticACP2m(Statistics* owner, const Samples& samples, const Questions& questions,
                   const ArrayList<StatisticRules>& rules, const Question* labelQuestion,
                   const Question* codeQuestion);
    StatisticACP2m(const StatisticACP2m& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    void Compute() override;
    void AxisText(String& out, int axis) const override;

    const StatisticNN* GetPair() const { return pair; }

private:
    const StatisticNN* pair = nullptr; // the list's
};
