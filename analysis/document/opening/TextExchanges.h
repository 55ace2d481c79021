#pragma once

#include <string>

// What opening a data file, saving under another name and data entry ask of
// the subsystems above the survey document: the text analysis's imports of
// tagged and annotated texts as a new survey, its export of the texts for
// its analysis method and its text illustration, and the designer's copy of
// the questionnaire as a text. Each program installs those it has; a choice whose service is
// missing stays greyed.
namespace quorin
{

struct SurveyDocument;

class TextAnalysisExchange
{
public:
    virtual ~TextAnalysisExchange() = default;
    // The text file made a survey whose questionnaire is target; 0 on failure.
    virtual int ImportTaggedText(SurveyDocument& doc, const std::string& path, const std::string& target) = 0;
    virtual int ImportAnnotatedText(SurveyDocument& doc, const std::string& path, const std::string& target) = 0;
    // The open survey's texts exported for the text-analysis method; 1 when done.
    virtual int ExportTextsForMethod(SurveyDocument& doc) = 0;
};

class TextIllustration
{
public:
    virtual ~TextIllustration() = default;
    // "Illustrer le texte" ("IDD_200_ILLUSTRER"), modal.
    virtual void IllustrateTextDialog() = 0;
};

class QuestionnaireTextCopy
{
public:
    virtual ~QuestionnaireTextCopy() = default;
    // The open questionnaire written as a text (the designer asks for the
    // file); 1 when written.
    virtual int WriteQuestionnaireAsText(SurveyDocument& doc) = 0;
};

} // namespace quorin
