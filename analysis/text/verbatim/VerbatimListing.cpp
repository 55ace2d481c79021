/*
 * Selects, merges, orders and prints the answers to a question as one listing. ListVerbatimAnswers
 * drives the work group by group: it filters the answers, folds similar ones into the first
 * through SignatureStore, scores and sorts the rest and prints them with ListingLine. Candidates
 * carry observation numbers rather than texts, so the source is read again for scoring and for
 * printing. The marked words of the lexicon steer the measures, the capitals and the cut to
 * pieces, so a group's marking must precede its lines. Ordering by characteristic score can
 * recount the shared lexical table, which is then freed at the end.
 */
#include "analysis/text/verbatim/VerbatimListing.h"

#include "analysis/document/PassProgress.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/text/dict/DictionaryTexts.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/AnswerWords.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/verbatim/SimilarAnswers.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "core/Service.h"
#include "core/text/String.h"

#include <algorithm>
#include <cstdio>

namespace quorin
{

namespace
{

using Index = std::size_t;

// Converts an int to an index without a sign warning; n must not be negative, or the index becomes
// huge.
Index At(int n) { return static_cast<Index>(n); }

// The rank of an observation that has no line in the listing.
constexpr int NotListed = 32767;
constexpr double MissingValue = 32767.0;

// An answer kept for the listing. "similar" counts the later answers merged into it, without
// itself.
struct Candidate
{
    int observation = 0;
    double score = 0;
    int similar = 0;
};

std::string Trimmed(const std::string& text)
{
    // A text of blanks alone returns empty here, so the search for the last character below cannot
    // fail.
    const Index begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A measure right-aligned on its width, with the ratio decimals and the
// decimal comma (no digit grouping).
std::string Measure(double value, int width, int decimals)
{
    std::string text = FormatDecimalText(false, decimals, value);
    // The width is a minimum: a longer number is kept whole and pushes the line to the right.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, At(width) - text.size(), ' ');
    return text;
}

// The format must hold one "lld" conversion, as n is passed as a long long; output beyond 31
// characters is cut.
std::string Integer(const char* format, long long n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

std::string HeaderBlock(const VerbatimSettings& s, const TextLexicon& lexicon, const VerbatimSource& source,
                        bool grouped, int groups)
{
    std::vector<std::string> lines;
    // The test for an empty filter text also protects the access to its first character, lowered
    // because the text is placed inside a sentence.
    if (s.Has(OnlyConcernedElements) && !s.characteristicAnswers && !source.filterText.empty())
    {
        std::string filter = source.filterText;
        filter[0] = static_cast<char>(LowerChar(static_cast<unsigned char>(filter[0])));
        lines.push_back(FillPlaceholders(PaperText(936, "- Les réponses concernées sont les #"), {filter}));
    }
    if (grouped)
        lines.push_back(FillPlaceholders(PaperText(455, "- Les réponses sont regroupées selon les modalités de la variable '#'"),
                                         {source.groupingName}));
    if (s.Has(OrderAnswers))
        lines.push_back(FillPlaceholders(PaperText(456, "- Les réponses sont classées par rapport à '#'"),
                                         {SortKeyLabel(s.sortKey)}));
    if (s.Has(TreatSimilarAnswers))
        lines.push_back(PaperText(457, "- Les réponses voisines ont été groupées"));
    if (s.Has(LimitAnswers))
        lines.push_back(FillPlaceholders(PaperText(458, "- Seules les # premières réponses ont été conservées"),
                                         {std::to_string(s.answerLimit)}));
    // The line appears under the conditions that make ListingLine cut, except with limit 4, which
    // is given no wording. Limit 2 is worded as groups of words, the others as sentences.
    if (s.Has(CutToPieces) && lexicon.markedCount > 0 && s.environmentLimit != 4)
        lines.push_back(FillPlaceholders(PaperText(459, "- Les extraits sont réduits aux #."),
                                         {s.environmentLimit == 2 ? PaperText(460, "groupes de mots")
                                                                  : PaperText(461, "phrases")}));
    if (s.Has(RestrictToProfile))
        lines.push_back(PaperText(462, "- La liste est restreinte aux observations telles que :") + " " + source.profileText);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // With several groups the headings bring their own blank lines; a single group needs this one.
    if (groups == 1)
        text += "\r\n";
    if (s.Has(ShowLexicalMeasures) && !s.characteristicAnswers && !source.expressionMode)
    {
        text += PaperText(463, "- Légende des mesures lexicales pour chaque réponse :") + "\r\n";
        text += PaperText(464, "M : Nombre total de mots") + "\r\n";
        text += PaperText(465, "B : Banalité") + "\r\n";
        if (lexicon.markedCount > 0)
        {
            text += PaperText(466, "MM : Nombre de mots marqués parmi ces M mots") + "\r\n";
            text += PaperText(467, "I : Intensité des mots marqués") + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

// Gives the number an answer is sorted by. Values that mean "no measure" are returned as they are,
// and OrderCandidates puts them last.
double SortScore(const VerbatimSettings& s, const TextLexicon& lexicon, const VerbatimSource& source,
                 const LexicalTable* table, int observation, const std::string& text)
{
    // Without a reader all scores are missing, and the stable sort then leaves the answers in
    // observation order.
    if (s.sortKey == SortByIllustrativeValue)
        return source.illustrativeValue ? source.illustrativeValue(observation) : MissingValue;
    if (s.sortKey == SortByCharacteristicScore)
    {
        // The categories the answer belongs to; the list stays empty when the source gives no
        // grouping codes.
        std::vector<int> codes;
        if (source.groupingCodes)
            source.groupingCodes(observation, codes);
        return table != nullptr ? CharacteristicAnswerScore(*table, lexicon, text, codes,
                                                            LexicalTableOptions().answerScoreMethod)
                                : 0;
    }
    // The expressions' only measure is their count: no banality (0), no intensity (-1).
    if (source.expressionMode && s.sortKey == SortByBanality)
        return 0;
    if (source.expressionMode && s.sortKey == SortByIntensity)
        return -1;
    // In expression mode the key for marked words counts the expressions found; the keys still
    // left fall back on the number of words.
    if (source.expressionMode)
        return s.sortKey == SortByMarkedCount ? AnswerExpressionCount(text) : ComputeAnswerMeasures(lexicon, text).words;
    const AnswerMeasures m = ComputeAnswerMeasures(lexicon, text);
    switch (s.sortKey)
    {
    case SortByMarkedCount: return m.markedWords;
    case SortByBanality: return m.banality;
    case SortByIntensity: return m.intensity;
    default: return m.words;
    }
}

void OrderCandidates(const VerbatimSettings& s, std::vector<Candidate>& candidates)
{
    // For the other keys, -1 is the missing value, as ComputeAnswerMeasures gives it for the
    // intensity of an answer without marked words.
    const double missing = s.sortKey == SortByIllustrativeValue ? MissingValue : -1.0;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b)
                     {
                         // Missing scores go last in both directions. Intensities 0.5, -1, 0.8
                         // give 0.8, 0.5, -1 in descending order and 0.5, 0.8, -1 in ascending
                         // order; a plain ascending comparison would put -1 first.
                         const bool ma = a.score == missing;
                         const bool mb = b.score == missing;
                         if (ma != mb)
                             return mb;
                         return s.sortAscending ? a.score < b.score : a.score > b.score;
                     });
}

// Prints one answer: number, measures, illustrative value and text, each when its flag asks for
// it. The fields are separated by tabs, or by brackets and spaces when ElementsNotTabulated is
// set.
std::string ListingLine(const VerbatimSettings& s, const TextLexicon& lexicon, const VerbatimSource& source,
                        const Candidate& c, const std::string& answer, const SimilarityRules& rules)
{
    const bool tabulated = !s.Has(ElementsNotTabulated);
    std::string line;
    if (s.Has(ShowObservationNumber))
    {
        // The width comes from the number of observations, so the numbers line up. With a width of
        // 3, observation 7 is printed as "  8", because numbering starts at 1.
        const int digits = DigitCount(std::max(1, source.observationCount));
        line += Integer(("%" + std::to_string(digits) + "lld").c_str(), c.observation + 1) + " " + (tabulated ? "\t" : " ");
    }
    if (s.Has(ShowLexicalMeasures) && !source.expressionMode)
    {
        if (!tabulated)
            line += "(";
        if (s.characteristicAnswers)
        {
            line += "s=" + Measure(c.score, 3, 1) + " ";
        }
        else
        {
            // Measured on the whole answer, before it is cut to pieces, so M can exceed the words
            // shown.
            const AnswerMeasures m = ComputeAnswerMeasures(lexicon, answer);
            const bool marked = lexicon.markedCount > 0;
            line += Integer("M=%3lld", m.words);
            if (marked)
                line += Integer(", MM=%3lld", m.markedWords);
            const int decimals = CurrentSettings().ratioDecimals;
            line += ", B=" + Measure(m.banality, 5, decimals);
            if (marked)
                line += ", I=" + Measure(m.intensity, 4, decimals);
        }
        line += tabulated ? "\t" : ") ";
    }
    const bool textShown = !s.Has(HideAnswerText);
    if (s.Has(ShowIllustrativeValue) && source.illustrativeText)
    {
        std::string value = Trimmed(source.illustrativeText(c.observation));
        if (value.size() > 32000)
            value.resize(32000);
        // Brackets are used when the text follows untabulated; if the text is hidden, the value
        // ends with a tab even then.
        line += !tabulated && textShown ? "(" + value + ") " : value + "\t";
    }
    if (textShown)
    {
        std::string text = Trimmed(answer);
        // The capitals are set before the cut, so the pieces keep them, and the cut looks its
        // words up in the changed text.
        if (s.Has(UpperCaseMarked) && source.expressionMode)
            UppercaseExpressions(text);
        else if (s.Has(UpperCaseMarked))
            UpperCaseMarkedWords(lexicon, text);
        // Without a marked word no piece would be kept and the answer would vanish, so the cut is
        // skipped.
        if (s.Has(CutToPieces) && lexicon.markedCount > 0 && !source.expressionMode)
            text = CutToMarkedPieces(lexicon, text, s.environmentLimit);
        // The cut can leave nothing, for an answer without a marked word; the line then has
        // neither colon nor count.
        if (!text.empty())
        {
            if (!tabulated && !line.empty())
                line += ": ";
            // The kept answer is counted with those merged into it: 3 similar ones print "(#4) ".
            if (s.Has(TreatSimilarAnswers) && rules.showCount && c.similar > 0)
                line += "(#" + std::to_string(c.similar + 1) + ") ";
            line += text;
        }
    }
    return line + "\r\n";
}

} // namespace

// Counts the words accepted by the lexicon, a repeated word each time. Banality is the mean of
// their occurrences in the lexicon and intensity the share of marked words. Two words with 10 and
// 4 occurrences, one of them marked, give 7 and 0.5.
AnswerMeasures ComputeAnswerMeasures(const TextLexicon& lexicon, const std::string& text)
{
    AnswerMeasures m;
    long long occurrences = 0;
    ForEachAnswerWord(lexicon, text,
                      [&](const AnswerWord& word)
                      {
                          const int root = AcceptedRoot(lexicon, word.text);
                          if (root < 0)
                              return;
                          const LexiconWord& w = lexicon.words[At(root)];
                          m.words++;
                          m.markedWords += w.marked ? 1 : 0;
                          occurrences += w.occurrences;
                      });
    // An answer without accepted words has banality 0 instead of a division by zero; intensity is
    // -1 when no word is marked, which sorting reads as missing.
    m.banality = m.words > 0 ? static_cast<double>(occurrences) / m.words : 0;
    m.intensity = m.words > 0 && m.markedWords > 0 ? static_cast<double>(m.markedWords) / m.words : -1;
    return m;
}

int AnswerExpressionCount(const std::string& text)
{
    // The selection limits the count only when the list's filter is 1 and some expression is
    // selected; otherwise the whole list is counted.
    const bool selectedOnly = Expressions().filter == 1 && SelectedExpressionCount() > 0;
    std::string marks;
    int count = 0;
    for (int i = 0; i < ExpressionCount(); i++)
        if (!selectedOnly || IsExpressionSelected(i))
            count += CountExpressionIn(text, marks, GetExpressionText(i, false), CountOnly);
    return count;
}

void UpperCaseMarkedWords(const TextLexicon& lexicon, std::string& text)
{
    // The spans are gathered first and the text is changed afterwards, so it is not modified while
    // ForEachAnswerWord walks through it. The end of a span is exclusive.
    std::vector<std::pair<int, int>> spans;
    ForEachAnswerWord(lexicon, text,
                      [&](const AnswerWord& word)
                      {
                          const int root = AcceptedRoot(lexicon, word.text);
                          if (root >= 0 && lexicon.words[At(root)].marked)
                              spans.emplace_back(word.start, word.end);
                      });
    for (const auto& [start, end] : spans)
        for (int i = start; i < end; i++)
            text[At(i)] = static_cast<char>(UpperChar(static_cast<unsigned char>(text[At(i)])));
}

// Splits the text at characters whose class reaches the limit, keeps the pieces with a marked word
// and joins them with " / ". If the full stop reaches the limit and "cat" is marked, "The cat sat.
// Dogs ran. A cat" becomes "The cat sat / A cat".
std::string CutToMarkedPieces(const TextLexicon& lexicon, const std::string& text, int environmentLimit)
{
    std::string joined;
    Index start = 0;
    // i goes one step past the last character, so that the last piece is closed without a
    // separator after it.
    for (Index i = 0; i <= text.size(); i++)
    {
        if (i < text.size() && lexicon.CharClassOf(static_cast<unsigned char>(text[i])) < environmentLimit)
            continue;
        std::string piece = text.substr(start, i - start);
        // The separator itself belongs to no piece.
        start = i + 1;
        bool marked = false;
        ForEachAnswerWord(lexicon, piece,
                          [&](const AnswerWord& word)
                          {
                              const int root = AcceptedRoot(lexicon, word.text);
                              marked = marked || (root >= 0 && lexicon.words[At(root)].marked);
                          });
        if (!marked)
            continue;
        // Leading characters that are not of class 0, such as the space left after a separator,
        // are dropped.
        Index lead = 0;
        while (lead < piece.size() && lexicon.CharClassOf(static_cast<unsigned char>(piece[lead])) != 0)
            lead++;
        joined += (joined.empty() ? "" : " / ") + piece.substr(lead);
    }
    return joined;
}

namespace
{

// The program's wait dialog over the listing, 10 steps a group, its text
// naming the step under way (a new text opens the dialog again).
class ListingWait
{
public:
    // The progress service may be absent; the methods test for null, so the listing runs the same
    // without a dialog.
    explicit ListingWait(int groups) : progress(Service<PassProgress>::Find()), total(groups * StepsPerGroup) {}
    // Closing here covers the ways out of the listing that do not reach its end, exceptions
    // included.
    ~ListingWait()
    {
        if (progress != nullptr && open)
            progress->Close();
    }
    // A copy would close the same dialog a second time.
    ListingWait(const ListingWait&) = delete;
    ListingWait& operator=(const ListingWait&) = delete;
    void Show(const std::string& text, int group, int step)
    {
        if (progress == nullptr)
            return;
        if (open)
            progress->Close();
        progress->Open(text, false);
        open = true;
        Step(group, step);
    }
    void Step(int group, int step)
    {
        // The position is counted over all groups: with 4 groups, step 6 of group 2 is 26 of 40.
        // The result of the call is ignored, so it does not stop the listing.
        if (progress != nullptr && open)
            (void)progress->Step(group * StepsPerGroup + step, total);
    }
    static constexpr int StepsPerGroup = 10;

private:
    PassProgress* progress;
    int total;
    bool open = false;
};

} // namespace

// Returns the text, the number of lines listed and a rank for each observation. Within a group the
// order is fixed: filter, merge, score, sort, limit. Merging before the limit lets similar answers
// take one place instead of several.
VerbatimListing ListVerbatimAnswers(const TextLexicon& lexicon, const VerbatimSettings& s,
                                    const SimilarityRules& rules, const VerbatimSource& source)
{
    VerbatimListing listing;
    // One rank per observation; a negative count is raised to 0 because its conversion to a size
    // would be huge.
    listing.ranks.assign(At(std::max(0, source.observationCount)), NotListed);
    const bool grouped = s.Has(GroupAnswers) && source.groupingCodes != nullptr;
    // Groups run from 0 to the category count inclusive, since g is compared directly with the
    // codes of the observations.
    const int groups = grouped ? source.groupingCategoryCount + 1 : 1;
    if (!s.Has(NoHeaderLines))
        listing.text += HeaderBlock(s, lexicon, source, grouped, groups);
    // The order by characteristic answers from the full selection scores
    // against the grouping question's table, counted and selected first.
    const LexicalTable* table = &CurrentLexicalTable();
    const bool scoringTable =
        s.Has(OrderAnswers) && s.sortKey == SortByCharacteristicScore && grouped && !s.characteristicAnswers;
    if (scoringTable)
    {
        // This is the object "table" points to, so the scores below read the new counts. Its
        // former contents are replaced, and it is freed after the last group.
        LexicalTable& t = CurrentLexicalTable();
        CountLexicalTable(t, lexicon, source.groupingTable);
        SelectTableRows(t, lexicon, LexicalTableOptions());
    }
    std::string text;
    std::vector<int> codes;
    ListingWait wait(groups);
    // The number of the group stands in when the source gives no labels.
    const auto label = [&source](int g) { return source.groupingLabel ? source.groupingLabel(g) : std::to_string(g); };
    for (int g = 0; g < groups; g++)
    {
        // Each category's answers are cut and upper-cased by its own specific words.
        if (grouped && s.characteristicAnswers && source.markGroupWords && !source.markGroupWords(g))
            continue;
        std::vector<Candidate> candidates;
        // The store and the counts start afresh for each group, so answers are merged only within
        // their group.
        SignatureStore store;
        std::vector<int> similar(listing.ranks.size(), 0);
        if (!grouped && s.Has(TreatSimilarAnswers))
            wait.Show(LexiconScreenText("Suppression des réponses similaires..."), g, 0);
        for (int i = 0; i < source.observationCount; i++)
        {
            if (grouped)
            {
                codes.clear();
                source.groupingCodes(i, codes);
                // An observation with several codes passes here for each of them and can be listed
                // in several groups.
                if (std::find(codes.begin(), codes.end(), g) == codes.end())
                    continue;
            }
            text.clear();
            // Unread answers and those without a word character are left out before merging, so
            // they are neither listed nor counted.
            if (!source.read(i, text) || !HasWordChar(text.c_str()))
                continue;
            if (s.Has(OnlyConcernedElements) && source.passesFilter && !source.passesFilter(i))
                continue;
            if (s.Has(TreatSimilarAnswers))
            {
                // A result of 0 or more is the observation of the first equal answer: it gains one
                // and this answer is dropped. With -1 the answer goes on as a candidate.
                const int first = store.FindOrAdd(BuildAnswerSignature(lexicon, i, text, rules));
                if (first >= 0)
                {
                    similar[At(first)]++;
                    continue;
                }
            }
            candidates.push_back({i, 0, 0});
        }
        // A group without answers gets no heading.
        if (candidates.empty())
            continue;
        // The counts are copied after the loop because a later observation can still add to an
        // earlier candidate.
        for (Candidate& c : candidates)
            c.similar = similar[At(c.observation)];
        if (grouped)
            listing.text += "\r\n\r\n" + source.groupingName + " = " + label(g) + " :\r\n\r\n";
        if (s.Has(OrderAnswers))
        {
            if (!grouped)
                wait.Show(LexiconScreenText("Classement des réponses..."), g, 3);
            // Scores are computed after merging, so the dropped answers cost no measure.
            for (Candidate& c : candidates)
            {
                text.clear();
                (void)source.read(c.observation, text);
                c.score = SortScore(s, lexicon, source, table, c.observation, text);
            }
            OrderCandidates(s, candidates);
        }
        // This second sort takes precedence over the first; being stable, it keeps the score order
        // among answers with equal counts.
        if (s.Has(TreatSimilarAnswers) && rules.orderByCount)
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const Candidate& a, const Candidate& b) { return a.similar > b.similar; });
        wait.Show(FillPlaceholders(LexiconScreenText("#Extraction des réponses..."),
                                   {grouped ? label(g) + " : " : std::string()}),
                  g, 6);
        int kept = 0;
        for (const Candidate& c : candidates)
        {
            // kept restarts at 0 for each group, so the limit applies to a group, not to the whole
            // listing.
            if (s.Has(LimitAnswers) && kept >= s.answerLimit)
                break;
            text.clear();
            (void)source.read(c.observation, text);
            listing.text += ListingLine(s, lexicon, source, c, text, rules);
            if (s.Has(LimitAnswers))
                kept++;
            // With a limit the rank is the place within the group; without one it is 1 and just
            // says that the answer is listed. An observation listed in several groups keeps the
            // rank of the last.
            listing.ranks[At(c.observation)] = s.Has(LimitAnswers) ? kept : 1;
            listing.listed++;
        }
        wait.Step(g, ListingWait::StepsPerGroup);
    }
    // The grouping question's counts are not the table the workshop shows.
    if (scoringTable)
        FreeLexicalTable(CurrentLexicalTable());
    // The first "#" takes the line breaks and the second the number of lines, where an observation
    // listed in two groups counts twice.
    listing.text += FillPlaceholders(PaperText(468, "#(# réponses citées)"), {"\r\n\r\n", std::to_string(listing.listed)});
    return listing;
}

} // namespace quorin
