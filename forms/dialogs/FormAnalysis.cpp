/*
 * Compares a form sheet with its survey and turns the result into pairs of label and text for
 * display. AnalyseForm collects the sheet's objects once, then goes through the survey's questions
 * and tests each against the input objects, filling the lists of a FormAnalysis. FormAnalysisRows
 * reads those lists without changing them and joins the names of each into one line. The lists
 * hold plain pointers to the survey's questions, so the survey must outlive the analysis.
 */
#include "forms/dialogs/FormAnalysis.h"

#include "forms/question/InputObject.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>

namespace {

// Several objects may report the same question for the same anomaly; the search keeps its first
// entry, and with it the order in which questions were added.
void AddOnceToAnalysisList(std::vector<const Question*>& list, const Question* question)
{
    if (std::find(list.begin(), list.end(), question) == list.end())
        list.push_back(question);
}

bool AnalysedObjectShows(const InputObject& object, const Question* question)
{
    const std::vector<Question*>& shown = object.GetShownQuestions();
    return std::find(shown.begin(), shown.end(), question) != shown.end();
}

// The object can itself be among the others, so it is skipped by address; without that test it
// would count as overlapping itself.
bool AnalysedObjectOverlaps(const Object& object, const ObjectList& others)
{
    for (const Object* other : others)
        if (other != &object && !platform::IntersectRects(object.trackRect, other->trackRect).IsEmpty())
            return true;
    return false;
}

String JoinAnalysisNames(const std::vector<const Question*>& list, bool numbered)
{
    String text;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += list[i]->GetName(numbered);
    }
    return text;
}

} // namespace

bool FormAnalysis::HasAnomaly() const
{
    return !missing.empty() || !duplicated.empty() || !superposed.empty() || HasOpticalAnomaly();
}

FormAnalysis AnalyseForm(const Sheet& sheet, const Survey& survey)
{
    FormAnalysis analysis;
    ObjectList inputs;
    sheet.CollectObjectsInOrder(KindEntry, false, true, inputs);
    ObjectList placed;
    sheet.CollectObjects(KindEntry | KindTextBox, false, true, placed);
    const bool readByScanner = sheet.kind == 4 && sheet.scanner;
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
    {
        const Question* question = survey.GetQuestion(i);
        bool found = false;
        for (Object* object : inputs)
        {
            const auto* input = dynamic_cast<const InputObject*>(object);
            if (!input || !AnalysedObjectShows(*input, question))
                continue;
            // The first object that shows the question only sets found; the second one reports the
            // duplicate. Three such objects still give one entry, and an object that lists the
            // question twice counts once, since AnalysedObjectShows tests membership only.
            if (found)
                AddOnceToAnalysisList(analysis.duplicated, question);
            found = true;
            if (readByScanner && AnalysedObjectOverlaps(*object, placed))
                AddOnceToAnalysisList(analysis.superposed, question);
            if (input->HasItemBackground())
                AddOnceToAnalysisList(analysis.background, question);
            if (input->HasVisibleBorder())
                AddOnceToAnalysisList(analysis.border, question);
        }
        if (!found)
            analysis.missing.push_back(question);
    }
    return analysis;
}

std::vector<std::pair<String, String>> FormAnalysisRows(const FormAnalysis& analysis, const Sheet& sheet,
                                                        bool numberedNames, int mode)
{
    std::vector<std::pair<String, String>> rows;
    rows.emplace_back(Literal("Formulaire :"), sheet.GetNameText());
    rows.emplace_back(String(), String());
    const std::pair<const char*, const std::vector<const Question*>*> lists[] = {
        {"Variables manquantes :", &analysis.missing},   {"Variables dupliquées :", &analysis.duplicated},
        {"Variables superposées :", &analysis.superposed}, {"Variables avec fond :", &analysis.background},
        {"Variables avec bordure :", &analysis.border}};
    for (const auto& [label, list] : lists)
        if (!list->empty())
            rows.emplace_back(Literal(label), JoinAnalysisNames(*list, numberedNames));
    // In mode 1 a form without anomaly gets just the name row and the empty one.
    if (mode == 0 && !analysis.HasAnomaly())
        rows.emplace_back(Literal("Aucune anomalie détectée."), String());
    return rows;
}
