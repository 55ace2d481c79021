/*
 * Searches, replaces, trims, splits, sorts and pattern-matches program text byte by byte. Inexact
 * searches, the line sort and folded patterns take their weights from the search table of
 * Folding.h, so the current preferences change their results. Counting and replacing share
 * FindFrom and resume after each hit, so hits never overlap. The editing functions change the
 * caller's string, several by building a new one and swapping it in.
 */
#include "analysis/shell/util/TextEditing.h"

#include "analysis/shell/util/Folding.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorin
{

namespace
{

// Reads n bytes at both places without looking for an end, so the caller must have checked that
// they exist.
bool MatchesAt(const char* at, const char* part, std::size_t n, bool exact)
{
    if (exact)
        return std::memcmp(at, part, n) == 0;
    const FoldTable& table = SearchFoldTable();
    for (std::size_t i = 0; i < n; i++)
        if (table.weights[static_cast<unsigned char>(at[i])] != table.weights[static_cast<unsigned char>(part[i])])
            return false;
    return true;
}

// Position of the next occurrence at or after from, or npos; works on bytes.
std::size_t FindFrom(const std::string& text, std::size_t from, const char* part, std::size_t n, bool exact)
{
    // An empty part must never be found: CountOccurrences moves on by n after each hit and would
    // not end with n at 0.
    if (n == 0 || text.size() < n)
        return std::string::npos;
    if (exact)
        return text.find(part, from, n);
    const FoldTable& table = SearchFoldTable();
    const unsigned char first = table.weights[static_cast<unsigned char>(part[0])];
    for (std::size_t i = from; i + n <= text.size(); i++)
        if (table.weights[static_cast<unsigned char>(text[i])] == first && MatchesAt(&text[i], part, n, false))
            return i;
    return std::string::npos;
}

// Counts the no-break space 0xA0 but not the tab. The parameter is unsigned because 0xA0 in a
// signed char would be negative and never equal.
bool IsLineBlank(unsigned char c) { return c == '\r' || c == '\n' || c == ' ' || c == 0xA0; }
bool IsRunBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

const char* FindTextFolded(const char* text, const char* part)
{
    if (*part == 0)
        return *text == 0 ? text : nullptr;
    const FoldTable& table = SearchFoldTable();
    const unsigned char first = table.weights[static_cast<unsigned char>(*part)];
    for (const char* at = text; *at != 0; at++)
    {
        if (table.weights[static_cast<unsigned char>(*at)] != first)
            continue;
        const char* a = at + 1;
        const char* p = part + 1;
        while (*p != 0 && *a != 0
               && table.weights[static_cast<unsigned char>(*a)] == table.weights[static_cast<unsigned char>(*p)])
        {
            a++;
            p++;
        }
        if (*p == 0)
            return at;
        if (*a == 0)
            return nullptr; // the text ended: no later start can hold the part
    }
    return nullptr;
}

// Hits do not overlap: "aa" occurs twice in "aaaa". Neither pointer may be null.
int CountOccurrences(const char* text, const char* part, bool exact)
{
    const std::string whole(text);
    const std::size_t n = std::strlen(part);
    int count = 0;
    for (std::size_t at = FindFrom(whole, 0, part, n, exact); at != std::string::npos;
         at = FindFrom(whole, at + n, part, n, exact))
        count++;
    return count;
}

int ReplaceText(std::string& text, const char* old, const char* replacement, std::size_t limit, bool exact)
{
    const std::size_t n = old != nullptr ? std::strlen(old) : 0;
    if (n == 0)
        return 0;
    const char* with = replacement != nullptr ? replacement : "";
    const std::size_t m = std::strlen(with);
    int count = 0;
    // With equal lengths the bytes are overwritten in place, and limit is not consulted because
    // the text cannot grow. The search goes on behind the replacement, so inserted text is not
    // searched again.
    if (m == n)
    {
        for (std::size_t at = FindFrom(text, 0, old, n, exact); at != std::string::npos;
             at = FindFrom(text, at + n, old, n, exact), count++)
            std::memcpy(&text[at], with, n);
        return count;
    }
    std::vector<std::size_t> places;
    for (std::size_t at = FindFrom(text, 0, old, n, exact); at != std::string::npos;
         at = FindFrom(text, at + n, old, n, exact))
        places.push_back(at);
    if (places.empty())
        return 0;
    // For "a.b.c" with "." replaced by "::" this is 5 - 2 + 4 = 7. A limit of 6 then gives 0 with
    // the text untouched, while a limit of 0 means none. Collecting the places first makes this
    // check possible before anything changes.
    const std::size_t resultLength = text.size() - places.size() * n + places.size() * m;
    if (limit != 0 && resultLength > limit)
        return 0;
    std::string result;
    result.reserve(resultLength);
    std::size_t from = 0;
    for (std::size_t at : places)
    {
        result.append(text, from, at - from);
        result.append(with, m);
        from = at + n;
    }
    result.append(text, from, std::string::npos);
    text.swap(result);
    return static_cast<int>(places.size());
}

// Drops leading and trailing runs and reduces each inner run to one separator. Unless singleLine
// is set, a line break wins over a tab and a tab over a space: "a \t\r\n b" becomes "a" and "b"
// with one line break between them.
void CollapseWhitespace(std::string& text, bool singleLine)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size() && IsRunBlank(text[i]))
        i++;
    while (i < text.size())
    {
        if (!IsRunBlank(text[i]))
        {
            out += text[i++];
            continue;
        }
        bool lineBreak = false;
        bool tab = false;
        while (i < text.size() && IsRunBlank(text[i]))
        {
            lineBreak = lineBreak || text[i] == '\r' || text[i] == '\n';
            tab = tab || text[i] == '\t';
            i++;
        }
        if (i == text.size())
            break; // a trailing run goes
        if (singleLine)
            out += ' ';
        else if (lineBreak)
            out += "\r\n";
        else
            out += tab ? '\t' : ' ';
    }
    text.swap(out);
}

// Bit 1 trims the start and bit 2 the end. The start adds 1 to the result however much goes, the
// end adds 1 per character: two spaces, "ab", a space and a line break with flags 3 give 1 + 3 =
// 4.
int TrimBlanks(std::string& text, int flags)
{
    int result = 0;
    if (flags & 1)
    {
        std::size_t lead = 0;
        while (lead < text.size() && IsLineBlank(static_cast<unsigned char>(text[lead])))
            lead++;
        if (lead > 0)
        {
            text.erase(0, lead);
            result = 1;
        }
    }
    if (flags & 2)
    {
        // Stops at one character, so a text of blanks keeps its first one.
        while (text.size() > 1 && IsLineBlank(static_cast<unsigned char>(text.back())))
        {
            text.pop_back();
            result++;
        }
    }
    return result;
}

void DropTrailingChars(std::string& text, std::size_t minimum, std::size_t n)
{
    // The minimum limits the cut but never lengthens the text: 10 characters with n 8 and minimum
    // 4 keep 4, while 3 characters with the same values stay 3.
    std::size_t keep = text.size() > n ? text.size() - n : 0;
    if (keep < minimum)
        keep = std::min(minimum, text.size());
    text.resize(keep);
}

// Also cuts a text longer than width, since resize works both ways.
void PadWithSpaces(std::string& text, std::size_t width) { text.resize(width, ' '); }

void TrimTrailingSet(std::string& text, const char* characters)
{
    while (text.size() > 1 && std::strchr(characters, text.back()) != nullptr)
        text.pop_back();
    // The loop above leaves the last character, and only a space that belongs to the set is
    // removed here: "---" with the set "-" ends as "-", but three spaces with the set " " end
    // empty.
    if (text.size() == 1 && text[0] == ' ' && std::strchr(characters, ' ') != nullptr)
        text.clear();
}

void ReplaceChars(std::string& text, int length, const char* characters, char replacement)
{
    // A negative length means the whole text.
    const std::size_t end = length < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(length));
    // strchr also finds the ending 0 of the set, so zero bytes are excluded first; otherwise they
    // would be replaced too.
    for (std::size_t i = 0; i < end; i++)
        if (text[i] != 0 && std::strchr(characters, text[i]) != nullptr)
            text[i] = replacement;
}

std::size_t RemoveChars(std::string& text, const char* characters)
{
    std::erase_if(text, [characters](char c) { return c != 0 && std::strchr(characters, c) != nullptr; });
    return text.size();
}

int CountChar(const char* text, char c)
{
    int count = 0;
    for (; text != nullptr && *text != 0; text++)
        count += *text == c ? 1 : 0;
    return count;
}

// n must not include the text's ending 0, which would become a space as well.
void NulsToSpaces(char* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; i++)
        if (bytes[i] == 0)
            bytes[i] = ' ';
}

std::vector<std::string> SplitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The test is <= so that a text ending in a separator yields a last empty part: "a;;b;" gives
    // "a", "", "b" and "". An empty text gives one empty part.
    while (at <= text.size())
    {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

std::vector<std::string> SplitSkippingEmpty(const std::string& text, std::string_view separators)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text)
    {
        if (separators.find(c) != std::string_view::npos)
        {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        }
        else
            part += c;
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Blank lines disappear, and the result has "\r\n" between lines but none at the end, whatever
// line breaks came in.
void SortLines(std::string& text, int column, bool ascending)
{
    TrimBlanks(text, 2);
    std::vector<std::string> lines = SplitSkippingEmpty(text, "\r\n");
    // The key runs from the start of the column to the end of the line, so later columns decide
    // between equal ones. A line with too few tabs has an empty key and comes first in ascending
    // order.
    auto key = [column](const std::string& l) -> const char* {
        const char* at = l.c_str();
        for (int tabs = 0; tabs < column; tabs++)
        {
            const char* tab = std::strchr(at, '\t');
            if (tab == nullptr)
                return l.c_str() + l.size();
            at = tab + 1;
        }
        return at;
    };
    std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        const int d = CompareFolded(key(a), key(b));
        // Both directions use a strict comparison, which std::stable_sort requires, and lines with
        // equal keys keep their order in both.
        return ascending ? d < 0 : d > 0;
    });
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); i++)
        joined += (i > 0 ? "\r\n" : "") + lines[i];
    text.swap(joined);
}

namespace
{

struct PatternContext
{
    const char* text;
    bool fold;

    // Text and pattern characters must both pass through here before they are compared, or folding
    // would apply to one side only.
    unsigned char Key(char c) const
    {
        return fold ? FoldCharUpper(static_cast<unsigned char>(c)) : static_cast<unsigned char>(c);
    }
};

// The set "[...]" starting at pattern: its end (after ']') or null when unclosed.
const char* SetEnd(const char* pattern)
{
    // The first ']' closes the set, so a set cannot contain that character, and "[]" matches
    // nothing.
    const char* close = std::strchr(pattern + 1, ']');
    return close != nullptr ? close + 1 : nullptr;
}

bool InSet(const PatternContext& context, const char* set, const char* end, char c)
{
    const unsigned char k = context.Key(c);
    for (const char* s = set + 1; s < end - 1; s++)
    {
        // A range needs a character between '-' and the closing ']', so "[a-]" means 'a' or '-'.
        // Bounds are compared by key; a range whose first key is the higher one matches nothing.
        if (s + 2 < end - 1 && s[1] == '-')
        {
            const unsigned char from = context.Key(s[0]);
            const unsigned char to = context.Key(s[2]);
            if (from <= to && k >= from && k <= to)
                return true;
            s += 2;
            continue;
        }
        if (context.Key(*s) == k)
            return true;
    }
    return false;
}

bool IsPatternSpecial(char c) { return c == '#' || c == '?' || c == '[' || c == '$' || c == '*'; }

} // namespace

// Gives 1 when the pattern covers the whole text. '#' takes a digit, '?' any character, '[...]'
// one of a set, '*' any stretch and '$' a run of blanks; other characters stand for themselves and
// are compared as one run. '*' consumes nothing itself: it sets skip, and the next element is then
// searched for from pos onwards.
int MatchPattern(const char* text, const char* pattern, bool fold)
{
    const PatternContext context{text, fold};
    std::size_t pos = 0;
    bool skip = false;
    bool afterBlank = false;
    const char* p = pattern;
    auto followsBlank = [&](std::size_t at) { return at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t'); };
    while (*p != 0)
    {
        if (*p == '*')
        {
            skip = true;
            p++;
            continue;
        }
        if (*p == '$')
        {
            p++;
            // After '*' the blank is not consumed but becomes a condition on where the next
            // element starts: "*$ab" on "xab ab" passes over the "ab" at 1 and takes the one at 4.
            if (skip)
            {
                afterBlank = true;
                continue;
            }
            // At either end of the text '$' is satisfied without a blank.
            if (pos == 0 || text[pos] == 0)
                continue;
            if (text[pos] != ' ' && text[pos] != '\t')
                return 0;
            while (text[pos] == ' ' || text[pos] == '\t')
                pos++;
            continue;
        }
        // One element that matches at a position: its length there, or -1.
        const char* elementEnd = nullptr;
        auto matchAt = [&](std::size_t at) -> int {
            if (*p == '#')
                return text[at] >= '0' && text[at] <= '9' ? 1 : -1;
            if (*p == '?')
                return text[at] != 0 ? 1 : -1;
            if (*p == '[')
                return text[at] != 0 && InSet(context, p, elementEnd, text[at]) ? 1 : -1;
            const std::size_t n = static_cast<std::size_t>(elementEnd - p);
            // The test for 0 comes first and ends the comparison, so nothing is read beyond the
            // end of the text.
            for (std::size_t i = 0; i < n; i++)
                if (text[at + i] == 0 || context.Key(text[at + i]) != context.Key(p[i]))
                    return -1;
            return static_cast<int>(n);
        };
        if (*p == '[')
        {
            // Must be set before matchAt runs, since the lambda reads elementEnd by reference. An
            // unclosed set makes the whole match fail.
            elementEnd = SetEnd(p);
            if (elementEnd == nullptr)
                return 0;
        }
        else if (*p == '#' || *p == '?')
            elementEnd = p + 1;
        else
        {
            elementEnd = p;
            // Takes at least one character, as the special ones were handled above, so the main
            // loop always advances.
            while (*elementEnd != 0 && !IsPatternSpecial(*elementEnd))
                elementEnd++;
        }
        int length = -1;
        if (!skip)
            length = matchAt(pos);
        else
        {
            for (std::size_t at = pos; text[at] != 0; at++)
            {
                if (afterBlank && !followsBlank(at))
                    continue;
                length = matchAt(at);
                if (length >= 0)
                {
                    pos = at;
                    break;
                }
            }
        }
        if (length < 0)
            return 0;
        pos += static_cast<std::size_t>(length);
        skip = false;
        afterBlank = false;
        p = elementEnd;
    }
    // A '*' at the end leaves skip set and accepts the remaining text: "ab*" matches "abcd", "ab"
    // does not.
    return text[pos] == 0 || skip ? 1 : 0;
}

bool IsBlankOrEnd(char c) { return c == 0 || c == '\t' || c == ' '; }

// A null text counts as having no digit.
bool ContainsDigit(const char* text)
{
    for (; text != nullptr && *text != 0; text++)
        if (*text >= '0' && *text <= '9')
            return true;
    return false;
}

bool IsDateTimeChar(char c) { return c == '/' || c == 'm' || c == 'h' || c == ' ' || c == ':' || (c >= '0' && c <= '9'); }
// The ending 0 passes this test and the next one, so a loop over a text needs its own test for the
// end.
bool IsWildcardFree(char c) { return c != '*' && c != '?' && c != ' ' && c != '\t'; }
bool IsStorableTextChar(char c) { return c != '*' && c != '|' && c != '\t'; }

} // namespace quorin
