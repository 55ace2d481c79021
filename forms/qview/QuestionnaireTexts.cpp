/*
 * Builds the short descriptions of a question: whether it is mandatory or automatic, which answers
 * it accepts, where it leads and when it is displayed. Each text is produced by its own function,
 * which returns an empty string when it has nothing to say. GetPreviewText relies on this to chain
 * them through JoinDescription without stray separators. The survey header's switches silence
 * whole kinds of text: ControlesActifs the mandatory and answer rules, RenvoisActifs the routings.
 */
#include "forms/qview/QuestionnaireTexts.h"

#include "core/que/QuestionnaireRecords.h"
#include "core/text/NumberText.h"
#include "core/time/DateTime.h"
#include "study/profiles/Profile.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

#include <vector>

namespace {

// The unset bound of a numeric question.
constexpr double QuestionnaireUnsetNumber = 32767;
// The stored date plus this is the day count that DateTime takes.
constexpr double QuestionnaireDateOffset = 693595;

// Whole values between the limits are written as integers, others with %g: 12.0 becomes 12, and
// 2.5 stays 2.5. The limits keep the cast to int within the range of a 32-bit integer, and %g
// alone would turn 1234567 into 1.23457e+06.
String QuestionnaireNumber(double value)
{
    return value == static_cast<double>(static_cast<long long>(value)) && value > -2e9 && value < 2e9
               ? IntegerText(static_cast<int>(value))
               : FormatReal("%g", value);
}

// Uses the question's own date format. A stored 0 means no bound, so callers test for it before
// coming here.
String QuestionnaireDate(const Question& question, double stored)
{
    return DateTime(stored + QuestionnaireDateOffset).Format(question.GetRecord().Format.Get());
}

// The Profile is a temporary, built only to obtain the condition as text.
String QuestionnaireConditionExpression(const Survey& survey, const FilterRecord& condition)
{
    return Profile(survey, condition).expression;
}

} // namespace

// The separator appears only between two non-empty texts: "A" and "" give "A", "A" and "B" give "A
// ; B".
String JoinDescription(const String& a, const String& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return a + " ; " + b;
}

namespace QuestionnaireTexts {

// The kind is the index into the table, so the order of the names matters. A number outside the
// table gives null, which GetAutomaticText takes as not automatic. The names are returned
// untranslated.
const char* GetAutomaticKindName(int kind)
{
    static const char* const kinds[AutomaticKindCount] = {"Calcul Basic",
                                                          "Compteur",
                                                          "Clé",
                                                          "Date de saisie",
                                                          "Date d'enregistrement",
                                                          "Date de modification",
                                                          "Durée de la saisie",
                                                          "Identique à l'observation précédente",
                                                          "Adresse IP / Nom de la machine"};
    return kind >= 0 && kind < AutomaticKindCount ? kinds[kind] : nullptr;
}

String GetAutomaticText(const Question& question)
{
    const char* kind = GetAutomaticKindName(question.GetSystemKind());
    if (kind == nullptr)
        return String();
    // The kind is translated on its own and then inserted, so kind 1 reads "Automatique
    // (Compteur)" in the source language.
    return InterfaceText("Automatique (%s)").Format1(InterfaceText(kind));
}

String GetMandatoryText(const Survey& survey, const Question& question)
{
    if (!survey.GetHeader().ControlesActifs || (question.GetRecord().Attributs & 1) == 0)
        return String();
    return InterfaceText("Obligatoire");
}

// Question types without a case here have no rule to describe and give an empty string.
String GetAnswerRuleText(const Survey& survey, const Question& question)
{
    if (!survey.GetHeader().ControlesActifs)
        return String();
    const QuestionRecord& record = question.GetRecord();
    switch (question.GetType())
    {
    case TypeMultiple: return InterfaceText("%s réponses possibles").Format1(IntegerText(question.GetPositions()));
    case TypeOrdered: return InterfaceText("Ordonnez %s réponses").Format1(IntegerText(question.GetPositions()));
    case TypeNumeric:
    {
        // Each bound can be missing on its own. With MinNombre 1 and MaxNombre 32767, low is true
        // and high is false, so only the text for the lower bound is given.
        const bool low = record.MinNombre != QuestionnaireUnsetNumber;
        const bool high = record.MaxNombre != QuestionnaireUnsetNumber;
        if (low && high)
            return InterfaceText("La réponse doit être dans l'intervalle %s, %s")
                .Format2(QuestionnaireNumber(record.MinNombre), QuestionnaireNumber(record.MaxNombre));
        if (high)
            return InterfaceText("La réponse doit être inférieur à %s").Format1(QuestionnaireNumber(record.MaxNombre));
        if (low)
            return InterfaceText("La réponse doit être supérieur à %s").Format1(QuestionnaireNumber(record.MinNombre));
        return String();
    }
    case TypeCode:
    {
        const int width = question.GetEntryWidth(false);
        // A width of 0 means there is no length to announce.
        return width != 0 ? InterfaceText("Le code a %s caractères").Format1(IntegerText(width)) : String();
    }
    case TypeDate:
    {
        // Dates mark a missing bound with 0, unlike numbers, which use QuestionnaireUnsetNumber.
        const bool low = record.MinDate != 0;
        const bool high = record.MaxDate != 0;
        if (low && high)
            return InterfaceText("La réponse doit être dans la période du %s au %s")
                .Format2(QuestionnaireDate(question, record.MinDate), QuestionnaireDate(question, record.MaxDate));
        if (low)
            return InterfaceText("La réponse doit être postérieure au %s")
                .Format1(QuestionnaireDate(question, record.MinDate));
        if (high)
            return InterfaceText("La réponse doit être antérieure au %s")
                .Format1(QuestionnaireDate(question, record.MaxDate));
        return String();
    }
    default: return String();
    }
}

// Type is a set of flags, and the target and the condition are tested independently: a jump can
// end the questionnaire and still depend on a condition. The target index is checked before it is
// used to fetch the question.
String GetRoutingText(const Survey& survey, const JumpRecord& routing)
{
    String text;
    if (routing.Type & JumpWithoutTarget)
        text = InterfaceText("Terminer le questionnaire");
    else if (routing.Arrivee >= 0 && routing.Arrivee < survey.GetQuestionCount())
        text = InterfaceText("Aller à '%s'").Format1(survey.GetQuestion(routing.Arrivee)->GetName(true));
    text += " ";
    if (routing.Type & JumpWithoutCondition)
        text += InterfaceText("quelque soit la réponse");
    else
        text += InterfaceText("si %s").Format1(QuestionnaireConditionExpression(survey, routing.condition));
    return text;
}

String GetRoutingsText(const Survey& survey, const Question& question)
{
    if (!survey.GetHeader().RenvoisActifs)
        return String();
    std::vector<const JumpRecord*> routings;
    survey.GetJumpsFrom(&question, routings);
    // Leaves before the prefix is added, so "Renvoi :" never stands without a routing after it.
    if (routings.empty())
        return String();
    String joined;
    for (std::size_t i = 0; i < routings.size(); ++i)
    {
        if (i > 0)
            joined += ", ";
        joined += GetRoutingText(survey, *routings[i]);
    }
    return InterfaceText("Renvoi : %s").Format1(joined);
}

// Does not depend on the header's switches: a restriction is described whenever the question has
// one and its expression is not empty.
String GetConditionText(const Survey& survey, const Question& question)
{
    const auto& condition = question.GetRecord().Restriction;
    if (!condition)
        return String();
    const String expression = QuestionnaireConditionExpression(survey, *condition);
    return expression.IsEmpty() ? String() : InterfaceText("Affichage conditionnel : %s").Format1(expression);
}

// An instruction written for the question replaces the generated description entirely. Otherwise
// the parts follow in a fixed order: a mandatory numeric question bounded by 1 and 5, with nothing
// else set, gives "Obligatoire ; La réponse doit être dans l'intervalle 1, 5".
String GetPreviewText(const Survey& survey, const Question& question)
{
    const String instruction = question.GetInstruction();
    if (!instruction.IsEmpty())
        return instruction;
    String text = JoinDescription(GetMandatoryText(survey, question), GetAutomaticText(question));
    text = JoinDescription(text, GetAnswerRuleText(survey, question));
    text = JoinDescription(text, GetRoutingsText(survey, question));
    return JoinDescription(text, GetConditionText(survey, question));
}

// The number comes from the caller and is ignored unless numbered is set; number 2 with the label
// "Profil" gives "2. Profil".
String GetPartCaption(const Survey& survey, const titrerec& part, int number, bool numbered)
{
    const String text = survey.GetPartLabel(part);
    if (!numbered)
        return text;
    return String("%s. %s").Format2(IntegerText(number), text);
}

} // namespace QuestionnaireTexts
