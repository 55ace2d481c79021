/*
 * Carries changes of a study's survey through everything that depends on them: a replaced
 * database, a renamed variable, new answer labels. For the rename and the labels, profiles and
 * sheets are updated first and the question last, so the earlier steps still see its old name or
 * labels.
 */
#include "study/Study.h"

#include "core/Service.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicTokens.h"
#include "study/StudyDialogs.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"

namespace
{

// The script with every name token that is exactly the old name renamed;
// false (script unchanged) when no token was.
bool RenameInScript(String& script, const String& oldName, const String& newName)
{
    // Working on compiled tokens rather than on raw text means that renaming AGE leaves AGE2
    // alone, as well as the same word inside any token that is not a name.
    Basic program;
    program.Compile(script);
    bool changed = false;
    for (int i = 0; i < program.GetCount(); i++)
    {
        BasicCode* code = program[i];
        if (code && code->type == TokenName && code->text.Compare(oldName, true) == 0)
        {
            code->text = newName;
            changed = true;
        }
    }
    // The text is rebuilt from the tokens only after a match, so other scripts keep their exact
    // wording and layout.
    if (changed)
        script = program.ToText();
    return changed;
}

} // namespace

bool CheckSurveyPassword(const String& studyName, Survey& survey)
{
    if (!survey.HasPassword())
        return true;
    return Service<StudyDialogs>::Get().AskSurveyPassword(studyName, survey);
}

bool Study::SetDatabase(std::unique_ptr<DBase> replacement, bool checkPassword)
{
    if (!replacement)
        return false;
    // The password is checked on the replacement before it is installed; a refusal frees the
    // replacement and keeps the current database.
    if (checkPassword && !CheckSurveyPassword(GetName(), *replacement))
        return false;
    SetDatabase(std::move(replacement));
    Refresh();
    return true;
}

void Study::RenameVariable(Question& question, const String& newName)
{
    const String oldName = question.GetName(false);
    if (oldName.Compare(newName, true) == 0)
        return;
    for (Profile* profile : profiles)
        (void)profile->RenameVariable(question, newName);
    if (sheets)
        sheets->RenameVariable(oldName, newName);
    // Every question's script is searched, since any of them may mention the renamed variable.
    if (Survey* survey = GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); i++)
        {
            OwnedText& script = survey->GetQuestion(i)->GetRecord().Basic;
            if (!HasText(script))
                continue;
            String text = *script;
            if (RenameInScript(text, oldName, newName))
                script = text;
        }
    question.SetNameText(newName);
}

void Study::SetModalities(Question& question, const Strings& labels)
{
    if (Survey* survey = GetSurvey())
        for (Profile* profile : profiles)
            profile->RelabelCodes(*survey, question, labels);
    if (sheets)
        sheets->ChangeModalities(question, labels);
    question.SetModalities(labels);
    Refresh();
}
