#pragma once

#include <functional>
#include <string>

// Building and recounting a lexicon from the answers of the selected
// observations, through a reader so that the survey document and a test
// corpus feed it alike.
namespace quorin
{

class TextLexicon;
struct SurveyDocument;

// Puts observation i's answer into text and gives true when the observation
// is selected; false for one outside the selection.
using SelectedAnswerReader = std::function<bool(int observation, std::string& text)>;

// False when the reset failed (it does not today).
[[nodiscard]] bool BuildLexicon(TextLexicon& lexicon, int observationCount, const SelectedAnswerReader& read);
void RecountLexicon(TextLexicon& lexicon, int observationCount, const SelectedAnswerReader& read);

// The reader of the studied question's answers over the document's selection.
SelectedAnswerReader DocumentAnswerReader(SurveyDocument& doc, int question);
[[nodiscard]] bool BuildDocumentLexicon(TextLexicon& lexicon, SurveyDocument& doc);

} // namespace quorin
