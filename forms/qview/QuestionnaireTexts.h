#pragma once

#include "core/text/String.h"

class Question;
class Questions;
class Survey;
struct JumpRecord;
struct titrerec;

// The one-line description of a question's rules in the questionnaire view,
// piece by piece (texts of the string table, translated), and how the pieces
// are joined.
namespace QuestionnaireTexts {

// "Automatique (%s)" with the kind of system variable; empty for a plain question.
String GetAutomaticText(const Question& question);
// The name of an automatic kind (0 "Calcul Basic" to 8), null for another number.
inline constexpr int AutomaticKindCount = 9;
const char* GetAutomaticKindName(int kind);
// "Obligatoire" when the questionnaire's controls are on and the question is mandatory.
String GetMandatoryText(const Survey& survey, const Question& question);
// The answer limits by type, when the questionnaire's controls are on.
String GetAnswerRuleText(const Survey& survey, const Question& question);
// One routing: where it goes, then when.
String GetRoutingText(const Survey& survey, const JumpRecord& routing);
// "Renvoi : %s" with every routing from the question, when the questionnaire's jumps are on.
String GetRoutingsText(const Survey& survey, const Question& question);
// "Affichage conditionnel : %s" when the question has a display condition.
String GetConditionText(const Survey& survey, const Question& question);
// The whole preview of a question: its instruction, else the joined rule texts.
String GetPreviewText(const Survey& survey, const Question& question);
// A part's caption, numbered "%s. %s" when asked.
String GetPartCaption(const Survey& survey, const titrerec& part, int number, bool numbered);

} // namespace QuestionnaireTexts

// b when a is empty, a when b is empty, else a, " ; " and b.
String JoinDescription(const String& a, const String& b);
