#pragma once

#include "analysis/design/model/QuestionDefinition.h"

#include <string>

// The question definition dialog IDD_128_QUESTION: label, short label, name,
// type, categories and answer count of one question, edited in the
// survey's question template (the working question) and stored on OK.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* QuestionDialogTemplate = "IDD_128_QUESTION";
// The end of the dialog on its OK path, and on "Changer le type...".
inline constexpr int QuestionDialogCommitted = 111;
inline constexpr int QuestionDialogChangeType = 26;

// What the working question holds beside its record while the dialogs edit it.
struct WorkingExtras
{
    int automaticKind = 0;
    int dateFormatIndex = 1;
    int fixedLength = 0;
};

// The dialog being shown (one at a time): its document, mode and flags.
struct QuestionDialogSession
{
    SurveyDocument* doc = nullptr;
    QuestionEditMode mode;
    bool inserted = false;   // the view inserted the question just before (Cancel removes it)
    bool companionRequest = false;
    bool keepOnCancel = false;
    bool showing = false;
    WorkingExtras extras;
};
// Null while no question dialog is open.
QuestionDialogSession* CurrentQuestionDialog();
// Whether the label field shows the short label (kept between openings).
bool& ShortLabelMode();

// Runs the dialog on question index (-1: a new question); its end code
// (111 confirmed, 2 cancelled, 26 change of type).
int OpenQuestionDialog(SurveyDocument& doc, int index, bool inserted, bool appendMode = false);
// The slots of the designer: a question of the table, and a new one built in
// the template that the caller appends. True when confirmed.
bool EditQuestionFromView(int index, bool inserted);
bool EditNewQuestionInTemplate();

} // namespace quorin
