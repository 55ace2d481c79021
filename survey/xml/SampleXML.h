#pragma once

#include "core/containers/Array.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/String.h"

class Survey;
class XMLPropertyReader;
class XMLPropertyWriter;

// The XML form of samples: a sample element ("sample" in the samples list,
// "restrictions" for a part or a question, "condition" for a jump) holding an
// optional name, an optional script expression and one "exp" per condition.
// Conditions are read into texts first and converted against the survey's
// questions once the whole questionnaire is known.

// One condition as it stands in the document.
class XMLExp
{
public:
    XMLExp() = default;
    ~XMLExp() = default;

    String link;
    String v;
    String o;
    String op;
    String lower;
    String upper;
    String wword;
    String r;
};

// The conditions in document order (owned), the name and the expression.
class XMLSample : public ArrayList<XMLExp>
{
public:
    XMLSample() = default;
    XMLSample(const XMLSample&) = delete;
    XMLSample& operator=(const XMLSample&) = delete;
    ~XMLSample() override { RemoveAll(); }

    String name;
    String expression;
};

// Writes the record as a sample element; name null or empty writes no "name".
// A condition whose question is not in the survey is not written.
void WriteSampleXML(XMLPropertyWriter& writer, const Survey& survey, const FilterRecord& record,
                    const String& elementName, const String* name);
// Reads the children of the sample element the reader stands on, up to its end.
void ReadSampleXML(XMLPropertyReader& reader, XMLSample& sample);
// Fills a fresh record from the texts: conditions naming no question are
// dropped, and at most MaxFilterConditions are kept.
void ConvertSample(const Survey& survey, const XMLSample& sample, FilterRecord& record);

// The samples list of the questionnaire description: nothing when it is empty.
void WriteSamplesXML(XMLPropertyWriter& writer, const Survey& survey);
// Appends every "sample" of the list element the reader stands on (at most
// MaxSamples in all) and marks the current one.
void ReadSamplesXML(XMLPropertyReader& reader, Survey& survey);
