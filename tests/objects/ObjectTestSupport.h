/*
 * Test doubles that let an Object run without a real document. FakeSheet answers layout and lookup
 * questions from public fields and counts repaints, FakeStudy supplies survey, texts and number
 * formats, and TestObject replaces the numbered properties from 5 up with a table. Tests change
 * the fields directly, before calling the object that reads them. The pointers held by the sheet
 * and the study are not owned, so whatever they point to must live as long as it is used.
 */
#pragma once

#include "stats/StatisticRules.h"

#include "objects/Object.h"
#include "objects/ObjectServices.h"

#include "core/text/Variant.h"
#include "survey/Survey.h"

#include <map>
#include <ostream>
#include <set>
#include <vector>

// Test failures show texts as texts.
inline void PrintTo(const String& text, std::ostream* out)
{
    *out << '"' << text.GetText() << '"';
}

// A sheet of fixed pages for object tests.
class FakeSheet : public ObjectSheet
{
public:
    int GetKind() const override { return kind; }
    String GetName() const override { return name; }
    int GetPageCount() const override { return pages; }
    // Pages lie below one another in a single coordinate system: with the default sizes, page 1 is
    // {0, 1000, 800, 2000}.
    platform::Rect GetBodyRect(int page) const override
    {
        return {0, page * pageHeight, width, (page + 1) * pageHeight};
    }
    // The first page's body less 10 units on each side, {10, 10, 790, 990} by default.
    platform::Rect GetContentRect() const override { return {10, 10, width - 10, pageHeight - 10}; }
    int GetPageHeight() const override { return pageHeight; }
    int GetBackgroundColour() const override { return 0xFFFFFF; }
    bool HasColourBackground() const override { return true; }
    bool UsesAntiAliasing() const override { return true; }
    int GetImageFormat() const override { return imageFormat; }
    int GetImageQuality() const override { return 80; }
    // Null means the sheet has no default for the kind. Using find keeps a mere question from
    // adding an entry to the map.
    Object* GetDefaultObject(unsigned k) const override
    {
        auto found = defaults.find(k);
        return found == defaults.end() ? nullptr : found->second;
    }
    // Kinds are bit flags, so one mask can ask for several kinds at once.
    int CountObjects(unsigned kindMask) const override
    {
        int count = 0;
        for (Object* object : objects)
            count += (object->GetKind() & kindMask) ? 1 : 0;
        return count;
    }
    // Appends to the list without emptying it first. The page comes from the object, which
    // therefore needs its position settled beforehand.
    void CollectPageObjects(unsigned kindMask, int page, std::vector<Object*>& list) const override
    {
        for (Object* object : objects)
            if ((object->GetKind() & kindMask) && object->GetPageIndex() == page)
                list.push_back(object);
    }
    void GetProfiles(Samples&) const override {}
    String GetPopulationText(bool) const override { return population; }
    String GetThresholdsText() const override { return thresholds; }
    String GetWeightingName() const override { return weighting; }
    bool IsWeightingRounded() const override { return false; }
    void Repaint() override { ++repaints; }
    bool IsLoginPage() const override { return loginPage; }
    // Knows a single view, at position 2; every other name gives -1, meaning not found.
    int FindViewPosition(const String& view) const override { return view == Literal("Résultats") ? 2 : -1; }

    int kind = 0;
    String name = "Vue 1";
    int pages = 1;
    int pageHeight = 1000;
    int width = 800;
    int imageFormat = 0;
    std::map<unsigned, Object*> defaults;
    // Nothing in this class fills the list: a test that counts or collects objects adds them
    // itself.
    std::vector<Object*> objects;
    String population;
    String thresholds;
    String weighting;
    bool loginPage = false;
    int repaints = 0;
};

// An object of any kind whose numbered properties from 5 up are kept in a
// table, recording the numbers set.
class TestObject : public Object
{
public:
    TestObject(ObjectSheet* sheet, unsigned kind) : Object(sheet, kind) {}

    // Numbers below 5 go to the base class, so border and visibility behave as in a real object.
    Variant GetProperty(int number) const override
    {
        auto found = values.find(number);
        if (number >= 5)
            return found == values.end() ? Variant() : found->second;
        return Object::GetProperty(number);
    }
    // An empty value is neither stored nor recorded, so it does not erase an earlier one. Every
    // call is still passed on to the base class, which handles the marks for changes and layout.
    void SetProperty(int number, const Variant& value) override
    {
        if (number >= 5 && !value.IsEmpty())
        {
            values[number] = value;
            set.insert(number);
        }
        Object::SetProperty(number, value);
    }

    // A result card's rules, for the kinds that count a question.
    StatisticRules* GetStatisticRules() override { return GetKind() == KindVariableCard ? &rules : nullptr; }
    using Object::GetStatisticRules;

    // Filling this table directly sets a value without recording its number and without marking
    // the object as modified.
    std::map<int, Variant> values;
    // Holds each number once, so it tells which were set but not how often or in what order.
    std::set<int> set;
    StatisticRules rules;
};

// A study for object tests: a survey it does not own, a title, the default thresholds.
class FakeStudy : public ObjectStudy
{
public:
    // Null until a test assigns one.
    Survey* GetSurvey() const override { return survey; }
    const Translation* GetTranslation() const override { return nullptr; }
    String GetName() const override { return "etude"; }
    String GetTitle() const override { return title; }
    String GetDatabaseDisplayName() const override { return "enquete.que"; }
    int CountRecords(const Samples*) const override { return records; }
    bool UsesThousandsGrouping() const override { return false; }
    bool UsesStudyGrouping() const override { return studyGrouping; }
    int GetDefaultDecimals() const override { return 1; }
    int GetStudyDecimals() const override { return 1; }
    int GetStudyPercentDecimals() const override { return percentDecimals; }
    // Writes the value in full, whatever the decimals reported above: 2.345 stays 2.345. Rounding
    // seen in a result therefore came from the object's own code.
    String FormatNumber(double value) const override { return Variant(value).ToString(); }
    String FormatPercent(double value) const override { return Variant(value).ToString() + "%"; }
    String FormatValue(double value, const Question*) const override { return Variant(value).ToString(); }
    String ResolvePath(const String& storedPath) const override { return storedPath; }
    String DescribeSample(bool labels) const override { return labels ? "\"Sexe\" = Homme" : sample; }
    bool HasCurrentProfile() const override { return currentProfile; }
    void GetActiveSamples(Samples&) const override {}
    Statistics* GetStatistics() const override { return nullptr; }
    // Each array passed in must have room for four values. The fields ff, fn and nn are copied
    // index by index, so a test can change a threshold before the call.
    void GetThresholds(double chiSquare[4], double anova[4], double correlation[4]) const override
    {
        for (int i = 0; i < 4; ++i)
        {
            chiSquare[i] = ff[i];
            anova[i] = fn[i];
            correlation[i] = nn[i];
        }
    }

    Survey* survey = nullptr;
    String title = "Mon étude";
    String sample = "Echantillon total";
    bool currentProfile = false;
    int records = 0;
    int percentDecimals = 1;
    bool studyGrouping = false;
    double ff[4] = {5, 1, 5, 15};
    double fn[4] = {5, 1, 5, 15};
    double nn[4] = {0.6, 0.8, 0.6, 0.4};
};
