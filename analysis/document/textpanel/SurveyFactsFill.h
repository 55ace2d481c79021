#pragma once

// Brings the shell's record of the open survey's facts (what the home panel,
// the text panel and the publication show) up to date from the document.
namespace quorin
{

struct SurveyDocument;

void FillShellSurveyFacts(const SurveyDocument& doc);

} // namespace quorin
