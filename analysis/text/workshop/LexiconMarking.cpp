/*
 * Marks the listed words according to one shared settings object. ApplyMarking clears the old
 * marks when replacing, then picks a test by source and hands it to MarkRows, which adds marks or,
 * when refining, only removes them; a dictionary goes to ApplyDictionaryEdits instead.
 * MarkByFrequency fills the same settings and calls ApplyMarking up to twice, so its source and
 * numbers stay in them afterwards. MarkWordsByFlags works without the settings.
 */
#include "analysis/text/workshop/LexiconMarking.h"

#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/lexicon/TextLexicon.h"

#include <cstring>
#include <vector>

namespace quorin
{

namespace
{

constexpr int LargestTruncation = 9;

bool HasPatternChar(const std::string& text)
{
    // A hyphen counts too, so typing a hyphenated word switches the matching to patterns.
    return text.find_first_of("*-?[]") != std::string::npos;
}

// The piece against the word's text (a group head: its label after '#').
bool Matches(const TextLexicon& lexicon, int word, const std::string& piece, int kind)
{
    const LexiconWord& w = lexicon.words[static_cast<std::size_t>(word)];
    if (w.isGroup && piece == "#")
        return true;
    // substr throws when it starts past the end, so an empty label is cut from 0 instead of 1.
    const std::string text = w.isGroup ? w.groupLabel.substr(std::min<std::size_t>(1, w.groupLabel.size()))
                                       : lexicon.DisplayText(word);
    switch (kind)
    {
    case MatchWholeWord: return CompareWords(text.c_str(), piece.c_str()) == 0;
    case MatchWordStart: return FindTextFolded(text.c_str(), piece.c_str()) == text.c_str();
    case MatchWordPart: return FindTextFolded(text.c_str(), piece.c_str()) != nullptr;
    default: return MatchPattern(text.c_str(), piece.c_str(), !lexicon.options.caseSensitive) != 0;
    }
}

// Each listed row is marked (or, refining, kept marked) when the test holds.
template <class Test>
void MarkRows(TextLexicon& lexicon, bool refine, Test test)
{
    for (int i = 0; i < lexicon.listedCount; i++)
    {
        const int n = lexicon.displayOrder[static_cast<std::size_t>(i)];
        const bool marked = lexicon.words[static_cast<std::size_t>(n)].marked;
        if (refine)
            lexicon.SetMarked(n, marked && test(n, i));
        else if (!marked && test(n, i))
            lexicon.SetMarked(n, true);
    }
}

void MarkTopRows(TextLexicon& lexicon, int count, bool refine)
{
    const int order = lexicon.options.sortOrder;
    const bool descending = lexicon.options.sortDescending;
    // The test below goes by row number, so the rows must stand by falling occurrences while it
    // runs. Ties are cut by position: with a count of 2 and occurrences 9, 7, 7, 4 only one of the
    // words met 7 times passes.
    if (order != OccurrenceOrder || !descending)
    {
        lexicon.options.sortOrder = OccurrenceOrder;
        lexicon.options.sortDescending = true;
        lexicon.Sort(1);
    }
    MarkRows(lexicon, refine, [count](int, int row) { return row < count; });
    lexicon.options.sortOrder = order;
    lexicon.options.sortDescending = descending;
    lexicon.Sort(1);
}

} // namespace

MarkingSettings& Marking()
{
    static MarkingSettings settings;
    return settings;
}

int ClampTruncation(int length)
{
    return length > LargestTruncation ? LargestTruncation : length < 1 ? 1 : length;
}

int ClampMinWordLength(int length)
{
    return length < 1 ? 1 : length;
}

void ApplyMarking(TextLexicon& lexicon)
{
    MarkingSettings& m = Marking();
    if (m.markMode == MarkReplace)
        lexicon.ClearMarks();
    const bool refine = m.markMode == MarkRefine;
    switch (m.markSource)
    {
    case MarkTypedWords:
    {
        // This changes the shared settings, so the pattern kind stays chosen for later calls.
        if (HasPatternChar(m.markPatterns))
            m.matchKind = MatchPatternKind;
        const std::vector<std::string> pieces = SplitSkippingEmpty(m.markPatterns, " \t");
        // Refining keeps a word that matches all the pieces; otherwise one piece is enough. With
        // no pieces, refining keeps the marks as they are and the other modes add none.
        if (refine)
            MarkRows(lexicon, true, [&](int n, int) {
                for (const std::string& piece : pieces)
                    if (!Matches(lexicon, n, piece, m.matchKind))
                        return false;
                return true;
            });
        else
            for (const std::string& piece : pieces)
                MarkRows(lexicon, false, [&](int n, int) { return Matches(lexicon, n, piece, m.matchKind); });
        break;
    }
    case MarkFrequencyRange:
        MarkRows(lexicon, refine, [&](int n, int) {
            const int occ = lexicon.words[static_cast<std::size_t>(n)].occurrences;
            // The minimum is included and the maximum is not, and 0 lifts a bound: 2 and 5 pass 2,
            // 3 and 4 occurrences, while 0 and 3 pass those below 3.
            return (m.minFrequency == 0 || occ >= m.minFrequency) && (m.maxFrequency == 0 || occ < m.maxFrequency);
        });
        break;
    case MarkDictionaryWords:
    {
        DictionaryState& d = Dictionary();
        // The truncation reaches the dictionary code through this shared state, so it is set
        // before the call.
        d.truncateWords = m.truncateDictionaryWords;
        d.truncateLength = ClampTruncation(m.truncateLength);
        (void)ApplyDictionaryEdits(lexicon, m.markDictionary, true);
        lexicon.Sort(1);
        break;
    }
    case MarkMostFrequent: MarkTopRows(lexicon, m.topCount, refine); break;
    default: break;
    }
    lexicon.markedCount = 0;
    for (const LexiconWord& w : lexicon.words)
        lexicon.markedCount += w.marked ? 1 : 0;
}

void MarkByFrequency(TextLexicon& lexicon, int topCount, int minimum)
{
    MarkingSettings& m = Marking();
    if (minimum > 0)
    {
        m.markSource = MarkFrequencyRange;
        m.minFrequency = minimum;
        m.maxFrequency = 0;
        m.markMode = MarkReplace;
        ApplyMarking(lexicon);
    }
    if (topCount > 0)
    {
        m.markSource = MarkMostFrequent;
        m.topCount = topCount;
        // With a minimum of 5 and a top count of 50, the second pass keeps, of the words met 5
        // times or more, those among the 50 most frequent.
        m.markMode = minimum > 0 ? MarkRefine : MarkReplace;
        ApplyMarking(lexicon);
    }
    m.markMode = MarkComplete;
}

int MarkWordsByFlags(TextLexicon& lexicon, int mask)
{
    lexicon.ClearMarks();
    for (int i = 0; i < lexicon.listedCount && i < LexiconListRowLimit; i++)
    {
        const int n = lexicon.displayOrder[static_cast<std::size_t>(i)];
        // Mask 5 takes a word with flags 4 or 1 but not one with flags 2.
        if ((lexicon.words[static_cast<std::size_t>(n)].answerFlags & mask) != 0)
            lexicon.SetMarked(n, true);
    }
    return lexicon.markedCount;
}

} // namespace quorin
