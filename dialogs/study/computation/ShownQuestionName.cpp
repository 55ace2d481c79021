/*
 * Names a question for lists, following the numbering setting at each call.
 */
#include "dialogs/study/computation/ShownQuestionName.h"

#include "forms/pages/FormPageServices.h"
#include "survey/Question.h"

String ShownQuestionName(const Question& question) { return question.GetName(NumberedQuestionNames()); }
