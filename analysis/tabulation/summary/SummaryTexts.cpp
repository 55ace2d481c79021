/*
 * Gathers the figures shown for text questions and turns them into a result table, its cell texts
 * and a written comment. ComputeTextStatistics reads the answers of each type 6 question and
 * stores its figures in one map keyed by question index. LayoutTexts, TextsCellText and
 * TextsComment later read that map, so the computation has to run first; a question absent from it
 * shows zeros and an empty most frequent word. Column 0 of each table row carries the question
 * index that leads back to the map.
 */
#include "analysis/tabulation/summary/SummaryParts.h"
#include "analysis/tabulation/summary/SummaryTables.h"

#include "analysis/document/answers/TextCorpus.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <algorithm>
#include <map>

namespace quorin
{

namespace
{

// What the kind-12 columns show of one text question.
struct TextStatistics
{
    double empty = 0.0;
    double words = 0.0;
    double answers = 0.0;
    // Different answers, however often each occurs.
    double distinct = 0.0;
    // Answers given exactly once.
    double unique = 0.0;
    double highest = 0.0;
    std::string mostFrequent;
};

// Shared by the computation and the display functions. It lives as long as the program, so the
// figures stay until the next ComputeTextStatistics clears them.
std::map<int, TextStatistics>& KeptStatistics()
{
    static std::map<int, TextStatistics> kept;
    return kept;
}

// The text of each "*n* text" line of the corpus.
std::vector<std::string> CorpusAnswers(const TextCorpus& corpus)
{
    std::vector<std::string> answers;
    for (const std::string& page : corpus.pages)
    {
        std::size_t at = 0;
        while (at < page.size())
        {
            std::size_t end = page.find("\r\n", at);
            if (end == std::string::npos)
                end = page.size();
            std::string line = page.substr(at, end - at);
            at = end + 2;
            // A line "*12* good" gives "good": the text after the second star, less one leading
            // space. A line that opens with a star but has no second one becomes empty and is
            // dropped below; a line without a leading star is taken whole.
            if (line.size() > 1 && line[0] == '*')
            {
                const std::size_t close = line.find('*', 1);
                line = close == std::string::npos ? std::string() : line.substr(close + 1);
                if (!line.empty() && line[0] == ' ')
                    line.erase(0, 1);
            }
            if (!line.empty())
                answers.push_back(line);
        }
    }
    return answers;
}

// Until the word list of the text analysis is here, a word is a whole answer.
TextStatistics StatisticsOfAnswers(const std::vector<std::string>& answers, int selected)
{
    TextStatistics s;
    std::map<std::string, int> frequency;
    for (const std::string& a : answers)
        frequency[a]++;
    s.answers = static_cast<double>(answers.size());
    s.words = s.answers;
    s.empty = std::max(0.0, selected - s.answers);
    s.distinct = static_cast<double>(frequency.size());
    for (const auto& [word, n] : frequency)
    {
        if (n == 1)
            s.unique++;
        // The strict comparison keeps the first answer in the map's sorted order when several
        // share the highest frequency.
        if (n > s.highest)
        {
            s.highest = n;
            s.mostFrequent = word;
        }
    }
    return s;
}

std::string Number(double v, int decimals) { return FormatDecimalText(true, decimals, v); }

} // namespace

void ComputeTextStatistics()
{
    SurveyDocument& doc = EngineSurvey();
    KeptStatistics().clear();
    const int selected = SelectedObservationCount();
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (doc.Question(q).Type != 6)
            continue;
        TextStatistics s;
        // Any result other than 1 leaves all the figures of this question at zero. The answers are
        // copied out of the corpus, so it can be freed right after.
        if (BuildTextCorpus(doc, q, true) == 1)
            s = StatisticsOfAnswers(CorpusAnswers(TheTextCorpus()), selected);
        FreeTextCorpus();
        if (QuestionAccumulator* counts = QuestionCounts(q))
        {
            counts->stats[1] = s.words;
            counts->stats[2] = s.distinct;
            counts->stats[5] = s.empty;
        }
        KeptStatistics()[q] = s;
    }
}

void LayoutTexts(ResultTable& t, const std::vector<int>& questions)
{
    const SurveyDocument& doc = EngineSurvey();
    const char* titles[] = {"Non-%0Dréponses", "Nombre%0Dde mots", "Nombre%0Dmoyen%0Dde mots", "Nombre%0Dde mots%0Ddifférents",
                            "Nombre%0Dde mots%0Duniques", "Fréquence%0Dmaximum", "Mot le%0Dplus%0Dfréquent"};
    t.ColumnCount = 7;
    for (int j = 1; j <= 7; j++)
    {
        t.ColumnHeaders[static_cast<std::size_t>(j)] = LineBreaks(PaperText(-1, titles[j - 1]));
        // Decimals need the flag on both row and column. Each row below has it, so among these
        // columns column 3, the mean, is the one that gets them.
        t.ColumnFlags[static_cast<std::size_t>(j)] |= FlagData | (j == 3 ? FlagDecimals : 0u);
    }
    t.RowCount = static_cast<int>(questions.size());
    for (int i = 1; i <= t.RowCount; i++)
    {
        const int q = questions[static_cast<std::size_t>(i - 1)];
        t.RowLabels[static_cast<std::size_t>(i)] = GetQuestionName(doc, q);
        t.RowFlags[static_cast<std::size_t>(i)] |= FlagData | FlagDecimals;
        // TextsCellText and TextsComment find the question again through this index.
        t.Cells[i][0] = q;
        const auto found = KeptStatistics().find(q);
        const TextStatistics s = found == KeptStatistics().end() ? TextStatistics{} : found->second;
        // The mean is 0 when there are no answers, which avoids a division by zero. The last value
        // is a filler, as column 7 holds a word that TextsCellText fetches from the map.
        const double values[] = {s.empty, s.words, s.answers > 0 ? s.words / s.answers : 0.0, s.distinct, s.unique, s.highest, 0.0};
        for (int j = 1; j <= 7; j++)
            t.ShownValues[i][j] = t.Cells[i][j] = values[j - 1];
    }
}

std::string TextsCellText(const ResultTable& t, int row, int column)
{
    if (column == 7)
    {
        const auto found = KeptStatistics().find(static_cast<int>(t.Cells[row][0]));
        return found == KeptStatistics().end() ? std::string() : found->second.mostFrequent;
    }
    return Number(t.ShownValues[row][column], column == 3 ? Display().numberDecimals : 0);
}

std::string TextsComment(const ResultTable& t)
{
    const SurveyDocument& doc = EngineSurvey();
    std::string text = PaperText(-1, "Mots les plus fréquents pour chaque question :") + "\r\n";
    for (int i = 1; i <= t.RowCount; i++)
    {
        std::string name = GetQuestionName(doc, static_cast<int>(t.Cells[i][0]));
        // Pads short names to 40 bytes so that the colons line up; longer names are not cut.
        if (name.size() < 40)
            name.append(40 - name.size(), ' ');
        text += name + " : " + TextsCellText(t, i, 7) + "\r\n";
    }
    return text;
}

} // namespace quorin
