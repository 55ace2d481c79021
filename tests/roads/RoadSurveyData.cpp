/*
 * Moves numbers between surveys, R and displayed text so that tests can compare them: survey
 * answers go out as CSV, an R expression's printed output comes back as numbers, and numbers are
 * picked out of free text.
 */
#include "tests/roads/RoadSurveyData.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace roads
{

bool WriteQuestionsCsv(const std::string& questionnaire, const std::vector<std::string>& names, const std::string& csv)
{
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return false;
    // Gathered in the order of the names, so the columns line up with the header. A name that is
    // not found leaves the counts unequal, and the CSV file is not created.
    std::vector<const Question*> questions;
    for (const std::string& name : names)
        for (int q = 0; q < survey.GetQuestionCount(); q++)
            if (ToStdString(survey.GetQuestion(q)->GetName()) == name)
                questions.push_back(survey.GetQuestion(q));
    if (questions.size() != names.size())
        return false;
    std::ofstream out(csv);
    for (std::size_t c = 0; c < names.size(); c++)
        out << names[c] << (c + 1 == names.size() ? "\n" : ",");
    for (int o = 0; o < survey.GetRecordCount(); o++)
        for (std::size_t c = 0; c < questions.size(); c++)
            out << (questions[c]->IsMissing(o, false) ? std::string("NA")
                                                      : std::to_string(questions[c]->GetNumericValue(o, 0)))
                << (c + 1 == questions.size() ? "\n" : ",");
    // The stream's state covers a file that did not open as well as a failed write.
    return static_cast<bool>(out);
}

std::vector<double> NumbersFromR(const std::string& expression, const std::string& output)
{
    // The shell reads the expression within double quotes, so R strings in it take single quotes.
    if (std::system(("Rscript -e \"" + expression + "\" > " + output).c_str()) != 0)
        return {};
    std::ifstream in(output);
    std::vector<double> numbers;
    double v = 0;
    // Reading stops at the first word that is not a number: output starting with R's "[1]" gives
    // none, so the expression should print with cat.
    while (in >> v)
        numbers.push_back(v);
    return numbers;
}

std::vector<double> NumbersIn(const std::string& text)
{
    std::vector<double> numbers;
    for (std::size_t i = 0; i < text.size();)
    {
        // A sign counts only right before a digit: "3-5" gives 3 and -5, and a lone dash is
        // skipped.
        const bool sign = (text[i] == '-' || text[i] == '+') && i + 1 < text.size() &&
                          std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!sign && !std::isdigit(static_cast<unsigned char>(text[i])))
        {
            i++;
            continue;
        }
        std::string number(1, text[i++]);
        // A comma or point belongs to the number only when a digit follows: "12, 3" gives 12 and
        // 3.
        while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) ||
                                   ((text[i] == ',' || text[i] == '.') && i + 1 < text.size() &&
                                    std::isdigit(static_cast<unsigned char>(text[i + 1])))))
            number += text[i] == ',' ? '.' : text[i], i++;
        numbers.push_back(std::strtod(number.c_str(), nullptr));
    }
    return numbers;
}

} // namespace roads
