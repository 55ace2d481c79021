/*
 * Builds and keeps the word list of a text question: answers are cut into words, each distinct
 * spelling gets one record, and a hash index finds it again through folded characters. A word's
 * number is its place among the records and holds until the next reset, so groups, display order
 * and index all refer to words by number. Grouping and deletion redirect or flag records without
 * removing them, and a lookup follows the group links to the root before it answers. Reset has to
 * run before the first scan, since it prepares the index, fold weights and character classes.
 * Rebuilding the display order sets how many words are listed, and sorting then refreshes
 * statistics and row positions.
 */
#include "analysis/text/lexicon/TextLexicon.h"

#include "analysis/shell/util/Words.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace quorin
{

namespace
{

// Stored words end with a TAB and callers' words with a NUL, so both count as the end and the two
// kinds can be compared directly.
bool IsEnd(char c)
{
    return c == 0 || c == '\t';
}

// Gives -1, 0 or 1 from the first pair of characters that differ under the table. When one word is
// the beginning of the other, the shorter comes first: "chat" against "chats" gives -1.
int CompareWithTable(const FoldTable& table, const char* a, const char* b)
{
    for (; !IsEnd(*a) && !IsEnd(*b); a++, b++)
    {
        const int d = CompareFoldedChars(table, static_cast<unsigned char>(*a), static_cast<unsigned char>(*b));
        if (d != 0)
            return d > 0 ? 1 : -1;
    }
    if (IsEnd(*a) && IsEnd(*b))
        return 0;
    return IsEnd(*a) ? -1 : 1;
}

// The alphabetical order uses this table whatever the options say, so the list ignores case and
// accents even when the lexicon distinguishes them. It is made once, on first use.
const FoldTable& BlindTable()
{
    static const FoldTable table = MakeFoldTable(false, false);
    return table;
}

// The index takes no new word past seven eighths of its slots, so that a
// probe always ends on an empty slot quickly.
constexpr int IndexLimit = LexiconHashSlots / 8 * 7;

} // namespace

// Gives back all word memory, the spare pools included, but leaves the options, the tool-word
// path, the fold weights and the character classes as they are. The index is then empty, so
// lookups answer "absent" and no word can be added before the next Reset.
void TextLexicon::Free()
{
    words.clear();
    words.shrink_to_fit();
    displayOrder.clear();
    displayOrder.shrink_to_fit();
    index.clear();
    index.shrink_to_fit();
    pools.clear();
    sparePools.clear();
    poolUsed = 0;
    usedSlots = 0;
    toolWordList.clear();
    listedCount = markedCount = tokenCount = ignoredTokenCount = emptyAnswerCount = 0;
    answerTextBytes = 0;
    activeWord = -1;
    maxOccurrences = hapaxCount = 0;
    mostFrequentWord = -1;
    indexFull = false;
}

void TextLexicon::Reset()
{
    // A rebuild keeps the memory of the last build: the index, the records
    // and the pools are reused rather than given back and faulted in again.
    std::vector<std::unique_ptr<char[]>> spare = std::move(sparePools);
    // The pools are moved aside before Free, which would otherwise release them; their old text
    // stays in them until new words overwrite it.
    for (auto& pool : pools)
        if (pool)
            spare.push_back(std::move(pool));
    std::vector<LexiconWord> keptWords = std::move(words);
    // Clearing drops the records but keeps the vector's capacity, which is what the next build
    // reuses.
    keptWords.clear();
    std::vector<std::int32_t> keptIndex = std::move(index);
    Free();
    sparePools = std::move(spare);
    words = std::move(keptWords);
    index = std::move(keptIndex);
    // The option itself is switched off on failure, so it stays off for later resets until a
    // caller sets it again.
    if (options.ignoreToolWords && !LoadToolWords())
        options.ignoreToolWords = false;
    // The shell's word services compare with the lexicon's switches.
    Words().caseSensitive = options.caseSensitive;
    Words().accentSensitive = options.accentSensitive;
    BuildCharacterTables();
    // Hashes and comparisons both read these weights, so a changed case or accent option takes
    // effect only here, where the index is emptied as well. Changing them under a filled index
    // would leave words in slots their new hash no longer leads to.
    weights = MakeFoldTable(options.caseSensitive, options.accentSensitive);
    // The classes of the 256 bytes under the current separators, so that the
    // cutting reads one table entry a character.
    for (int c = 0; c < 256; c++)
    {
        const char ch = static_cast<char>(c);
        classes[static_cast<std::size_t>(c)] = static_cast<unsigned char>(CharClass(&ch));
    }
    // A negative entry marks a free slot, which is where a probe stops.
    index.assign(LexiconHashSlots, -1);
    pools.reserve(100);
}

// Turns the file into one string of words parted by spaces, with a space in front so that the
// first word can also be found between two spaces. Line feeds are dropped and carriage returns
// become the spaces: "Le\r\nLa\r\n" ends as " le la " before folding.
bool TextLexicon::LoadToolWords()
{
    toolWordList.clear();
    if (toolWordDictionary.empty())
        return false;
    std::ifstream in(toolWordDictionary, std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    toolWordList = " ";
    for (char c : text)
    {
        if (c == '\n')
            continue;
        const unsigned char u = static_cast<unsigned char>(c == '\r' ? ' ' : c);
        // Lower case of the Windows-1252 letters (A-Z and 0xC0-0xDE but 0xD7).
        const bool upper = (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
        // Capitals lie 32 below their small letters in this code page: 'A' (65) becomes 'a' (97),
        // and 0xC9 becomes 0xE9.
        toolWordList += static_cast<char>(upper ? u + 32 : u);
    }
    // The folded word is looked for, so the list is folded the same way.
    FoldWordChars(toolWordList);
    return true;
}

// Looks for the word with a space on each side, so "le" is not found inside "les". The word must
// end with a NUL, not the TAB of a stored word; 256 characters or more never match.
int TextLexicon::IsToolWord(const char* word) const
{
    const std::size_t length = std::strlen(word);
    if (length >= 256 || toolWordList.empty())
        return 0;
    std::string probe = " ";
    probe.append(word, length);
    probe += ' ';
    FoldWordChars(probe);
    return toolWordList.find(probe) != std::string::npos ? 1 : 0;
}

// Uses the full folding regardless of the lexicon's options, so tool words match without regard to
// case or accents even in a lexicon that distinguishes them.
void TextLexicon::FoldWordChars(std::string& text)
{
    const FoldTable& full = FullFoldTable();
    for (char& c : text)
        c = static_cast<char>(full.weights[static_cast<unsigned char>(c)]);
}

// The text ends with a TAB and not a NUL, so string functions would run past it; use wordLength or
// a comparison that stops at the TAB. The pointer holds while words are added, because pools do
// not move, but not across Reset or Free.
const char* TextLexicon::GetWord(int n) const
{
    if (n < 0 || n >= WordCount())
        return nullptr;
    const LexiconWord& w = words[static_cast<std::size_t>(n)];
    return pools[static_cast<std::size_t>(w.textPool)].get() + w.textOffset;
}

// An out-of-range number gives an empty string. A group head without a label falls back on its own
// word.
std::string TextLexicon::DisplayText(int n) const
{
    const char* text = GetWord(n);
    if (text == nullptr)
        return std::string();
    const LexiconWord& w = words[static_cast<std::size_t>(n)];
    if (w.isGroup && !w.groupLabel.empty())
        return w.groupLabel;
    return std::string(text, static_cast<std::size_t>(w.wordLength));
}

// Without its '#', a group named "#animal" sorts among the words in "a".
std::string TextLexicon::SortText(int n) const
{
    std::string text = DisplayText(n);
    if (n >= 0 && n < WordCount() && words[static_cast<std::size_t>(n)].isGroup && !text.empty() && text[0] == '#')
        text.erase(0, 1);
    return text;
}

// Mixes the weights of at most the first 16 characters, from the last of them to the first.
// Weights 97 and 98 give 98 * 33 + 97 = 3331, hence slot 3331. Longer words with the same first 16
// characters share a slot and are told apart by the comparison in ProbeSlot.
unsigned TextLexicon::HashWord(const char* word) const
{
    std::size_t length = 0;
    while (!IsEnd(word[length]) && length < 16)
        length++;
    std::uint32_t h = 0;
    for (std::size_t i = length; i-- > 0;)
        h = h * 33u + weights.weights[static_cast<unsigned char>(word[i])];
    return h % static_cast<std::uint32_t>(LexiconHashSlots);
}

bool TextLexicon::CompareEqual(const char* a, const char* b) const
{
    return CompareWithTable(weights, a, b) == 0;
}

// The number must be in range, since it is used unchecked. Chains longer than one link arise when
// a group head is itself put into another group: its members still point to it, and it points to
// the new head.
int TextLexicon::Root(int n) const
{
    // Parents form chains that end at a word that is its own parent; the
    // step bound guards against a cycle left by a damaged lexicon file.
    for (int steps = 0; steps <= WordCount(); steps++)
    {
        const int parent = words[static_cast<std::size_t>(n)].groupHead;
        if (parent == n || parent < 0 || parent >= WordCount())
            return n;
        n = parent;
    }
    return n;
}

// Walks from the hash slot to the word or to the first free slot. Returns the root's number, -1
// when the root is deleted, or -2 when the word is absent. *form is written only when the word is
// found, *emptySlot only when it is not. The walk ends because IndexLimit, 224000 of 256000 slots,
// leaves free ones.
int TextLexicon::ProbeSlot(const char* word, int* form, int* emptySlot) const
{
    // After Free there is no slot at all; -1 tells AddWordOccurrence that nothing can be inserted.
    if (index.empty())
    {
        *emptySlot = -1;
        return -2;
    }
    unsigned slot = HashWord(word);
    for (;;)
    {
        const int n = index[slot];
        if (n < 0)
        {
            *emptySlot = static_cast<int>(slot);
            return -2;
        }
        if (CompareEqual(GetWord(n), word))
        {
            if (form != nullptr)
                *form = n;
            // The index holds each spelling under its own number, so a grouped word is found first
            // and then led to its root. Only the root's flag is tested: deleting a group deletes
            // its members with it.
            const int root = Root(n);
            return words[static_cast<std::size_t>(root)].deleted ? -1 : root;
        }
        // The walk wraps from slot 255999 to 0.
        slot = (slot + 1) % static_cast<unsigned>(LexiconHashSlots);
    }
}

int TextLexicon::FindWord(const char* word, int* form) const
{
    int empty = -1;
    int own = -1;
    const int r = ProbeSlot(word, &own, &empty);
    // *form is -1 only for an absent word; for a deleted one it still gives the spelling's own
    // number.
    if (form != nullptr)
        *form = r == -2 ? -1 : own;
    return r;
}

// Appends a record for a word already known to be absent. The slot must come from a probe with no
// insertion since, or it may be taken. The counts start at 1, so the caller must not count this
// occurrence again.
int TextLexicon::CreateWord(const char* word, int length, int slot)
{
    const int n = WordCount();
    // The arrays grow by whole pools of words, doubling so that a large
    // lexicon is not copied at every pool.
    if (words.size() == words.capacity())
    {
        // Capacity asked for goes from 0 to 300, then 600, 1200 and so on.
        const std::size_t more = std::max<std::size_t>(LexiconWordsPerPool, words.capacity());
        words.reserve(words.capacity() + more);
        displayOrder.reserve(words.capacity());
    }
    // A new pool every 300 words, and early when the word does not fit.
    if (n % LexiconWordsPerPool == 0 || pools.empty() || poolUsed + length + 1 > LexiconPoolBytes)
    {
        if (!sparePools.empty())
        {
            pools.push_back(std::move(sparePools.back()));
            sparePools.pop_back();
        }
        else
            pools.push_back(std::make_unique<char[]>(LexiconPoolBytes));
        poolUsed = 0;
    }
    LexiconWord w;
    w.textPool = static_cast<std::int32_t>(pools.size() - 1);
    w.textOffset = poolUsed;
    w.wordLength = length;
    char* at = pools.back().get() + poolUsed;
    std::memcpy(at, word, static_cast<std::size_t>(length));
    at[length] = '\t';
    poolUsed += length + 1;
    w.occurrences = w.formOccurrences = w.observationCount = 1;
    // The word counts as seen from the start, so a second occurrence in the same answer raises
    // occurrences to 2 but leaves observationCount at 1.
    w.seenInAnswer = true;
    // A word that is its own head is a root; a new word starts as a group of one.
    w.groupHead = w.appearanceOrder = w.displayPosition = n;
    words.push_back(std::move(w));
    // listedCount is not raised here; RebuildDisplayOrder sets it.
    displayOrder.push_back(n);
    index[static_cast<std::size_t>(slot)] = n;
    usedSlots++;
    tokenCount++;
    return n;
}

// Returns the root's number, -1 for a deleted word or -2 when the word could not be stored. The
// occurrence goes to the root's total and to the spelling's own count, so a "chats" grouped under
// "chat" raises occurrences of the one and formOccurrences of the other.
int TextLexicon::AddWordOccurrence(const char* word)
{
    int form = -1;
    int empty = -1;
    const int r = ProbeSlot(word, &form, &empty);
    if (r >= 0 || r == -1)
    {
        // A deleted word yields -1 instead of its root, so the root is looked up again from the
        // spelling; its counts go on rising although it is not listed.
        const int root = r >= 0 ? r : Root(form);
        words[static_cast<std::size_t>(root)].occurrences++;
        words[static_cast<std::size_t>(form)].formOccurrences++;
        LexiconWord& rw = words[static_cast<std::size_t>(root)];
        if (options.countObservations && !rw.seenInAnswer)
        {
            rw.observationCount++;
            rw.seenInAnswer = true;
        }
        tokenCount++;
        return r;
    }
    // Only new words are turned away when the index is full; known ones were counted above.
    if (empty < 0 || usedSlots >= IndexLimit)
    {
        indexFull = true;
        tokenCount++;
        ignoredTokenCount++;
        return -2;
    }
    int length = 0;
    while (word[length] != 0 && length < LexiconWordBuffer - 1)
        length++;
    return CreateWord(word, length, empty);
}

// Tests the cheap conditions first and the tool-word search last. Length is counted in bytes: with
// a minimum of 2, "a" is refused and "le" accepted.
int TextLexicon::IsAcceptedWord(const char* word) const
{
    if (word == nullptr || *word == 0)
        return 0;
    const int minimum = std::max(1, options.minWordLength);
    if (options.ignoreShortWords && static_cast<int>(std::strlen(word)) < minimum)
        return 0;
    if (options.ignoreWordsWithDigits && std::strpbrk(word, "0123456789") != nullptr)
        return 0;
    if (options.ignoreToolWords && IsToolWord(word))
        return 0;
    return 1;
}

// Calls visit once for each run of word characters. The buffer is reused for the next word, so a
// visitor must copy what it wants to keep.
template <class Visit>
void TextLexicon::CutWords(const char* text, long long length, Visit visit)
{
    char buffer[LexiconWordBuffer];
    long long i = 0;
    // Before the first Reset all classes are 0, which would make the entire text one word.
    const auto isWordChar = [this, text](long long at) { return classes[static_cast<unsigned char>(text[at])] == 0; };
    while (i < length)
    {
        if (!isWordChar(i))
        {
            i++;
            continue;
        }
        int n = 0;
        // A run longer than the buffer keeps its first 511 characters.
        for (; i < length && isWordChar(i); i++)
            if (n < LexiconWordBuffer - 1)
                buffer[n++] = text[i];
        buffer[n] = 0;
        visit(buffer);
    }
}

// The result tells whether the answer held a word at all, so it is true even when each word was
// refused. Refused words still count as tokens, and as ignored ones.
bool TextLexicon::ScanAnswerWords(const char* text, long long length)
{
    // A new answer begins, so each word may count one more observation.
    if (options.countObservations)
        for (LexiconWord& w : words)
            w.seenInAnswer = false;
    bool any = false;
    CutWords(text, length,
             [this, &any](const char* word)
             {
                 any = true;
                 if (IsAcceptedWord(word))
                     AddWordOccurrence(word);
                 else
                 {
                     tokenCount++;
                     ignoredTokenCount++;
                 }
             });
    return any;
}

// Adds to the counts already there, so ZeroCounts has to come first for a true recount. Token
// counts are left alone.
void TextLexicon::RecountAnswerWords(const char* text, long long length)
{
    if (options.countObservations)
        for (LexiconWord& w : words)
            w.seenInAnswer = false;
    CutWords(text, length,
             [this](const char* word)
             {
                 if (!IsAcceptedWord(word))
                     return;
                 int form = -1;
                 const int r = FindWord(word, &form);
                 // Deleted and absent words are both passed over, whereas a scan goes on counting
                 // deleted ones.
                 if (r < 0)
                     return;
                 LexiconWord& rw = words[static_cast<std::size_t>(r)];
                 rw.occurrences++;
                 words[static_cast<std::size_t>(form)].formOccurrences++;
                 if (!rw.seenInAnswer)
                 {
                     rw.observationCount++;
                     rw.seenInAnswer = true;
                 }
             });
}

void TextLexicon::ZeroCounts()
{
    for (LexiconWord& w : words)
        w.occurrences = w.formOccurrences = w.observationCount = 0;
}

// Recomputes the totals from formOccurrences, which grouping does not change. With "chat" 5 and
// "chats" 3 under the head "chat", the totals become 8 and 0. The clearing needs its own pass,
// because a member may come before its head.
void TextLexicon::SumGroupOccurrences()
{
    for (LexiconWord& w : words)
        w.occurrences = 0;
    for (const LexiconWord& w : words)
        if (!w.deleted && w.groupHead >= 0 && w.groupHead < WordCount())
            words[static_cast<std::size_t>(w.groupHead)].occurrences += w.formOccurrences;
}

// A negative result puts a before b. The descending option acts on counts, lengths and appearance
// ranks, not on the alphabet or on word numbers.
int TextLexicon::CompareListed(int a, int b) const
{
    const LexiconWord& wa = words[static_cast<std::size_t>(a)];
    const LexiconWord& wb = words[static_cast<std::size_t>(b)];
    const auto alphabetical = [&] { return CompareWithTable(BlindTable(), SortText(a).c_str(), SortText(b).c_str()); };
    // Descending, 5 against 3 gives 3 - 5 = -2, so the larger value comes first.
    const auto ranked = [&](int x, int y) { return options.sortDescending ? y - x : x - y; };
    switch (options.sortOrder)
    {
    case OccurrenceOrder:
        if (wa.occurrences != wb.occurrences)
            return ranked(wa.occurrences, wb.occurrences);
        // Equal counts are listed from A to Z in either direction.
        return alphabetical();
    case AlphabeticalOrder:
        return alphabetical();
    case LengthOrder:
        // Groups follow the single words whichever way the lengths are sorted.
        if (wa.isGroup != wb.isGroup)
            return wa.isGroup ? 1 : -1;
        return ranked(wa.wordLength, wb.wordLength);
    case AppearanceOrder:
        return ranked(wa.appearanceOrder, wb.appearanceOrder);
    default:
        return a - b;
    }
}

// Statistics and positions are refreshed on each call; bit 0 of flags asks for the sort itself.
// Only the first listedCount entries take part.
void TextLexicon::Sort(int flags)
{
    maxOccurrences = 0;
    hapaxCount = 0;
    mostFrequentWord = -1;
    for (int i = 0; i < listedCount; i++)
    {
        const int n = displayOrder[static_cast<std::size_t>(i)];
        const int occ = words[static_cast<std::size_t>(n)].occurrences;
        // With equal counts the later row wins, judged by the order before this sort.
        if (occ >= maxOccurrences)
        {
            maxOccurrences = occ;
            mostFrequentWord = n;
        }
        if (occ == 1)
            hapaxCount++;
    }
    activeWord = -1;
    if (flags & 1)
        std::stable_sort(displayOrder.begin(), displayOrder.begin() + listedCount,
                         [this](int a, int b)
                         {
                             const_cast<TextLexicon*>(this)->comparisons++;
                             return CompareListed(a, b) < 0;
                         });
    for (int i = 0; i < listedCount; i++)
        words[static_cast<std::size_t>(displayOrder[static_cast<std::size_t>(i)])].displayPosition = i;
}

// Lists the roots by word number, which is order of first appearance. displayPosition is not
// updated here, so Sort has to follow before positions are used.
void TextLexicon::RebuildDisplayOrder()
{
    displayOrder.clear();
    for (int n = 0; n < WordCount(); n++)
        if (words[static_cast<std::size_t>(n)].groupHead == n && !words[static_cast<std::size_t>(n)].deleted)
            displayOrder.push_back(n);
    listedCount = static_cast<int>(displayOrder.size());
}

// Ignoring a call that changes nothing keeps markedCount equal to the number of marked words.
void TextLexicon::SetMarked(int n, bool on)
{
    if (n < 0 || n >= WordCount() || words[static_cast<std::size_t>(n)].marked == on)
        return;
    words[static_cast<std::size_t>(n)].marked = on;
    markedCount += on ? 1 : -1;
}

void TextLexicon::ClearMarks()
{
    for (LexiconWord& w : words)
        w.marked = false;
    markedCount = 0;
}

// Makes the first marked row the head and attaches the other marked rows to it; unmarked rows keep
// their order. Nothing changes when no listed word is marked.
void TextLexicon::GroupMarkedWords(const std::string& name)
{
    int head = -1;
    std::vector<std::int32_t> kept;
    for (int i = 0; i < listedCount; i++)
    {
        const int n = displayOrder[static_cast<std::size_t>(i)];
        LexiconWord& w = words[static_cast<std::size_t>(n)];
        if (!w.marked)
        {
            kept.push_back(n);
            continue;
        }
        if (head < 0)
        {
            head = Root(n);
            LexiconWord& h = words[static_cast<std::size_t>(head)];
            h.isGroup = true;
            std::string label = name;
            std::replace(label.begin(), label.end(), ' ', '_');
            // Spaces become '_' and a missing '#' is added: "mes chats" is stored as "#mes_chats".
            h.groupLabel = (!label.empty() && label[0] == '#') ? label : "#" + label;
            kept.push_back(n);
            continue;
        }
        w.isGroup = false;
        w.groupLabel.clear();
        // If this word headed a group, its members are not touched: Root reaches the new head
        // through it. Its total already includes them, so adding it once is enough.
        w.groupHead = head;
        words[static_cast<std::size_t>(head)].occurrences += w.occurrences;
    }
    if (head < 0)
        return;
    // The kept rows overwrite the front of the list and the resize cuts the rest: with 10 rows
    // listed and 3 words grouped, 8 remain.
    std::copy(kept.begin(), kept.end(), displayOrder.begin());
    displayOrder.resize(kept.size() + (displayOrder.size() - static_cast<std::size_t>(listedCount)));
    listedCount = static_cast<int>(kept.size());
    ClearMarks();
    for (int i = 0; i < listedCount; i++)
        words[static_cast<std::size_t>(displayOrder[static_cast<std::size_t>(i)])].displayPosition = i;
}

// Records are only flagged, since removing them would shift the numbers held by the index and the
// group links. Later lookups of these words answer -1. The statistics stay as they were until the
// next Sort.
void TextLexicon::DeleteMarkedWords()
{
    if (markedCount == 0)
        return;
    std::vector<std::int32_t> kept;
    for (int i = 0; i < listedCount; i++)
    {
        const int n = displayOrder[static_cast<std::size_t>(i)];
        LexiconWord& w = words[static_cast<std::size_t>(n)];
        if (w.marked)
        {
            w.deleted = true;
            w.marked = false;
        }
        else
            kept.push_back(n);
    }
    displayOrder = kept;
    listedCount = static_cast<int>(kept.size());
    markedCount = 0;
    for (int i = 0; i < listedCount; i++)
        words[static_cast<std::size_t>(displayOrder[static_cast<std::size_t>(i)])].displayPosition = i;
}

} // namespace quorin
