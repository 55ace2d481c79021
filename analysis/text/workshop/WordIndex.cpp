/*
 * Builds, in one shared index, a line of text per word or expression giving the numbers, counted
 * from 1, of the observations whose answer contains it. BuildWordIndex empties that index, chooses
 * the entries, fixes one line size for them and writes the line heads; it then walks the
 * observations, and IndexObservation adds their numbers through AppendNumber. The two functions
 * that return lines copy what the last build left, so they give nothing before a first build.
 */
#include "analysis/text/workshop/WordIndex.h"

#include "analysis/document/PassProgress.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "core/Service.h"

#include <set>

namespace quorin
{

namespace
{

constexpr int BlockBytes = 32000;
constexpr int BlockLimit = 100;
constexpr std::size_t WordColumn = 15;

// Appends a number, or "..." and closes the line when it would reach its size.
void AppendNumber(WordIndexData& index, std::size_t k, const std::string& number)
{
    std::string& line = index.lines[k];
    if (index.closed[k] != 0)
        return;
    // Four characters are held back for the dots: with a line size of 5000, a number is added only
    // while the line stays at 4995 or less, so the dots end it at 4998 at most.
    if (static_cast<int>(line.size() + number.size()) >= index.lineSize - 4)
    {
        line += "...";
        index.closed[k] = 1;
        return;
    }
    line += number;
}

// Word mode cuts the answer into runs of characters of class 0 and looks each run up in the
// lexicon; expression mode tests each expression against the whole answer. Either way an
// observation is added at most once to a line.
void IndexObservation(const TextLexicon& lexicon, WordIndexData& index, const std::vector<int>& entryOf, int o,
                      const std::string& text, bool expressionMode)
{
    if (expressionMode)
    {
        std::string marks;
        for (std::size_t k = 0; k < index.expressions.size(); k++)
            if (CountExpressionIn(text, marks, index.expressions[k], StopAtFirst) > 0)
                AppendNumber(index, k, std::to_string(o + 1) + ", ");
        return;
    }
    std::set<int> seen;
    for (std::size_t at = 0; at < text.size();)
    {
        if (lexicon.CharClassOf(static_cast<unsigned char>(text[at])) != 0)
        {
            at++;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && lexicon.CharClassOf(static_cast<unsigned char>(text[end])) == 0)
            end++;
        const std::string word = text.substr(at, end - at);
        at = end;
        if (lexicon.IsAcceptedWord(word.c_str()) == 0)
            continue;
        const int w = lexicon.FindWord(word.c_str());
        // The test for an unknown word must come first, because the word number then indexes
        // entryOf, where -1 means that the word has no line. The set drops repeats within the
        // answer.
        if (w < 0 || !seen.insert(w).second || entryOf[static_cast<std::size_t>(w)] < 0)
            continue;
        AppendNumber(index, static_cast<std::size_t>(entryOf[static_cast<std::size_t>(w)]), std::to_string(o + 1) + " ");
    }
}

} // namespace

WordIndexData& TheWordIndex()
{
    static WordIndexData index;
    return index;
}

// With 1000 entries and 10000 observations, a size of 3000 puts 10 lines in a block and needs 101
// blocks, too many; 2900 puts 11 and needs 91, so 2900 is returned. With 200 observations the line
// is 300 from the first pass. The test on 100 ends the loop however many entries there are.
int IndexLineSize(int entries, int observations)
{
    for (int size = 5000;; size -= 100)
    {
        const int line = std::min(size, observations + 100);
        if (entries / (BlockBytes / line) + 1 < BlockLimit || size <= 100)
            return line;
    }
}

void BuildWordIndex(const TextLexicon& lexicon, int observationCount,
                    const std::function<bool(int, std::string&)>& read, bool expressionMode)
{
    WordIndexData& index = TheWordIndex();
    index = WordIndexData{};
    if (expressionMode)
        for (int i = 0; i < ExpressionCount() && i < IndexEntryLimit; i++)
            index.expressions.push_back(GetExpressionText(i, false));
    else
        for (int i = 0; i < lexicon.listedCount && static_cast<int>(index.words.size()) < IndexEntryLimit; i++)
        {
            // The entry limit counts the words kept, not the positions passed, so marked words far
            // down the list still enter.
            const int n = lexicon.displayOrder[static_cast<std::size_t>(i)];
            if (lexicon.markedCount == 0 || lexicon.words[static_cast<std::size_t>(n)].marked)
                index.words.push_back(n);
        }
    const std::size_t entries = expressionMode ? index.expressions.size() : index.words.size();
    index.lineSize = IndexLineSize(static_cast<int>(entries), observationCount);
    index.closed.assign(entries, 0);
    std::vector<int> entryOf(static_cast<std::size_t>(lexicon.WordCount()), -1);
    for (std::size_t k = 0; k < entries; k++)
    {
        if (expressionMode)
            index.lines.push_back(index.expressions[k] + " \t: ");
        else
        {
            std::string head = lexicon.DisplayText(index.words[k]);
            PadWithSpaces(head, WordColumn);
            index.lines.push_back(head);
            entryOf[static_cast<std::size_t>(index.words[k])] = static_cast<int>(k);
        }
    }
    // Escape stops at the current observation: the index shows what was built.
    PassProgress* progress = Service<PassProgress>::Find();
    if (progress != nullptr)
        progress->Open("Construction de l'index", true);
    std::string text;
    for (int o = 0; o < observationCount; o++)
    {
        if (read(o, text))
            IndexObservation(lexicon, index, entryOf, o, text, expressionMode);
        if (progress != nullptr && progress->Step(o, observationCount))
            break;
    }
    if (progress != nullptr)
        progress->Close();
}

std::string GetIndexLine(int i)
{
    const WordIndexData& index = TheWordIndex();
    // A number out of range gives an empty string instead of failing.
    return i >= 0 && i < static_cast<int>(index.lines.size()) ? index.lines[static_cast<std::size_t>(i)] : std::string();
}

std::vector<std::string> WordIndexLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : TheWordIndex().lines)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

} // namespace quorin
