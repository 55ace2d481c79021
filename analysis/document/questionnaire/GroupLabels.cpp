/*
 * Reads the group code kept for each question at run time, splits it into a family and a group
 * index, and uses the group's type to divide a question's label into parts. The code readers build
 * on one another, so the range check in the first covers the other two, and its -1 travels up to
 * the label functions.
 */
#include "analysis/document/questionnaire/GroupLabels.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/settings/Preferences.h"

#include <string>

namespace quorin
{


int GetGroupCode(const SurveyDocument& doc, int q)
{
    return q < 0 || q >= doc.QuestionCount() ? -1 : doc.runtime[static_cast<std::size_t>(q)].groupCode;
}

int GetGroupFamily(const SurveyDocument& doc, int q)
{
    const int code = GetGroupCode(doc, q);
    if (code == -1)
        return -1;
    // Integer division drops the index, so code 3012 gives family 3000; code 0 and the other
    // thousands give -1.
    switch (code / 1000)
    {
    case 2: return 2000;
    case 3: return 3000;
    case 5: return 5000;
    default: return -1;
    }
}

int GetGroupIndex(const SurveyDocument& doc, int q)
{
    // The family is tested first because the remainder of code 0 would otherwise pass for group 0.
    return GetGroupFamily(doc, q) == -1 ? -1 : GetGroupCode(doc, q) % 1000;
}

LabelParts SplitQuestionLabel(const SurveyDocument& doc, int q, const std::string& label)
{
    const int g = GetGroupIndex(doc, q);
    if (g < 0 || g >= static_cast<int>(doc.questionnaire.groups.size()))
    {
        LabelParts parts;
        parts.item = label;
        return parts;
    }
    return SplitGroupedLabel(doc.Question(q).Libelle.Get(),
                             doc.questionnaire.groups[static_cast<std::size_t>(g)].Type == NumericGroupKind);
}

std::string QuestionRowTitle(const SurveyDocument& doc, int q)
{
    if (Prefs().aveclibelle == 0 || q < 0 || q >= doc.QuestionCount())
        return GetQuestionName(doc, q);
    return SplitQuestionLabel(doc, q, doc.Question(q).Libelle.Get()).item;
}

} // namespace quorin
