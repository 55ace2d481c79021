#pragma once

#include "objects/results/ResultsObject.h"

class GraphicCard;
class StatisticXXX;

// The options of a card's factorial map (properties 147 to 178 and the texts
// without a number).
struct MapOptions
{
    int horizontalAxis = 0;
    int verticalAxis = 1;
    int nameHorizontalAxis = 1;
    int nameVerticalAxis = 1;
    int axesStyle = 0;
    int axesWidth = 1;
    int axesColour = 0;
    int fitting = 1;
    int centreAxes = 0;
    int varimax = 0;
    int correspondenceBasis = 0;
    int correlationCircle = 1;
    int regressionLine = 1;
    int itemsShape = 3;
    int itemsSize = 50;
    int itemsProportional = 0;
    int itemsNames = 1;
    int itemsCounts = 0;
    int linkScales = 1;
    int linkOverRepresented = 1;
    int hideRows = 0;
    int hideColumns = 0;
    int recordsShape = 2;
    int recordsSize = 20;
    int markPoorlyRepresented = 0;
    int hideRecords = 0;
    int envelope = 0;
    int variablesShape = 1;
    int variablesSize = 10;
    int variablesProportional = 0;
    int variablesMeans = 0;
    int hideVariables = 0;

    String horizontalAxisTitle;
    String verticalAxisTitle;
    double left = -1;
    double bottom = -1;
    double right = 1;
    double top = 1;
    double verticalAxisX = 0;
    double horizontalAxisY = 0;
    String itemsPictures;
    String recordsPictures;
    String variablesPictures;
    String illustrativeVariable;
    String namingVariable;
    String colouringVariable;

    // The field of a property number 147 to 178; null outside.
    int* Field(int number);
    const int* Field(int number) const;
    // Whether one of the texts is set.
    bool HasTexts() const;
};

// The base of the cards that can show their results as a factorial map:
// the map's options as properties 147 to 178, their section of the card's
// files in both syntaxes, and the building of the map chart from a
// computed factorial analysis.
class CardObject : public ResultsObject
{
public:
    CardObject(ObjectSheet* sheet, unsigned kind);
    ~CardObject() override;

    Variant GetProperty(int number) const override;
    void SetProperty(int number, const Variant& value) override;
    void RenameQuestion(Question& question, const String& newName) override;
    void AddUsedFiles(Strings& files, std::int64_t& total) override;

    Question* NamingQuestion() const;
    Question* ColouringQuestion() const;
    Question* IllustrativeQuestion() const;

    // The section "Carte" at the stream's current line; false for another one.
    bool ReadMapProperties(PropertyInputStream& stream);
    // The element "map" at the reader's current node; false for another one.
    bool ReadOptionsXML(XMLPropertyReader& reader);
    // The chart settings every card kind writes alike (properties 61 to 141):
    // the frame, the charting library's options and the palette; a custom
    // palette also when equal to the default's with customPaletteAlways.
    void WriteCommonChartKeyed(PropertyOutputStream& stream, const WrittenRanges& writes,
                               bool customPaletteAlways) const;
    void WriteCommonChartXML(XMLPropertyWriter& writer, const WrittenRanges& writes, bool customPaletteAlways) const;
    // "Taille", "Cible", the dual series and "RelierNaN", the frame's keys of
    // files from 1.4.1.18 on, at the stream's current line; false for another.
    [[nodiscard]] bool ReadChartFrameKeyed(PropertyInputStream& stream);
    // The section "XGraph" at the stream's current line; false for another.
    // model, when given, takes the chart model files before 5.0.0.95 name there.
    [[nodiscard]] bool ReadChartLibraryKeyed(PropertyInputStream& stream, String* model);
    // The frame's elements, "xgraph" (model as above) and the palette; false
    // for another element.
    [[nodiscard]] bool ReadCommonChartXML(XMLPropertyReader& reader, const String& name, String* model);
    // The style object is the sheet's default object of the card's kind (null: none).
    virtual void WriteOptions(PropertyOutputStream& stream, bool style, const CardObject* styleObject) const;
    virtual void WriteOptionsXML(XMLPropertyWriter& writer, bool style, const CardObject* styleObject) const;
    // Whether the map section would be written against the style object.
    bool HasOwnMapOptions(const CardObject* styleObject) const;

    // The map of the analysis, or none with a message label in `message`
    // (the card's own message when there is no analysis).
    std::unique_ptr<GraphicCard> BuildMap(StatisticXXX* analysis, int variableCount, const String& noAnalysis,
                                          std::unique_ptr<Label>& message);

    MapOptions map;
    // Owned by the study's statistics list.
    StatisticXXX* analysis = nullptr;

private:
    // The chart frame's elements (options, width, height, limits, target,
    // dual, curve) at the reader's current node, named name; false for another.
    [[nodiscard]] bool ReadChartFrameXML(XMLPropertyReader& reader, const String& name);
};
