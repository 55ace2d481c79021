#pragma once

#include <functional>
#include <string>
#include <vector>

// What the panels and the publication know of the open survey: a record the
// survey document fills each time it brings its derived state up to date, so
// that the shell never reaches into the document itself.
namespace quorin
{

struct TextQuestionFact
{
    int index = -1;      // the question's index in questionnaire order
    std::string name;    // as the question list shows it
    int answerLines = 0; // NbLignes
};

struct SurveyFactsRecord
{
    bool open = false;
    std::string title;        // empty: the name stands for it
    std::string questionnairePath; // the .que path
    int questionCount = 0;
    int hiddenQuestionCount = 0;   // counted only while question hiding is in force
    int observationCount = 0;
    int selectedObservationCount = 0;
    int unitKind = 0;              // SurveyUnitKind
    int formatVersion = 0;
    int currentStratum = 0;        // 0 the whole sample
    std::string stratumName;
    int stratumObservationCount = 0;
    bool isLibrary = false;
    std::vector<TextQuestionFact> textQuestions; // the open-text questions, in order
};

SurveyFactsRecord& SurveyFacts();

// The survey's name: its .que file name without folder and extension.
std::string SurveyNameOfPath(const std::string& questionnairePath);

// The process-wide question that analysis and text commands work on, -1 none.
int& CurrentQuestion();

} // namespace quorin
