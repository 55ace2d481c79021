#pragma once

// Puts the question library in place: the stage's "&Utiliser la
// bibliothèque..." and the question dialog's "B&ibliothèque...".
namespace quorin
{

void InstallQuestionLibrary();

} // namespace quorin
