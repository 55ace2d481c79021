/*
 * Finds the occurrences of a word group or an expression in the corpus blocks and turns them into
 * list lines, contexts and export text. Both searches share one walk over a block, which reads the
 * "*n*" headers for the observation number and asks a matcher for the length of each run. The
 * occurrences hold only offsets into the blocks, so the blocks must not change between a search
 * and the calls that build contexts. The contexts read the settings at each call, so new widths or
 * limits need no new search.
 */
#include "analysis/text/concordance/Concordance.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"

#include <array>
#include <cstdlib>

namespace quorin
{

namespace
{

// Blank and NUL never count as separators, even when the list itself contains blanks between its
// characters.
bool InList(const std::string& list, char c)
{
    return c != ' ' && c != 0 && list.find(c) != std::string::npos;
}

bool IsWordAt(const std::string& text, int i)
{
    return i >= 0 && i < static_cast<int>(text.size()) && CharClass(&text[static_cast<std::size_t>(i)]) == 0;
}

// Without a lexicon no word is known, so a reduced context then keeps none of its words.
bool InLexicon(const TextLexicon* lexicon, const std::string& word)
{
    return lexicon != nullptr && (ClassifyWordAt(*lexicon, word.c_str(), -1) & WordInLexicon) != 0;
}

} // namespace

bool IsEnvironmentEnd(char c, int environmentLimit)
{
    if (c == 0 || c == '*')
        return true;
    // The separator lists are searched with a normalized copy, while CR and LF are tested on the
    // character as it stands.
    char n = c;
    NormalizePunctuation(&n);
    if (environmentLimit == 2)
        return c == '\r' || c == '\n' || InList(Words().sentenceSeparators, n) || InList(Words().groupSeparators, n);
    if (environmentLimit == 3)
        return c == '\r' || c == '\n' || InList(Words().sentenceSeparators, n);
    // With another limit only NUL and '*' stop the context, so it may run over line breaks up to
    // the header of an observation.
    return false;
}

void Concordance::Reset()
{
    poleText.clear();
    occurrences.clear();
    poleObservationCount = 0;
}

std::vector<std::string> Concordance::PoleForms() const
{
    // A group's text: its label, then its members after each '='.
    std::vector<std::string> forms;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = poleText.find_first_of("=\t", start);
        std::string part = poleText.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A part starting with '#' is not searched itself: "#size=big=large" gives "big" and
        // "large", while "size=big" gives both "size" and "big". Empty parts, as between two '='
        // in a row, are dropped.
        if (!part.empty() && part[0] != '#')
            forms.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return forms;
}

namespace
{

// Walks a corpus block: its observation headers ("*n*"), and at each other
// position the run that `match` measures (its end in `end`, at least one
// past the position) kept when it is an occurrence. False once the list is full.
template <class Match>
bool CollectOccurrences(int block, const std::string& text, std::vector<ConcordanceOccurrence>& occurrences,
                        int& observations, Match match)
{
    int observation = -1;
    int rank = 0;
    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size;)
    {
        if (text[static_cast<std::size_t>(i)] == '*')
        {
            // The number is written from 1 and kept from 0: at "*12* yes" the conversion stops at
            // the second star and gives 11. Text before the first header keeps observation -1.
            observation = std::atoi(text.c_str() + i + 1) - 1;
            const std::size_t close = text.find('*', static_cast<std::size_t>(i) + 1);
            // A star that is never closed ends the walk of this block.
            i = close == std::string::npos ? size : static_cast<int>(close) + 1;
            rank = 0;
            continue;
        }
        const int start = i;
        // The loop variable is passed as the run's end, so the matcher itself moves the walk
        // forward, found or not. It must set it past the start, or the loop would not finish.
        const bool found = match(start, i);
        if (!found)
            continue;
        // The rank restarts at each header, so the first hit after a header is what counts the
        // observation once.
        if (++rank == 1)
            observations++;
        occurrences.push_back({block, start, i, observation, rank});
        // Tested after the append, so the list stops at exactly the limit and the last occurrence
        // is kept.
        if (static_cast<int>(occurrences.size()) >= ConcordanceOccurrenceLimit)
            return false;
    }
    return true;
}

} // namespace

bool Concordance::Search(const std::string& pole)
{
    occurrences.clear();
    poleObservationCount = 0;
    // Only the first 255 characters are kept and searched; later members of a long group are
    // ignored.
    poleText = pole.substr(0, 255);
    if (!HasWordChar(poleText.c_str()))
        return false;
    const std::vector<std::string> forms = PoleForms();
    // One pass over the corpus: the classes and weights of the 256 bytes are
    // read from tables, and each word compared in place with the forms.
    std::array<bool, 256> wordChar{};
    for (int c = 0; c < 256; c++)
    {
        const char ch = static_cast<char>(c);
        wordChar[static_cast<std::size_t>(c)] = CharClass(&ch) == 0;
    }
    const FoldTable weights = MakeFoldTable(Words().caseSensitive, Words().accentSensitive);
    const auto sameWord = [&weights](const char* word, int length, const std::string& form)
    {
        // Folding compares character by character, so words of different lengths can never be
        // equal.
        if (static_cast<int>(form.size()) != length)
            return false;
        for (int k = 0; k < length; k++)
            if (CompareFoldedChars(weights, static_cast<unsigned char>(word[k]),
                                   static_cast<unsigned char>(form[static_cast<std::size_t>(k)])) != 0)
                return false;
        return true;
    };
    for (int b = 0; b < static_cast<int>(blocks.size()); b++)
    {
        const std::string& text = blocks[static_cast<std::size_t>(b)];
        const int size = static_cast<int>(text.size());
        const auto isWord = [&](int at) { return wordChar[static_cast<unsigned char>(text[static_cast<std::size_t>(at)])]; };
        // A whole word is an occurrence when it is one of the forms.
        const auto wordMatch = [&](int start, int& end)
        {
            // A character outside any word is stepped over alone; a word is taken whole, so a form
            // never matches inside a longer word.
            end = start + 1;
            if (!isWord(start))
                return false;
            while (end < size && isWord(end))
                end++;
            for (const std::string& form : forms)
                if (sameWord(text.data() + start, end - start, form))
                    return true;
            return false;
        };
        // A full list ends the search but is still a success: the occurrences found so far stay
        // usable. True therefore does not mean that the corpus was read to its end, nor that
        // anything was found.
        if (!CollectOccurrences(b, text, occurrences, poleObservationCount, wordMatch))
            return true;
    }
    return true;
}

bool Concordance::SearchExpression(const std::string& expression)
{
    occurrences.clear();
    poleObservationCount = 0;
    poleText = expression.substr(0, 255);
    if (!HasWordChar(poleText.c_str()))
        return false;
    std::string marks;
    for (int b = 0; b < static_cast<int>(blocks.size()); b++)
    {
        // The marks are made afresh for each block and read at the same index as its text, so
        // marks of the previous block cannot leak into this one.
        const std::string& text = blocks[static_cast<std::size_t>(b)];
        (void)CountExpressionIn(text, marks, poleText, ResetMarks | MarkFound);
        const int size = static_cast<int>(text.size());
        const auto found = [&marks](int at) { return static_cast<unsigned char>(marks[static_cast<std::size_t>(at)]) == FoundMark; };
        // A run of found characters is one occurrence.
        const auto expressionMatch = [&](int start, int& end)
        {
            end = start + 1;
            if (!found(start))
                return false;
            // Two matches that touch, with no unmarked character between them, come out as a
            // single occurrence.
            while (end < size && found(end))
                end++;
            return true;
        };
        if (!CollectOccurrences(b, text, occurrences, poleObservationCount, expressionMatch))
            return true;
    }
    return true;
}

std::vector<std::string> Concordance::ListLines() const
{
    std::vector<std::string> lines;
    lines.reserve(occurrences.size());
    // The observation is written from 0 here, unlike the suffix and the export, which add 1.
    for (const ConcordanceOccurrence& o : occurrences)
        lines.push_back(std::to_string(o.observation) + "\t" + std::to_string(o.rank));
    return lines;
}

std::string Concordance::Header(long long tokenCount) const
{
    std::string header = "Corpus : " + std::to_string(tokenCount) + " mots";
    if (poleText.empty())
        return header;
    // Only the part before the first ':', '=' or TAB is shown, so a group "size=big=large" appears
    // as 'size'.
    const std::string pole = poleText.substr(0, poleText.find_first_of(":=\t"));
    return header + "\r\n'" + pole + "' appara\xEEt " + std::to_string(occurrences.size()) + " fois dans " +
           std::to_string(poleObservationCount) + " observations";
}

std::string Concordance::LeftContext(const ConcordanceOccurrence& o, const TextLexicon* lexicon) const
{
    const std::string& text = blocks[static_cast<std::size_t>(o.block)];
    int q = o.start;
    // Walks back at most leftChars characters and stops just after an environment end, which
    // itself stays out of the context.
    for (int passed = 0; passed < settings.leftChars && q > 0 &&
                         !IsEnvironmentEnd(text[static_cast<std::size_t>(q - 1)], settings.environmentLimit);
         passed++)
        q--;
    // Reached when the width, not an environment end, stopped the walk. With "the red house
    // stands", the pole "stands" and a width of 8, q falls on the 'd' of "red"; it moves past that
    // letter, then past the blank, leaving "house ".
    if (q > 0 && !IsEnvironmentEnd(text[static_cast<std::size_t>(q - 1)], settings.environmentLimit))
    {
        // A word cut by the width is dropped.
        if (IsWordAt(text, q) && IsWordAt(text, q - 1))
            while (q < o.start && IsWordAt(text, q))
                q++;
    }
    while (q < o.start && !IsWordAt(text, q))
        q++;
    std::string context;
    if (settings.reducedText)
    {
        // The width was already spent on the raw text, so dropping unknown words makes this
        // context shorter; it does not reach further left to replace them.
        for (int i = q; i < o.start;)
        {
            if (!IsWordAt(text, i))
            {
                i++;
                continue;
            }
            const int start = i;
            while (i < o.start && IsWordAt(text, i))
                i++;
            const std::string word = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
            if (InLexicon(lexicon, word))
                context += word + " ";
        }
    }
    else
        context = text.substr(static_cast<std::size_t>(q), static_cast<std::size_t>(o.start - q));
    // Padding goes on the left so that the pole starts in the same column on each line: "house "
    // with a width of 8 gets two blanks in front.
    if (settings.formattedLines && static_cast<int>(context.size()) < settings.leftChars)
        context.insert(0, static_cast<std::size_t>(settings.leftChars) - context.size(), ' ');
    return context;
}

std::string Concordance::RightContext(const ConcordanceOccurrence& o, const TextLexicon* lexicon) const
{
    const std::string& text = blocks[static_cast<std::size_t>(o.block)];
    const int size = static_cast<int>(text.size());
    std::string context;
    if (settings.reducedText)
    {
        context = " ";
        // An expression may end inside a word; the rest of that word is skipped so that it is not
        // taken for a word of its own.
        int i = o.end;
        while (i < size && IsWordAt(text, i))
            i++;
        // Here the width counts the kept words, unlike on the left, so the walk goes on past
        // unknown words until enough text is gathered or the environment ends.
        while (i < size && !IsEnvironmentEnd(text[static_cast<std::size_t>(i)], settings.environmentLimit) &&
               static_cast<int>(context.size()) < settings.rightChars)
        {
            if (!IsWordAt(text, i))
            {
                i++;
                continue;
            }
            const int start = i;
            while (IsWordAt(text, i))
                i++;
            const std::string word = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
            if (InLexicon(lexicon, word))
                context += word + " ";
        }
    }
    else
    {
        int end = o.end;
        for (int passed = 0; passed < settings.rightChars && end < size &&
                             !IsEnvironmentEnd(text[static_cast<std::size_t>(end)], settings.environmentLimit);
             passed++)
            end++;
        // A word cut by the width is dropped: after "stands" in "stands near it" with a width of
        // 7, the end falls between 'i' and 't' and moves back, leaving " near ". It never moves
        // back before the occurrence's end.
        if (end < size && IsWordAt(text, end))
            while (end > o.end && IsWordAt(text, end - 1))
                end--;
        context = text.substr(static_cast<std::size_t>(o.end), static_cast<std::size_t>(end - o.end));
    }
    // Sets the exact width whether or not the lines are formatted: short contexts get blanks on
    // the right, and a reduced one whose last word passed the width is cut.
    context.resize(static_cast<std::size_t>(settings.rightChars), ' ');
    return context;
}

std::string Concordance::Suffix(const ConcordanceOccurrence& o, const std::string& illustration) const
{
    // The illustration goes inside the same pair of stars as the number, as in " *12 Paris*",
    // because the drawing colours whatever stands between stars as the suffix.
    if (settings.showObservationNumber)
        return " *" + std::to_string(o.observation + 1) + (illustration.empty() ? "" : " " + illustration) + "*";
    return illustration.empty() ? std::string() : " *" + illustration + "*";
}

std::string Concordance::ExportText(const TextLexicon* lexicon) const
{
    ConcordanceExportForm form;
    form.observationNumber = settings.showObservationNumber;
    return ExportText(lexicon, form);
}

std::string Concordance::ExportText(const TextLexicon* lexicon, const ConcordanceExportForm& form) const
{
    const std::string pole = poleText.substr(0, poleText.find_first_of(":=\t"));
    std::string text =
        "\r\n\r\nConcordance du mot '" + pole + "' (" + std::to_string(occurrences.size()) + " occurrences";
    // The number of observations is given only when it differs from the number of occurrences,
    // that is when some observation holds several.
    if (poleObservationCount != static_cast<int>(occurrences.size()))
        text += " - " + std::to_string(poleObservationCount) + " observations";
    text += ")\r\n\r\n";
    for (const ConcordanceOccurrence& o : occurrences)
    {
        const std::string& block = blocks[static_cast<std::size_t>(o.block)];
        std::string left = LeftContext(o, lexicon);
        std::string right = RightContext(o, lexicon);
        const std::string found =
            block.substr(static_cast<std::size_t>(o.start), static_cast<std::size_t>(o.end - o.start));
        const std::string suffix = form.observationNumber ? " *" + std::to_string(o.observation + 1) + "*" : "";
        std::string line;
        if (form.tabulated)
        {
            (void)TrimBlanks(left, 3);
            (void)TrimBlanks(right, 3);
            line = left + "\t" + found + "\t" + right + suffix;
        }
        else
            line = left + found + right + suffix;
        // Each break becomes one blank, so an occurrence stays on one line and the columns keep
        // their width.
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
        // Removes the blanks that pad the right context when no suffix follows them.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        // Runs last, on the finished line without its CR LF; what it leaves in the line is written
        // as is.
        if (form.shapeLine)
            form.shapeLine(line);
        text += line + "\r\n";
    }
    return text;
}

bool Concordance::Export(const std::string& path, const TextLexicon* lexicon) const
{
    return AppendToFileDurably(path, ExportText(lexicon));
}

} // namespace quorin
