#pragma once

#include "core/text/Strings.h"
#include "stats/multivariate/Matrix.h"
#include "stats/Statistic.h"
#include "stats/StatisticRules.h"
#include "stats/multivariate/Vector.h"

#include <cstdint>

class CompiledFormula;
class Question;
class Survey;

// The grid of a compound card: rows and columns are samples, each cell the
// result of a script formula over the records that the card's samples, the
// row's and the column's all accept, kept as a number or as a text.
class StatisticCompound : public Statistic
{
public:
    // The values a compound table is computed with.
    struct Context
    {
        const Survey* survey = nullptr;
        const Question* question = nullptr;
        int first = -1;
        int second = 0;
    };

    StatisticCompound(Statistics* owner, const Samples& samples, const Samples& rowSamples,
                      const Samples& columnSamples, const Strings& rowLabels, const Strings& columnLabels,
                      const StatisticRules& rowRules, const StatisticRules& columnRules, const String& formulas,
                      bool numericCells, bool scriptMode);
    // The samples lists are copied, the samples shared.
    StatisticCompound(const StatisticCompound& other) = default;

    [[nodiscard]] std::unique_ptr<Statistic> Clone() const override;
    bool Equals(const Statistic& other) const override;
    bool UsesFile(const String& file) const override;
    // Computes with the context given by SetContext.
    void Compute() override;
    void Compute(const Survey* survey, const Question* question, int first, int second);
    void SetContext(const Context& value) { context = value; }

    int GetCellCount(int row, int column, const Survey& survey) const;
    // The grand total; the sums skip missing cells.
    double GetTotals(Vector& rowTotals, Vector& columnTotals) const;
    // Kind 1 by row, 2 by column, else of the grand total.
    void GetPercentages(int kind, Matrix& table, Vector& rowMargins, Vector& columnMargins) const;
    // Other cells greater (smaller) than this one; 32767 for a missing cell.
    int CountGreater(int row, int column) const;
    int CountSmaller(int row, int column) const;
    void SortRows(const StatisticRules& rules);

    int GetRowCount() const { return rowSamples.GetCount(); }
    int GetColumnCount() const { return columnSamples.GetCount(); }
    const Samples& GetRowSamples() const { return rowSamples; }
    const Strings& GetRowLabels() const { return rowLabels; }
    const Strings& GetColumnLabels() const { return columnLabels; }
    const StatisticRules& GetRowRules() const { return rowRules; }
    const StatisticRules& GetColumnRules() const { return columnRules; }
    const Matrix& GetCells() const { return cells; }
    // Row order then column order; empty with numeric cells.
    const Strings& GetCellTexts() const { return cellTexts; }
    bool HasNumericCells() const { return numericCells != 0; }
    bool GetScriptMode() const { return scriptMode != 0; }
    void SetScriptMode(bool value) { scriptMode = value ? 1 : 0; }

private:
    Samples MakeCellSamples(const Sample* row, const Sample* column) const;
    void ComputeCell(int row, int column, const Samples& cellSamples, const CompiledFormula* formula);
    int CountCompared(int row, int column, bool greater) const;
    void SwapRows(int a, int b);

    Samples rowSamples;    // not owned
    Samples columnSamples; // not owned
    Strings rowLabels;
    Strings columnLabels;
    StatisticRules rowRules;
    StatisticRules columnRules;
    String formulas;
    std::uint8_t numericCells;
    std::uint8_t scriptMode;
    Matrix cells;
    Strings cellTexts;
    Context context;
};

// The equal table of the list, else a new one appended and computed.
StatisticCompound* GetStatisticCompound(Statistics& owner, const Samples& samples, const Samples& rowSamples,
                                        const Samples& columnSamples, const Strings& rowLabels,
                                        const Strings& columnLabels, const StatisticRules& rowRules,
                                        const StatisticRules& columnRules, const String& formulas,
                                        bool numericCells, bool scriptMode, const StatisticCompound::Context& context);
