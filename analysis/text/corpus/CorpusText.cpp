/*
 * Classifies the corpus bytes, reads annotations into a running state and marks in the text where
 * it may be cut. CorpusClasses turns the settings into tables that are then looked up byte by
 * byte. ApplyAnnotation relies on ParseAnnotation for the kind and the cleaned value, then updates
 * the CorpusAnnotationState. PrepareCorpusText inserts '$' as the cut mark in the sentence mode
 * with a word limit and in the annotation mode, replacing the source's own '$' by '_' so that it
 * is not taken for a mark.
 */
#include "analysis/text/corpus/CorpusText.h"

#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Words.h"

#include <algorithm>
#include <cctype>

namespace quorin
{

namespace
{

// Stands for a dot that ends no sentence. PrepareCorpusText first turns this byte into '_'
// wherever the source has it, so the two cannot be confused.
constexpr unsigned char InitialDot = 0xB5;

bool InSet(const std::string& set, unsigned char c)
{
    // A space never belongs to a set, even when the set contains one: "$ " acts as "$".
    return c != ' ' && set.find(static_cast<char>(c)) != std::string::npos;
}

// The text analysis's class of every byte (0 word, 1 to 3 separators, 4 end).
std::array<unsigned char, 256> WordClasses()
{
    std::array<unsigned char, 256> table = {};
    for (int c = 0; c < 256; c++)
    {
        const char ch = static_cast<char>(c);
        table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(CharClass(&ch));
    }
    return table;
}

bool IsTrimmedSeparator(char c)
{
    const int cls = CharClass(&c);
    return cls >= 1 && cls <= 4;
}

// Only a is raised to upper case, so b must already be in capitals: "mt" matches "MT".
bool SameWord(const std::string& a, const char* b)
{
    if (a.size() != std::char_traits<char>::length(b))
        return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (std::toupper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
            return false;
    return true;
}

std::string TrimBlanks(const std::string& text)
{
    const std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// A closed value stays one category: its ';' would separate labels.
std::string ClosedValue(std::string value, const std::string& fallback)
{
    std::replace(value.begin(), value.end(), ';', ',');
    // An overlong value is emptied rather than cut, and so ends as the fallback.
    if (value.size() > 511)
        value.clear();
    return value.empty() ? fallback : value;
}

} // namespace

CorpusClasses::CorpusClasses(const CorpusImportSettings& settings) : annotationsOn(settings.annotationsOn)
{
    for (int c = 0; c < 256; c++)
    {
        const auto u = static_cast<unsigned char>(c);
        int cls = 1;
        // Bytes 0 and 1 get class 0 whatever the sets hold. Other bytes get 1 when ordinary and 2
        // to 4 for levels 1 to 3; the first level wins, so a character in sets 1 and 3 gets 2.
        if (c == 0 || c == 1)
            cls = 0;
        else
            for (int level = 0; level < 3; level++)
                if (InSet(settings.levelSeparators[static_cast<std::size_t>(level)], u))
                {
                    cls = 2 + level;
                    break;
                }
        classes[u] = static_cast<unsigned char>(cls);
        starts[u] = InSet(settings.annotationStarts, u);
        ends[u] = InSet(settings.annotationEnds, u);
    }
}

// Builds all the tables for one character; loops keep a CorpusClasses of their own instead.
int ClassifyCorpusChar(unsigned char c) { return CorpusClasses(TheCorpusSettings()).Of(c); }

// The text is both input and result: "MT=a|b=c" returns kind 2 and leaves "a b". Without '=' the
// whole content is a mark. An unknown word before '=' returns 0, yet the text is still replaced by
// the cleaned value.
int ParseAnnotation(std::string& text, const CorpusImportSettings& settings)
{
    std::size_t a = 0;
    while (a < text.size() && InSet(settings.annotationStarts, static_cast<unsigned char>(text[a])))
        a++;
    std::size_t b = text.size();
    while (b > a && InSet(settings.annotationEnds, static_cast<unsigned char>(text[b - 1])))
        b--;
    std::string content = text.substr(a, b - a);
    int kind = MarkKind;
    const std::size_t equal = content.find('=');
    if (equal != std::string::npos)
    {
        const std::string word = TrimBlanks(content.substr(0, equal));
        kind = SameWord(word, "M")    ? MarkKind
               : SameWord(word, "MT") ? MarkTextKind
               : SameWord(word, "J")  ? JalonKind
               : SameWord(word, "JT") ? JalonTextKind
               : SameWord(word, "MC") ? MarkCodeKind
                                      : 0;
        // Only the first part of the value is read: what follows a second '=' is lost.
        const std::size_t next = content.find('=', equal + 1);
        content = content.substr(equal + 1, next == std::string::npos ? std::string::npos : next - equal - 1);
    }
    std::size_t from = 0;
    std::size_t to = content.size();
    while (from < to && IsTrimmedSeparator(content[from]))
        from++;
    while (to > from && IsTrimmedSeparator(content[to - 1]))
        to--;
    text = content.substr(from, to - from);
    for (char& c : text)
        if (c == '|' || c == '*' || c == '\t')
            c = ' ';
    return kind;
}

// Returns a number counted from 1, or 0 when the list is full; a label already present is still
// found then. The 3 added per label is the " ; " of the joined text: with labels of 97 characters,
// 99 fit and the hundredth reaches 10000 and is refused.
int FindOrAddCategory(std::vector<std::string>& categories, const std::string& label)
{
    std::size_t joined = 0;
    for (std::size_t k = 0; k < categories.size(); k++)
    {
        if (categories[k] == label)
            return static_cast<int>(k) + 1;
        joined += categories[k].size() + 3;
    }
    if (categories.size() >= 255 || joined + label.size() + 3 >= 10000)
        return 0;
    categories.push_back(label);
    return static_cast<int>(categories.size());
}

// Parses a copy, so an unknown kind leaves the caller's text intact; for the five kinds it becomes
// the value in square brackets.
int ApplyAnnotation(std::string& text, const CorpusImportSettings& settings, CorpusAnnotationState& state)
{
    std::string value = text;
    const int kind = ParseAnnotation(value, settings);
    switch (kind)
    {
    case MarkKind: state.mark = FindOrAddCategory(state.markCategories, ClosedValue(value, PaperText("marque"))); break;
    case MarkTextKind:
        // Mark texts pile up on separate lines until the cap, whereas a milestone text or a code
        // replaces the one before.
        if (!state.markText.empty())
            state.markText += "\r\n";
        state.markText += value;
        if (state.markText.size() > 32000)
            state.markText.resize(32000);
        break;
    case JalonKind:
        state.jalon = FindOrAddCategory(state.jalonCategories, ClosedValue(value, PaperText("jalon")));
        // A new milestone ends the current mark and restarts the counter, so neither carries over
        // from the previous milestone.
        state.mark = 0;
        state.jalonCounter = 0;
        break;
    case JalonTextKind: state.jalonText = value; break;
    case MarkCodeKind: state.code = value.substr(0, 254); break;
    default: return kind; // no kind of the five: nothing changes
    }
    text = "[" + value + "]";
    return kind;
}

// Copies the text and adds '$' after each group of about limit words. A word is counted when the
// separators after it are reached, so marks fall between words. A cut inside a sentence stays
// provisional, its index held in pending, until the sentence ends.
std::string MarkTextChunks(const std::string& text, const CorpusImportSettings& settings)
{
    const std::array<unsigned char, 256> classes = WordClasses();
    const CorpusClasses corpus(settings);
    const int limit = StoredChunkLimit(settings.maxWordsPerChunk);
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    int words = 0;
    bool inWord = false;
    std::size_t pending = std::string::npos;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        // An annotation starts a new chunk and is copied whole, its words uncounted, so no mark
        // falls inside it. Its end character is left to the next pass; an unclosed one runs to the
        // end of the text.
        if (corpus.IsActiveStart(c))
        {
            out += '$';
            std::size_t j = i + 1;
            while (j < n && !corpus.IsEnd(static_cast<unsigned char>(text[j])))
                j++;
            out.append(text, i, j - i);
            i = j;
            words = 0;
            inWord = false;
            pending = std::string::npos;
            continue;
        }
        if (classes[c] == 0)
        {
            out += static_cast<char>(c);
            inWord = true;
            i++;
            continue;
        }
        // The strongest separator of the run decides: a comma followed by a full stop counts as a
        // sentence end. The run stops before an annotation start, which would otherwise be
        // swallowed as a separator.
        int highest = 0;
        const std::size_t runStart = i;
        while (i < n && classes[static_cast<unsigned char>(text[i])] != 0 &&
               !corpus.IsActiveStart(static_cast<unsigned char>(text[i])))
            highest = std::max<int>(highest, classes[static_cast<unsigned char>(text[i++])]);
        out.append(text, runStart, i - runStart);
        // Separators with no word before them, as at the start of the text, add nothing to the
        // count.
        if (!inWord)
            continue;
        inWord = false;
        words++;
        if (highest >= 3)
        {
            // A cut made within the last 5 words of the sentence moves to its end.
            if (pending != std::string::npos && words <= 5)
            {
                // With a limit of 20 and a sentence of 23 words, the '$' set after word 20 becomes
                // '#' and a new one follows word 23. With 30 words, 10 follow the cut, so it stays
                // and those 10 count towards the next chunk.
                out[pending] = '#';
                out += '$';
                words = 0;
            }
            else if (words >= limit)
            {
                out += '$';
                words = 0;
            }
            // The sentence is over, so its cut can no longer move.
            pending = std::string::npos;
        }
        else if (words >= limit)
        {
            out += '$';
            // The index stays valid because out only grows until the final trimming.
            pending = out.size() - 1;
            words = 0;
        }
    }
    // Trailing separators go, but a final '$' stops the trimming, so the result ends with one even
    // for an empty text.
    while (!out.empty() && classes[static_cast<unsigned char>(out.back())] != 0 && out.back() != '$')
        out.pop_back();
    if (out.empty() || out.back() != '$')
        out += '$';
    return out;
}

void PrepareCorpusText(std::string& text, const CorpusImportSettings& settings)
{
    if (settings.cutMode == CutBySentence)
    {
        const std::array<unsigned char, 256> classes = WordClasses();
        for (char& c : text)
            if (c == '$' || static_cast<unsigned char>(c) == InitialDot)
                c = '_';
        // A single letter and its dot, as in initials, end no sentence.
        for (std::size_t i = 3; i < text.size(); i++)
            if (text[i] == '.' && classes[static_cast<unsigned char>(text[i - 1])] == 0 &&
                classes[static_cast<unsigned char>(text[i - 2])] != 0)
                text[i] = static_cast<char>(InitialDot);
        if (settings.limitChunkWords)
            text = MarkTextChunks(text, settings);
        return;
    }
    // The other modes, and an empty start set, leave the text untouched.
    if (settings.cutMode != CutByAnnotation || settings.annotationStarts.empty())
        return;
    const CorpusClasses corpus(settings);
    // A leading space is passed over because InSet never matches one.
    const char first = settings.annotationStarts.find_first_not_of(' ') == std::string::npos
                           ? settings.annotationStarts[0]
                           : settings.annotationStarts[settings.annotationStarts.find_first_not_of(' ')];
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (char c : text)
    {
        // Every start character is rewritten as the first of the set, so with "<[" the text "a[b"
        // becomes "a$<b".
        if (corpus.IsStart(static_cast<unsigned char>(c)))
        {
            out += '$';
            out += first;
        }
        else
            out += c == '$' ? '_' : c;
    }
    text.swap(out);
}

} // namespace quorin
