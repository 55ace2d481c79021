#pragma once

#include "objects/results/CardObject.h"
#include "stats/StatisticRules.h"
#include "study/LanguageTexts.h"

#include <memory>
#include <vector>

class Cells;
class GraphicCard;
class Label;
class StatisticFF;

// The result card that characterises each category of a pivot (a question,
// or a list of chosen categories) by the categories of other questions that
// are most cited in it, or significantly over- or under-represented in it.
class CharacteristicsObject : public CardObject
{
public:
    CharacteristicsObject(ObjectSheet* sheet, int pivot = 0);
    ~CharacteristicsObject() override;
    void GatherTexts(std::vector<Strings>& lists) const override;
    bool ApplyTexts(const std::vector<Strings>& lists) override;

    void Layout(DC& dc) override;
    void RenameReference(const String& oldName, const String& newName) override;
    void RenameQuestion(Question& question, const String& newName) override;
    void Recompute() override;
    void ApplyDefaultStyle() override;
    int HitPart(int x, int y) override;
    bool UsesQuestion(const Question& question) const override;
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

    // Adds an entry with a copy of the rules; an entry of that name takes them.
    void AddVariable(const String& name, const StatisticRules& entryRules);
    // The question name of an entry and its category (0 for a whole question).
    void ParseEntry(int index, String& name, int& category) const;
    Question* FindQuestion(int index) const;
    String GetName() const;

    // The rows of a cross table's column that the card lists, in order.
    std::vector<int> SelectRows(const StatisticFF& table, int column) const;
    // The table, or none; the titles of the columns left without rows.
    std::unique_ptr<Cells> BuildTable(Strings& removedTitles);
    String MakeNotes(const Strings& removedTitles) const;

    LanguageTexts names;
    int pivot;
    Strings variables;
    std::vector<StatisticRules> rules;
    int mode = 0;
    double threshold = 5.0;
    int minimumCount = 5;
    int separateVariables = 1;
    int overRepresentedOnly = 0;
    int showSigns = 0;
    int showCounts = 1;
    int showPercentages = 0;
    int showPValues = 0;
    int showVariables = 1;
    int captionMode = 0;

    // Computed lists.
    std::vector<Question*> pivotQuestions;
    std::vector<StatisticRules> pivotRules;
    std::vector<int> pivotCategories;
    Strings pivotLabels;
    std::vector<Question*> otherQuestions;
    std::vector<StatisticRules> otherRules;
    // Owned by the study's statistics list.
    std::vector<StatisticFF*> statistics;

    // Children owned by the layout grid.
    Label* titlePart = nullptr;
    Cells* tablePart = nullptr;
    Label* notesPart = nullptr;
    GraphicCard* chartPart = nullptr;
    Label* mapCompanion = nullptr;
    Component* legendPart = nullptr;
    int titleColour = 16776960;

private:
    void BuildOnce();
    int FirstPartBackground() const;
    void SetFirstPartBackground(int colour);
    void ComputeTables(const Samples& samples);
    // The card's own analysis of the marked cells (the card base points at it).
    std::unique_ptr<StatisticXXX> ownAnalysis;
};

// Registers the maker of characteristics cards (kind 128) with the object factory.
void RegisterCharacteristicsCardKinds();
