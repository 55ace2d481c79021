#pragma once

#include <string>

// The text results of the text analysis as one file: the lexical table in
// text form, the list of cited words and the verbatim listing. Lines end with
// CR LF; the tables and the words list end with "\r\n \r\n".
namespace quorin
{

class TextLexicon;
struct LexicalTable;
struct LexicalTableSettings;
struct SimilarityRules;
struct VerbatimSettings;
struct VerbatimSource;
struct VerbatimListing;

// The title, the header row and every presented row of the table.
std::string LexicalTableResultText(const LexicalTable& table, const TextLexicon& lexicon,
                                   const LexicalTableSettings& settings, const std::string& questionName);
// The words of the lexicon (0x1): the listed ones, or the marked ones with 0x1000.
std::string CitedWordsText(const TextLexicon& lexicon, const VerbatimSettings& settings);
// The expressions of the list counted again (0x1 in expression mode): each
// item's line, only the selected ones with 0x1000 when some are selected.
std::string CitedExpressionsText(const VerbatimSettings& settings);
// The verbatim result with its title: the cited words (0x1), then the answers (0x2).
std::string VerbatimResultText(const TextLexicon& lexicon, const VerbatimSettings& settings,
                               const SimilarityRules& rules, const VerbatimSource& source, VerbatimListing* listing);
// What a copy, a save or a report takes from the workshop outside the tables:
// the cited elements (the expressions in expression mode), two line breaks
// and the current observation's answer.
std::string CitedElementsAndAnswerText(const TextLexicon& lexicon, const VerbatimSettings& settings,
                                       bool expressionMode, const std::string& answer);
// The table or the index the workshop shows, with its title (the question
// and the table's criterion) and the current stratum's name when there is
// one; empty in the other views or when the view cannot be built.
std::string WorkshopViewResultText(const std::string& questionName, const std::string& stratumName);
// A new temporary file holding the text; its path, empty when it could not be written.
std::string WriteTemporaryResultFile(const std::string& text);

} // namespace quorin
