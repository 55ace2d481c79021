#pragma once

#include "objects/results/ProfileObject.h"
#include "objects/results/cells/ResultsCellOwner.h"
#include "objects/results/formats/ResultsFormat.h"
#include "objects/results/SeriesColours.h"
#include "ui/draw/Font.h"

#include <vector>

class Cells;
class Graphic;
class Label;
class Medias;
class PropertyInputStream;
class PropertyOutputStream;
struct StatisticRules;
class WrittenRanges;
class XMLPropertyReader;
class XMLPropertyWriter;

// The look of one part of a card: font, alignment, text and background colours.
struct ResultsFontGroup
{
    Font font{"Arial", 8, 0};
    int alignment = 0;
    int colour = 0;
    int background = 16777215;
};

// The base of every result card: the presentation settings the cards share
// (five font groups, number formats, table style and colours, chart options,
// palette, highlighting rules, shown parts) exposed as properties 18 to 146,
// and the helpers the cards build with: number formats, the description
// label, chart and table settings, title colours and the notes that explain
// how the statistic rules changed a question.
class ResultsObject : public ProfileObject, public ResultsCellOwner
{
public:
    // Indexes of the font groups.
    enum : int
    {
        DescriptionGroup = 0,
        TableGroup = 1,
        ChartGroup = 2,
        ValuesGroup = 3,
        TotalsGroup = 4,
    };
    // Indexes of the shown parts (properties 142 to 146).
    enum : int
    {
        TitlePart = 0,
        TextPart = 1,
        ValuesPart = 2,
        TablePart = 3,
        ChartPart = 4,
    };
    // The part under a point that is the description label.
    static constexpr int DescriptionLabelPart = 2;

    ResultsObject(ObjectSheet* sheet, unsigned kind);
    ~ResultsObject() override;

    Variant GetProperty(int number) const override;
    void SetProperty(int number, const Variant& value) override;
    // A result card is visible for every record: its profile filters its data.
    bool IsVisibleFor(int) const override { return true; }
    int HitPart(int x, int y) override;
    void PaintFor(DC& dc, int record) override;
    String FormatPercent(double value) const override;
    String FormatNumber(double value) const override;
    String FormatValue(double value, const Question* question) const override;
    // Every font group a step up or down, none below 3, then the text font.
    void ChangeTextSize(int step) override;
    void EndEdit(InPlaceEditor& editor) override;
    std::unique_ptr<Label> MakeLabel() override;

    // ResultsCellOwner.
    FontDescription GetTableFont() const override { return groups[TableGroup].font; }
    FontDescription GetTotalsFont() const override { return groups[TotalsGroup].font; }
    int GetTableTextColour() const override { return groups[TableGroup].colour; }
    int GetTableBackground() const override { return groups[TableGroup].background; }
    int GetTotalsTextColour() const override { return groups[TotalsGroup].colour; }
    int GetTotalsBackground() const override { return groups[TotalsGroup].background; }
    bool ShowsPositiveMarkers() const override { return positiveMarkers; }
    bool ShowsNegativeMarkers() const override { return negativeMarkers; }
    const ObjectStudy* GetCellStudy() const override { return study; }

    // The truncation when it is positive and smaller than n, else n.
    int LimitCount(int n) const;
    bool IsUntruncated(bool flag) const { return flag && truncation <= 0; }
    // A number pattern for an outside chart description.
    String MakeNumberPattern(bool withSheetCheck, bool forPercent) const;
    // None when the profile description is empty.
    std::unique_ptr<Label> MakeDescriptionLabel() const;
    // A label in the look of a font group.
    std::unique_ptr<Label> MakeGroupLabel(int group, const String& text, bool wrap) const;
    void ApplyChartSettings(Graphic& chart) const;
    void ApplyTableSettings(Cells& table) const;
    int ColourOfQuestionType(const Question* question, const StatisticRules& rules) const;
    int ColourOfQuestionPart(const Question* question) const;
    // Fills a box plot from a value distribution's figures (missing ones as MissingValue).
    struct BoxFigures
    {
        double minimum;
        double maximum;
        double median;
        double low;
        double high;
        double mean;
        double deviation;
    };
    void FeedBoxPlot(Graphic& chart, const BoxFigures& figures, bool labels, bool quartiles, bool mean,
                     bool interval, double factor) const;
    // The settings every card kind writes alike, in both file syntaxes. The
    // text font and the font groups, "Police1" to "Police6" ("font1" to
    // "font6"); a reader takes the font at the current line or element and
    // tells whether it was the table's, false for another.
    void WriteFontsKeyed(PropertyOutputStream& stream, const WrittenRanges& writes) const;
    void WriteFontsXML(XMLPropertyWriter& writer, const WrittenRanges& writes) const;
    [[nodiscard]] bool ReadFontKeyed(PropertyInputStream& stream, bool& table);
    [[nodiscard]] bool ReadFontXML(XMLPropertyReader& reader, bool& table);
    // The decimals, the number pattern (properties 47 to 50) and the formats.
    void WriteNumberSettingsKeyed(PropertyOutputStream& stream, const WrittenRanges& writes) const;
    void WriteNumberSettingsXML(XMLPropertyWriter& writer, const WrittenRanges& writes) const;
    [[nodiscard]] bool ReadNumberSettingsKeyed(PropertyInputStream& stream);
    [[nodiscard]] bool ReadNumberSettingsXML(XMLPropertyReader& reader);
    // In the table section: the table style and colours, the column widths
    // and the truncation (properties 52 to 59). A style writes the table
    // style when it names one, or also when empty with emptyStyleToo.
    void WriteTableSettingsKeyed(PropertyOutputStream& stream, const WrittenRanges& writes, bool emptyStyleToo) const;
    void WriteTableSettingsXML(XMLPropertyWriter& writer, const WrittenRanges& writes, bool emptyStyleToo) const;
    [[nodiscard]] bool ReadTableSettingsKeyed(PropertyInputStream& stream);
    [[nodiscard]] bool ReadTableSettingsXML(XMLPropertyReader& reader);
    // The dual mode of properties 76 (bit 1) and 77 (bit 2).
    int GetDualMode() const { return (dualDifference ? 1 : 0) | (dualTwoParts ? 2 : 0); }

    // The notes of Algorithms; empty when nothing applies.
    static String GroupedCategoriesNote(const std::vector<const Question*>& questions,
                                        const std::vector<const StatisticRules*>& rules);
    static String ScaleValuationNote(const std::vector<const Question*>& questions);
    static String NumericClassesNote(const std::vector<const Question*>& questions,
                                     const std::vector<const StatisticRules*>& rules);

    ResultsFontGroup groups[5];
    int decimals = -1;
    int percentDecimals = -1;
    int grouping = -1;
    String numberPattern;
    ResultsFormats formats;
    String tableStyle;
    int tableColours[5] = {-1, -1, -1, -1, -1};
    String columnWidths;
    int truncation = 0;
    int chartPosition = 1;
    int relief = 1;
    int gradings = 0;
    int grid = 0;
    int filled = 0;
    int lineWidth = 1;
    int fixedWidthOn = 0;
    int fixedWidth = 300;
    int fixedHeightOn = 0;
    int fixedHeight = 300;
    int limitsOn = 0;
    double limitMin = 0;
    double limitMax = 0;
    int targetOn = 0;
    double targetValue = 0;
    int targetColour = 0;
    int dualDifference = 0;
    int dualTwoParts = 0;
    int dualSplit = 0;
    int joinNaN = 0;
    String libraryOptions;
    PaletteSettings palette;
    int parts[5] = {0, 0, 0, 0, 0};

    // Run-time, set while building: the description label (owned by the
    // layout grid), the colour of its frame and the markers of the cells.
    Label* descriptionLabel = nullptr;
    int descriptionFrameColour = 12632256;
    bool positiveMarkers = false;
    bool negativeMarkers = false;

protected:
    const Translation* GetStudyTranslation() const;
    // The settings' decimals of numbers and percentages, and grouping, with ours.
    int EffectiveDecimals() const;
    int EffectivePercentDecimals() const;
    bool EffectiveGrouping() const;
    // The background of the first part shown: the description's when the
    // card shows its title, else the text's, the table's, the chart's, and
    // the values' when none of those shows.
    int& FirstShownBackground(bool titleShown);
    int FirstShownBackground(bool titleShown) const;

private:
    Variant GetFontGroupProperty(int number) const;
    void SetFontGroupProperty(int number, const Variant& value);
    Variant GetChartProperty(int number) const;
    void SetChartProperty(int number, const Variant& value);
};
