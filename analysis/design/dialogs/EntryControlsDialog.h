#pragma once

#include <string>

struct QuestionRecord;

// "Contrôles de saisie": the entry controls of the working question, one
// template by question type, with the parts they all share.
namespace quorin
{

struct SurveyDocument;
struct QuestionDialogSession;

// The template of a question type (IDD_128_CTRL for none of them).
const char* EntryControlsTemplate(int type);
// 1 when the automatic kind (1 to 9) suits the question type.
bool IsAutomaticKindCompatible(int type, int kind);
// Runs the dialog of the working question's type; OK turns entry controls on
// and marks the survey modified. 1 on OK.
int OpenEntryControlsDialog(QuestionDialogSession& session);

} // namespace quorin
