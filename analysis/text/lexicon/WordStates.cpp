/*
 * Turns the lexicon's knowledge of a word into what a text view shows: a state, a colour, bold
 * type and a context menu. A line is cut into runs, and each word is classified by looking it up
 * in the lexicon, which leads grouped words to their root. Colour and weight follow from that
 * state alone, and the menu uses the same classification for the word under the pointer. Nothing
 * here changes the lexicon.
 */
#include "analysis/text/lexicon/WordStates.h"

#include "analysis/shell/util/Words.h"
#include "analysis/text/lexicon/TextLexicon.h"

namespace quorin
{

namespace
{

// The end of the text counts as no word character, so loops can advance on this test without a
// bounds check of their own.
bool IsWordCharAt(const std::string& text, std::size_t i)
{
    return i < text.size() && CharClass(&text[i]) == 0;
}

} // namespace

// Skips leading separators and classifies the first word it meets. Both outputs are set to -1
// first and filled only for a word present in the lexicon and not deleted, so a caller may use
// them as indexes only in that case.
int ClassifyWordAt(const TextLexicon& lexicon, const char* text, int activePosition, int* word, int* position)
{
    if (word != nullptr)
        *word = -1;
    if (position != nullptr)
        *position = -1;
    while (*text != 0 && CharClass(text) != 0)
        text++;
    std::string copy;
    for (; *text != 0 && CharClass(text) == 0; text++)
        copy += *text;
    // The lexicon stores at most 511 characters of a word, so a longer one must be cut the same
    // way to be found.
    if (copy.size() >= static_cast<std::size_t>(LexiconWordBuffer))
        copy.resize(LexiconWordBuffer - 1);
    if (!lexicon.IsAcceptedWord(copy.c_str()))
        return WordIgnored;
    const int root = lexicon.FindWord(copy.c_str());
    // An accepted word that the lexicon does not hold is shown like a refused one.
    if (root == -2)
        return WordIgnored;
    if (root == -1)
        return WordDeleted;
    // This is the root's record, so a grouped word shows the marks and position of its group.
    const LexiconWord& w = lexicon.words[static_cast<std::size_t>(root)];
    if (word != nullptr)
        *word = root;
    if (position != nullptr)
        *position = w.displayPosition;
    int state = WordInLexicon;
    if (w.isGroup)
        state |= WordGroupHead;
    // A word is active only if it is also marked; the active position alone is not enough.
    if (w.marked)
        state |= (activePosition >= 0 && w.displayPosition == activePosition) ? WordMarked | WordActive : WordMarked;
    return state;
}

// The order of the tests is the priority. An active word carries the marked bit too, so it has to
// be tested first. Marks keep their colour even with colourWords off, when all other words get the
// colour of a plain lexicon word.
int WordClassColour(int wordClass, bool colourWords)
{
    if (wordClass & WordActive)
        return -5;
    if (wordClass & WordMarked)
        return -1;
    if (!colourWords)
        return -10;
    if (wordClass & WordGroupHead)
        return -8;
    if (wordClass == WordDeleted)
        return -9;
    if (wordClass & WordInLexicon)
        return -10;
    return -12;
}

bool WordClassBold(int wordClass)
{
    return (wordClass & (WordActive | WordMarked)) != 0;
}

std::string GetWordDisplayText(const TextLexicon* lexicon, int word)
{
    return lexicon != nullptr ? lexicon->DisplayText(word) : std::string();
}

// Gives the word as stored, even for a group head, where GetWordDisplayText would give the label.
// The length is passed because the stored text ends with a TAB.
std::string GetWordOwnText(const TextLexicon* lexicon, int word)
{
    if (lexicon == nullptr || lexicon->GetWord(word) == nullptr)
        return std::string();
    return std::string(lexicon->GetWord(word),
                       static_cast<std::size_t>(lexicon->words[static_cast<std::size_t>(word)].wordLength));
}

// The runs follow one another without gaps over the line, less its trailing blanks; starts and
// lengths count bytes. "*12* chat" gives the header (0, 4), the blank (4, 1) and the word (5, 4).
std::vector<WordRun> WordRunsOfLine(const TextLexicon& lexicon, const std::string& line, int activePosition)
{
    std::vector<WordRun> runs;
    std::string text = line;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::size_t i = 0;
    if (!text.empty() && text[0] == '*')
    {
        const std::size_t close = text.find('*', 1);
        // Without a closing star the whole line is taken as header.
        i = close == std::string::npos ? text.size() : close + 1;
        runs.push_back({0, static_cast<int>(i), -2, false});
    }
    while (i < text.size())
    {
        const std::size_t start = i;
        if (IsWordCharAt(text, i))
        {
            while (IsWordCharAt(text, i))
                i++;
            // The copy ends right after this word, so the classification cannot read on into the
            // line.
            const int state = ClassifyWordAt(lexicon, text.substr(start, i - start).c_str(), activePosition);
            runs.push_back(
                {static_cast<int>(start), static_cast<int>(i - start), WordClassColour(state), WordClassBold(state)});
            continue;
        }
        // The character at i is no word character here, so this advances at least once and the
        // outer loop ends.
        while (i < text.size() && !IsWordCharAt(text, i))
            i++;
        runs.push_back({static_cast<int>(start), static_cast<int>(i - start), WordClassColour(WordIgnored), false});
    }
    return runs;
}

// Widens from the column to the word's bounds, the end being one past its last character: in "chat
// noir", column 6 gives 5 and 9. The outputs are left untouched when the result is false.
bool WordAtColumn(const std::string& line, int column, int* start, int* end)
{
    if (column < 0 || static_cast<std::size_t>(column) >= line.size() ||
        !IsWordCharAt(line, static_cast<std::size_t>(column)))
        return false;
    std::size_t a = static_cast<std::size_t>(column);
    std::size_t b = a;
    while (a > 0 && IsWordCharAt(line, a - 1))
        a--;
    while (IsWordCharAt(line, b))
        b++;
    // A word touching a star belongs to an observation header, such as the "12" of "*12*", and is
    // not offered as a word.
    if ((a > 0 && line[a - 1] == '*') || (b < line.size() && line[b] == '*'))
        return false;
    *start = static_cast<int>(a);
    *end = static_cast<int>(b);
    return true;
}

std::vector<WordMenuItem> BuildWordMenu(const TextLexicon& lexicon, const std::string& line, int column,
                                        int activePosition, const WordMenuContext& context)
{
    std::vector<WordMenuItem> items;
    int start = 0;
    int end = 0;
    // Moving between texts makes sense only with more than one.
    const bool browsing = context.corpusView && context.corpusTexts > 1;
    const auto addBrowsing = [&] {
        if (!browsing)
            return;
        // The literal is split because a hexadecimal escape takes in following hex digits, and the
        // "c" would be read as part of it. The last field is true on the first text, and for the
        // next command on the last: index 2 of 3 texts.
        items.push_back({PreviousCorpusTextCommand, "Texte pr\xE9" "c\xE9" "dent", context.corpusText <= 0});
        items.push_back({NextCorpusTextCommand, "Suite du texte", context.corpusText >= context.corpusTexts - 1});
    };
    const bool blankLine = line.find_first_not_of(" \t\r\n") == std::string::npos;
    const bool pastEnd = column < 0 || static_cast<std::size_t>(column) >= line.size();
    // A separator shows nothing, nor an empty line where there is no other text to go to.
    if ((blankLine && !browsing) || (!blankLine && !pastEnd && !IsWordCharAt(line, static_cast<std::size_t>(column))))
        return items;
    // Past the end of the line, or on an observation header, there is no word:
    // only the observation's items.
    const bool onWord = !blankLine && WordAtColumn(line, column, &start, &end);
    // Without a word under the pointer this state keeps the lexicon commands out of the menu.
    int state = WordIgnored;
    if (onWord)
    {
        const std::string text = line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        int word = -1;
        state = ClassifyWordAt(lexicon, text.c_str(), activePosition, &word);
        if (state == WordIgnored)
            items.push_back({0, "'" + text + "' (ignor\xE9)"});
        else if (state == WordDeleted)
            items.push_back({0, "'" + text + "' (supprim\xE9)"});
        else
        {
            // The classification returned the root, so a grouped word shows its group's name and
            // total.
            const std::string count = std::to_string(lexicon.words[static_cast<std::size_t>(word)].occurrences);
            items.push_back({0, "'" + lexicon.DisplayText(word) + "' : " + count +
                                    ((state & WordGroupHead) ? " (regroup\xE9)" : "")});
        }
    }
    if (context.someWordMarked && context.textLines >= 4)
        items.push_back({16, "Marque suivante"});
    if (state & WordInLexicon)
    {
        items.push_back({-1, ""});
        const bool marked = (state & WordMarked) != 0;
        // With Ctrl down the wording is the same whether or not the word is marked.
        items.push_back({11, context.ctrlDown ? "Marquer seul" : marked ? "D\xE9marquer" : "Marquer"});
        if (!context.codingObservations)
            items.push_back({13, "Environnement"});
        items.push_back({14, "Caract\xE9riser..."});
    }
    items.push_back({19, "D\xE9tailler..."});
    if (!context.codingObservations)
        items.push_back({18, "D\xE9"
                             "crire..."});
    // The separator is needed only when entries for a word stand above.
    if (browsing && onWord)
        items.push_back({-1, ""});
    addBrowsing();
    return items;
}

} // namespace quorin
