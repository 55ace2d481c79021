#include "analysis/document/questionnaire/GroupLabels.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/util/TextEditing.h"

#include <string>

namespace quorin
{

namespace
{

std::string Trimmed(std::string text)
{
    (void)TrimBlanks(text, 3);
    if (text.size() > 511)
        text.resize(511);
    return text;
}

} // namespace

int GetGroupCode(const SurveyDocument& doc, int q)
{
    return q < 0 || q >= doc.QuestionCount() ? -1 : doc.runtime[static_cast<std::size_t>(q)].groupCode;
}

int GetGroupFamily(const SurveyDocument& doc, int q)
{
    const int code = GetGroupCode(doc, q);
    if (code == -1)
        return -1;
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
    return GetGroupFamily(doc, q) == -1 ? -1 : GetGroupCode(doc, q) % 1000;
}

LabelParts SplitQuestionLabel(const SurveyDocument& doc, int q, const std::string& label)
{
    LabelParts parts;
    const int g = GetGroupIndex(doc, q);
    if (g < 0 || g >= static_cast<int>(doc.questionnaire.groups.size()))
    {
        parts.item = label;
        return parts;
    }
    const std::string own = doc.Question(q).Libelle.Get();
    const std::size_t first = own.find(':');
    const std::size_t second = first == std::string::npos ? std::string::npos : own.find(':', first + 1);
    const std::string p0 = Trimmed(own.substr(0, first));
    const std::string p1 = first == std::string::npos ? "" : Trimmed(own.substr(first + 1, second - first - 1));
    const std::string p2 = second == std::string::npos ? "" : Trimmed(own.substr(second + 1));
    if (p1.empty())
        parts.item = p0;
    else if (!p2.empty())
        parts = {p0, p1, p2};
    else if (doc.questionnaire.groups[static_cast<std::size_t>(g)].Type == NumericGroupKind)
        parts = {"", p0, p1};
    else
        parts = {p0, p1, ""};
    return parts;
}

std::string QuestionRowTitle(const SurveyDocument& doc, int q)
{
    if (Prefs().aveclibelle == 0 || q < 0 || q >= doc.QuestionCount())
        return GetQuestionName(doc, q);
    return SplitQuestionLabel(doc, q, doc.Question(q).Libelle.Get()).item;
}

} // namespace quorin
