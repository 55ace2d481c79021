/*
 * Holds the process-wide survey record and current question, and derives a survey's name from its
 * path.
 */
#include "analysis/shell/panels/SurveyFacts.h"

namespace quorin
{

SurveyFactsRecord& SurveyFacts()
{
    static SurveyFactsRecord facts;
    return facts;
}

std::string SurveyNameOfPath(const std::string& questionnairePath)
{
    const std::size_t slash = questionnairePath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? questionnairePath : questionnairePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot is no extension: ".que" stays whole, while "a.b.que" gives "a.b".
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

int& CurrentQuestion()
{
    static int question = -1;
    return question;
}

} // namespace quorin
