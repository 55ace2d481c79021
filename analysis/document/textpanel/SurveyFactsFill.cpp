/*
 * Builds a fresh summary of the open document and puts it in the shell's shared facts, from which
 * the panels read without touching the document. The summary is a snapshot, so a later change of
 * the document shows only after another call.
 */
#include "analysis/document/textpanel/SurveyFactsFill.h"

#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/panels/SurveyFacts.h"

namespace quorin
{

namespace
{

constexpr int OpenTextQuestionType = 6;

} // namespace

void FillShellSurveyFacts(const SurveyDocument& doc)
{
    SurveyFactsRecord facts;
    facts.open = doc.surveyOpen;
    facts.questionnairePath = doc.surveyFileName;
    facts.title = doc.questionnaire.Titre.Get();
    facts.questionCount = static_cast<int>(doc.questions.size());
    facts.observationCount = doc.observationCount;
    // The selected count can be read only while the counts are valid; until then the whole sample
    // stands for the selection.
    facts.selectedObservationCount = doc.selection.countsValid ? doc.selection.selectedCount : doc.observationCount;
    facts.formatVersion = doc.version;
    facts.currentStratum = doc.selection.currentStratum;
    // Stratum 0 is the whole sample and has no record to name, so the name keeps its default.
    if (facts.currentStratum > 0)
        facts.stratumName = StratumName(doc, facts.currentStratum);
    facts.stratumObservationCount = facts.selectedObservationCount;
    facts.isLibrary = IsLibraryFile(doc.surveyFileName, doc.observationCount);
    for (std::size_t i = 0; i < doc.questions.size(); ++i)
    {
        const QuestionRecord& question = *doc.questions[i];
        if (question.Cachee != 0)
            ++facts.hiddenQuestionCount;
        if (question.Type == OpenTextQuestionType)
        {
            // The question's position in the document serves as its number, and a question without
            // a label is listed under its variable name.
            const std::string label = question.Libelle.Get();
            facts.textQuestions.push_back(
                {static_cast<int>(i), label.empty() ? std::string(question.Variable.Get()) : label, question.NbLignes});
        }
    }
    // The whole record is replaced in one go, so text questions gathered by an earlier call do not
    // pile up.
    SurveyFacts() = facts;
}

} // namespace quorin
