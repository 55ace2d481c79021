#include "dialogs/study/computation/ShownQuestionName.h"

#include "core/Service.h"
#include "forms/pages/FormPageServices.h"
#include "survey/Question.h"

String ShownQuestionName(const Question& question)
{
    const FormPageSettings* settings = Service<FormPageSettings>::Find();
    return question.GetName(settings != nullptr && settings->UsesNumberedNames());
}
