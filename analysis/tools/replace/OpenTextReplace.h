#pragma once

// The replacement in the answers of text questions, until the text analysis
// offers its own: a text answer equal to the search text (case ignored unless
// asked), or any under "*", or the empty one for an empty search, becomes the
// replacement text. Each changed observation is written the way the entry
// writes it, then the open answers are compacted, so the files are replaced
// as a set.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

struct ReplaceSettings;

// The number of texts replaced, or -1 when the files could not be written.
int ReplaceInOpenTexts(SurveyDocument& doc, const ReplaceSettings& s);

} // namespace tools

} // namespace quorin
