#pragma once

#include "objects/results/CardObject.h"
#include "stats/multivariate/Matrix.h"
#include "stats/StatisticRules.h"
#include "stats/multivariate/Vector.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Profile.h"

#include <memory>
#include <vector>

class Cells;
class Graphic;
class Label;
class Legends;
class StatisticCompound;

// The numbers a compound table is shown with: the values (or percentages)
// and their totals, the percentages of the card's base for the rules, the
// record counts of the cells, and the labels split from their patterns.
struct CompoundFigures
{
    Matrix shown;
    Vector rowTotals;
    Vector columnTotals;
    double grandTotal = 0;
    Matrix basePercentages;
    // Rows of the sorted copy; each row's counts follow it through the sort.
    std::vector<std::vector<int>> counts;
    Strings rowLabels;
    Strings rowPatterns;
    Strings columnLabels;
    Strings columnPatterns;
};

// A label "text;pattern" split into its shown text (trailing blanks cut)
// and its number pattern (leading blanks cut); no ";" gives no pattern.
void SplitCompoundLabel(const String& label, String& text, String& pattern);

// The result card whose rows and columns are each a list of profiles or the
// categories of one question, and whose cells are script expressions
// computed over the records both accept; beside its table it may show a
// chart of the same numbers.
class CompoundObject : public CardObject
{
public:
    explicit CompoundObject(ObjectSheet* sheet);
    ~CompoundObject() override;

    void Layout(DC& dc) override;
    void RenameQuestion(Question& question, const String& newName) override;
    void UpdateCategoryLabels(Question& question, const Strings& labels) override;
    void Recompute() override;
    void ApplyDefaultStyle() override;
    int HitPart(int x, int y) override;
    void AddUsedFiles(Strings& files, std::int64_t& total) override;
    void WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page, bool fillCell,
                   const String& imageBase, int& counter, Strings& files) override;
    void GetPlainText(int record, String& text) const override;
    Variant GetProperty(int number) const override;
    void PaintFor(DC& dc, int record) override;
    void SetTitle(const String& text) override;
    void SetProperty(int number, const Variant& value) override;
    void BuildChildren() override;
    void ReadProperties(PropertyInputStream& stream) override;
    Object* ReadXML(XMLPropertyReader& reader, bool probe) override;
    void WriteProperties(PropertyOutputStream& stream, const String& section, bool style, bool selection) override;
    void WriteXML(XMLPropertyWriter& writer, bool style, bool selection) override;

    // The names and the row and column profiles after the base's texts; a
    // replacement marks the card for layout.
    void GatherTexts(std::vector<Strings>& lists) const override;
    bool ApplyTexts(const std::vector<Strings>& lists) override;

    // Recomputes and rebuilds for another record; the same record changes nothing.
    void ShowForRecord(int number, DC* dc);
    // Replaces the rows and columns by those of a definition that opens with
    // a "compound" element; false for another text.
    bool LoadDefinitionXML(const String& text);
    // The card's definition as its style is kept: the XML form in style mode 1.
    String MakeDefinitionXML();
    void ExchangeRowsAndColumns();

    // The kind number of a chart name (0 the empty name ... 11 "pie0", else
    // the catalogue's type or -1), and the name of a kind number.
    static int ChartKindOfName(const String& name);
    static String ChartNameOfKind(int kind);
    int GetChartKind() const { return ChartKindOfName(model); }
    // The current-language name.
    String GetName() const;

    // Sorts the working copy by the row rules and measures it: the record
    // counts are taken before the sort and follow their rows.
    void SortAndMeasure(StatisticCompound& copy, CompoundFigures& figures) const;
    std::unique_ptr<Cells> MakeTable(const StatisticCompound& copy, const CompoundFigures& figures);
    std::unique_ptr<Graphic> BuildChart(const StatisticCompound* copy, const CompoundFigures& figures,
                                        StatisticXXX* mapAnalysis, std::unique_ptr<Label>& message);
    // A cell value formatted with the row pattern, else the column pattern,
    // else the card's formats.
    String FormatCellValue(double value, const String& rowPattern, const String& columnPattern) const;
    // The label shown for a row or column: without its pattern, abbreviated.
    static String ShortLabel(const String& label);

    int valuesMode = 0;
    int tableOptions = 0;
    int percentMode = 0;
    String model = "bar0";
    int chartLabels = 1;
    int chartValues = 0;
    int chartLegend = 1;
    int chartValuesInBars = 1;
    int transpose = 0;
    LanguageTexts names;
    String typeText;
    int rowMode = 0;
    int columnMode = 0;
    String rowVariable;
    String columnVariable;
    Profiles rowProfiles;
    Profiles columnProfiles;
    StatisticRules rowRules;
    StatisticRules columnRules;
    String cells;
    int content = 0;

    // Run-time.
    Question* rowQuestion = nullptr;
    Question* columnQuestion = nullptr;
    // Owned by the study's statistics list.
    StatisticCompound* statistic = nullptr;
    Label* titlePart = nullptr;
    Cells* tablePart = nullptr;
    Label* valuesPart = nullptr;
    Legends* legendPart = nullptr;
    Graphic* chartPart = nullptr;
    Label* mapMessage = nullptr;
    int record = -1;
    unsigned char modelByName = 1;
    // How many times the table was computed (a probe of the record follow-up).
    int computations = 0;

private:
    void BuildOnce();
    void PlaceParts(std::unique_ptr<Label> title, std::unique_ptr<Label> description, std::unique_ptr<Label> text,
                    std::unique_ptr<Cells> table, std::unique_ptr<Legends> legend, std::unique_ptr<Graphic> chart,
                    std::unique_ptr<Label> message);
    std::unique_ptr<Legends> MakeLegend(const CompoundFigures& figures) const;
    void AlignBarsWithRows();
    int FirstPartBackground() const;
    void SetFirstPartBackground(int colour);
    bool CollectAxis(bool rows, const Samples& base, Samples& samples, Strings& labels);
};

// Registers the makers of compound cards (kind 64) and of characteristics
// cards (kind 128) with the object factory.
void RegisterCompoundCardKinds();

// The highlighting rule of a numbers cell, the first match winning.
const ResultsFormat* FindCompoundCellFormat(const CompoundObject& card, const StatisticCompound& copy,
                                            const CompoundFigures& figures, int row, int column, double previous);
