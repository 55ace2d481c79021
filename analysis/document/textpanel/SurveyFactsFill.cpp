#include "analysis/document/textpanel/SurveyFactsFill.h"

#include "analysis/document/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/panels/SurveyFacts.h"

#include <cctype>

namespace quorin
{

namespace
{

constexpr int OpenTextQuestionType = 6;

bool FactsPathIsLibrary(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "bib";
}

} // namespace

void FillShellSurveyFacts(const SurveyDocument& doc)
{
    SurveyFactsRecord facts;
    facts.open = doc.surveyOpen;
    facts.questionnairePath = doc.surveyFileName;
    facts.title = doc.questionnaire.Titre.Get();
    facts.questionCount = static_cast<int>(doc.questions.size());
    facts.observationCount = doc.observationCount;
    facts.selectedObservationCount = doc.selection.countsValid ? doc.selection.selectedCount : doc.observationCount;
    facts.formatVersion = doc.version;
    facts.currentStratum = doc.selection.currentStratum;
    if (facts.currentStratum > 0)
        facts.stratumName = StratumName(doc, facts.currentStratum);
    facts.stratumObservationCount = facts.selectedObservationCount;
    facts.isLibrary = doc.observationCount == 0 && FactsPathIsLibrary(doc.surveyFileName);
    for (std::size_t i = 0; i < doc.questions.size(); ++i)
    {
        const QuestionRecord& question = *doc.questions[i];
        if (question.Cachee != 0)
            ++facts.hiddenQuestionCount;
        if (question.Type == OpenTextQuestionType)
        {
            const std::string label = question.Libelle.Get();
            facts.textQuestions.push_back(
                {static_cast<int>(i), label.empty() ? std::string(question.Variable.Get()) : label, question.NbLignes});
        }
    }
    SurveyFacts() = facts;
}

} // namespace quorin
