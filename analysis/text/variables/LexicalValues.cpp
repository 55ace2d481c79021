/*
 * Turns one answer into the value of a new variable: a number, a set of category numbers or a
 * rewritten text. Most functions walk the answer with ForEachAnswerWord, map each word to its root
 * with AcceptedRoot and use the root's marks and counts in the lexicon. NumberListedWords must run
 * before ComputeLexicalMeasure, which reads the numbers it leaves in answerFlags. Limits,
 * expressions and overflow flags are shared through the single Recoding() state, so they carry
 * over from one answer to the next.
 */
#include "analysis/text/variables/LexicalValues.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/AnswerWords.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/navigation/NavigationFilter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>

namespace quorin
{

namespace
{

std::string Unstarred(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '*' || c == '|'; }), text.end());
    return text;
}

// Works on single-byte Latin-1 whatever the locale: 0xC9 becomes 0xE9. 0xD7 is the multiplication
// sign, which sits among the capitals but has no lower case.
char LowerLatin(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<char>(u + 32);
    return c;
}

// AcceptedRoot's result can be negative for a word that is not accepted, so it must be tested
// before indexing.
bool IsMarkedRoot(const TextLexicon& lexicon, int root)
{
    return root >= 0 && lexicon.words[static_cast<std::size_t>(root)].marked;
}

} // namespace

RecodingState& Recoding()
{
    static RecodingState state;
    return state;
}

// Gives the listed words the numbers 1, 2, 3... in display order and returns how many were
// numbered. If any word is marked, only marked ones count: of A, B and C with A and C marked, A
// gets 1, C gets 2 and B stays 0. A limit of 0 or less means no limit.
int NumberListedWords(TextLexicon& lexicon, int limit)
{
    // Clears the whole lexicon, not just the listed words; a number left from an earlier run would
    // be taken for a category.
    for (LexiconWord& w : lexicon.words)
        w.answerFlags = 0;
    int next = 0;
    for (int k = 0; k < lexicon.listedCount && k < static_cast<int>(lexicon.displayOrder.size()); k++)
    {
        LexiconWord& w = lexicon.words[static_cast<std::size_t>(lexicon.displayOrder[static_cast<std::size_t>(k)])];
        if (lexicon.markedCount > 0 && !w.marked)
            continue;
        if (limit > 0 && next >= limit)
            break;
        w.answerFlags = ++next;
    }
    return next;
}

std::string CollapseBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        // Only the space character is collapsed; tabs and line breaks pass through. Leading blanks
        // fall here, while a trailing one is removed after the loop.
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Counts all measures in one pass over the answer, then picks the one asked for by kind. Take four
// accepted words, two of them the same root with 10 occurrences, the others with 2 and 6: length
// is 4, richness 3 and banality (10 + 10 + 2 + 6) / 4 = 7. If the repeated root and one other are
// numbered, 3 of 4 words are marked and intensity is 75.
TextComputedValue ComputeLexicalMeasure(const TextLexicon& lexicon, NavigationSettings& navigation, int kind,
                                        int number, int observation, const std::string& answer)
{
    TextComputedValue value;
    RecodingState& r = Recoding();
    if (kind == RecodeYesNo)
    {
        value.categories = {MatchesObservationFilter(lexicon, navigation, observation, answer) ? 1 : 2};
        return value;
    }
    // Kept between calls on the same thread, so Start must run for each answer before Met is
    // asked.
    thread_local MetWords seen;
    seen.Start(lexicon.WordCount());
    int counted = 0, different = 0, marked = 0, ofWord = 0;
    double frequencies = 0;
    bool stop = false;
    ForEachAnswerWord(lexicon, answer, [&](const AnswerWord& word) {
        // The walk is not broken off from inside the callback; after an overflow the remaining
        // words are simply passed over.
        if (stop)
            return;
        const int root = AcceptedRoot(lexicon, word.text);
        if (root < 0)
            return;
        const LexiconWord& w = lexicon.words[static_cast<std::size_t>(root)];
        counted++;
        frequencies += w.occurrences;
        // Must be read before seen.Set below, or every word would look like a repeat.
        const bool met = seen.Met(root);
        if (!met)
            different++;
        const int n = w.answerFlags;
        // Unnumbered words carry 0, so number 0 must not match them.
        if (n == number && number != 0)
            ofWord++;
        if (n != 0)
        {
            marked++;
            if (kind == RecodeMarkedCategories || kind == RecodeMainWordCategories)
            {
                if (static_cast<int>(value.categories.size()) >= r.maxCategories + 1)
                {
                    r.categoriesOverflow = true;
                    stop = true;
                }
                else if (!met)
                {
                    value.categories.push_back(n);
                    r.mostCategoriesUsed = std::max(r.mostCategoriesUsed, static_cast<int>(value.categories.size()));
                }
                else
                    r.repeatedWords = true;
            }
        }
        seen.Set(root);
    });
    // Without an accepted word the averages and percentages would divide by zero; 32767 is given
    // instead.
    const bool none = counted == 0;
    switch (kind)
    {
    case RecodeLength: value.number = none ? 32767.0 : counted; break;
    case RecodeRichness: value.number = none ? 32767.0 : different; break;
    case RecodeBanality: value.number = none ? 32767.0 : frequencies / counted; break;
    case RecodeIntensity: value.number = none ? 32767.0 : 100.0 * marked / counted; break;
    case RecodeOccurrences: value.number = none ? 32767.0 : marked; break;
    case RecodeWordOccurrences: value.number = none ? 32767.0 : ofWord; break;
    case RecodeWordIntensity: value.number = none ? 32767.0 : 100.0 * ofWord / counted; break;
    case RecodeMainMeasures:
        // For this kind number selects the measure: 10 the mean frequency, 12 the different words,
        // anything else the count of words.
        if (number == 10)
            value.number = none ? 32767.0 : frequencies / counted;
        else
            value.number = number == 12 ? different : counted;
        break;
    default: break;
    }
    return value;
}

// Searches the answer for each expression of the shared state. Categories are positions in that
// list counted from 1, so changing its order changes their meaning.
TextComputedValue ComputeExpressionCategories(int kind, const std::string& answer)
{
    TextComputedValue value;
    RecodingState& r = Recoding();
    // Starts as "no" (2); the first expression found turns it into 1 and ends the search.
    if (kind == RecodeYesNo)
        value.categories = {2};
    std::string marks;
    int occurrences = 0;
    for (std::size_t k = 0; k < r.expressions.size(); k++)
    {
        const int n = CountExpressionIn(answer, marks, r.expressions[k], CountOnly);
        if (n == 0)
            continue;
        occurrences += n;
        if (kind == RecodeYesNo)
        {
            value.categories = {1};
            break;
        }
        if (kind != RecodeMarkedCategories)
            continue;
        // An expression found several times still gives one category; the flag records that
        // repeats were lost.
        r.repeatedWords = r.repeatedWords || n > 1;
        if (static_cast<int>(value.categories.size()) >= r.maxCategories + 1)
        {
            r.categoriesOverflow = true;
            break;
        }
        value.categories.push_back(static_cast<int>(k) + 1);
    }
    // Without a find the number keeps the default of TextComputedValue.
    if (kind == RecodeOccurrences && occurrences > 0)
        value.number = occurrences;
    r.mostCategoriesUsed = std::max(r.mostCategoriesUsed, static_cast<int>(value.categories.size()));
    return value;
}

// Marks what the expressions cover, then writes the answer out. RecodeLinkedText keeps the whole
// answer at its length and joins the words of a found expression: "une pomme de terre" gives "une
// pomme_de_terre" when "pomme de terre" is covered. Other kinds keep only the covered stretches,
// as in "bon / cher".
std::string BuildExpressionText(const TextLexicon& lexicon, int kind, const std::string& answer)
{
    std::string marks;
    for (int i = 0; i < ExpressionCount(); i++)
        (void)CountExpressionIn(answer, marks, GetExpressionText(i, false), MarkFound);
    const auto covered = [&marks](std::size_t i) { return static_cast<unsigned char>(marks[i]) == FoundMark; };
    std::string out;
    for (std::size_t i = 0; i < answer.size(); i++)
    {
        const bool separator = lexicon.CharClassOf(static_cast<unsigned char>(answer[i])) != 0;
        // Both neighbours must be covered too, so the separators at the edge of an expression stay
        // as they are.
        if (kind == RecodeLinkedText)
            out += covered(i) && separator && i > 0 && covered(i - 1) && i + 1 < answer.size() && covered(i + 1)
                       ? '_'
                       : answer[i];
        else if (covered(i))
        {
            // A new stretch after uncovered characters is set apart from the one before.
            if (!out.empty() && i > 0 && !covered(i - 1))
                out += " / ";
            out += answer[i];
        }
    }
    return out;
}

// Joins neighbouring marked words with '_': "grand chat noir" with chat and noir marked gives
// "grand chat_noir". Leading separators are dropped and a run of the same separator shrinks to
// one.
std::string LinkMarkedWords(const TextLexicon& lexicon, const std::string& answer)
{
    std::string out;
    // Position in out of the blank that may become '_'. It is set only while the last separator
    // written is a blank, and cleared by any other separator and by each word.
    std::size_t remembered = std::string::npos;
    bool seenWord = false;
    bool previousMarked = false;
    bool lastWasSeparator = false;
    char buffer[LexiconWordBuffer];
    const std::size_t length = answer.size();
    std::size_t i = 0;
    while (i < length)
    {
        const char c = answer[i];
        if (lexicon.CharClassOf(static_cast<unsigned char>(c)) != 0)
        {
            i++;
            // A skipped repeat leaves remembered alone, so two blanks between marked words still
            // link them.
            if (!seenWord || (lastWasSeparator && !out.empty() && out.back() == c))
                continue;
            out += c;
            lastWasSeparator = true;
            if (c == ' ')
                remembered = out.size() - 1;
            else
                remembered = std::string::npos;
            continue;
        }
        const std::size_t start = i;
        int n = 0;
        // Reads to the end of the word even when the buffer is full. Only the lookup uses the
        // shortened copy; the text gets the full word from the answer.
        for (; i < length && lexicon.CharClassOf(static_cast<unsigned char>(answer[i])) == 0; i++)
            if (n < LexiconWordBuffer - 1)
                buffer[n++] = answer[i];
        buffer[n] = 0;
        const bool marked = IsMarkedRoot(lexicon, AcceptedRoot(lexicon, buffer));
        if (marked && previousMarked && remembered != std::string::npos)
            out[remembered] = '_';
        out.append(answer, start, i - start);
        previousMarked = marked;
        remembered = std::string::npos;
        seenWord = true;
        lastWasSeparator = false;
    }
    return out;
}

// Rebuilds the answer from its accepted words, in lower case. RecodeLexiconText writes the words
// as met; other kinds write the display text of the root, limited to marked roots if there are
// any.
std::string BuildTransformedText(const TextLexicon& lexicon, int kind, int observation, const std::string& answer)
{
    std::string text;
    int previousClass = 0; // none before the first word
    bool cut = false;
    ForEachAnswerWord(lexicon, answer, [&](const AnswerWord& word) {
        if (cut)
            return;
        // The separator belongs to the word before, so it is held over and written ahead of the
        // next piece. A word left out still passes on its separator; the extra blanks this makes
        // are collapsed at the end.
        std::string piece = previousClass == 1 ? " " : previousClass == 2 ? ";" : previousClass == 3 ? "/" : "";
        previousClass = word.separatorClass;
        const int root = AcceptedRoot(lexicon, word.text);
        if (root >= 0)
        {
            if (kind == RecodeLexiconText)
                piece += word.text;
            else if (lexicon.markedCount == 0 || lexicon.words[static_cast<std::size_t>(root)].marked)
                piece += Unstarred(lexicon.DisplayText(root));
        }
        if (text.size() + piece.size() >= 32000)
        {
            // Stops at a whole word and makes sure the message appears once per answer.
            cut = true;
            ShowShellMessage(0,
                             "Le texte transform\xE9 (pour l'observation n\xB0 #) est trop long (plus de 32000 "
                             "caract\xE8res) et sera tronqu\xE9.",
                             {std::to_string(observation + 1)});
            return;
        }
        text += piece;
    });
    std::transform(text.begin(), text.end(), text.begin(), LowerLatin);
    return CollapseBlanks(text);
}

namespace
{

// The separators of the categorised text: blanks and the separators of the settings ('_' never).
std::array<bool, 256> CategorySeparators()
{
    std::array<bool, 256> table{};
    for (const std::string* list : {&Words().wordSeparators, &Words().groupSeparators, &Words().sentenceSeparators})
        for (char c : *list)
            table[static_cast<unsigned char>(c)] = true;
    for (char c : {' ', '\t', '\r', '\n'})
        table[static_cast<unsigned char>(c)] = true;
    // Must come last: the settings may list '_', but it ties a word to its category letter and
    // cannot split them.
    table[static_cast<unsigned char>('_')] = false;
    return table;
}

// The numbers are those of LexicalNameKind. strchr also finds the terminating null of its string,
// hence the extra test on letter.
bool KeepsLetter(int nameKind, char letter)
{
    switch (nameKind)
    {
    case 1: return letter == 'V';
    case 2: return letter == 'N';
    case 3: return letter == 'A';
    case 6: return letter == 'I' || letter == 'P';
    case 7: return std::strchr("VNABGIP", letter) != nullptr && letter != 0;
    case 9: return std::strchr("VNAIP", letter) != nullptr && letter != 0;
    default: return false;
    }
}

} // namespace

// Reads words of the form "chat_N" and drops the two-character tag. From "chat_N mange_V", kind 2
// gives " chat", with a blank before each word, while kind 7 gives "chat mange" with the
// separators kept.
std::string BuildCategoryText(const std::string& categorised, int nameKind)
{
    const std::array<bool, 256> separator = CategorySeparators();
    const bool whole = nameKind == 7 || nameKind == 9;
    std::string out;
    std::size_t i = 0;
    while (i < categorised.size())
    {
        const std::size_t start = i;
        if (separator[static_cast<unsigned char>(categorised[i])])
        {
            while (i < categorised.size() && separator[static_cast<unsigned char>(categorised[i])])
                i++;
            if (whole)
                out.append(categorised, start, i - start);
            continue;
        }
        while (i < categorised.size() && !separator[static_cast<unsigned char>(categorised[i])])
            i++;
        const std::size_t length = i - start;
        // Three characters are the least for a word, '_' and a letter; the length test also keeps
        // i - 2 inside the word. Untagged words are left out.
        if (length < 3 || categorised[i - 2] != '_' || !KeepsLetter(nameKind, categorised[i - 1]))
            continue;
        if (!whole)
            out += ' ';
        out.append(categorised, start, length - 2);
    }
    return whole ? CollapseBlanks(out) : out;
}

// Lists the answer's most frequent roots, at most importantWordCount of them. "chat chien chien"
// gives "chien chat ", or with counts the lines "chien : 2" and "chat : 1", if each root displays
// as written.
std::string BuildMainWordsText(const TextLexicon& lexicon, const std::string& answer)
{
    std::map<int, int> counts;
    std::vector<int> order;
    ForEachAnswerWord(lexicon, answer, [&](const AnswerWord& word) {
        const int root = AcceptedRoot(lexicon, word.text);
        // The test on root comes first so that unaccepted words never enter the map; a count of 0
        // before the increment means a first meeting.
        if (root >= 0 && counts[root]++ == 0)
            order.push_back(root);
    });
    // order holds the roots by first appearance, and the stable sort keeps that order among equal
    // counts.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
    std::string text;
    const RecodingState& r = Recoding();
    for (std::size_t k = 0; k < order.size() && static_cast<int>(k) < r.importantWordCount; k++)
    {
        const std::string shown = Unstarred(lexicon.DisplayText(order[k]));
        text += r.importantWordCounts ? shown + " : " + std::to_string(counts[order[k]]) + "\r\n" : shown + " ";
    }
    return text;
}

} // namespace quorin
