/*
 * Counts the words found near the pole of a concordance, by their signed distance from it, and
 * formats the resulting lists. Compute walks outwards from each occurrence and gives each lexicon
 * word a position, AddWord files it in each slot whose range holds that position, and Sort orders
 * the lists at the end. The slots are filled whether active or not, so another layout needs only
 * ActivateSlots. The words of the lexicon also receive flags telling in which kinds of slot they
 * were met.
 */
#include "analysis/text/concordance/RelativeLexicons.h"

#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/concordance/Concordance.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"

#include <algorithm>
#include <cstdio>

namespace quorin
{

namespace
{

bool IsWordAt(const std::string& text, int i)
{
    return i >= 0 && i < static_cast<int>(text.size()) && CharClass(&text[static_cast<std::size_t>(i)]) == 0;
}

std::string Signed(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%+d", value);
    return buffer;
}

} // namespace

void RelativeLexicons::Reset()
{
    // Four single positions, then the two sides, then the whole neighbourhood; ActivateSlots and
    // SlotFlag rely on this order.
    const int bounds[7][2] = {{-2, -2}, {-1, -1}, {1, 1}, {2, 2}, {-2, -1}, {1, 2}, {-2, 2}};
    for (int k = 0; k < 7; k++)
    {
        slots[static_cast<std::size_t>(k)] = {bounds[k][0], bounds[k][1], false};
        lists[static_cast<std::size_t>(k)].clear();
    }
    layout = 2;
    ActivateSlots();
}

void RelativeLexicons::ActivateSlots()
{
    // Layout 4 shows slots 0 to 3, layout 2 shows slots 4 and 5, and any other value shows slot 6
    // alone.
    for (int k = 0; k < 7; k++)
        slots[static_cast<std::size_t>(k)].active = layout == 4 ? k < 4 : layout == 2 ? (k == 4 || k == 5) : k == 6;
}

int RelativeLexicons::SlotFlag(int slot)
{
    return slot < 4 ? 4 : slot < 6 ? 2 : 1;
}

void RelativeLexicons::AddWord(TextLexicon& lexicon, const std::string& word, int number, int position)
{
    for (int k = 0; k < 7; k++)
    {
        const RelativeSlot& s = slots[static_cast<std::size_t>(k)];
        // The ranges overlap, so one word goes to several lists: position -1 falls in slots 1, 4
        // and 6 and sets the flags 4, 2 and 1.
        if (position < s.from || position > s.to)
            continue;
        if (number >= 0 && number < lexicon.WordCount())
            lexicon.words[static_cast<std::size_t>(number)].answerFlags |= SlotFlag(k);
        std::vector<RelativeItem>& list = lists[static_cast<std::size_t>(k)];
        auto found =
            std::find_if(list.begin(), list.end(),
                         [&](const RelativeItem& item) { return CompareWords(item.word.c_str(), word.c_str()) == 0; });
        if (found != list.end())
            found->count++;
        else
        {
            const int occ = number >= 0 && number < lexicon.WordCount()
                                ? lexicon.words[static_cast<std::size_t>(number)].occurrences
                                : 0;
            // The last field is the rank of first meeting, which lets Sort restore that order
            // later. The word's total in the lexicon is copied now and is 0 when its number is out
            // of range.
            list.push_back({word, 1, occ, static_cast<int>(list.size())});
        }
    }
}

bool RelativeLexicons::Compute(const Concordance& concordance, TextLexicon& lexicon)
{
    ShowWaitCursor();
    for (LexiconWord& w : lexicon.words)
        w.answerFlags = 0;
    for (std::vector<RelativeItem>& list : lists)
        list.clear();
    const int limit = concordance.settings.environmentLimit;
    for (const ConcordanceOccurrence& o : concordance.occurrences)
    {
        const std::string& text = concordance.blocks[static_cast<std::size_t>(o.block)];
        const int size = static_cast<int>(text.size());
        // After the pole: only the lexicon's words take a position.
        int i = o.end;
        for (int p = 0; p < maxDistance;)
        {
            // Stops at a word or at an environment end; in the second case the test below ends
            // this side, so words beyond a separator are not counted.
            while (i < size && !IsWordAt(text, i) && !IsEnvironmentEnd(text[static_cast<std::size_t>(i)], limit))
                i++;
            if (i >= size || !IsWordAt(text, i))
                break;
            const int start = i;
            while (IsWordAt(text, i))
                i++;
            const std::string word = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
            int number = -1;
            // The distance grows only for lexicon words: if "x" is unknown, then in "pole x house"
            // the word "house" has position 1.
            if (ClassifyWordAt(lexicon, word.c_str(), -1, &number) & WordInLexicon)
                AddWord(lexicon, word, number, ++p);
        }
        // Before the pole, walking left to the start of the block.
        i = o.start;
        for (int p = 0; p < maxDistance;)
        {
            // Mirror of the walk above: i stays one past the character examined, and positions are
            // passed as negative numbers.
            while (i > 0 && !IsWordAt(text, i - 1) && !IsEnvironmentEnd(text[static_cast<std::size_t>(i - 1)], limit))
                i--;
            if (i <= 0 || !IsWordAt(text, i - 1))
                break;
            const int end = i;
            while (IsWordAt(text, i - 1))
                i--;
            const std::string word = text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(end - i));
            int number = -1;
            if (ClassifyWordAt(lexicon, word.c_str(), -1, &number) & WordInLexicon)
                AddWord(lexicon, word, number, -(++p));
        }
        // Checked once per occurrence. An interrupted count would give misleading figures, so the
        // lists are emptied before returning false.
        if (CheckEscapePressed() != 0)
        {
            for (std::vector<RelativeItem>& list : lists)
                list.clear();
            RestoreCursor();
            return false;
        }
    }
    Sort();
    RestoreCursor();
    return true;
}

void RelativeLexicons::Sort()
{
    for (std::vector<RelativeItem>& list : lists)
        std::stable_sort(list.begin(), list.end(),
                         [this](const RelativeItem& a, const RelativeItem& b)
                         {
                             // Order 0 is the order of first meeting, 1 puts the highest counts
                             // first with ties in word order, and other values sort by word alone.
                             if (sortOrder == 0)
                                 return a.order < b.order;
                             if (sortOrder == 1 && a.count != b.count)
                                 return a.count > b.count;
                             return CompareWords(a.word.c_str(), b.word.c_str()) < 0;
                         });
}

std::string RelativeLexicons::Header(int slot) const
{
    const RelativeSlot& s = slots[static_cast<std::size_t>(slot)];
    if (s.from == 0 && s.to == 0)
        return std::string();
    // A range of two different bounds shows both, as "pivot -2 \xE0 -1"; a single position shows
    // one, as "pivot +1".
    if (s.from != 0 && s.to != 0 && s.from != s.to)
        return "pivot " + Signed(s.from) + " \xE0 " + Signed(s.to);
    return "pivot " + Signed(s.from != 0 ? s.from : s.to);
}

std::string RelativeLexicons::Footer(int slot) const
{
    const std::vector<RelativeItem>& list = lists[static_cast<std::size_t>(slot)];
    if (list.empty())
        return std::string();
    int sum = 0;
    for (const RelativeItem& item : list)
        sum += item.count;
    return std::to_string(list.size()) + " mots-" + std::to_string(sum) + " occ";
}

std::string RelativeLexicons::ItemText(int slot, int item) const
{
    const RelativeItem& r = lists[static_cast<std::size_t>(slot)][static_cast<std::size_t>(item)];
    char buffer[96];
    std::string text = r.word + "\t";
    if (showCount)
    {
        std::snprintf(buffer, sizeof buffer, "%2d", r.count);
        text += buffer;
    }
    else
        text += " ";
    // The share of the word's occurrences that lie in this slot: 3 out of 12 gives 25. The test
    // avoids dividing by an unknown total of 0.
    const double percent = r.occurrences > 0 ? r.count * 100.0 / r.occurrences : 0.0;
    // The percentages take the program's decimals of percentages.
    const int percentDecimals = CurrentSettings().percentDecimals;
    if (showTotal && showPercent)
        std::snprintf(buffer, sizeof buffer, " (%6.*f%% ; %3d)", percentDecimals, percent, r.occurrences);
    else if (showTotal)
        std::snprintf(buffer, sizeof buffer, " (%3d)", r.occurrences);
    else if (showPercent)
        std::snprintf(buffer, sizeof buffer, " (%6.*f%%)", percentDecimals, percent);
    else
        buffer[0] = 0;
    text += buffer;
    // Three more TAB fields carry the plain count, total and first-meeting rank, whatever the
    // display options are.
    std::snprintf(buffer, sizeof buffer, "\t%d\t%d\t%d", r.count, r.occurrences, r.order);
    return text + buffer;
}

} // namespace quorin
