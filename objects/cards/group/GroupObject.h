#pragma once

#include "objects/results/CardObject.h"
#include "stats/numeric/StatisticNNN.h"
#include "stats/StatisticRules.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Profile.h"
#include "survey/Question.h"

#include "core/containers/Array.h"
#include "core/containers/Table.h"
#include "platform/win/WinTypes.h"

#include <vector>

class Cells;
class Graphic;
class GraphicDundas;
class GroupStatisticsSource;
class Label;
class Legends;
class StatisticF;
class StatisticFF;
class StatisticFFN;
class StatisticFN;
class StatisticNN;
class StatisticXXX;
struct grouperec;

// The result card of a group of questions analysed together: one table and
// its charts computed over the samples of the card's profiles, with the
// variables' own rules. The sheet owns one as its default group card, whose
// style new cards copy.
class GroupObject : public CardObject
{
public:
    GroupObject(ObjectSheet* sheet, bool reorder = false);
    ~GroupObject() override;
    void GatherTexts(std::vector<Strings>& lists) const override;
    bool ApplyTexts(const std::vector<Strings>& lists) override;

    // The base's layout, then the charts kept level with the table and the
    // map's computed limits taken back.
    void Layout(DC& dc) override;
    void RenameReference(const String& oldName, const String& newName) override;
    void RenameQuestion(Question& question, const String& newName) override;
    void Recompute() override;
    void ApplyDefaultStyle() override;
    int HitPart(int x, int y) override;
    bool HitAction(int x, int y, int record, int page) override;
    bool UsesQuestion(const Question& question) const override;
    void AddUsedFiles(Strings& files, std::int64_t& total) override;
    void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page, bool fillCell,
                   const String& imageBase, int& counter, Strings& files) override;
    void GetQuestionCaption(String& caption) const override;
    void GetPlainText(int record, String& text) const override;
    Variant GetProperty(int number) const override;
    void SetProperty(int number, const Variant& value) override;
    void PaintFor(DC& dc, int record) override;
    // Passes the placement of an embedded chart window over the view, scrolled
    // by (x, y), to every chart; only a chart with a window of its own acts.
    void ForwardToCharts(platform::HWND view, int x, int y);
    void SetTitle(const String& text) override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;

    // The chart kind of a model name: its place in the fixed table, 13 for
    // another model registered for group cards, -1 for an unknown one.
    static int ChartKind(const String& model);
    // The table's name of a kind; empty outside the table.
    static String ChartModelName(int kind);

    // The question of a variable; null when it no longer exists.
    Question* GetQuestion(int index) const;
    String Caption(const Question& question) const;
    String GetName() const;
    bool RowTotals(bool transposed) const;
    bool ColumnTotals(bool transposed) const;
    String FormatFN(double value) const;
    String FormatNN(double value) const;
    // The first closed question when every question is closed with the same
    // category list and none is numeric; else null.
    Question* SharedCategoriesQuestion() const;
    // The question group that every found variable belongs to; null when none.
    const grouperec* CommonQuestionGroup() const;
    void AddVariable(const String& name, const StatisticRules& variableRules);
    // The same without marking the card modified (the readers).
    void PutVariable(const String& name, const StatisticRules& variableRules);
    void AddVariablesFrom(const Object& other, bool harmonise);
    void HarmoniseRules(StatisticRules& target) const;
    // One rules record per name again: a name without one (a damaged file, a
    // partial edit) gets the card's common rules, as a name read alone does;
    // records without a name are dropped.
    void EvenRules();
    // The rules of name i; the card's common rules when it has no record.
    const StatisticRules& RulesAt(std::size_t i) const;
    bool HasSignificanceColouring() const;
    void SetSignificanceColouring(bool on);
    void PermuteVariables();
    // False, and nothing changed, when the card does not form a cube.
    bool PermuteCube();

    // The commentary of the statistics, one line after another.
    String CommentText(const StatisticXXX* analysis) const;

    // The display parts' builders (the rebuilding after a recomputation calls them).
    std::unique_ptr<Label> BuildNameLabel() const;
    int UpdateHeaderColour();
    void SortFlatStatistics(ArrayList<StatisticF>& list) const;
    void SortClosedNumericRows(TableOf<StatisticFN>& cells) const;
    std::unique_ptr<Legends> BuildRowLegends(const TableOf<StatisticFF>& cells, bool endsOnly) const;
    std::unique_ptr<Legends> BuildColumnLegends(const TableOf<StatisticFF>& cells, bool endsOnly) const;
    std::unique_ptr<Legends> BuildQuestionLegends(const TableOf<StatisticFN>& cells) const;
    std::unique_ptr<Legends> BuildCategoryLegends(const TableOf<StatisticFN>& cells) const;

    // The table builders: each fills the writer it is given and hands it back.
    // The means table of a numeric-only group (reference: none without one).
    std::unique_ptr<Cells> BuildMeansTable(std::unique_ptr<Cells> table, const StatisticNNN& items,
                                           const StatisticNNN* reference) const;
    // The colour of item i of a numeric-only group; one past the last is the total's.
    int NumericItemColour(const StatisticNNN& items, int i) const;

    // Settings (persisted).
    LanguageTexts names;
    std::vector<String> variables;
    // One per variable, same index.
    std::vector<StatisticRules> rules;
    Profile referenceProfile;
    int showVariables = 1;
    int captionMode = 0;
    int showTest = 0;
    int showComment = 0;
    int totals = 0;
    int tableLayout = 0;
    int columnVariables = 1;
    int ffCounts = 1;
    int ffPercent = 0;
    int ffColour = -1;
    int ffDeviation = 0;
    int numericPlacement = 0;
    int closedPlacement = 0;
    int fnMean = 1;
    int fnStdDev = 0;
    int fnMinMax = 0;
    int fnSum = 0;
    int fnShare = 0;
    int fnMedian = 0;
    int fnCount = 0;
    int fnStudentT = 0;
    int fnRank = 0;
    int nnMean = 1;
    int nnStdDev = 0;
    int nnMinMax = 0;
    int nnSum = 0;
    int nnPercent = 0;
    int nnMedian = 0;
    int nnCount = 0;
    int nnReference = 0;
    int nnRank = 0;
    String chartModel = "bar0";
    int chartFFNames = 1;
    int chartFFValues = 0;
    int chartFFLegend = 1;
    int chartFFBasis = 0;
    int chartFFInnerValues = 1;
    int chartFNNames = 1;
    int chartFNValues = 0;
    int chartFNInnerValues = 1;
    int chartFNLegend = 1;
    int chartNNNames = 1;
    int chartNNValues = 0;
    int chartNNPercentiles = 1;
    int chartNNDispersion = 0;
    int chartNNDeviationsOnly = 0;
    int chartTranspose = 0;

    // Asks the first recomputation of a closed-only group to reorder its variables.
    bool reorderPending = false;

    // Computed by Recompute; the statistics belong to the source (the study's cache).
    Questions closedQuestions;
    Questions numericQuestions;
    std::vector<StatisticRules*> closedRules;
    std::vector<StatisticRules*> numericRules;
    ArrayList<StatisticF> flatStatistics;
    TableOf<StatisticFF> crossStatistics;
    TableOf<StatisticFN> closedNumericStatistics;
    ArrayList<StatisticNN> numericPairStatistics;
    StatisticFFN* threeWayStatistic = nullptr;
    // Owned by the card; their items belong to the cache.
    StatisticNNN numericStatistics;
    StatisticNNN referenceStatistics;
    int fnShown = 0;
    int nnShown = 0;
    bool tableTransposed = false;
    // Null: the study's cache.
    GroupStatisticsSource* statisticsSource = nullptr;

    // Display parts: children owned by the layout grid.
    Label* nameLabel = nullptr;
    Label* variablesLabel = nullptr;
    Cells* table = nullptr;
    Label* commentLabel = nullptr;
    Legends* legends = nullptr;
    std::vector<Label*> chartLabels;
    std::vector<Graphic*> charts;
    Label* mapMessage = nullptr;
    int headerColour = 0xFFFF00;

private:
    void ClearComputed();
    bool ClassifyVariables();
    void ComputeClosedWithNumeric(GroupStatisticsSource& source, const Samples& samples);
    void ComputeNumericOnly(GroupStatisticsSource& source, const Samples& samples);
    void ComputeClosedOnly(GroupStatisticsSource& source, const Samples& samples);
    bool ReorderVariables();
    void ComputeAnalysis(GroupStatisticsSource& source, const Samples& samples, const Questions& questions,
                         const std::vector<StatisticRules*>& analysisRules, const struct FactorAnalysisOptions& o);
    int FirstPartBackground() const;
    void SetFirstPartBackground(int colour);
    void MoveVariable(int from, int to);

public:
    // Charts
    // Each builder appends to the fresh chart it is given, sets the card's
    // two colour-key flags (positiveMarkers for the row captions,
    // negativeMarkers for the column captions) and hands the chart back.
    // The closed-question table in the legacy order, and in the current one
    // (direction from the chart's transposition, percentages of one mode).
    Graphic& BuildFFChart(Graphic& chart, int kind, const TableOf<StatisticFF>& cells);
    Graphic& BuildFFChartCompatible(Graphic& chart, int kind, const TableOf<StatisticFF>& cells, bool transposed,
                                    int percentMode);
    // Numeric-only groups: items and reference over the same questions (the
    // reference empty when the card has none).
    Graphic& BuildNNChart(Graphic& chart, int kind, const StatisticNNN& items, const StatisticNNN& reference);
    bool HasNNReference(const StatisticNNN& reference) const;
    // The format of item i of a numeric-only group; null for none.
    const ResultsFormat* NumericItemFormat(const StatisticNNN& items, int i, double value, double previous,
                                           const Array<std::int8_t>& marks) const;
    // Charts drawn by the outside library: categories, points and the card's
    // display options, then the chart's description is written.
    GraphicDundas& BuildFFOutsideChart(GraphicDundas& chart, const TableOf<StatisticFF>& cells, bool transposed,
                                       int percentMode);
    GraphicDundas& BuildNNOutsideChart(GraphicDundas& chart, int kind, const StatisticNNN& items,
                                       const StatisticNNN& reference);
    GraphicDundas& BuildFNOutsideChart(GraphicDundas& chart, const TableOf<StatisticFN>& cells, bool transposed);
    // The closed x numeric table in the legacy order (orientation of the
    // card's table) and the current one (the chart's transposition).
    Graphic& BuildFNChart(Graphic& chart, int kind, const TableOf<StatisticFN>& cells);
    Graphic& BuildFNChartCompatible(Graphic& chart, int kind, const TableOf<StatisticFN>& cells, bool transposed);
    // The colour of category i's value of numeric column `column` among
    // `columns`, and of category i in a category layout; one past the last
    // category is the total's.
    int FNColour(const StatisticFN& cell, int i, int statistic, int column, int columns) const;
    int FNCategoryColour(const StatisticFN& cell, int i) const;
    // Two closed questions by one numeric question.
    Graphic& BuildFFNChart(Graphic& chart, int kind, const StatisticFFN& statistic);
    void PrepareOutsideChart(GraphicDundas& chart) const;
    void FinishOutsideChart(GraphicDundas& chart, bool legends, bool names, bool values, bool innerValues) const;

    // Numeric tables and tree
    // The text of the question list (empty: no label), by the card's labels
    // kind and its computed tables.
    String MakeQuestionListText() const;

    // Tables, part two
    // The rebuild after a recomputation: working copies of the tables, the
    // labels, table, charts and legend on the card's grid; the name is shown
    // when nothing else is.
    void BuildChildren() override { RebuildParts(); }
    void RebuildParts();
    void RebuildPartsOnce();
    // The legend of the charts when the card has no table; none for the map
    // and the outside library's charts.
    std::unique_ptr<Legends> BuildChartLegend(const TableOf<StatisticFF>& cross, const TableOf<StatisticFN>& mixed);
    // The rules of a closed question of the card; default rules when it is none of them.
    const StatisticRules& ClosedRulesOf(const Question* question) const;
    // Each builder fills the writer it is given and hands it back.
    // Closed questions: the list layout's 1 x 1 table or the cross layout's
    // row by column questions.
    std::unique_ptr<Cells> BuildFFTable(std::unique_ptr<Cells> table, const TableOf<StatisticFF>& cells) const;
    // Two closed questions by one numeric question; empty, the writer
    // destroyed, when no statistic is selected.
    std::unique_ptr<Cells> BuildFFNTable(std::unique_ptr<Cells> table, const StatisticFFN& statistic) const;
    // Numeric by closed questions (rows of closed questions' categories,
    // groups of columns per numeric question), turned when tableTransposed
    // is set; empty, the writer destroyed, when no statistic is selected.
    std::unique_ptr<Cells> BuildNumericByClosedTable(std::unique_ptr<Cells> table,
                                                     const TableOf<StatisticFN>& cells) const;
    // The table step of a rebuild, from the working tables: the first
    // builder that applies; none when the table is hidden or nothing applies.
    // A table of numeric by closed questions records in tableTransposed
    // whether it is turned.
    std::unique_ptr<Cells> MakeTable(const TableOf<StatisticFF>& cross, const TableOf<StatisticFN>& mixed,
                                     const StatisticFFN* threeWay, const StatisticNNN* numeric,
                                     const StatisticNNN* reference);
    // Turned by the placement setting, or automatically when the table
    // would have fewer rows than 4/3 of its numeric questions.
    bool ChooseTransposedTable(const TableOf<StatisticFN>& mixed) const;
    // The tests of the working tables and pairs, then the comment and the
    // table's note; the label is none when the text is empty.
    String MakeTestResultsText(const TableOf<StatisticFF>& cross, const TableOf<StatisticFN>& mixed,
                               const String& note) const;
    std::unique_ptr<Label> BuildValuesLabel(const TableOf<StatisticFF>& cross, const TableOf<StatisticFN>& mixed,
                                            const String& note) const;
    String TestResultsPrefix(const Question* row, const Question* column) const;
    // The chart step of a rebuild: the factor map (or its message), box
    // plots, or the one chart of the card's kind fed from the first working
    // table there is; none when the chart is hidden. The card's colour-key
    // flags are cleared first, then set by the builder.
    std::vector<std::unique_ptr<Graphic>> BuildCharts(const TableOf<StatisticFF>& cross,
                                                      const TableOf<StatisticFN>& mixed, const StatisticFFN* threeWay,
                                                      const StatisticNNN* numeric, const StatisticNNN* reference,
                                                      std::unique_ptr<Label>& message);
    // One box plot per summary, all on the scale of the smallest minimum to
    // the largest maximum, stacked under the first; titles (one per summary,
    // or none) cut to the settings' longest label.
    void AddBoxPlots(std::vector<std::unique_ptr<Graphic>>& charts, const std::vector<const StatisticN*>& items,
                     const std::vector<String>& titles) const;
    // The text of a deviation's signed significance class: empty for the
    // classes 1 and -1 and for a missing value.
    static String DeviationClassText(double value);
};

// Registers the maker of group cards (kind 32) with the object factory.
void RegisterGroupCardKinds();
