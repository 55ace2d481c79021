/*
 * Reads, normalizes, merges and writes word-frequency dictionaries, and compares a text's word
 * list with a reference one. All lists go through NormalizeDictionaryText, which gives one word, a
 * tab and its count per line, sorted by folded word; Merged relies on that order to pair two lists
 * in a single pass. CompareWordLists turns the pairs into totals, indicators and a sorted
 * selection of words, and FormatComparisonListing prints that result. The same options must be
 * given to both, since the listing repeats some of the tests.
 */
#include "analysis/text/reference/ReferenceDictionary.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "stats/Probability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorin
{

namespace
{

// The column width that Padded gives words in the listing.
constexpr std::size_t WordWidth = 18;

struct Entry
{
    std::string word;
    long long count = 0;
};

// Expects normalized text, where the first tab ends the word. A line without a tab gives the whole
// line with count 0, and a count that isn't a number also reads as 0.
std::vector<Entry> ReadEntries(const std::string& normalized)
{
    std::vector<Entry> entries;
    for (const std::string& line : SplitSkippingEmpty(normalized, "\r\n"))
    {
        const std::size_t tab = line.find('\t');
        Entry e;
        e.word = line.substr(0, tab);
        // Lines starting with a quote or an apostrophe are left out, as are those without a word.
        if (e.word.empty() || e.word[0] == '\'' || e.word[0] == '"')
            continue;
        e.count = tab == std::string::npos ? 0 : std::atoll(line.c_str() + tab + 1);
        entries.push_back(std::move(e));
    }
    return entries;
}

// Both lists must be sorted by CompareFolded, or equal words would miss each other. When sides is
// given it gets one pair of counts for each entry returned, at the same index.
std::vector<Entry> Merged(const std::vector<Entry>& a, const std::vector<Entry>& b, std::vector<std::pair<long long, long long>>* sides)
{
    std::vector<Entry> out;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size())
    {
        // A list that has run out counts as the larger, so the rest of the other is copied.
        const int order = i == a.size() ? 1 : j == b.size() ? -1 : CompareFolded(a[i].word.c_str(), b[j].word.c_str());
        if (order == 0)
        {
            // Words that differ only by folding become one entry, under the spelling of the first
            // list.
            out.push_back({a[i].word, a[i].count + b[j].count});
            if (sides)
                sides->emplace_back(a[i].count, b[j].count);
            i++;
            j++;
        }
        else if (order < 0)
        {
            out.push_back(a[i]);
            if (sides)
                sides->emplace_back(a[i].count, 0);
            i++;
        }
        else
        {
            out.push_back(b[j]);
            if (sides)
                sides->emplace_back(0, b[j].count);
            j++;
        }
    }
    return out;
}

bool ReadNormalized(const std::string& path, std::string& text)
{
    // A partial read counts as a failure, so callers don't write back a shortened dictionary.
    if (ReadDictionaryFile(path, text) != DictionaryRead::Complete)
        return false;
    text = NormalizeDictionaryText(text);
    return true;
}

std::string Padded(std::string word)
{
    PadWithSpaces(word, WordWidth);
    return word;
}

// The values go through C varargs, so strings must be passed as c_str(). A result over 511
// characters is cut.
std::string Printf(const char* format, auto... values)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string Text(const char* utf8, const std::vector<std::string>& arguments = {})
{
    // Translated before the values are filled in, so that the text is looked up with its # marks.
    return FillPlaceholders(TranslateScreenText(FrenchText(utf8), 1024), arguments);
}

// The listing's printed texts, in the paper language.
std::string Printed(const char* utf8, const std::vector<std::string>& arguments = {})
{
    return FillPlaceholders(PaperText(utf8), arguments);
}

bool IsKeptCommon(const ComparedWord& w, const ComparisonOptions& o)
{
    if ((o.bits & IgnoreRareTextWords) != 0 && w.text < o.minTextFrequency)
        return false;
    if ((o.bits & KeepSignificantWords) == 0)
        return true;
    // The reduced deviation is first turned into a probability without its sign; the ratio is
    // tested as it is.
    const double tested = o.indicator == 2 ? NormalTwoSided(std::fabs(w.indicator)) : w.indicator;
    return IsSignificant(tested, o.indicator) != 0;
}

// Larger |v| first, then larger t, larger r, then the word.
bool BeforeInListing(const ComparedWord& a, const ComparedWord& b)
{
    if (std::fabs(a.indicator) != std::fabs(b.indicator))
        return std::fabs(a.indicator) > std::fabs(b.indicator);
    if (a.text != b.text)
        return a.text > b.text;
    if (a.reference != b.reference)
        return a.reference > b.reference;
    return CompareFolded(a.word.c_str(), b.word.c_str()) < 0;
}

std::string Decimals(std::string line)
{
    if (Display().decimalComma)
        std::replace(line.begin(), line.end(), '.', ',');
    return line;
}

} // namespace

ComparisonOptions& ReferenceComparison()
{
    static ComparisonOptions options;
    return options;
}

// Running it on text already normalized changes nothing, so callers can apply it again without
// harm.
std::string NormalizeDictionaryText(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::string line : SplitSkippingEmpty(text, "\r\n"))
    {
        // The first run of separators becomes one tab: "chat : 12" gives "chat", a tab and "12". A
        // line without a separator stays as it is.
        const std::size_t cut = line.find_first_of(" :=\t");
        if (cut != std::string::npos)
        {
            const std::size_t value = line.find_first_not_of(" :=\t", cut);
            line = line.substr(0, cut) + "\t" + (value == std::string::npos ? std::string() : line.substr(value));
        }
        lines.push_back(std::move(line));
    }
    // Only the word is compared, not the count; the stable sort leaves words that fold alike in
    // their original order.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return CompareFolded(a.substr(0, a.find('\t')).c_str(), b.substr(0, b.find('\t')).c_str()) < 0;
    });
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : "\r\n") + line;
    return out;
}

bool NormalizeDictionaryFile(const std::string& path)
{
    std::string text;
    return ReadNormalized(path, text) && WriteDictionaryFile(path, text);
}

// Both inputs are in memory before anything is written, so the output may be one of them. If
// either can't be read, nothing is written.
bool MergeDictionaryFiles(const std::string& first, const std::string& second, const std::string& output)
{
    std::string a;
    std::string b;
    if (!ReadNormalized(first, a) || !ReadNormalized(second, b))
        return false;
    std::string merged;
    // The space written here becomes a tab in the normalization below.
    for (const Entry& e : Merged(ReadEntries(a), ReadEntries(b), nullptr))
        merged += e.word + " " + std::to_string(e.count) + "\r\n";
    return WriteDictionaryFile(output, NormalizeDictionaryText(merged));
}

std::string LexiconAsDictionaryText(const TextLexicon& lexicon, int bits)
{
    // Without any mark the option is ignored, as it would give an empty dictionary.
    const bool onlyMarked = (bits & ComparedMarkedWordsOnly) != 0 && lexicon.markedCount > 0;
    std::string text;
    for (int n = 0; n < lexicon.WordCount(); n++)
    {
        const LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
        // A group is written once, under its head; its other members are skipped.
        if (w.deleted || w.groupHead != n || (onlyMarked && !w.marked))
            continue;
        text += GetWordOwnText(&lexicon, n) + "\t" + std::to_string(w.occurrences) + "\r\n";
    }
    return NormalizeDictionaryText(text);
}

bool WriteLexiconAsDictionary(const TextLexicon& lexicon, const std::string& path)
{
    return WriteDictionaryFile(path, LexiconAsDictionaryText(lexicon, ReferenceComparison().bits));
}

// Bits of 0 take the whole lexicon even if the comparison is limited to marked words. Counts are
// added to those in the file, so a second call adds them again.
bool AddLexiconToReferenceDictionary(const TextLexicon& lexicon, const std::string& reference)
{
    std::string text;
    if (!ReadNormalized(reference, text))
        return false;
    std::string merged;
    for (const Entry& e : Merged(ReadEntries(text), ReadEntries(LexiconAsDictionaryText(lexicon, 0)), nullptr))
        merged += e.word + "\t" + std::to_string(e.count) + "\r\n";
    return WriteDictionaryFile(reference, NormalizeDictionaryText(merged));
}

// Replaces the dictionary's content, where AddLexiconToReferenceDictionary adds to it.
bool WriteLexiconToReferenceDictionary(const TextLexicon& lexicon, const std::string& reference)
{
    return WriteDictionaryFile(reference, LexiconAsDictionaryText(lexicon, 0));
}

double ComparisonIndicator(int indicator, double p1, double p2, double n1, double n2)
{
    // Also keeps the ratio below from dividing by zero.
    if (p2 == 0.0)
        return AbsentFromReference;
    const double v = indicator == 2 ? ProportionsZ(p1, p2, n1, n2) : p1 / p2;
    // The sign carries the direction: for the ratio, 0.02 against 0.01 gives 2, and 0.01 against
    // 0.02 gives -0.5.
    return p2 > p1 ? -v : v;
}

// Complement in percent: a NormalTwoSided value of 0.95 gives 5.
double TwoSidedRisk(double v)
{
    return 100.0 - 100.0 * NormalTwoSided(std::fabs(v));
}

// Works in two passes, because the proportions need totals known only after the whole union has
// been read. With chat 3, chien 1 against chat 6, loup 4, the totals are 4 and 10, so chat has
// 0.75 against 0.6 and a ratio of 1.25. On common words only, the bases are 3 and 6 and the ratio
// is 1.
ComparisonResult CompareWordLists(const std::string& textList, const std::string& referenceList,
                                  const ComparisonOptions& options)
{
    ComparisonResult result;
    std::vector<std::pair<long long, long long>> sides;
    const std::vector<Entry> merged = Merged(ReadEntries(NormalizeDictionaryText(textList)),
                                             ReadEntries(NormalizeDictionaryText(referenceList)), &sides);
    // The union grows as needed: no word of either list is dropped.
    result.words.reserve(merged.size());
    for (std::size_t k = 0; k < merged.size(); k++)
    {
        ComparedWord w{merged[k].word, sides[k].first, sides[k].second, 0.0};
        result.textTotal += w.text;
        result.referenceTotal += w.reference;
        if (w.text > 0 && w.reference > 0)
        {
            result.common++;
            result.commonText += w.text;
            result.commonReference += w.reference;
        }
        result.words.push_back(std::move(w));
    }
    const bool commonBases = (options.bits & CommonWordsBases) != 0;
    result.base1 = static_cast<double>(commonBases ? result.commonText : result.textTotal);
    result.base2 = static_cast<double>(commonBases ? result.commonReference : result.referenceTotal);
    result.proportionsUndefined = result.base1 <= 0.0 || result.base2 <= 0.0;
    const bool rare = (options.bits & IgnoreRareTextWords) != 0;
    for (int k = 0; k < static_cast<int>(result.words.size()); k++)
    {
        ComparedWord& w = result.words[static_cast<std::size_t>(k)];
        // A reference count of 0 is treated like a missing word.
        if (w.reference == 0)
        {
            w.indicator = AbsentFromReference;
            // Counted whether or not the words are to be listed, since the listing can give the
            // number alone. The frequency minimum applies to the count here and to the words in
            // FormatComparisonListing.
            if (!rare || w.text >= options.minTextFrequency)
                result.textOnly++;
            if ((options.bits & ListTextOnlyWords) != 0)
                result.kept.push_back(k);
            continue;
        }
        if (w.text == 0)
        {
            if (!rare || w.reference >= options.minTextFrequency)
                result.referenceOnly++;
            if ((options.bits & ListReferenceOnlyWords) != 0)
                result.kept.push_back(k);
            w.indicator = ComparisonIndicator(options.indicator, 0.0, w.reference / result.base2, result.base1,
                                              result.base2);
            continue;
        }
        // Without a base the proportions mean nothing: no word is tested.
        if (result.proportionsUndefined)
            continue;
        w.indicator = ComparisonIndicator(options.indicator, w.text / result.base1, w.reference / result.base2,
                                          result.base1, result.base2);
        if (IsKeptCommon(w, options))
            result.kept.push_back(k);
    }
    // kept holds indexes into words, which therefore must not be reordered afterwards.
    std::stable_sort(result.kept.begin(), result.kept.end(), [&result](int a, int b) {
        return BeforeInListing(result.words[static_cast<std::size_t>(a)], result.words[static_cast<std::size_t>(b)]);
    });
    return result;
}

std::string FormatComparisonLine(const ComparisonResult& result, int word, const ComparisonOptions& options)
{
    const ComparedWord& w = result.words[static_cast<std::size_t>(word)];
    const int pd = CurrentSettings().percentDecimals;
    const int sd = CurrentSettings().ratioDecimals;
    // Without usable bases a percentage would divide by zero, so dashes stand in for the figures.
    if (result.proportionsUndefined)
        return Decimals(Printf("  %s  \t%3lld (-)  \t%3lld (-)  \t-\r\n", Padded(w.word).c_str(), w.text,
                               w.reference));
    // The width leaves room for two digits before the decimal point: with one decimal, 3 of 60
    // prints as " 5.0".
    std::string line = Printf("  %s  \t%3lld (%*.*f%%)  \t%3lld (%*.*f%%)", Padded(w.word).c_str(), w.text, pd + 3, pd,
                              100.0 * w.text / result.base1, w.reference, pd + 3, pd,
                              100.0 * w.reference / result.base2);
    if (options.indicator == 2)
        line += Printf("  \t% +.*f (p=%*.*f%%)\r\n", sd, w.indicator, pd + 4, pd, TwoSidedRisk(w.indicator));
    else
        line += Printf("  \t%+*.*f\r\n", sd + 2, sd, w.indicator);
    return Decimals(line);
}

std::string FormatComparisonListing(const ComparisonResult& result, const ComparisonOptions& options)
{
    const int sd = CurrentSettings().ratioDecimals;
    std::string out;
    std::vector<int> common;
    std::vector<int> textOnly;
    std::vector<int> referenceOnly;
    // Splitting keeps the order of kept, so each list stays sorted as CompareWordLists left it.
    for (int k : result.kept)
    {
        const ComparedWord& w = result.words[static_cast<std::size_t>(k)];
        (w.reference == 0 ? textOnly : w.text == 0 ? referenceOnly : common).push_back(k);
    }
    if ((options.bits & IgnoreRareTextWords) != 0)
        out += Printed("Les mots de fréquence inférieure à # sont ignorés.", {std::to_string(options.minTextFrequency)}) +
               "\r\n";
    // A negative limit counts as 0.
    const int limit = std::max(0, options.listLimit);
    if ((options.bits & LimitComparedWords) != 0 && static_cast<int>(common.size()) > limit)
        out += Printed("Seuls les # premiers mots sont cités.", {std::to_string(limit)}) + "\r\n";
    out += "\r\n";
    // A zero count prints nothing, and a count without kept words prints the title line alone.
    auto absentList = [&](int count, const char* title, const std::vector<int>& words, bool fromText) {
        if (count == 0)
            return;
        out += Text(title, {std::to_string(count)}) + "\r\n";
        if (words.empty())
            return;
        out += "\r\n";
        for (int k : words)
        {
            const ComparedWord& w = result.words[static_cast<std::size_t>(k)];
            const long long n = fromText ? w.text : w.reference;
            const double total = static_cast<double>(fromText ? result.textTotal : result.referenceTotal);
            // The same minimum as in CompareWordLists, so that the words shown agree with the
            // number in the title.
            if ((options.bits & IgnoreRareTextWords) != 0 && n < options.minTextFrequency)
                continue;
            out += Decimals(Printf("  %s\t%4lld (%5.2f%%)\r\n", Padded(w.word).c_str(), n, 100.0 * n / total));
        }
        out += "\r\n";
    };
    absentList(result.textOnly, "# Mots du texte ne sont pas dans le dictionnaire de référence.", textOnly, true);
    absentList(result.referenceOnly, "# Mots du dictionnaire de référence ne sont pas dans le texte.", referenceOnly,
               false);
    // A share of the full total, whatever bases the indicator uses: 40 of 160 gives 25. An empty
    // total gives a dash.
    auto percent = [sd](long long part, long long total) {
        return total > 0 ? Decimals(Printf("%.*f", sd, 100.0 * static_cast<double>(part) / static_cast<double>(total)))
                         : std::string("-");
    };
    out += Printed("Les # mots communs représentent # occ.(#%) du corpus et # occ.(#%) du dictionnaire",
                {std::to_string(result.common), std::to_string(result.commonText),
                 percent(result.commonText, result.textTotal), std::to_string(result.commonReference),
                 percent(result.commonReference, result.referenceTotal)}) +
           "\r\n\r\n";
    out += Printed(options.indicator == 2 ? " L'indicateur est l'écart-réduit (avec le risque associé)."
                                       : " L'indicateur est le rapport des fréquences.");
    if ((options.bits & CommonWordsBases) != 0)
        out += Printed(" Le calcul n'est effectué que sur les mots communs.");
    out += "\r\n";
    const std::string titles = Printed("MOT\tTEXTE\tREFERENCE\tINDICATEUR") + "\r\n";
    auto wordList = [&](const char* title, auto keep) {
        out += "\r\n" + Text(title) + "\r\n\r\n" + titles;
        int listed = 0;
        for (int k : common)
        {
            if (!keep(result.words[static_cast<std::size_t>(k)]))
                continue;
            // The limit holds for each table: with a limit of 10, two separate tables can show 20
            // words. Words of the other direction are skipped before this test and don't use it
            // up.
            if ((options.bits & LimitComparedWords) != 0 && listed >= limit)
                break;
            out += FormatComparisonLine(result, k, options);
            listed++;
        }
    };
    // The value meaning equal frequency: 0 for the deviation, 1 for the ratio.
    const double equal = options.indicator == 2 ? 0.0 : 1.0;
    if ((options.bits & SeparateByDirection) == 0)
        wordList("Mots sur-représentés et sous-représentés dans le texte :", [](const ComparedWord&) { return true; });
    else
    {
        // A word exactly at the equal value belongs to neither direction and is shown in both
        // tables.
        wordList("Mots sous-représentés dans le texte :",
                 [equal](const ComparedWord& w) { return w.indicator < 0.0 || w.indicator == equal; });
        wordList("Mots sur-représentés dans le texte :",
                 [equal](const ComparedWord& w) { return w.indicator > 0.0 || w.indicator == equal; });
    }
    return out;
}

} // namespace quorin
