#pragma once

#include <string>
#include <vector>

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

// One observation's texts cut at its text questions: one text per text
// question in question order (empty when the file has none for it), and what
// followed the last one.
struct OpenTextParts
{
    std::vector<std::string> texts;
    std::string rest;
};
OpenTextParts SplitOpenTextParts(const SurveyDocument& doc, const std::string& texts);
// The texts in the one form the entry writes: every text, '|' between them, then the rest.
std::string JoinOpenTextParts(const OpenTextParts& parts);
// The text without the characters that end a text in the file.
std::string StoredOpenText(const std::string& text);

// The number of texts replaced, or -1 when the files could not be written.
int ReplaceInOpenTexts(SurveyDocument& doc, const ReplaceSettings& s);

} // namespace tools

} // namespace quorin
