#pragma once

// The lexicon window's commands that belong to the lexical tables and to
// the repeated segments: in the table views "Croiser" opens the criterion,
// "Compter" the values of the table shown, "Classer" the order of the
// specific words and "Sélect." the selection of the presented words, each
// computing the table again on OK, and "Réponses caractéristiques" lists the
// characteristic answers of the table's categories; in expression mode, over the observations or the corpus, "Segments"
// searches the repeated segments of the workshop's lexicon.
namespace quorin
{

// False when the command is not one of these in the current view.
bool RunWorkshopTableCommand(int id);

} // namespace quorin
