#pragma once

#include "core/text/String.h"

class Question;

// A question as the settings name it in the lists of the computation
// dialogs: its name, or its place in the survey and its name.
String ShownQuestionName(const Question& question);
