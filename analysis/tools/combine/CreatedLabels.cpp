/*
 * Builds the label and category texts of created variables within fixed lengths. A label that is
 * too long is cut once at its end, whereas a category list is rebuilt with shorter and shorter
 * labels so that every category keeps a place in it.
 */
#include "analysis/tools/combine/CreatedLabels.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

constexpr std::size_t LongestLabel = 511;
constexpr std::size_t LongestCategoryList = 10000;
constexpr std::size_t ShortestShortenedLabel = 12;

// Each label shortened by its last `shorter` characters, but never below 12.
std::string Joined(const std::vector<std::string>& labels, std::size_t shorter)
{
    std::string text;
    for (std::size_t k = 0; k < labels.size(); k++)
    {
        const std::string& label = labels[k];
        // Comparing sums avoids an unsigned subtraction below zero. With shorter at 5, a label of
        // 20 characters keeps 15 and one of 14 keeps 12; a label under 12 stays whole, since
        // substr stops at its end.
        const std::size_t keep = label.size() > ShortestShortenedLabel + shorter ? label.size() - shorter
                                                                                  : ShortestShortenedLabel;
        text += label.substr(0, keep);
        text += k + 1 < labels.size() ? " ; " : " ;";
    }
    return text;
}

} // namespace

std::string WithVariableNames(const SurveyDocument& doc, const std::string& prefix, const std::vector<int>& questions)
{
    std::string text = prefix;
    for (std::size_t k = 0; k < questions.size(); k++)
    {
        if (!IsValidQuestionIndex(doc, questions[k]))
            continue;
        if (k > 0)
            text += ", ";
        text += doc.Question(questions[k]).Variable.Get();
    }
    text += ".";
    if (text.size() > LongestLabel)
        text = text.substr(0, LongestLabel - 3) + "...";
    return text;
}

std::string JoinCategoryLabels(const std::vector<std::string>& labels)
{
    std::size_t longest = 0;
    for (const std::string& label : labels)
        longest = std::max(longest, label.size());
    std::string text = Joined(labels, 0);
    // Each pass starts again from the full labels. It ends once the longest label is down to 12,
    // since further passes would change nothing: with a longest label of 40, the last pass removes
    // 28. The text can then still exceed the limit.
    for (std::size_t shorter = 1; text.size() > LongestCategoryList && shorter + ShortestShortenedLabel <= longest;
         shorter++)
        text = Joined(labels, shorter);
    return text;
}

} // namespace quorin::tools
