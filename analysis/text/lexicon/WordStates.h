#pragma once

#include <string>
#include <vector>

// The state of a word of an answer in the lexicon (in it, grouped, deleted,
// marked, active), the colour and font it is drawn in, the word runs of a
// painted line and the word menu's title and items.
namespace quorin
{

class TextLexicon;

enum WordClassBits
{
    WordIgnored = 0,
    WordDeleted = 2,
    WordInLexicon = 8,
    WordGroupHead = 32,
    WordActive = 128,
    WordMarked = 512,
};

// Skips the separators at the start, takes the word up to the next separator
// and classifies it; *word gets the group root (-1 first) and *position its
// DisplayPosition. activePosition is the list's caret row (-1 none).
int ClassifyWordAt(const TextLexicon& lexicon, const char* text, int activePosition, int* word = nullptr,
                   int* position = nullptr);
// Palette index (negative) and the bold font of a state.
int WordClassColour(int wordClass, bool colourWords = true);
bool WordClassBold(int wordClass);

// The display text of a word (its group label whole for a group head); empty
// for a number out of range or no lexicon.
std::string GetWordDisplayText(const TextLexicon* lexicon, int word);
std::string GetWordOwnText(const TextLexicon* lexicon, int word);

// A run of one colour on a painted line.
struct WordRun
{
    int start = 0;
    int length = 0;
    int colour = -10;
    bool bold = false;
};
// Each word in its state's colour, the separators after it in the colour of
// state 0, an observation header "*n*" at the start in colour -2.
std::vector<WordRun> WordRunsOfLine(const TextLexicon& lexicon, const std::string& line, int activePosition);

// The word under column; false on a separator, past the end, or for a word
// touching '*' (an observation header).
bool WordAtColumn(const std::string& line, int column, int* start, int* end);

struct WordMenuItem
{
    int command = 0; // 0 the grayed title, -1 a separator
    std::string text;
    bool grayed = false;
};
struct WordMenuContext
{
    bool ctrlDown = false;
    bool codingObservations = false; // the workshop serves the coding tool
    bool someWordMarked = false;
    int textLines = 0;
    // The corpus view's texts: with several, "Texte précédent" and "Suite du texte".
    bool corpusView = false;
    int corpusTexts = 0;
    int corpusText = 0;
};

inline constexpr int PreviousCorpusTextCommand = 160;
inline constexpr int NextCorpusTextCommand = 161;
// The menu of the word at column of line; empty when no word is there.
std::vector<WordMenuItem> BuildWordMenu(const TextLexicon& lexicon, const std::string& line, int column,
                                        int activePosition, const WordMenuContext& context);

} // namespace quorin
