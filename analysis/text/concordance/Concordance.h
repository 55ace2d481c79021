#pragma once

#include <functional>
#include <string>
#include <vector>

// The concordance of a pole word: every occurrence in the corpus texts with
// its left and right contexts, its list line, the header and the export.
namespace quorin
{

class TextLexicon;

inline constexpr int ConcordanceOccurrenceLimit = 16000;

struct ConcordanceOccurrence
{
    int block = 0;
    int start = 0;       // in the block
    int end = 0;         // one past the occurrence
    int observation = 0; // from 0
    int rank = 0;        // within its observation, from 1
};

struct ConcordanceSettings
{
    int leftChars = 30;
    int rightChars = 50;
    bool formattedLines = true;
    bool reducedText = false;
    bool showObservationNumber = true;
    int environmentLimit = 2; // 2 group of words, 3 sentence, else the answer
};

// How the lines of an export are written: the observation suffix, TABs
// around the pole instead of the aligned columns, and a last touch to each
// line (the verbatim listing upper-cases the marked words with it).
struct ConcordanceExportForm
{
    bool observationNumber = true;
    bool tabulated = false;
    std::function<void(std::string&)> shapeLine;
};

// A NUL or '*' always ends an environment; then CR, LF and the separators of
// the limit (groups and sentences, or sentences only).
bool IsEnvironmentEnd(char c, int environmentLimit);

class Concordance
{
public:
    ConcordanceSettings settings;
    std::vector<std::string> blocks;
    std::string poleText;
    std::vector<ConcordanceOccurrence> occurrences;
    int poleObservationCount = 0;

    // Finds the occurrences of the pole (a word, or "label=word=word..." whose
    // members are all searched); false, with nothing found, when the pole holds
    // no word character.
    bool Search(const std::string& pole);
    // The occurrences of an expression (its variants after each '='), found
    // as the expression list finds them; false as Search.
    bool SearchExpression(const std::string& expression);
    void Reset();

    // "obs\trank" of each occurrence.
    std::vector<std::string> ListLines() const;
    std::string Header(long long tokenCount) const;
    std::string LeftContext(const ConcordanceOccurrence& o, const TextLexicon* lexicon) const;
    std::string RightContext(const ConcordanceOccurrence& o, const TextLexicon* lexicon) const;
    // The observation suffix of a line; illustration may be empty.
    std::string Suffix(const ConcordanceOccurrence& o, const std::string& illustration) const;
    // The export in the concordance's own form (the suffix as "Numéro" says).
    std::string ExportText(const TextLexicon* lexicon) const;
    std::string ExportText(const TextLexicon* lexicon, const ConcordanceExportForm& form) const;
    // Appends the export to a file; false when it could not be written.
    [[nodiscard]] bool Export(const std::string& path, const TextLexicon* lexicon) const;

private:
    std::vector<std::string> PoleForms() const;
};

} // namespace quorin
