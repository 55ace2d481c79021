/*
 * Builds the French title and comment of the survey description from the survey's own title,
 * question count and observation count.
 */
#include "analysis/tabulation/SurveyDescription.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"

namespace quorin
{

std::string SurveyDescriptionTitle(const SurveyDocument& doc)
{
    return std::string(doc.questionnaire.Titre.Get()) + "\r\n\r\n" +
           FrenchText("Cette enquête a été conçue et dépouillée à l'aide du logiciel Le Quorin.");
}

std::string SurveyDescriptionComment(const SurveyDocument& doc)
{
    // Each sentence has one # and is given a one-entry list; the comment ends with a line break,
    // the title does not.
    return FillPlaceholders(FrenchText("L'enquête comporte # questions"), {std::to_string(doc.QuestionCount())}) +
           "\r\n" +
           FillPlaceholders(FrenchText("L'échantillon total représente # observations"),
                            {std::to_string(doc.observationCount)}) +
           "\r\n";
}

} // namespace quorin
