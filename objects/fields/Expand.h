#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

class ObjectSheet;
class ObjectStudy;
class Samples;

// Numbers of the automatic fields (a name in square brackets in any of five languages).
enum AutomaticField : int
{
    FieldDate = 0,
    FieldTime,
    FieldOrganisation,
    FieldPeriod,
    FieldUser,
    FieldDatabase,
    FieldStudyTitle,
    FieldCommentary,
    FieldViewName,
    FieldPopulation,
    FieldPopulationLabels,
    FieldObservationCount,
    FieldPageCount,
    FieldSymbols,
    FieldThresholds,
    FieldObjects,
    FieldObservation,
    FieldPage,
    FieldCurrentSection,
    FieldCount
};

// The field number of a name (case and accents ignored), -1 for none.
int FindFieldName(const String& name);

// While a report of several sheets prints, the pages printed before the
// current sheet, so that the field "Page" counts across the report; -1
// (the default) numbers each sheet's pages from 1.
void SetReportPagesBefore(int pages);

// A text with automatic fields, and the extra named values its caller gives
// (a name, then its value, then the next name ...).
class Expand : public String
{
public:
    explicit Expand(const String& text);
    Expand(const String& text, const Strings& extraFields);

    // The text with its fields replaced, into result; true when it held a
    // field. urlEncode: every value URL-encoded (for addresses); htmlEscape:
    // every value HTML-escaped (for texts written as HTML).
    bool ExpandFields(ObjectStudy* study, ObjectSheet* sheet, const Samples* samples, int record, int page,
                      String& result, bool urlEncode, bool htmlEscape = false) const;
    String ExpandField(const String& field, ObjectStudy* study, ObjectSheet* sheet, const Samples* samples,
                       int record, int page) const;

    Strings extraFields;

private:
    String ExpandNamedField(int number, ObjectStudy* study, ObjectSheet* sheet, const Samples* samples,
                            int record, int page) const;
};
