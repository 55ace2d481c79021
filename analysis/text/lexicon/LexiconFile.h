#pragma once

#include <string>
#include <vector>

// The lexicon file of a text question: its construction flags, groups and
// deletions, written when the workshop closes and applied again when it
// reopens on the same question.
namespace quorin
{

class TextLexicon;

// '/' '\\' '"' '<' '>' '?' '*' ':' of the variable name become '_'.
std::string LexiconFileName(const std::string& variable);
// The questionnaire file's folder and the file name with ".dic".
std::string GetLexiconFilePath(const std::string& questionnairePath, const std::string& variable);

struct LexiconFileHeader
{
    std::string surveyPath;
    std::string variable;
    int flags = 0; // bit 0 tool words, bit 1 short words, bit 2 words with digits
};

// False when the file does not read or has no header line.
[[nodiscard]] bool ReadLexiconFileHeader(const std::string& path, LexiconFileHeader& header);
// The file exists and its header names this variable (blanks and '$' as '_',
// without regard to case).
bool LexiconFileMatches(const std::string& path, const std::string& variable);
// The construction flags of a header put into the lexicon's options.
void ApplyConstructionFlags(TextLexicon& lexicon, int flags);

// Flags 0 means 15: 1 header, 2 deletions, 4 groups, 8 expressions (the
// lines of the expression list, empty ones left out). A lexicon without
// deletion or group and an empty list remove the file instead.
// Written through a temporary file and a rename; false when it could not be.
[[nodiscard]] bool WriteLexiconEdits(const TextLexicon& lexicon, const std::string& path, int flags,
                                     const std::string& surveyPath, const std::string& variable,
                                     const std::vector<std::string>& expressions = {});
// The text of the file WriteLexiconEdits writes.
std::string LexiconEditsText(const TextLexicon& lexicon, int flags, const std::string& surveyPath,
                             const std::string& variable, const std::vector<std::string>& expressions);
// One line of a dictionary or lexicon file applied to the lexicon: "(word)"
// deletes, "#label=member..." groups, any other line marks its first word
// with mark. True when it changed the lexicon.
bool ApplyLexiconEditLine(TextLexicon& lexicon, const std::string& line, bool mark);
// The deletions and groups of the file applied to the lexicon; true when
// something changed (then the list is rebuilt and the counts summed).
bool ReapplyLexiconEdits(TextLexicon& lexicon, const std::string& path);
// The same from the text LexiconEditsText made, or from its lines.
bool ReapplyLexiconEditsText(TextLexicon& lexicon, const std::string& text);
bool ReapplyLexiconEditLines(TextLexicon& lexicon, const std::vector<std::string>& lines);
// The lines of the file after its groups and deletions: the expressions
// that WriteLexiconEdits kept.
std::vector<std::string> ReadLexiconExpressions(const std::string& path);

} // namespace quorin
