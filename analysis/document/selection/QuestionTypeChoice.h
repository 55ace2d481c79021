#pragma once

// "Sélectionner des types de variables" (IDD_300_SELECTTYPE): marks the
// questions of the ticked types with their selection mark, completing,
// replacing or narrowing the marks already set. The question lists that
// offer a choice by type set the marks from their selection first and select
// the marked questions afterwards.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* QuestionTypeChoiceTemplate = "IDD_300_SELECTTYPE";

struct QuestionTypeChoice
{
    enum Mode
    {
        Complete = 0, // "Compléter"
        Replace = 1,  // "Remplacer"
        Narrow = 2,   // "Affiner"
    };
    int mode = Replace;
    bool closed = false;  // types 1, 2, 3
    bool scales = false;  // type 5
    bool numeric = false; // type 4
    bool texts = false;   // type 6
    bool codes = false;   // type 7
};

// Whether the choice ticks type t; date questions (type 8) are never ticked.
bool ChoiceTicksType(const QuestionTypeChoice& choice, int type);
// The marks after the choice: Replace clears every mark first, every question
// of types 1 to 7 of a ticked type is marked, and Narrow unmarks those of the
// other types 1 to 7. Date questions keep their mark.
void ApplyQuestionTypeChoice(SurveyDocument& doc, const QuestionTypeChoice& choice);
// The dialog, then the choice applied on OK; LastDialogOk tells which ended it.
bool ChooseQuestionTypes(SurveyDocument& doc);

} // namespace quorin
