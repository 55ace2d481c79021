#include "analysis/document/exchange/ImportReport.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "core/que/QuestionnaireRecords.h"

#include <string>

namespace quorin
{

void ShowValuesReadAsMissing(const SurveyDocument& doc, const std::map<int, int>& counts)
{
    for (const auto& [question, count] : counts)
        ShowShellMessage(0,
                         "Question \"#\" : # valeur(s) \xE9gale(s) \xE0 32767 ont \xE9t\xE9 lues comme non-r\xE9ponses "
                         "(32767 est la marque des non-r\xE9ponses).",
                         {doc.Question(question).Variable.Get(), std::to_string(count)}, MessageIcon::Warning);
}

} // namespace quorin
