#pragma once

#include <string>

// The lexicon window's dialogs that edit the answers and the separators,
// name a grouping, and set and show the comparison with a reference dictionary.
namespace quorin
{

// "IDD_200_MODIFLEX": the current answer edited by hand and stored; true when changed.
bool ModifyAnswerDialog();
// "Séparateurs de mots et d'expressions"; true on OK (the lexicon rebuilt
// when the separators or the folding changed).
bool SeparatorsDialog();
// "Donner un nom au regroupement", or the question given as caption; true on
// OK with the text typed in GroupNameBuffer.
bool AskGroupName(const std::string& initial, const char* caption = nullptr);
// "Options de la comparaison avec un dictionnaire de référence", then the
// results; false when cancelled.
bool CompareWithReferenceDialog();

} // namespace quorin
