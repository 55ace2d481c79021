/*
 * Fills the shared generalised-table settings before opening a table, since the opening call
 * receives only a question and a mode.
 */
#include "analysis/tabulation/QuestionTableOpeners.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "core/que/QuestionnaireRecords.h"

namespace quorin
{

int OpenGeneralisedTableOf(int question, int mode, bool words)
{
    Generalised().wordMode = words;
    return OpenGeneralisedTable(question, mode) != nullptr ? 1 : 0;
}

int OpenSpecifyTextTable(int question)
{
    const SurveyDocument& doc = EngineSurvey();
    GeneralisedSettings& s = Generalised();
    s.chosen = {question, question + 1};
    s.exclusionOn = true;
    // The excluded text is the label of the question's last category, between asterisks. The
    // question chosen after it must exist.
    s.exclusions = {"*" + GetCategoryLabel(doc, question, doc.Question(question).NbModalites) + "*"};
    return OpenGeneralisedTable(-3, 255) != nullptr ? 1 : 0;
}

// Returned by reference so that other code can install the study; calling it while empty throws
// std::bad_function_call.
std::function<int(int question)>& QuestionTextStudy()
{
    static std::function<int(int question)> study;
    return study;
}

} // namespace quorin
