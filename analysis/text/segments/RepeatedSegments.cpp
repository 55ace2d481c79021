/*
 * Finds the word sequences that occur at least a minimum number of times in a set of answers and
 * writes them to a temporary file. SearchRepeatedSegments flattens the answers into one list of
 * occurrences, cuts it into runs, then for each length collects candidates, counts them by left
 * neighbour and passes them through record files; FinalList merges the lengths into one list.
 * Lengths must rise by one, since each CountPieces pass starts from the positions the previous one
 * left alive. The tool-word marks sit in the lexicon's answerFlags, which the line formatting
 * reads too.
 */
#include "analysis/text/segments/RepeatedSegments.h"

#include "analysis/document/PassProgress.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/text/lexicon/AnswerWords.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/segments/SegmentRecordFile.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/Service.h"
#include "core/text/String.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace quorin
{

namespace
{

using Index = std::size_t;
using Records = std::vector<std::int32_t>;

Index At(long long n) { return static_cast<Index>(n); }

// Places of the header values in a flat record; the words follow from SegmentHeaderWords on,
// padded with -1 up to the stride.
enum RecordField : int
{
    LeftField = 0,
    FrequencyField = 1,
    ObservationField = 2,
    OffsetField = 3,
    FollowingField = 4,
};

// The occurrences and the state of one search.
struct Search
{
    TextLexicon& lexicon;
    const SegmentSource& source;
    const SegmentSettings& settings;
    std::vector<SegmentOccurrence> list;
    // Record length in 32-bit values, header plus maxLength words: the same whatever the segment's
    // length, so that all lengths can share one file.
    int stride = 0;
    int blockBytes = SmallSegmentBlock;
    // Per occurrence: the n words from it form a run piece whose every
    // sub-piece is frequent enough (so only these can make a segment).
    std::vector<char> alive;
    std::vector<int> runEnd; // one past the last occurrence of its run, -1 outside any run
};

bool ToolFlagged(const TextLexicon& lexicon, int w) { return lexicon.words[At(w)].answerFlags != 0; }

// Marks through answerFlags the words that may not stand at the ends of a segment. Old marks are
// wiped whatever the setting, because CandidatePasses consults them in every search. When the tool
// words cannot be loaded, the caller's switch is turned off and the search goes on without the
// rule.
void FlagToolWords(TextLexicon& lexicon, bool& noToolWordAtEnds)
{
    for (LexiconWord& w : lexicon.words)
        w.answerFlags = 0;
    if (!noToolWordAtEnds)
        return;
    if (!lexicon.LoadToolWords())
    {
        noToolWordAtEnds = false;
        return;
    }
    for (int n = 0; n < lexicon.WordCount(); n++)
        if (lexicon.IsToolWord(GetWordOwnText(&lexicon, n).c_str()))
            lexicon.words[At(n)].answerFlags = 1;
}

// Splits the occurrences into runs that a segment may not leave. A word below the minimum
// frequency stays outside; a separator of class environmentLimit or above ends the run after its
// own word. For four words a b c d with only c too rare and no such separator, a and b get runEnd
// 2, c keeps -1 and d gets 4.
void CutRuns(Search& s)
{
    const int count = static_cast<int>(s.list.size());
    s.runEnd.assign(At(count), -1);
    int start = -1;
    for (int i = 0; i <= count; i++)
    {
        const bool inRun = i < count && s.lexicon.words[At(s.list[At(i)].word)].occurrences >= s.settings.minFrequency;
        if (inRun && start < 0)
            start = i;
        const bool closes = !inRun || s.list[At(i)].separatorClass >= s.source.environmentLimit || i + 1 == count;
        if (start >= 0 && closes)
        {
            const int end = inRun ? i + 1 : i;
            for (int k = start; k < end; k++)
                s.runEnd[At(k)] = end;
            start = -1;
        }
    }
    s.alive.assign(At(count), 0);
    for (int i = 0; i < count; i++)
        s.alive[At(i)] = s.runEnd[At(i)] >= 0 ? 1 : 0;
}

bool SameWords(const Search& s, int a, int b, int n)
{
    for (int k = 0; k < n; k++)
        if (s.list[At(a + k)].word != s.list[At(b + k)].word)
            return false;
    return true;
}

// Keeps alive the positions whose n words occur at least the minimum
// frequency over all runs: a longer segment can only start there.
void CountPieces(Search& s, int n)
{
    // Each start with the first two words packed as its key: one sort of
    // integers orders the pieces, the later words only break ties.
    std::vector<std::pair<std::uint64_t, int>> starts;
    // From the previous pass, alive means that the n - 1 words from a position are frequent
    // enough, so for a b c both a b and b c must have passed. The runEnd test comes before the
    // look at i + 1 and keeps that index in range.
    for (int i = 0; i < static_cast<int>(s.list.size()); i++)
        if (s.alive[At(i)] && i + n <= s.runEnd[At(i)] && s.alive[At(i + 1)])
            starts.emplace_back((static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.list[At(i)].word)) << 32) |
                                    static_cast<std::uint32_t>(s.list[At(i + 1)].word),
                                i);
    std::sort(starts.begin(), starts.end(),
              [&](const auto& a, const auto& b)
              {
                  if (a.first != b.first)
                      return a.first < b.first;
                  for (int k = 2; k < n; k++)
                      if (s.list[At(a.second + k)].word != s.list[At(b.second + k)].word)
                          return s.list[At(a.second + k)].word < s.list[At(b.second + k)].word;
                  return a.second < b.second;
              });
    std::vector<char> next(s.list.size(), 0);
    for (Index g = 0; g < starts.size();)
    {
        Index e = g + 1;
        while (e < starts.size() && starts[e].first == starts[g].first && SameWords(s, starts[g].second, starts[e].second, n))
            e++;
        // Overlapping pieces count separately: a a a holds a a twice.
        if (static_cast<int>(e - g) >= s.settings.minFrequency)
            for (Index k = g; k < e; k++)
                next[At(starts[k].second)] = 1;
        g = e;
    }
    s.alive = std::move(next);
}

bool Contains(const std::vector<std::int32_t>& words, int w) { return std::find(words.begin(), words.end(), w) != words.end(); }

// Filters a candidate by its words alone, so either all occurrences of a sequence pass or none
// does, and the counts stay whole. At least two words must be free of the tool mark; the minimum
// of marked words is waived while the lexicon has no marked word; all required words and no
// excluded one must be present.
bool CandidatePasses(const Search& s, const std::vector<std::int32_t>& words)
{
    int plain = 0;
    int marked = 0;
    for (const std::int32_t w : words)
    {
        plain += ToolFlagged(s.lexicon, w) ? 0 : 1;
        marked += s.lexicon.words[At(w)].marked ? 1 : 0;
    }
    if (plain < 2)
        return false;
    if (s.settings.minMarked > 0 && s.lexicon.markedCount != 0 && marked < s.settings.minMarked)
        return false;
    for (const int w : s.settings.required)
        if (!Contains(words, w))
            return false;
    for (const int w : s.settings.excluded)
        if (Contains(words, w))
            return false;
    return true;
}

// Writes one fixed-size record for the n words from start. The left word is -1 when the preceding
// occurrence lies in another answer or behind a strong separator. The following offset is -1 when
// the segment ends its answer, which FormatSegmentLine takes as up to the end of the text.
void AppendCandidate(const Search& s, int start, int n, Records& out)
{
    const SegmentOccurrence& first = s.list[At(start)];
    std::int32_t left = -1;
    if (start > 0 && s.list[At(start - 1)].separatorClass < s.source.environmentLimit &&
        s.list[At(start - 1)].observation == first.observation)
        left = s.list[At(start - 1)].word;
    const int after = start + n;
    const std::int32_t following =
        after < static_cast<int>(s.list.size()) && s.list[At(after)].observation == first.observation
            ? s.list[At(after)].offset
            : -1;
    // The second value only holds the frequency's place until CountCandidates writes the count
    // there.
    out.insert(out.end(), {left, first.observation, first.observation, first.offset, following});
    for (int k = 0; k < s.stride - SegmentHeaderWords; k++)
        out.push_back(k < n ? s.list[At(start + k)].word : -1);
}

const std::int32_t* RecordAt(const Records& r, int stride, Index k) { return r.data() + k * At(stride); }

// Step 5: equal words and left context become one record with its count.
Records CountCandidates(const Records& candidates, int stride, int n)
{
    const Index count = candidates.size() / At(stride);
    std::vector<Index> order(count);
    std::iota(order.begin(), order.end(), Index{0});
    // Descending order puts a left value of -1 after the real left words of the same sequence, and
    // the index as last key makes the earliest occurrence lead its group and represent it.
    std::sort(order.begin(), order.end(),
              [&](Index a, Index b)
              {
                  const std::int32_t* ra = RecordAt(candidates, stride, a);
                  const std::int32_t* rb = RecordAt(candidates, stride, b);
                  for (int k = 0; k < n; k++)
                      if (ra[SegmentHeaderWords + k] != rb[SegmentHeaderWords + k])
                          return ra[SegmentHeaderWords + k] > rb[SegmentHeaderWords + k];
                  if (ra[LeftField] != rb[LeftField])
                      return ra[LeftField] > rb[LeftField];
                  return a < b;
              });
    Records counted;
    for (Index g = 0; g < count;)
    {
        const std::int32_t* first = RecordAt(candidates, stride, order[g]);
        Index e = g + 1;
        while (e < count)
        {
            const std::int32_t* next = RecordAt(candidates, stride, order[e]);
            if (next[LeftField] != first[LeftField] ||
                !std::equal(first + SegmentHeaderWords, first + SegmentHeaderWords + n, next + SegmentHeaderWords))
                break;
            e++;
        }
        const Index at = counted.size();
        counted.insert(counted.end(), first, first + stride);
        counted[at + FrequencyField] = static_cast<std::int32_t>(e - g);
        g = e;
    }
    return counted;
}

// Step 6: the left-maximal segments of one length.
Records RetainLeftMaximal(const Records& counted, const Search& s, int n)
{
    const int stride = s.stride;
    const Index count = counted.size() / At(stride);
    Records retained;
    for (Index g = 0; g < count;)
    {
        const std::int32_t* first = RecordAt(counted, stride, g);
        Index e = g;
        long long frequency = 0;
        // At the greatest length no longer segment can take over, so the left context does not
        // matter.
        bool open = n == s.settings.maxLength;
        while (e < count)
        {
            const std::int32_t* r = RecordAt(counted, stride, e);
            if (!std::equal(first + SegmentHeaderWords, first + SegmentHeaderWords + n, r + SegmentHeaderWords))
                break;
            frequency += r[FrequencyField];
            // A segment stays open when some left word occurs with it just once or an occurrence
            // has no left word. If b c is counted twice after a and once after d, the total is 3
            // and d opens it; counted three times after a alone, it is dropped here.
            open = open || r[FrequencyField] == 1 || r[LeftField] == -1;
            e++;
        }
        // The minimum is checked again because a search stopped by the user hands over only part
        // of a length's occurrences.
        if (frequency >= s.settings.minFrequency && open)
        {
            const Index at = retained.size();
            // The last record has the smallest left value, so an occurrence without left context
            // represents the segment if there is one.
            const std::int32_t* last = RecordAt(counted, stride, e - 1);
            retained.insert(retained.end(), last, last + stride);
            retained[at + FrequencyField] = static_cast<std::int32_t>(frequency);
        }
        g = e;
    }
    return retained;
}

// Compares by spelling, not by lexicon index, and puts a prefix before its extensions; FinalList
// relies on that when it looks at neighbours only. Words with different indices that compare equal
// let the next pair decide.
int CompareSegmentWords(const TextLexicon& lexicon, const SegmentRecord& a, const SegmentRecord& b)
{
    const Index n = std::min(a.words.size(), b.words.size());
    for (Index k = 0; k < n; k++)
        if (a.words[k] != b.words[k])
        {
            const int c = CompareWords(lexicon.GetWord(a.words[k]), lexicon.GetWord(b.words[k]));
            if (c != 0)
                return c;
        }
    return a.words.size() < b.words.size() ? -1 : a.words.size() > b.words.size() ? 1 : 0;
}

bool IsProperPrefix(const SegmentRecord& a, const SegmentRecord& b)
{
    return a.words.size() < b.words.size() && std::equal(a.words.begin(), a.words.end(), b.words.begin());
}

// Step 7: alphabetical order, prefixes with the same frequency and tool-word merges removed.
std::vector<SegmentRecord> FinalList(const Search& s, const Records& all, bool noToolWordAtEnds)
{
    std::vector<SegmentRecord> list;
    for (Index k = 0; k < all.size() / At(s.stride); k++)
    {
        const std::int32_t* r = RecordAt(all, s.stride, k);
        SegmentRecord segment{r[LeftField], r[FrequencyField], r[ObservationField], r[OffsetField], r[FollowingField], {}};
        for (int w = SegmentHeaderWords; w < s.stride && r[w] >= 0; w++)
            segment.words.push_back(r[w]);
        if (segment.frequency != -1)
            list.push_back(std::move(segment));
    }
    std::stable_sort(list.begin(), list.end(), [&](const SegmentRecord& a, const SegmentRecord& b)
                     { return CompareSegmentWords(s.lexicon, a, b) < 0; });
    std::vector<char> removed(list.size(), 0);
    // A segment that merely begins a longer one of equal frequency adds nothing: a b with 3 goes
    // when a b c with 3 follows, but stays with 4. Records are marked, not erased, so in a chain
    // of extensions each is still compared with its neighbour.
    for (Index i = 0; i + 1 < list.size(); i++)
        if (IsProperPrefix(list[i], list[i + 1]) && list[i].frequency == list[i + 1].frequency)
            removed[i] = 1;
    if (noToolWordAtEnds)
    {
        // The rest after the leading tool words: the first record with a rest keeps the larger frequency.
        std::unordered_map<std::string, Index> firstWithRest;
        for (Index i = 0; i < list.size(); i++)
        {
            if (removed[i])
                continue;
            Index k = 0;
            while (k < list[i].words.size() && ToolFlagged(s.lexicon, list[i].words[k]))
                k++;
            // The raw bytes of the remaining word indices serve as the key. The rest is never
            // empty, since CandidatePasses asks for two words without the mark.
            const std::string rest(reinterpret_cast<const char*>(list[i].words.data() + k),
                                   (list[i].words.size() - k) * sizeof(std::int32_t));
            const auto [found, added] = firstWithRest.emplace(rest, i);
            if (added)
                continue;
            // The larger frequency, not the sum: where "le" is marked, an occurrence of "le chat
            // noir" also contains "chat noir" and would count twice.
            list[found->second].frequency = std::max(list[found->second].frequency, list[i].frequency);
            removed[i] = 1;
        }
    }
    std::vector<SegmentRecord> kept;
    for (Index i = 0; i < list.size(); i++)
        if (!removed[i])
            kept.push_back(std::move(list[i]));
    return kept;
}

std::string HeaderLine(const SegmentSearchResult& r, const SegmentSettings& s)
{
    std::string header = FillPlaceholders(
        PaperText(485, "Il y a # #segments (de # à # mots) répétés au moins # fois # :"),
        {std::to_string(r.segments.size()), r.quasiSegments ? PaperText(483, "quasi-") : std::string(),
         std::to_string(s.minLength), std::to_string(s.maxLength), std::to_string(s.minFrequency),
         r.reducedList ? PaperText(484, "(liste réduite)") : std::string()});
    for (int n = static_cast<int>(r.countByLength.size()) - 1; n >= 0; n--)
        if (r.countByLength[At(n)] > 0)
            header += " " + FillPlaceholders(PaperText(486, "# de longueur # ;"),
                                             {std::to_string(r.countByLength[At(n)]), std::to_string(n)});
    return header;
}

bool WordIsTool(const TextLexicon& lexicon, const char* word)
{
    const int root = lexicon.FindWord(word);
    return root >= 0 && ToolFlagged(lexicon, root);
}

} // namespace

// minLength is settled first because it is the lower bound for maxLength: a smaller maxLength is
// raised to it, which also keeps the bounds of std::clamp in order. Lists of more than five words
// lose the later ones.
void SegmentSettings::Clamp()
{
    minLength = std::clamp(minLength, 2, SegmentLengthBound);
    maxLength = std::clamp(maxLength, minLength, SegmentLengthBound);
    minFrequency = std::clamp(minFrequency, 2, 32767);
    minMarked = std::clamp(minMarked, 0, 32767);
    if (required.size() > 5)
        required.resize(5);
    if (excluded.size() > 5)
        excluded.resize(5);
    if (displayOrder < 1 || displayOrder > 3)
        displayOrder = 1;
}

SegmentSettings& SegmentOptions()
{
    static SegmentSettings settings;
    return settings;
}

// Once a big answers file has called for the larger block, it stays in use for the rest of the
// run: a small file searched afterwards gets the large block too.
int SegmentBlockBytes(long long answersFileBytes)
{
    static bool raised = false;
    raised = raised || answersFileBytes > SmallSegmentBlock;
    return raised ? LargeSegmentBlock : SmallSegmentBlock;
}

bool BuildOccurrenceList(const TextLexicon& lexicon, const SegmentSource& source, int blockBytes,
                         std::vector<SegmentOccurrence>& list)
{
    list.clear();
    const long long limit = static_cast<long long>(OccurrenceBlockLimit) * (blockBytes / 16);
    std::string text;
    for (int i = 0; i < source.observationCount; i++)
    {
        text.clear();
        if (!source.read(i, text))
            continue;
        const Index first = list.size();
        ForEachAnswerWord(lexicon, text,
                          [&](const AnswerWord& word)
                          {
                              const int root = AcceptedRoot(lexicon, word.text);
                              if (root < 0)
                                  return; // its separator run goes with it
                              list.push_back({root, i, word.separatorClass, word.start});
                          });
        // The last word of an answer takes class 4 whatever followed it, so that CutRuns ends the
        // run there for an environmentLimit up to 4. The size test keeps back() off an empty list
        // when the answer gave no word.
        if (list.size() > first)
            list.back().separatorClass = 4;
        // Tested once per answer, so the list can pass the limit by one answer's words before the
        // function gives up and leaves it incomplete.
        if (static_cast<long long>(list.size()) > limit)
            return false;
    }
    return true;
}

// Ignored or deleted words and groups can make neighbours in the list that are not neighbours in
// the text, or one entry for several spellings. Such segments are therefore shown word by word
// instead of being quoted from an answer.
bool GivesQuasiSegments(const TextLexicon& lexicon)
{
    if (lexicon.options.ignoreToolWords)
        return true;
    return std::any_of(lexicon.words.begin(), lexicon.words.end(),
                       [](const LexiconWord& w) { return w.deleted || w.isGroup; });
}

SegmentSearchResult SearchRepeatedSegments(TextLexicon& lexicon, const SegmentSource& source,
                                           const SegmentSettings& given)
{
    SegmentSettings settings = given;
    settings.Clamp();
    SegmentSearchResult result;
    Search s{lexicon, source, settings, {}, SegmentHeaderWords + settings.maxLength, SegmentBlockBytes(source.answersFileBytes), {}, {}};
    if (!BuildOccurrenceList(lexicon, source, s.blockBytes, s.list))
    {
        result.status = SegmentStatus::TooManyOccurrences;
        ShowShellMessage(11702, "Le nombre de segments répétés est trop important. Limiter la recherche.", {});
        return result;
    }
    // A copy, because FlagToolWords may switch it off; from here on this value counts, not the one
    // in settings.
    bool noToolWordAtEnds = settings.noToolWordAtEnds;
    FlagToolWords(lexicon, noToolWordAtEnds);
    CutRuns(s);
    SegmentRecordFile candidatesFile(s.stride), countedFile(s.stride), lengthFile(s.stride), allFile(s.stride);
    if (!candidatesFile.IsOpen() || !countedFile.IsOpen() || !lengthFile.IsOpen() || !allFile.IsOpen())
    {
        result.status = SegmentStatus::FileError;
        return result;
    }
    PassProgress* progress = Service<PassProgress>::Find();
    if (progress != nullptr)
        progress->Open(FrenchText("Calcul des segments répétés en cours..."), true);
    const int lengths = settings.maxLength - settings.minLength + 1;
    const int occurrences = static_cast<int>(s.list.size());
    result.countByLength.assign(At(settings.maxLength) + 1, 0);
    long long previousRetained = 0;
    // The runs hold every occurrence of a frequent enough word: the pieces of
    // one word need no count.
    for (int n = 2; n < settings.minLength; n++)
        CountPieces(s, n);
    for (int n = settings.minLength; n <= settings.maxLength && result.status == SegmentStatus::Found; n++)
    {
        CountPieces(s, n);
        Records candidates;
        long long count = 0;
        for (int i = 0; i < occurrences; i++)
        {
            // The user's stop is polled once every 4096 occurrences. Progress runs over all
            // lengths: with lengths 2 to 4 and 1000 occurrences, n = 3 starts at 1000 of 3000.
            if (progress != nullptr && i % 4096 == 0 &&
                progress->Step((n - settings.minLength) * occurrences + i, lengths * occurrences))
            {
                // A stop only leaves the inner loop: the candidates gathered so far are still
                // counted, and the result holds what was found.
                result.status = SegmentStatus::Stopped;
                break;
            }
            if (!s.alive[At(i)])
                continue;
            std::vector<std::int32_t> words(At(n));
            for (int k = 0; k < n; k++)
                words[At(k)] = s.list[At(i + k)].word;
            if (!CandidatePasses(s, words))
                continue;
            // The limit is on records: those kept from the previous length plus this one's
            // candidates. Passing it drops the current length, but the shorter lengths already in
            // allFile still make a result.
            if (previousRetained + ++count > s.blockBytes)
            {
                result.status = SegmentStatus::TooManyCandidates;
                break;
            }
            AppendCandidate(s, i, n, candidates);
        }
        if (result.status == SegmentStatus::TooManyCandidates)
            break;
        Records counted;
        // The order matters, as each stage reads back what the one before wrote; the chain ends at
        // the first failure.
        if (!candidatesFile.Write(candidates) || !candidatesFile.ReadAll(candidates) ||
            !countedFile.Write(CountCandidates(candidates, s.stride, n)) || !countedFile.ReadAll(counted) ||
            !lengthFile.Write(RetainLeftMaximal(counted, s, n)))
        {
            result.status = SegmentStatus::FileError;
            break;
        }
        Records retained;
        if (!lengthFile.ReadAll(retained) || !allFile.Append(retained))
            result.status = SegmentStatus::FileError;
        previousRetained = static_cast<long long>(retained.size() / At(s.stride));
    }
    if (progress != nullptr)
        progress->Close();
    if (result.status == SegmentStatus::TooManyCandidates)
        ShowShellMessage(11702, "Le nombre de segments répétés est trop important. Limiter la recherche.", {});
    Records all;
    if (result.status == SegmentStatus::FileError || !allFile.ReadAll(all))
    {
        result.status = SegmentStatus::FileError;
        return result;
    }
    result.segments = FinalList(s, all, noToolWordAtEnds);
    // Counted after FinalList, so that the header tells only of the segments that remain.
    for (const SegmentRecord& r : result.segments)
        result.countByLength[r.words.size()]++;
    result.quasiSegments = GivesQuasiSegments(lexicon);
    result.reducedList = (settings.minMarked > 0 && lexicon.markedCount != 0) || !settings.required.empty() ||
                         !settings.excluded.empty() || noToolWordAtEnds;
    result.header = HeaderLine(result, settings);
    result.noToolWordAtEnds = noToolWordAtEnds;
    // Sorted before the file is written, since its lines follow the order of the segments.
    SortSegments(lexicon, result.segments, settings.displayOrder);
    // On failure the partial file is deleted and its name cleared, while the segments in memory
    // stay in the result beside the FileError status.
    if (MakeTempFileName(&result.resultFile) == 0 || !WriteSegmentFile(lexicon, source, result, result.resultFile))
    {
        if (!result.resultFile.empty())
            (void)DeleteNamedFile(result.resultFile);
        result.resultFile.clear();
        result.status = SegmentStatus::FileError;
    }
    return result;
}

// Makes one line, text and frequency, in one of two ways. Quasi-segments are rebuilt from the
// lexicon's words in lower case; exact ones are cut out of the answer where the stored occurrence
// stands, which keeps the spelling and inner punctuation.
std::string FormatSegmentLine(const TextLexicon& lexicon, const SegmentSource& source, const SegmentRecord& r,
                              bool quasi, bool noToolWordAtEnds)
{
    std::string shown;
    if (quasi)
    {
        // The words as written, a group head by its own word rather than its label.
        for (const std::int32_t w : r.words)
            shown += GetWordOwnText(&lexicon, w) + " ";
        for (char& c : shown)
            c = static_cast<char>(LowerChar(static_cast<unsigned char>(c)));
        return shown + " : " + std::to_string(r.frequency) + "\r\n";
    }
    std::string text;
    (void)source.read(r.observation, text);
    const Index from = std::min(At(r.offset), text.size());
    const Index to = r.followingOffset >= 0 ? std::min(At(r.followingOffset), text.size()) : text.size();
    std::string piece = text.substr(from, to > from ? to - from : 0);
    if (noToolWordAtEnds)
    {
        // Cuts from the first to the last word without the tool mark; tool words between them
        // stay. The offsets are relative to piece, and a piece of tool words alone is left whole.
        int first = -1;
        int last = -1;
        ForEachAnswerWord(lexicon, piece,
                          [&](const AnswerWord& word)
                          {
                              if (WordIsTool(lexicon, word.text))
                                  return;
                              if (first < 0)
                                  first = word.start;
                              last = word.end;
                          });
        if (first >= 0)
            piece = piece.substr(At(first), At(last - first));
    }
    // Strips characters of a non-zero class from both ends, such as the separators that run up to
    // the following word.
    Index begin = 0;
    while (begin < piece.size() && lexicon.CharClassOf(static_cast<unsigned char>(piece[begin])) != 0)
        begin++;
    Index end = piece.size();
    while (end > begin && lexicon.CharClassOf(static_cast<unsigned char>(piece[end - 1])) != 0)
        end--;
    return piece.substr(begin, end - begin) + " : " + std::to_string(r.frequency) + "\r\n";
}

// Order 2 is alphabetical, 3 puts the longest first, and anything else goes by falling frequency.
// In order 3 segments of equal length are ranked by frequency and then by spelling.
void SortSegments(const TextLexicon& lexicon, std::vector<SegmentRecord>& segments, int order)
{
    std::stable_sort(segments.begin(), segments.end(),
                     [&](const SegmentRecord& a, const SegmentRecord& b)
                     {
                         const int words = CompareSegmentWords(lexicon, a, b);
                         if (order == 2)
                         {
                             if (words != 0)
                                 return words < 0;
                             if (a.frequency != b.frequency)
                                 return a.frequency > b.frequency;
                             return a.words.size() > b.words.size();
                         }
                         if (order == 3 && a.words.size() != b.words.size())
                             return a.words.size() > b.words.size();
                         if (a.frequency != b.frequency)
                             return a.frequency > b.frequency;
                         return words < 0;
                     });
}

bool WriteSegmentFile(const TextLexicon& lexicon, const SegmentSource& source, const SegmentSearchResult& result,
                      const std::string& path)
{
    std::string text;
    for (const SegmentRecord& r : result.segments)
        text += FormatSegmentLine(lexicon, source, r, result.quasiSegments, result.noToolWordAtEnds);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed first, so even after a failed write, and the result of fclose counts
    // because buffered bytes may only fail at that point.
    return std::fclose(f) == 0 && ok;
}

// A dot starts an extension only after the last slash: data.v1/survey gives data.v1/survey.LOG,
// and data.v1/survey.txt gives the same.
std::string LexicalLogPath(const std::string& questionnairePath)
{
    const std::size_t slash = questionnairePath.find_last_of("/\\");
    const std::size_t dot = questionnairePath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? questionnairePath.substr(0, dot) : questionnairePath) + ".LOG";
}

void AppendToLexicalLog(const std::string& title, const std::string& resultFile, const std::string& logPath)
{
    // 0, the default, keeps the log: the setting names the log's presence the other way round.
    if (Prefs().avecjournallexical != 0 || logPath.empty())
        return;
    static bool createdThisRun = false;
    // The first call of a run empties the log, later calls append, and a log that has disappeared
    // is started again. If it cannot be created, nothing is written.
    if ((!createdThisRun || GetFileLength(logPath) < 0) && CreateEmptyFile(logPath) != 0)
        return;
    createdThisRun = true;
    AppendTextToFile((title + "\r\n").c_str(), logPath);
    AppendFileToFile(logPath, resultFile);
    AppendTextToFile("\r\n\r\n", logPath);
}

} // namespace quorin
