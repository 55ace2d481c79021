#include "analysis/document/exchange/SurveyTools.h"

#include "analysis/document/AnswersMatrix.h"
#include "analysis/document/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/SurveyOpening.h"
#include "analysis/document/SurveyState.h"
#include "core/que/QuestionnaireRecords.h"

#include <cmath>
#include <vector>

namespace quorin
{

bool NarrowWholeNumberQuestions(SurveyDocument& doc)
{
    std::vector<int> candidates;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 4 && (doc.Question(q).TypeNombre == 3 || doc.Question(q).TypeNombre == 4))
            candidates.push_back(q);
    if (candidates.empty())
        return true;
    AnswersMatrix& matrix = TheAnswersMatrix();
    AllocAnswersMatrix(doc, matrix);
    LoadAnswersMatrix(doc, matrix, false);
    std::vector<int> narrowed;
    for (int q : candidates)
    {
        bool whole = true;
        for (std::size_t i = 0; whole && i < matrix.rows.size(); i++)
        {
            double v = matrix.rows[i][static_cast<std::size_t>(q)].number;
            whole = std::floor(v) == v && std::fabs(v) < 2147483647.0;
        }
        if (whole)
            narrowed.push_back(q);
    }
    bool ok = true;
    if (!narrowed.empty())
    {
        std::vector<int> kinds;
        for (int q : narrowed)
        {
            kinds.push_back(doc.Question(q).TypeNombre);
            doc.Question(q).TypeNombre = 2;
        }
        RefreshSurveyState(doc);
        ok = SaveAnswersMatrix(doc, matrix, false);
        if (!ok)
        {
            // The files keep the old layout: so does the questionnaire.
            for (std::size_t k = 0; k < narrowed.size(); k++)
                doc.Question(narrowed[k]).TypeNombre = kinds[k];
            RefreshSurveyState(doc);
        }
    }
    FreeAnswersMatrix(doc, matrix);
    if (ok && !narrowed.empty())
        ok = SaveSurvey(doc) == 1;
    return ok;
}

void DropDefaultCategoryValues(SurveyDocument& doc)
{
    for (auto& record : doc.questions)
    {
        QuestionRecord& q = *record;
        if (q.Type != 1 && q.Type != 2 && q.Type != 3 && q.Type != 5)
            continue;
        bool defaults = true;
        for (int k = 1; defaults && k <= q.NbModalites && k < ModalityArraySize; k++)
            defaults = q.Ponderations[static_cast<std::size_t>(k)] == k;
        if (defaults)
        {
            for (int k = 1; k <= q.NbModalites && k < ModalityArraySize; k++)
                q.Ponderations[static_cast<std::size_t>(k)] = 32767.0;
            q.weightsPresent = 0;
        }
        else
            q.weightsPresent = 1;
    }
    doc.modified = true;
}

} // namespace quorin
