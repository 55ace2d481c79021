// The control variables that publishing adds to a survey: key, dates,
// duration and identity, as system variables.
#include "study/Study.h"

#include "survey/files/DBase.h"
#include "survey/SystemVariables.h"

namespace
{

struct ControlVariable
{
    int kind;
    unsigned type;
    const char* name;
    const char* label; // UTF-8
    const char* format;
};

// A row's place is the index taken by GetControlVariableState and by the switches of
// AddControlVariables, so reordering rows changes what callers get; the count 6 is repeated in
// both.
const ControlVariable controlVariables[6] = {
    {SystemKindKey, TypeCode, "CLE", "Clé", ""},
    {SystemKindEntryDate, TypeDate, "DATE_SAISIE", "Date de saisie", "jj/mm/aaaa hh:mm:ss"},
    {SystemKindSaveDate, TypeDate, "DATE_ENREG", "Date d'enregistrement", "jj/mm/aaaa hh:mm:ss"},
    {SystemKindModifyDate, TypeDate, "DATE_MODIF", "Date de modification", "jj/mm/aaaa hh:mm:ss"},
    {SystemKindEntryTime, TypeNumeric, "DUREE_SAISIE", "Durée de la saisie", ""},
    {SystemKindIdentity, TypeCode, "IDENTITE", "Adresse IP / Nom de la machine", ""},
};

void AppendControlVariable(Survey& survey, const ControlVariable& variable)
{
    auto* q = new Question(&survey);
    q->SetType(variable.type);
    // The name may be altered to stay unique, so these variables are found again by their system
    // kind, not by their name.
    q->SetNameText(survey.MakeUniqueQuestionName(variable.name, 0, nullptr));
    q->SetLabel(Literal(variable.label));
    q->SetSystemKind(variable.kind);
    q->GetRecord().Attributs |= 0x8000;
    if (*variable.format)
        q->GetRecord().Format.Set(variable.format);
    survey.InsertQuestion(q, survey.GetQuestionCount());
}

} // namespace

// 2 when the survey already has the variable, 1 when it is missing but among the first two rows
// (key and entry date), 0 for the other rows and for an index out of range. Without a survey the
// first two still give 1.
int Study::GetControlVariableState(int which) const
{
    const Survey* survey = GetSurvey();
    if (which < 0 || which >= 6)
        return 0;
    if (survey && survey->FindQuestionBySystemKind(controlVariables[which].kind))
        return 2;
    return which < 2 ? 1 : 0;
}

bool Study::AddControlVariables(const int switches[6])
{
    Survey* survey = GetSurvey();
    if (!survey)
        return false;
    bool added = false;
    for (int i = 0; i < 6; i++)
    {
        // Only a switch of 1 adds, and a variable already present is skipped, so a second call
        // with the same switches adds nothing and returns false.
        if (switches[i] != 1 || survey->FindQuestionBySystemKind(controlVariables[i].kind))
            continue;
        AppendControlVariable(*survey, controlVariables[i]);
        added = true;
        // Every observation already there gets its key.
        if (controlVariables[i].kind == SystemKindKey)
            (void)survey->GenerateKeys(true);
    }
    return added;
}
