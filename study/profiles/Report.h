#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"
#include "stats/StatisticRules.h"

class Profiles;
class PropertyInputStream;
class PropertyOutputStream;
class Question;
class Sheet;
class Study;
class XMLPropertyReader;
class XMLPropertyWriter;

// A named, ordered selection of the study's sheets printed or exported in one
// go, optionally once per stratum: samples mode 0 once on the current sample,
// 1 on the whole sample then once per profile, 2 on the whole sample then
// once per category of the variable. Owned by its list; views are references
// to sheets of the study.
class Report
{
public:
    explicit Report(Study* study);
    virtual ~Report() = default;

    // Drops views that are no longer sheets of the study, and forms.
    void RemoveInvalidViews();
    // The strata: an empty entry for the whole sample, then one profile per
    // stratum (in mode 2 the study's sample filter is switched on). True
    // when the list is not empty.
    bool GetProfiles(Profiles& out);
    // Prints the views as one job; true when the user cancelled.
    bool Print();
    // Prints once per stratum until cancelled; the study's current profile
    // and sample filter are put back afterwards.
    void PrintAll();

    bool ReadProperties(PropertyInputStream& stream);
    bool ReadXML(XMLPropertyReader& reader, bool& selected);
    void WriteProperties(PropertyOutputStream& stream);
    void WriteXML(XMLPropertyWriter& writer, bool selected);

    String name;
    Array<Sheet*> views;
    int samplesMode = 0;
    Question* variable = nullptr; // in the study's survey
    StatisticRules rules;
    Study* study;
};

// The rules of a new report.
StatisticRules MakeReportRules();

// The study's reports, owning them, with the selected one (-1 none).
class Reports : public ArrayList<Report>
{
public:
    Reports() = default;
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;
    ~Reports() override;

    bool ReadProperties(PropertyInputStream& stream, Study* study);
    bool ReadXML(XMLPropertyReader& reader, Study* study);
    void WriteProperties(PropertyOutputStream& stream);
    void WriteXML(XMLPropertyWriter& writer);
    // Empties and reads the list when the text is XML; else nothing changes.
    bool FromXMLText(const String& text, Study* study);
    // Without byte-order mark or declaration.
    void ToXMLText(String& out);

    int selected = -1;
};
