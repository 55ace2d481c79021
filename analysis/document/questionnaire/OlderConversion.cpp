/*
 * Writes a copy of the open survey in the form of an older generation, then returns to the survey
 * it started from. A refusal text is worked out first from the version each question requires and,
 * for one target, from the size of its categories; any text stops the conversion before a file is
 * written. The document object itself becomes the copy during the work, so its number types can be
 * lowered there, and the survey is reopened by name at the end.
 */
#include "analysis/document/questionnaire/OlderConversion.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswersMatrix.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/ShellMessages.h"
#include "core/que/QuestionnaireRecords.h"

#include <vector>

namespace quorin
{

namespace
{

std::string Numbers(const std::vector<int>& questions)
{
    std::string list;
    // Numbers are shown from 1 and each is followed by a comma and a blank: indexes 0 and 4 give
    // "1, 5, ".
    for (int q : questions)
        list += std::to_string(q + 1) + ", ";
    return list;
}

// The limit is the first required version that the target cannot take: for Generation3000 a need
// of 3999 passes and 4000 is refused.
int Limit(OlderTarget target)
{
    switch (target)
    {
    case OlderTarget::Macintosh: return 2000;
    case OlderTarget::SecondGeneration: return 3000;
    case OlderTarget::Generation3000: return 4000;
    default: return 6000;
    }
}

std::vector<int> Needs(const SurveyDocument& doc)
{
    QuestionnaireDescription d;
    // The description only borrows the document's records, so it must not own them, and its list
    // is emptied before it goes out of scope.
    d.ownsQuestionRecords = false;
    for (const auto& q : doc.questions)
        d.questions.push_back(q.get());
    std::vector<int> needs;
    (void)RequiredVersion(d, &needs);
    d.questions.clear();
    return needs;
}

} // namespace

std::string OlderConversionRefusal(const SurveyDocument& doc, OlderTarget target)
{
    std::vector<int> needs = Needs(doc);
    std::vector<int> beyond;
    for (std::size_t q = 0; q < needs.size(); q++)
        if (needs[q] >= Limit(target))
            beyond.push_back(static_cast<int>(q));
    if (!beyond.empty())
        return "Attention, l'enqu\xEAte comporte des \xE9lements (" + Numbers(beyond) +
               ") non convertibles dans une version ant\xE9rieure. La conversion est impossible.";
    // The category limits below apply to Generation4000 alone.
    if (target != OlderTarget::Generation4000)
        return "";
    std::vector<int> many;
    std::vector<int> longLabels;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        bool closed = r.Type == 1 || r.Type == 2 || r.Type == 3 || r.Type == 5;
        // Exactly 100 categories, or a text of exactly 3000 characters, still passes.
        if (closed && r.NbModalites > 100)
            many.push_back(q);
        if (closed && r.Modalites.GetLength() > 3000)
            longLabels.push_back(q);
    }
    if (many.empty() && longLabels.empty())
        return "";
    std::string text = "Impossible de convertir pour le Quorin 4.x :";
    if (!many.empty())
        text += "\r\ndes questions (" + Numbers(many) + ") ont plus de 100 modalit\xE9s.";
    if (!longLabels.empty())
        text += "\r\ndes questions (" + Numbers(longLabels) + ") ont des modalit\xE9s trop longues.";
    return text;
}

int ConvertForOlderGeneration(SurveyDocument& doc, OlderTarget target)
{
    std::string refusal = OlderConversionRefusal(doc, target);
    if (!refusal.empty())
    {
        ShowShellMessage(0, refusal.c_str(), {}, MessageIcon::Warning);
        return 0;
    }
    // The needs are read before the number types are lowered. Needs from 5000 to 5999 pass the
    // Generation4000 limit and are what sets this flag.
    bool needsDouble = false;
    for (int need : Needs(doc))
        needsDouble = needsDouble || need >= 5000;
    // The name is kept because the document works on the copy from the next call until the end.
    std::string previous = doc.surveyFileName;
    if (!SaveSurveyAs(doc, 5, true, CopyQuestionnaire | CopyAnswers, false) || !doc.surveyOpen)
        return 0;
    if (target == OlderTarget::Generation4000 && needsDouble && doc.observationCount > 0)
    {
        AnswersMatrix& matrix = TheAnswersMatrix();
        AllocAnswersMatrix(doc, matrix);
        // The answers are loaded under the old number type and saved after the change to the new
        // one; changing the type before loading would read them under the wrong type.
        LoadAnswersMatrix(doc, matrix, true);
        for (auto& q : doc.questions)
            if (q->Type == 4 && q->TypeNombre == 4)
                q->TypeNombre = 3;
        (void)SaveAnswersMatrix(doc, matrix, true);
        FreeAnswersMatrix(doc, matrix);
    }
    else if (target == OlderTarget::Generation4000)
        for (auto& q : doc.questions)
            if (q->Type == 4 && q->TypeNombre == 4)
                q->TypeNombre = 3;
    OlderSaveFlags flags;
    flags.secondOlderForm = target == OlderTarget::Macintosh;
    flags.firstOlderForm = target == OlderTarget::SecondGeneration;
    flags.generation3000 = target == OlderTarget::Generation3000;
    flags.generation4000 = target == OlderTarget::Generation4000;
    // The flags are set for this one save and cleared right after, so that later saves do not use
    // the older form.
    doc.saveFlags = flags;
    int saved = SaveSurvey(doc);
    doc.saveFlags = OlderSaveFlags{};
    if (target == OlderTarget::Generation3000 && doc.observationCount > 0)
        (void)WriteAnswersHeader(doc);
    // The copy is closed unchanged: it holds the older form now.
    doc.modified = false;
    if (!CloseSurvey(doc))
        return 0;
    doc.surveyFileName = previous;
    OpenSurvey(doc, OpenNamed);
    // The result is that of the older-form save, not of the reopening.
    return saved;
}

} // namespace quorin
