/*
 * Matches texts against patterns with PCRE2 on 8-bit characters. SearchPattern is the centre: it
 * folds pattern and text when case is ignored, takes the compiled pattern from a cache of the
 * current thread and collects match positions, which the other functions turn into a position, a
 * yes or no, or a new text. Plain patterns are mostly compared directly, without the engine.
 * Positions found in the folded text are applied to the original one, so folding has to keep one
 * byte for each byte.
 */
#include "core/text/TextPatterns.h"

#include "core/text/StdString.h"
#include "core/text/Strings.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>

const char WordSeparators[] = "\"' -=+,/(){}[]<>.?!:;\t\r\n";

namespace
{

// Decides between direct comparison and the engine. A pattern such as "a|b" holds none of these
// characters and is therefore compared as plain text, while "a-b" goes to the engine and finds the
// same text there.
constexpr const char* PatternSpecials = "()[]{}*/+-?.^";

// Limits of one match, so that a hostile or careless pattern cannot hold a
// script (and the lock it runs under) for long.
constexpr std::uint32_t MatchLimit = 1000000;
// Exceeding any of the three limits makes pcre2_match return a negative code, which Match reports
// as no match.
constexpr std::uint32_t DepthLimit = 10000;
constexpr std::uint32_t HeapLimitKiB = 20000;
// Compiled patterns kept per thread: conditions run the same few patterns
// once per record.
constexpr std::size_t CachedPatterns = 32;

struct CodeDeleter
{
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

// One cache entry. The source is the pattern after folding, so "abc" and "ABC" share an entry when
// case is ignored.
struct CachedPattern
{
    std::string source;
    std::unique_ptr<pcre2_code, CodeDeleter> code; // null: the pattern does not compile
};

// Owns what one thread needs for matching: the limits, the result block and the compiled patterns,
// most recently used first.
class Matcher
{
public:
    // One pair of offsets is enough, since only the bounds of the whole match are read and never
    // those of groups. Either allocation can fail; Match then finds nothing.
    Matcher()
        : context(pcre2_match_context_create(nullptr)), data(pcre2_match_data_create(1, nullptr))
    {
        if (context)
        {
            pcre2_set_match_limit(context, MatchLimit);
            pcre2_set_depth_limit(context, DepthLimit);
            pcre2_set_heap_limit(context, HeapLimitKiB);
        }
    }
    ~Matcher()
    {
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
    // A copy would free the same context and match data a second time.
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Returns the compiled pattern, or null when it does not compile. The cache keeps ownership,
    // so the pointer holds only until later calls push the entry out.
    const pcre2_code* Compile(const std::string& source)
    {
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->source == source)
            {
                // Moving a hit to the front keeps the list in order of use. splice relinks the
                // node, so the compiled code stays where it is.
                cache.splice(cache.begin(), cache, it);
                return cache.front().code.get();
            }
        int error = 0;
        PCRE2_SIZE offset = 0;
        // Options of 0 leave UTF mode off: each byte counts as one character.
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), 0, &error,
                                         &offset, nullptr);
        // A failed compilation is stored too, as null, so that a bad pattern used on many records
        // is compiled only once.
        cache.push_front(CachedPattern{source, std::unique_ptr<pcre2_code, CodeDeleter>(code)});
        // The last entry is the one unused for longest; the entry just added is at the front and
        // cannot be the one dropped.
        if (cache.size() > CachedPatterns)
            cache.pop_back();
        return code;
    }

    // The match at or after start: false when none, or when a limit was hit.
    bool Match(const pcre2_code* code, const String& subject, int start, PatternMatch& out)
    {
        if (!context || !data)
            return false;
        int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.GetText()),
                             static_cast<PCRE2_SIZE>(subject.GetLength()), static_cast<PCRE2_SIZE>(start), 0, data,
                             context);
        // 0 is a success as well: PCRE2 returns it when the pattern has more groups set than the
        // single pair can hold, as with "(a)(b)".
        if (rc < 0)
            return false;
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data);
        if (vector[0] > vector[1]) // \K can move the start past the end
            return false;
        out.start = static_cast<int>(vector[0]);
        out.length = static_cast<int>(vector[1] - vector[0]);
        return true;
    }

private:
    pcre2_match_context* context;
    pcre2_match_data* data;
    std::list<CachedPattern> cache;
};

Matcher& ThreadMatcher()
{
    // One matcher per thread lets matches run without a lock, though they write to the shared
    // result block and reorder the cache.
    thread_local Matcher matcher;
    return matcher;
}

// The pattern in accent-free capitals, an escaped character excepted, so that
// "\d" or "\w" keep their meaning.
std::string FoldPattern(const String& pattern)
{
    std::string out(pattern.GetText(), static_cast<std::size_t>(pattern.GetLength()));
    for (std::size_t i = 0; i < out.size(); i++)
    {
        if (out[i] == '\\')
        {
            // Steps over the escaped character; a backslash at the very end just ends the loop.
            // Unescaped ranges are folded, so "[a-z]\d" becomes "[A-Z]\d" and fits the capitals of
            // the folded text.
            i++;
            continue;
        }
        out[i] = static_cast<char>(UpperFoldChar(static_cast<unsigned char>(out[i])));
    }
    return out;
}

bool IsWholeMatch(const PatternMatch& match, const String& text)
{
    return match.start == 0 && match.length == text.GetLength();
}

// "*" alone is not a valid regular expression, so it has to be recognised before a pattern reaches
// the engine.
bool IsAnything(const String& pattern)
{
    return pattern == "*" || pattern == ".*";
}

// Cuts at semicolons and trims each part: "a; b" gives "a" and "b".
Strings TrimmedParts(const String& text)
{
    Strings parts;
    parts.Split(text.GetText(), ';');
    parts.TrimAll();
    return parts;
}

// Tests one list element. Without wholeWords the element may occur anywhere in the text and words
// is not read; with it, text is not read and some word must equal the element or be matched from
// end to end.
bool MatchElement(const String& text, const Strings& words, const String& element, bool caseSensitive,
                  bool wholeWords)
{
    if (IsAnything(element))
        return true;
    std::vector<PatternMatch> matches;
    if (IsPlainPattern(element))
    {
        if (!wholeWords)
            return text.Find(element, caseSensitive) >= 0;
        for (const String* word : words)
            if (word->Compare(element, caseSensitive) == 0)
                return true;
        return false;
    }
    if (!wholeWords)
        return SearchPattern(text, element, caseSensitive, matches);
    // matches[0] may be read because SearchPattern returns true only with at least one match.
    for (const String* word : words)
        if (SearchPattern(*word, element, caseSensitive, matches) && IsWholeMatch(matches[0], *word))
            return true;
    return false;
}

} // namespace

bool IsWordSeparator(char c)
{
    // strchr also finds the terminator of the set, so a zero byte has to be excluded first.
    return c != '\0' && std::strchr(WordSeparators, c) != nullptr;
}

bool IsPlainPattern(const String& pattern)
{
    return pattern.FindAnyOf(PatternSpecials) < 0;
}

bool SearchPattern(const String& text, const String& pattern, bool caseSensitive,
                   std::vector<PatternMatch>& matches, bool every)
{
    matches.clear();
    std::string source = caseSensitive ? ToStdString(pattern)
                                       : FoldPattern(pattern);
    String subject = caseSensitive ? text : text.ToUpperNoAccents();
    Matcher& matcher = ThreadMatcher();
    const pcre2_code* code = matcher.Compile(source);
    if (code == nullptr)
        return false;
    int start = 0;
    PatternMatch match;
    // The start may equal the length, which lets an empty match at the end count. With every, "a*"
    // on "baa" gives an empty match at 0, then 1 to 3, then an empty one at 3. The whole subject
    // is passed each time, so "^" does not match again at a later start.
    while (start <= subject.GetLength() && matcher.Match(code, subject, start, match))
    {
        matches.push_back(match);
        if (!every)
            break;
        // An empty match moves on by one character, so that the scan ends.
        int end = match.start + match.length;
        start = match.length > 0 ? end : end + 1;
    }
    return !matches.empty();
}

// The text is cut before the search, so "^" matches at the start position. Plain patterns go
// through the engine here too.
int FindPatternPosition(int start, const String& text, const String& pattern, bool caseSensitive)
{
    if (IsAnything(pattern))
        return start;
    std::vector<PatternMatch> matches;
    // MidToEnd clamps a negative index to 0; start - 1 is kept from wrapping.
    int from = start > 0 ? start - 1 : 0;
    if (!SearchPattern(text.MidToEnd(from), pattern.UnescapeCaret(), caseSensitive, matches))
        return 0;
    // The match start counts from 0 in the cut text. For "bcab", start 2 and pattern "a", the
    // search sees "cab", finds 1 and returns 3.
    return matches[0].start + start;
}

bool MatchLikePattern(const String& text, const String& pattern, bool caseSensitive)
{
    if (pattern == "*")
        return true;
    // Both sides are converted from UTF-8 first, so that an accented letter is one byte for the
    // engine and for Compare.
    String subject = text.FromUTF8();
    String model = pattern.FromUTF8();
    if (IsPlainPattern(pattern))
        return subject.Compare(model, caseSensitive) == 0;
    std::vector<PatternMatch> matches;
    return SearchPattern(subject, model, caseSensitive, matches) && IsWholeMatch(matches[0], subject);
}

String ReplacePattern(const String& text, const String& pattern, const String& replacement, bool caseSensitive)
{
    // Through the engine ".*" would match "ab" and then the empty rest after it, inserting the
    // replacement twice.
    if (IsAnything(pattern))
        return replacement;
    std::vector<PatternMatch> matches;
    if (!SearchPattern(text, pattern, caseSensitive, matches, true))
        return text;
    String out;
    // The first byte of the text not yet copied. Matches come in rising order without overlap, so
    // the stretch before each one is copied once: "a1b2" with "[0-9]" and "#" gives "a#b#".
    int kept = 0;
    for (const PatternMatch& match : matches)
    {
        out.AppendBytes(text.GetText() + kept, match.start - kept);
        out.AppendString(replacement);
        kept = match.start + match.length;
    }
    out.AppendBytes(text.GetText() + kept, text.GetLength() - kept);
    return out;
}

bool MatchWithList(const String& text, const String& list, bool caseSensitive, bool wholeWords)
{
    Strings words;
    // The words are only cut when MatchElement will read them. Neighbouring separators leave empty
    // words in the list.
    if (wholeWords)
    {
        words.SplitAny(text.GetText(), String(WordSeparators));
        words.TrimAll();
    }
    Strings elements = TrimmedParts(list);
    for (const String* element : elements)
        if (MatchElement(text, words, *element, caseSensitive, wholeWords))
            return true;
    return false;
}

bool MatchTextList(const String& text, const String& list, bool caseSensitive)
{
    Strings parts = TrimmedParts(text.ToUTF8());
    Strings elements = TrimmedParts(list.ToUTF8());
    // Elements are compared as plain text here, so "*" equals only a part that is itself "*".
    for (const String* part : parts)
        for (const String* element : elements)
            if (part->Compare(*element, caseSensitive) == 0)
                return true;
    return false;
}
