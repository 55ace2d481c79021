/*
 * Works out which questions share an entry page and checks a number or date against its question's
 * limits. A page is a run of neighbouring questions in one group, a question with the "specify"
 * text that follows it, or a single question. FirstQuestionOfPage and LastQuestionOfPage find its
 * two ends and PageQuestions lists the span. The functions keep no state and read the
 * questionnaire afresh on each call.
 */
#include "analysis/document/entry/EntryState.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/entry/EntrySettings.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"

namespace quorin
{

std::string EntryErrorText(int number) { return EntryScreenText(112 + number); }

bool IsQuestionMandatory(const SurveyDocument& doc, int q)
{
    return q >= 0 && q < doc.QuestionCount() &&
           IsAnswerRequired(doc.Question(q), EntryControlsOn(doc), !TheEntrySettings().mandatoryCheck) != 0;
}

int QuestionPart(const SurveyDocument& doc, int q)
{
    const auto& parts = doc.questionnaire.parts;
    int found = -1;
    // Derniere is exclusive and 0 leaves the part open-ended: Premiere 3 with Derniere 6 covers
    // questions 3 to 5. When parts overlap, the later one wins because the loop doesn't stop at a
    // match.
    for (std::size_t p = 0; p < parts.size(); p++)
        if (parts[p].Premiere <= q && (parts[p].Derniere == 0 || q < parts[p].Derniere))
            found = static_cast<int>(p);
    return found;
}

bool HasSpecifyText(const SurveyDocument& doc, int q)
{
    if (q < 0 || q + 1 >= doc.QuestionCount() || !EntryControlsOn(doc))
        return false;
    int type = doc.Question(q).Type;
    if (type != 1 && type != 2 && type != 3 && type != 5)
        return false;
    return doc.Question(q + 1).Type == 6 && (doc.Question(q).Attributs & 2) != 0 &&
           QuestionPart(doc, q) == QuestionPart(doc, q + 1);
}

int QuestionGroup(const SurveyDocument& doc, int q)
{
    const auto& groups = doc.questionnaire.groups;
    for (std::size_t g = 0; g < groups.size(); g++)
        for (int k = 0; k < groups[g].NbCriteres && k < MaxGroupMembers; k++)
            if (groups[g].Criteres[static_cast<std::size_t>(k)] == q)
                return static_cast<int>(g);
    return -1;
}

int QuestionGroupCode(const SurveyDocument& doc, int q)
{
    int g = QuestionGroup(doc, q);
    if (g < 0)
        return -1;
    // The questionnaire designer writes the family itself (2000, 3000, 5000);
    // older group records hold its digit (2, 3, 5).
    const int type = doc.questionnaire.groups[static_cast<std::size_t>(g)].Type;
    // Both record styles give the same code: type 2 or 2000 in group 4 becomes 2004. Callers
    // divide by 1000 to get the family back.
    return (type >= 1000 ? type / 1000 : type) * 1000 + g;
}

int FirstQuestionOfPage(const SurveyDocument& doc, int q)
{
    if (q <= 0 || q >= doc.QuestionCount())
        return q < 0 ? 0 : q;
    if (GroupsOn(doc))
    {
        int g = QuestionGroup(doc, q);
        if (g >= 0)
        {
            // Only neighbours in the same group are joined, so a group whose members are scattered
            // is shown as several pages.
            while (q > 0 && QuestionGroup(doc, q - 1) == g)
                q--;
            return q;
        }
    }
    if (HasSpecifyText(doc, q - 1))
        return q - 1;
    return q;
}

int LastQuestionOfPage(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return q;
    if (GroupsOn(doc))
    {
        int g = QuestionGroup(doc, q);
        if (g >= 0)
        {
            while (q + 1 < doc.QuestionCount() && QuestionGroup(doc, q + 1) == g)
                q++;
            return q;
        }
    }
    return HasSpecifyText(doc, q) ? q + 1 : q;
}

std::vector<int> PageQuestions(const SurveyDocument& doc, int q)
{
    std::vector<int> page;
    // The loop starts at q itself, so q must be the first question of its page and not negative.
    for (int i = q; i <= LastQuestionOfPage(doc, q) && i < doc.QuestionCount(); i++)
        page.push_back(i);
    return page;
}

// 32767 marks a limit that isn't set. A zero limit is real for numbers but means unset for dates.
bool IsBoundSet(double bound, bool date) { return bound != 32767.0 && !(date && bound == 0); }

int CheckNumericBound(const SurveyDocument& doc, double value, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return 0;
    const QuestionRecord& r = doc.Question(q);
    if (r.Type == 4)
    {
        if (value == 32767.0)
            return 0;
        // Both limits are inclusive: with 10 and 20, the value 20 passes, 21 returns 4 and 9
        // returns 3.
        if (IsBoundSet(r.MaxNombre) && value > r.MaxNombre)
            return 4;
        if (IsBoundSet(r.MinNombre) && value < r.MinNombre)
            return 3;
    }
    else if (r.Type == 8)
    {
        if (value == 0)
            return 0;
        if (IsBoundSet(r.MaxDate, true) && value > r.MaxDate)
            return 4;
        if (IsBoundSet(r.MinDate, true) && value < r.MinDate)
            return 3;
    }
    return 0;
}

} // namespace quorin
