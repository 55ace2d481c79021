#pragma once

// The dialog "IDD_003_OUVRIR" of a survey whose lock says another computer
// has it open: "OK" leaves it closed, "Ouvrir cependant" opens it anyway.
namespace quorin
{

// True when the user chose "Ouvrir cependant".
bool AskOpenLockedSurveyAnyway();

} // namespace quorin
