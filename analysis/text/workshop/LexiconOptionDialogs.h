#pragma once

#include <string>

// The lexicon window's dialogs over the expression list (count, sort,
// enrich, variants) and over the lexicon itself (order, values shown,
// construction options).
namespace quorin
{

// "Compter les expressions"; true on OK.
bool CountExpressionsDialog();
// "Classer les expressions"; true on OK.
bool SortExpressionsDialog();
// "Enrichir la liste des expressions"; true on OK.
bool EnrichExpressions();
// "Variantes d'expressions" on the caret expression and the other selected
// ones; true on OK with the normalised variants in variants.
bool ExpressionVariantsDialog(int caret, std::string& variants);
// "Classer les mots du lexique"; true when the order changed.
bool ChooseSortOrder();
// "Affichage des valeurs dans le lexique"; true when a value changed.
bool ChooseDisplayedValues();
// "Construction du lexique": the lexicon rebuilt when an option changed or
// with force; "Ouvrir..." takes a saved lexicon file up again. True when
// the lexicon was built.
bool EditConstructionOptions(bool force);
// The lexicon built from the answers with a lexicon file's construction
// flags, groups, deletions and expressions; false when the file does not read.
bool OpenLexiconForQuestion(const std::string& path);

} // namespace quorin
