#include "dialogs/study/computation/ShownQuestionName.h"

#include "core/Service.h"
#include "forms/pages/FormPageServices.h"
#include "survey/Question.h"

bool NumberedQuestionNames()
{
    const FormPageSettings* settings = Service<FormPageSettings>::Find();
    return settings != nullptr && settings->UsesNumberedNames();
}

String ShownQuestionName(const Question& question) { return question.GetName(NumberedQuestionNames()); }
