#pragma once

#include "survey/xml/QuestionXML.h"
#include "survey/xml/SampleXML.h"
#include "survey/xml/TranslatedTextsXML.h"

#include <memory>
#include <vector>

// What the readers of the questionnaire's pieces (parts, groups, items) keep
// until every question is known: the restriction read for each part and each
// question, in table order, and the jumps. Survey::ConvertXMLPieces then turns
// them into the records' restrictions and the jump table.
struct QuestionnaireXMLPieces
{
    // The languages the texts are read in; taken from the description when empty.
    QuestionnaireLanguages languages;
    std::vector<std::unique_ptr<XMLSample>> partSamples;
    std::vector<std::unique_ptr<XMLSample>> questionSamples;
    std::vector<std::unique_ptr<XMLJump>> jumps;
};
