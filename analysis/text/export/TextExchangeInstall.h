#pragma once

// Installs the text analysis's imports and export of texts in the slot of
// the data-file opening and the save-as dialog: annotated texts by the corpus
// import, tagged texts by the tagged data import, and the export for the
// Alceste method.
namespace quorin
{

void InstallTextAnalysisExchange();

} // namespace quorin
