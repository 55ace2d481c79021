/*
 * Gathers the words of a lexicon into groups by pointing each member's groupHead at a head word,
 * which receives a flag and a label. A word that is not a member points at itself, and the two
 * automatic groupings take only words that do so, are not deleted and are not yet a group.
 * FlattenGroupChains makes the links direct, and the code that compares groupHead with a word
 * number runs it first. GroupWordsByModel ends with RefreshAfterGrouping when it made a group;
 * GroupWordsByRoot and UndoAllGroups change the links and labels without running it.
 */
#include "analysis/text/edit/WordGrouping.h"

#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/lexicon/TextLexicon.h"

#include <cstring>

namespace quorin
{

namespace
{

constexpr std::size_t GroupTextLimit = 32000;

// Keeps what precedes the first TAB of the stored word; a null word gives an empty string.
std::string OwnText(const TextLexicon& lexicon, int n)
{
    const char* word = lexicon.GetWord(n);
    return word != nullptr ? std::string(word, std::strcspn(word, "\t")) : std::string();
}

bool IsPlainWord(const TextLexicon& lexicon, int n)
{
    const LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
    return !w.deleted && !w.isGroup && w.groupHead == n;
}

// The words of a group join its head, which becomes a group with the label.
void Join(TextLexicon& lexicon, int head, int member)
{
    lexicon.words[static_cast<std::size_t>(member)].groupHead = head;
    lexicon.words[static_cast<std::size_t>(head)].isGroup = true;
}

} // namespace

void FlattenGroupChains(TextLexicon& lexicon)
{
    for (int n = 0; n < lexicon.WordCount(); n++)
        lexicon.words[static_cast<std::size_t>(n)].groupHead = lexicon.Root(n);
}

std::string GetGroupText(TextLexicon& lexicon, int word, bool withMembers)
{
    if (word < 0 || word >= lexicon.WordCount())
        return std::string();
    // Direct links let the groupHead test below find members that joined through another group.
    // This writes to the lexicon, so even reading a group's text needs it modifiable.
    FlattenGroupChains(lexicon);
    const LexiconWord& w = lexicon.words[static_cast<std::size_t>(word)];
    if (!withMembers || !w.isGroup)
        return OwnText(lexicon, word);
    std::string text = w.groupLabel;
    // The head is its own groupHead, so the loop adds it like any member, in the order of word
    // numbers.
    for (int n = 0; n < lexicon.WordCount(); n++)
    {
        if (lexicon.words[static_cast<std::size_t>(n)].groupHead != word)
            continue;
        const std::string member = OwnText(lexicon, n);
        // The '=' counts too: at 31,990 characters a member of 8 still goes in, giving 31,999,
        // while one of 9 ends the list, even if a shorter one follows.
        if (text.size() + member.size() + 1 >= GroupTextLimit)
            break;
        text += "=" + member;
    }
    return text;
}

int GroupWordsByModel(TextLexicon& lexicon, const std::string& model)
{
    int groups = 0;
    for (const std::string& piece : SplitSkippingEmpty(model, " "))
    {
        int head = -1;
        for (int n = 0; n < lexicon.WordCount(); n++)
        {
            if (!IsPlainWord(lexicon, n) ||
                !MatchPattern(lexicon.DisplayText(n).c_str(), piece.c_str(), !lexicon.options.caseSensitive))
                continue;
            // The first match is only a candidate head: it becomes a group when a second word
            // matches, so a piece with a single match changes nothing. Words grouped by one piece
            // are no longer plain, so a later piece cannot take them.
            if (head < 0)
            {
                head = n;
                continue;
            }
            LexiconWord& h = lexicon.words[static_cast<std::size_t>(head)];
            if (!h.isGroup)
            {
                h.groupLabel = "#" + piece;
                groups++;
            }
            Join(lexicon, head, n);
        }
    }
    if (groups > 0)
        RefreshAfterGrouping(lexicon);
    return groups;
}

int GroupWordsByRoot(TextLexicon& lexicon, int rootLength)
{
    const auto n = static_cast<std::size_t>(rootLength < 1 ? 1 : rootLength);
    int head = -1;
    std::string root;
    int groups = 0;
    for (int i = 0; i < lexicon.listedCount; i++)
    {
        const int word = lexicon.displayOrder[static_cast<std::size_t>(i)];
        if (!IsPlainWord(lexicon, word))
            continue;
        const std::string text = OwnText(lexicon, word);
        if (text.size() < n)
            continue;
        const std::string prefix = text.substr(0, n);
        // Only neighbours are compared, hence the need for an alphabetical display order. With a
        // root length of 4, "chant" opens a run, "chante" joins it and "chaos" opens the next one.
        if (head < 0 || CompareWords(prefix.c_str(), root.c_str()) != 0)
        {
            head = word;
            root = prefix;
            continue;
        }
        groups += lexicon.words[static_cast<std::size_t>(head)].isGroup ? 0 : 1;
        Join(lexicon, head, word);
    }
    // Labels come last and go to every group that still has none, so an earlier label is kept.
    for (int w = 0; w < lexicon.WordCount(); w++)
    {
        LexiconWord& h = lexicon.words[static_cast<std::size_t>(w)];
        if (h.isGroup && h.groupLabel.empty())
            h.groupLabel = "#" + OwnText(lexicon, w);
    }
    return groups;
}

void UndoAllGroups(TextLexicon& lexicon)
{
    for (int n = 0; n < lexicon.WordCount(); n++)
    {
        LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
        w.groupHead = n;
        w.isGroup = false;
        w.groupLabel.clear();
    }
}

std::string GroupLabelFromName(const std::string& name)
{
    std::string label = name;
    (void)RemoveChars(label, " #=+;");
    return "#" + label;
}

int ApplyDictionaryEdits(TextLexicon& lexicon, const std::string& path, bool mark)
{
    if (!LoadDictionaryText(path))
        return 0;
    bool changed = false;
    std::string line;
    // The call stands to the left of || so that each line is applied even after one has already
    // changed something.
    while (ReadDictionaryLine(line))
        changed = ApplyLexiconEditLine(lexicon, line, mark) || changed;
    if (!changed)
        return 1;
    FlattenGroupChains(lexicon);
    lexicon.SumGroupOccurrences();
    lexicon.RebuildDisplayOrder();
    return 3;
}

void RefreshAfterGrouping(TextLexicon& lexicon)
{
    FlattenGroupChains(lexicon);
    lexicon.SumGroupOccurrences();
    lexicon.RebuildDisplayOrder();
    // A word that now belongs to another head, or is deleted, loses its mark.
    for (int n = 0; n < lexicon.WordCount(); n++)
    {
        const LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
        if (w.marked && (w.groupHead != n || w.deleted))
            lexicon.SetMarked(n, false);
    }
    lexicon.Sort(1);
}

} // namespace quorin
