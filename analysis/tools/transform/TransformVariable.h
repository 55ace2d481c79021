#pragma once

// "Transformer une variable": the transformations a chosen variable's type
// allows (IDD_280_TRANSVAR).
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// The dialog's result for "Changer de type...".
inline constexpr int ChangeTypeButton = 5;

// The kind the dialog's checked radio chooses (-1 none) for the variable's
// type, and which radios the type enables.
struct TransformChoices
{
    bool closed = false;  // radios 3 and 7
    bool ordered = false; // radios 4 and 14
    bool multiple = false; // radio 13
};
TransformChoices ChoicesForType(int type);
int KindOfRadio(int radio);

// Starts what the chosen kind does on the source (Transform().source): 6
// regrouping, 16, 24 (confirmed), 30, 32 the derivations.
int RunTransform(SurveyDocument& doc, int kind);
// Whether "Changer de type..." can run: the recoding companion is there.
bool CanChangeType();
// The whole command.
int TransformVariable(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
