/*
 * Tells the user, in warnings shown after the fact, which values an import had to alter; nothing
 * is changed here.
 */
#include "analysis/document/exchange/ImportReport.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/delimited/DelimitedRecords.h"
#include "analysis/shell/ShellMessages.h"
#include "core/que/QuestionnaireRecords.h"

#include <string>

namespace quorin
{

void ShowValuesReadAsMissing(const SurveyDocument& doc, const std::map<int, int>& counts)
{
    // One message per question, in questionnaire order since the map is sorted by index; each
    // index must still be valid in the document.
    for (const auto& [question, count] : counts)
        ShowShellMessage(0,
                         "Question \"#\" : # valeur(s) \xE9gale(s) \xE0 32767 ont \xE9t\xE9 lues comme non-r\xE9ponses "
                         "(32767 est la marque des non-r\xE9ponses).",
                         {doc.Question(question).Variable.Get(), std::to_string(count)}, MessageIcon::Warning);
}

void ShowCharactersNotHeld(const std::set<std::uint32_t>& points)
{
    if (points.empty())
        return;
    // The count is of distinct characters: one that was replaced ten times counts once.
    ShowShellMessage(0,
                     "Le fichier est en UTF-8 : # caract\xE8re(s) que la page de code de l'enqu\xEAte ne peut pas "
                     "contenir ont \xE9t\xE9 remplac\xE9(s) par '?' : #.",
                     {std::to_string(points.size()), CodePointList(points)}, MessageIcon::Warning);
}

} // namespace quorin
