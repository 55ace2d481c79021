#pragma once

#include "objects/results/CardObject.h"
#include "stats/StatisticRules.h"
#include "stats/multivariate/Vector.h"

#include <cstdint>

class Cells;
class Graphic;
class Statistic;
class StatisticF;
class StatisticFd;
class StatisticFn;
class StatisticV;
class StatisticX;
class ResultsCellVariables;
class ResultsFormat;

// The summary switches of a one-variable card ("Valeurs", properties 213 to 226).
struct VariableValues
{
    int showResponseRate = 0;
    int showMode = 1;
    int showDistinctValues = 0;
    int showMeanCount = 0;
    int showMean = 1;
    int showDeviation = 1;
    int showMedian = 0;
    int showMinMax = 0;
    int showSum = 0;
    int showPercentiles = 0;
    int showPercentileMean = 0;
    double lowPercentile = 25.0;
    double highPercentile = 75.0;
    int showNotes = 0;
};

// The result card of one survey question: title, description of its filter,
// free text, summary, frequency table and chart, computed over the answers
// of the card's samples. Every sheet also owns one as its default variable
// card, the style new cards copy.
class VariableObject : public CardObject
{
public:
    VariableObject(ObjectSheet* sheet, const String& variableName, unsigned kind = KindVariableCard);
    ~VariableObject() override;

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
    // The title label's text, else the card's own text: never its table.
    String GetHeadingText() const override;
    Variant GetProperty(int number) const override;
    StatisticRules* GetStatisticRules() override { return &rules; }
    using Object::GetStatisticRules;
    void PaintFor(DC& dc, int record) override;
    // The border-coloured lines between the title and the parts beside and below it.
    void PaintTitleSeparators(DC& dc);
    void SetProperty(int number, const Variant& value) override;
    void BuildChildren() override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;
    // What the tree nodes write alike: the lines of the table section (a
    // style writes an empty table style with emptyStyleToo), and the chart
    // section's lines from the model names to the media; each only when
    // writes says so.
    bool WritesTableSection(const WrittenRanges& writes) const;
    void WriteTableSectionKeyed(PropertyOutputStream& stream, const WrittenRanges& writes, bool emptyStyleToo) const;
    void WriteTableSectionXML(XMLPropertyWriter& writer, const WrittenRanges& writes, bool emptyStyleToo) const;
    void WriteChartSectionKeyed(PropertyOutputStream& stream, const WrittenRanges& writes) const;
    // The settings inside the "graph" element.
    void WriteChartSettingsXML(XMLPropertyWriter& writer, const WrittenRanges& writes) const;

    Question* FindQuestion() const;
    bool UsesMapping() const;
    // The bound question's label through the study's translation; empty when none.
    String QuestionLabel() const;
    // The title text before its fields are expanded; empty without title.
    String MakeTitleText() const;
    // The title background by the sheet's colouring of variable cards.
    void SetTitleColour(const StatisticX* main);

    // The table, or none when the table part is off or there is no category statistic.
    std::unique_ptr<Cells> MakeTable(StatisticF* categories, const Vector& percentages, const Vector& reference,
                                     const Vector& referencePercentages, double referenceTotal);
    Cells* FillTable(Cells& table, StatisticF* categories, const Vector& percentages, const Vector& reference,
                     const Vector& referencePercentages, double referenceTotal);
    std::unique_ptr<Label> MakeSummary(StatisticX* main, StatisticF* categories, const StatisticV* values,
                                       double referenceTotal);
    String MakeNotes(double referenceTotal, StatisticF* categories) const;
    // The summary's mean and extreme dates of a date question.
    String DateLines(const StatisticFd& dates) const;
    // The notes' line that names the reference column's source.
    String ReferenceNote(double referenceTotal) const;
    // The reference vector, its percentages and total of the grouped category statistic.
    void ComputeReference(const StatisticF& categories, const StatisticF* referenceStatistic, Vector& reference,
                          Vector& referencePercentages, double& referenceTotal) const;

    // The chart factory and its feeders.
    std::unique_ptr<Graphic> CreateVariableChart(StatisticX* main, StatisticF* categories, const StatisticV* values,
                                                 const Vector& percentages, const Vector& reference,
                                                 const Vector& referencePercentages, std::unique_ptr<Label>& notice);
    // The highlighting rule of chart row i, found as for the table's rows with
    // v as the row value; the fill colour of a rule that applies to charts.
    const ResultsFormat* VariableChartRowRule(const StatisticF& categories, const Vector& percentages,
                                              const Array<std::int8_t>& markers, ResultsCellVariables* variables,
                                              int row, double value, double previous) const;
    static int VariableChartRuleColour(const ResultsFormat* rule);
    Graphic* FeedChart(Graphic& chart, int type, StatisticF& categories, const Vector& percentages,
                       const Vector& reference, const Vector& referencePercentages);
    Graphic* FeedValueChart(Graphic& chart, int type, const StatisticX& valueStatistic, const StatisticV& values);

    // Whether the question is multiple or ordered (type bit 2 or 4).
    bool IsMultipleQuestion() const;
    // The percentage base total of a category statistic for percentBase.
    double BaseTotal(const StatisticF& categories) const;

    String variableName;
    int titleLabel = 0;
    int titleVariable = 1;
    int titleNumber = 0;
    StatisticRules rules;
    VariableValues values;
    int totalRow = 0;
    int cumulative = 0;
    int percentBase = 0;
    int columnTitles = 0;
    int showCounts = 1;
    int showPercents = 1;
    int showInterval = 0;
    int referenceMode = 0;
    int referencePercents = 1;
    int showImportance = 0;
    int percentBar = -1;
    double risk = 85.0;
    String reference;
    Profile referenceProfile;
    String nominalChart = "pie0";
    int chartLabels = 0;
    int chartValues = 1;
    int chartPercents = 0;
    int chartLegend = 0;
    String numericChart = "boxplot0";
    int boxValues = 1;
    int boxQuartiles = 1;
    int boxMean = 0;
    double deviationFactor = 1.0;
    String medias;

    // Run-time: the bound question and the statistics (the study's list owns them).
    Question* question = nullptr;
    StatisticX* mainStatistic = nullptr;
    StatisticF* categoryStatistic = nullptr;
    StatisticX* valueStatistic = nullptr;
    StatisticF* referenceStatistic = nullptr;
    bool importanceFirst = false;
    int titleColour = 12632256;
    // Children owned by the layout grid.
    Label* titleLabelComponent = nullptr;
    Label* summaryLabel = nullptr;
    Cells* table = nullptr;
    Graphic* chart = nullptr;
    Label* chartNotice = nullptr;
    int chartBackground = -1;
    // The table columns that share the width of the widest (the index list).
    std::vector<int> registeredColumns;

    // The type number of a chart name (0 the empty name, 1 "pie0" ... 12
    // "mapping0", else the catalogue's type or -1), and the name of a type.
    static int ChartTypeOfName(const String& name);
    static String ChartNameOfType(int type);

private:
    void BuildOnce();
    int FirstPartBackground() const;
    void SetFirstPartBackground(int colour);
};

// Registers the maker of variable cards (kind 8) with the object factory.
void RegisterVariableCardKinds();
