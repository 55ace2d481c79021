#pragma once

#include "core/text/String.h"

#include <memory>
#include <vector>

class Basic;
class Cells;
class ObjectStudy;
class PropertyInputStream;
class PropertyOutputStream;
class ResultsCellVariables;
class XMLPropertyReader;
class XMLPropertyWriter;

namespace platform
{
class Bitmap;
}

// The criteria of highlighting rules; -1 none.
enum ResultsFormatMode : int
{
    FormatModeNone = -1,
    FormatOverRepresented = 0,
    FormatUnderRepresented = 1,
    FormatMaxValues = 2,
    FormatMinValues = 3,
    FormatInterval = 4,
    FormatIntervalCount = 5,
    FormatIntervalPart = 6,
    FormatProgression = 7,
    FormatCondition = 8,
};

// Where a matched rule applies (bits of apply).
enum ResultsFormatApply : int
{
    ApplyCell = 1,
    ApplyRowTitle = 2,
    ApplyRow = 4,
    ApplyColumnTitle = 8,
    ApplyColumn = 16,
    ApplyChart = 32,
};

// One highlighting rule of a result card: a criterion that picks out table
// cells and the look it gives them.
class ResultsFormat
{
public:
    explicit ResultsFormat(int mode = FormatOverRepresented);
    ResultsFormat(int mode, int textColour, int fontStyle);
    // Copies the settings, not the loaded pictogram nor the compiled condition.
    ResultsFormat(const ResultsFormat& other);
    ResultsFormat& operator=(const ResultsFormat& other);
    ~ResultsFormat();

    // The picture of the pictogram file as the study finds it, loaded on
    // first use and again when the file found changes; null when the
    // pictogram is empty or does not load.
    std::shared_ptr<platform::Bitmap> GetPictogram(const ObjectStudy* study);
    // Whether the condition holds with the cell variables as they are set
    // (mode 8); compiled on first use. The caller holds the script lock.
    bool ConditionHolds(ResultsCellVariables& variables);

    int mode;
    int significants = 1;
    int nValues = 1;
    int nMode = 0;
    double inf;
    double sup;
    String condition;
    int apply = ApplyCell;
    int fillColor = -1;
    int textColor = -1;
    String fontName;
    int fontSize = -1;
    int fontStyle = -1;
    String pictogram;

private:
    std::shared_ptr<platform::Bitmap> pictogramImage;
    String pictogramPath;
    std::unique_ptr<Basic> compiled;
};

// The mode's name in files ("OverRepresented" ...); empty for none.
String FormatModeName(int mode);
// The mode of a name, case and accents ignored; -1 for an unknown one.
int FormatModeOfName(const String& name);

// The highlighting rules of one card, in order; every lookup gives the first
// rule that matches, or null.
class ResultsFormats
{
public:
    ResultsFormats() = default;
    // Copies of the other list's rules, without their loaded parts.
    ResultsFormats(const ResultsFormats& other);
    ResultsFormats& operator=(const ResultsFormats& other);
    ~ResultsFormats();

    int GetCount() const { return static_cast<int>(rules.size()); }
    ResultsFormat* GetAt(int index) const { return rules[static_cast<std::size_t>(index)].get(); }
    ResultsFormat* Add(std::unique_ptr<ResultsFormat> rule);
    void RemoveAll() { rules.clear(); }

    bool HasMode(int mode) const;
    // marker: the signed significance of a category (±1 not significant, 0 none).
    ResultsFormat* FindRepresentation(int marker) const;
    int MaxValuesMode() const;
    int MinValuesMode() const;
    // rank 0 is the largest (smallest) value.
    ResultsFormat* FindMaxValues(int rank) const;
    ResultsFormat* FindMinValues(int rank) const;
    ResultsFormat* FindInterval(double value) const;
    ResultsFormat* FindIntervalCount(double count) const;
    ResultsFormat* FindIntervalPart(double percentage) const;
    ResultsFormat* FindProgression(double value, double previous) const;
    // Mode-8 rules: the cell variables are set, then each condition runs on
    // the table, under the script lock.
    ResultsFormat* FindConditionText(const String& text, int row, const String& rowLabel, int column,
                                     const String& columnLabel, ResultsCellVariables& variables) const;
    ResultsFormat* FindConditionValue(double value, double count, int row, const String& rowLabel, int column,
                                      const String& columnLabel, ResultsCellVariables& variables) const;

    // File forms: the element "formats" and the section "Formats"; reading
    // replaces the list.
    void WriteXML(XMLPropertyWriter& writer) const;
    bool ReadXML(XMLPropertyReader& reader);
    void WriteKeyed(PropertyOutputStream& stream) const;
    bool ReadKeyed(PropertyInputStream& stream);

private:
    ResultsFormat* FindFirst(int mode, bool (*test)(const ResultsFormat&, double, double), double a,
                             double b) const;
    ResultsFormat* FindCondition(ResultsCellVariables& variables) const;

    std::vector<std::unique_ptr<ResultsFormat>> rules;
};

// The shared rule of mode -1 with that text colour, one per colour for the
// whole run; null for -1.
ResultsFormat* FixedColourFormat(int colour);

// Spreads the rules that apply beyond their cell over rows and columns, then
// every cell takes its rule's look.
void SpreadFormats(Cells& table, bool hasRowTitles, bool hasColumnTitles);

// The keyed "Police" value of a rule or a cell format: face, size and style
// bits, -1 for a size or style it leaves out.
void ReadKeyedRuleFont(const PropertyInputStream& stream, String& face, int& size, int& style);
