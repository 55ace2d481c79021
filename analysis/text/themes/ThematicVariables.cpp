/*
 * Creates, deletes and computes the thematic variables of a text question from a list of theme
 * dictionaries. CreateThematicVariables lets each theme regroup and mark the shared computation
 * lexicon in turn, copies the marked words out as flags, counts them over the answers in one pass,
 * then adds the variables theme by theme. ComputeThematicValue later receives only a variable and
 * an observation, and finds the rest in the counts held by Work(), in the main-word numbers left
 * in the lexicon and in the shared options. That is why the counting pass and the numbering come
 * before the variables that read them.
 */
#include "analysis/text/themes/ThematicVariables.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/lexicon/AnswerWords.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/themes/ThemeList.h"
#include "analysis/text/variables/LexicalNames.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <numeric>

namespace quorin
{

namespace
{

// The work values of one creation: per theme and observation the answer's
// words of the theme, per observation its accepted words, per theme its
// main words (their position + 1 in each word's answerFlags while it is computed).
struct ThemeWork
{
    // Indexed by theme, then by observation; a theme without words keeps an empty inner vector,
    // which readers take as a count of 0.
    std::vector<std::vector<int>> counts;
    // Accepted words of each observation, in any theme or none: the base of the intensity
    // percentages.
    std::vector<int> totals;
    int themes = 0;
};

// One instance shared by the creation, which fills it, and ComputeThematicValue, which has no
// parameter to receive it; so it serves one creation at a time.
ThemeWork& Work()
{
    static ThemeWork work;
    return work;
}

// One pass over the answers: per theme (its words given by members) the
// answer's words of the theme, per answer its accepted words.
void CountThemes(SurveyDocument& doc, int question, const std::vector<std::vector<char>>& members)
{
    // The outer vector of counts must already have one entry per theme, since only the inner ones
    // are sized here.
    ThemeWork& w = Work();
    const TextLexicon& lexicon = ComputationLexicon();
    const auto n = static_cast<std::size_t>(std::max(0, doc.observationCount));
    w.totals.assign(n, 0);
    for (std::size_t d = 0; d < members.size(); d++)
        w.counts[d].assign(members[d].empty() ? 0 : n, 0);
    for (std::size_t i = 0; i < n; i++)
    {
        const std::string answer = ReadAnswerText(doc, question, static_cast<int>(i));
        ForEachAnswerWord(lexicon, answer, [&](const AnswerWord& word) {
            // A word that is not accepted enters neither the total nor a theme, so it does not
            // lower the intensities.
            if (!lexicon.IsAcceptedWord(word.text))
                return;
            w.totals[i]++;
            // Each theme grouped the lexicon its own way: its words are known by their own forms.
            int root = -1;
            if (lexicon.FindWord(word.text, &root) < 0 || root < 0)
                return;
            // A word belonging to two themes counts in both, so the intensities of one answer can
            // add up to more than 100.
            for (std::size_t d = 0; d < members.size(); d++)
                if (!members[d].empty() && members[d][static_cast<std::size_t>(root)] != 0)
                    w.counts[d][i]++;
        });
    }
}

// The words of the marked entries of the lexicon (a marked group: all its
// members), one flag a word.
std::vector<char> MarkedWords(const TextLexicon& lexicon)
{
    // The flags are indexed by word number, so they are valid only while the lexicon keeps its
    // words in the same places.
    std::vector<char> marked(static_cast<std::size_t>(lexicon.WordCount()), 0);
    // The mark is read on the group's head: if a heads b and only a is marked, both get 1.
    for (int k = 0; k < lexicon.WordCount(); k++)
        marked[static_cast<std::size_t>(k)] = lexicon.words[static_cast<std::size_t>(lexicon.Root(k))].marked ? 1 : 0;
    return marked;
}

// Puts the lexicon's edits (groups, deletions, marks, their counts and the
// list's order) back as they were when the object was made.
class LexiconRestorer
{
public:
    // The words are copied whole, so their main-word numbers are put back along with the groups
    // and marks.
    explicit LexiconRestorer(TextLexicon& lexicon)
        : lexicon(lexicon), words(lexicon.words), order(lexicon.displayOrder), listed(lexicon.listedCount),
          marked(lexicon.markedCount), active(lexicon.activeWord), changed(lexicon.lexiconChanged)
    {
    }
    // Running in the destructor, this also covers the early returns taken when a variable cannot
    // be added.
    ~LexiconRestorer()
    {
        lexicon.words = std::move(words);
        lexicon.displayOrder = std::move(order);
        lexicon.listedCount = listed;
        lexicon.markedCount = marked;
        lexicon.activeWord = active;
        lexicon.lexiconChanged = changed;
    }
    // Copying is barred because a second object would restore the lexicon a second time, from
    // words already moved.
    LexiconRestorer(const LexiconRestorer&) = delete;
    LexiconRestorer& operator=(const LexiconRestorer&) = delete;

private:
    // Held by reference, so the lexicon must outlive this object.
    TextLexicon& lexicon;
    std::vector<LexiconWord> words;
    std::vector<std::int32_t> order;
    int listed;
    int marked;
    int active;
    bool changed;
};

// The marked group heads, most occurrences first, at most count of them,
// numbered in answerFlags; their labels.
std::vector<std::string> NumberMainWords(TextLexicon& lexicon, int count)
{
    std::vector<int> heads;
    for (int n = 0; n < lexicon.WordCount(); n++)
    {
        LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
        // Cleared on every word, heads or not, so that no number of the previous theme remains.
        w.answerFlags = 0;
        // Only heads are kept, so a group makes one category however many members it has.
        if (w.marked && !w.deleted && lexicon.Root(n) == n)
            heads.push_back(n);
    }
    // Equal counts are settled by sort text, which keeps the numbering the same from one run to
    // the next.
    std::stable_sort(heads.begin(), heads.end(), [&](int a, int b) {
        const int x = lexicon.words[static_cast<std::size_t>(a)].occurrences;
        const int y = lexicon.words[static_cast<std::size_t>(b)].occurrences;
        return x != y ? x > y : lexicon.SortText(a) < lexicon.SortText(b);
    });
    if (static_cast<int>(heads.size()) > count)
        heads.resize(static_cast<std::size_t>(std::max(0, count)));
    std::vector<std::string> labels;
    for (std::size_t k = 0; k < heads.size(); k++)
    {
        // Numbers start at 1 because 0 means "not a main word"; heads with 12, 7 and 3 occurrences
        // get 1, 2 and 3, and labels follow the same order.
        lexicon.words[static_cast<std::size_t>(heads[k])].answerFlags = static_cast<int>(k + 1);
        labels.push_back(lexicon.DisplayText(heads[k]));
    }
    return labels;
}

// Joins the labels with semicolons. One inside a label becomes a comma, or it would split the
// category: "a;b" and "c" give "a,b ; c ;", with the last separator kept and only the spaces after
// it trimmed.
std::string CategoryText(const std::vector<std::string>& labels)
{
    std::string text;
    for (const std::string& label : labels)
    {
        std::string clean = label;
        std::replace(clean.begin(), clean.end(), ';', ',');
        text += clean + " ; ";
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

ThemeOptions& TheThemeOptions()
{
    static ThemeOptions options;
    return options;
}

// A theme must exceed the threshold, not just reach it. With counts 5, 0, 2, 10 and a minimum of
// 20, the threshold is 20 * 10 / 100 = 2, so themes 1 and 4 remain and come out as 4, 1. With no
// minimum, a theme still needs one word.
std::vector<int> PresentThemes(const std::vector<int>& counts, int minIntensity, int mainThemeCount)
{
    const int largest = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    const int threshold = minIntensity > 0 ? minIntensity * largest / 100 : 0;
    std::vector<int> present;
    for (std::size_t d = 0; d < counts.size(); d++)
        if (counts[d] > threshold)
            present.push_back(static_cast<int>(d) + 1);
    // The stable sort leaves equal themes in list order; the cut comes after it, so the weakest
    // are dropped.
    std::stable_sort(present.begin(), present.end(), [&](int a, int b) {
        return counts[static_cast<std::size_t>(a - 1)] > counts[static_cast<std::size_t>(b - 1)];
    });
    if (mainThemeCount > 0 && static_cast<int>(present.size()) > mainThemeCount)
        present.resize(static_cast<std::size_t>(mainThemeCount));
    return present;
}

bool MarkThemeDictionaryWords(TextLexicon& lexicon, const std::string& dictionary)
{
    std::vector<std::string> lines;
    // Read before anything is changed, so a file that does not load leaves the lexicon as it was.
    if (!ReadDictionaryLines(dictionary, lines))
        return false;
    // The theme's lines are edits of a bare lexicon: its grouping lines make
    // groups (one main word each, shown by its label), the other lines mark.
    UndoAllGroups(lexicon);
    for (LexiconWord& w : lexicon.words)
        w.deleted = false;
    lexicon.ClearMarks();
    // When no edit applies the result is also false, but the lexicon has by then lost its former
    // groups, deletions and marks.
    if (ApplyDictionaryEdits(lexicon, dictionary, true) == 0)
        return false;
    // NumberMainWords ranks heads by occurrences, so these must cover the whole of the new groups.
    lexicon.SumGroupOccurrences();
    return true;
}

// Builds the names with the same function as the creation, for all three kinds of each theme and
// whatever the options now say, so variables made under other options are found too.
bool DeleteThematicVariables(SurveyDocument& doc, int question, const std::vector<std::string>& themes)
{
    std::vector<std::string> names;
    for (const std::string& theme : themes)
        for (int kind : {NameDictionaryOccurrences, NameDictionaryIntensity, NameDictionary})
        {
            std::string name;
            BuildLexicalVariableName(doc, question, kind, theme, &name, nullptr);
            names.push_back(name);
        }
    std::string present;
    BuildLexicalVariableName(doc, question, NameDictionaries, "", &present, nullptr);
    names.push_back(present);
    return DeleteVariablesNamed(doc, names);
}

std::vector<std::string> CreateThematicVariables(SurveyDocument& doc, int question,
                                                 const std::vector<std::string>& themes)
{
    const ThemeOptions& o = TheThemeOptions();
    ThemeWork& w = Work();
    w = ThemeWork{};
    w.themes = static_cast<int>(themes.size());
    w.counts.assign(themes.size(), {});
    std::vector<std::string> created;
    TextLexicon& lexicon = ComputationLexicon();
    // The themes regroup and mark the lexicon in turn; the user's own groups,
    // deletions and marks come back once the variables are computed.
    const LexiconRestorer restore(lexicon);
    // Takes the variable by value to complete its own copy, and records the name read back from
    // the document; false makes the caller stop.
    const auto append = [&](NewTextVariable v) {
        v.sourceQuestion = question;
        v.computation = ThematicComputationKind;
        const int q = AppendTextVariable(doc, v);
        if (q >= 0)
            created.push_back(doc.Question(q).Variable.Get());
        return q >= 0;
    };
    // The themes' words first (a theme that does not load has none), then their counts in one pass.
    std::vector<std::vector<char>> members(themes.size());
    for (std::size_t d = 0; d < themes.size(); d++)
        if (MarkThemeDictionaryWords(lexicon, themes[d]))
            members[d] = MarkedWords(lexicon);
    // ComputeThematicValue reads these counts, so the pass precedes the first variable added.
    CountThemes(doc, question, members);
    std::string presentCategories;
    for (std::size_t d = 0; d < themes.size(); d++)
    {
        const std::string name = ThemeName(themes[d]);
        // Added even for a theme that did not load: PresentThemes numbers themes by their place in
        // the list, and skipping one would shift the categories after it.
        presentCategories += name + " ; ";
        // Marked a second time because the lexicon still holds the edits of the last theme
        // handled, while the main words need this one's groups.
        if (members[d].empty() || !MarkThemeDictionaryWords(lexicon, themes[d]))
            continue;
        const auto make = [&](int role, int nameKind) {
            NewTextVariable v;
            v.source = role;
            v.number = static_cast<int>(d);
            BuildLexicalVariableName(doc, question, nameKind, themes[d], &v.name, &v.label);
            return v;
        };
        if ((o.bits & ThemeMainWordsVariables) != 0)
        {
            // Must come before the variable is added, since its values are looked up through the
            // numbers set here.
            const std::vector<std::string> labels = NumberMainWords(lexicon, o.mainWordCount);
            NewTextVariable v = make(ThemeMainWordsRole, NameDictionary);
            v.type = 2;
            v.categories = CategoryText(labels);
            v.categoryCount = static_cast<int>(labels.size());
            v.maxAnswers = std::max(1, v.categoryCount);
            if (!append(v))
                return created;
        }
        if ((o.bits & ThemeIntensityVariables) != 0 && !append(make(ThemeIntensityRole, NameDictionaryIntensity)))
            return created;
        if ((o.bits & ThemeOccurrenceVariables) != 0)
        {
            NewTextVariable v = make(ThemeOccurrencesRole, NameDictionaryOccurrences);
            v.typeNombre = 2;
            if (!append(v))
                return created;
        }
    }
    if ((o.bits & ThemesPresentVariable) != 0 && !themes.empty())
    {
        NewTextVariable v;
        v.source = ThemesPresentRole;
        v.number = static_cast<int>(themes.size());
        BuildLexicalVariableName(doc, question, NameDictionaries, "", &v.name, &v.label);
        v.type = o.mainThemeCount > 0 ? 3 : 2;
        while (!presentCategories.empty() && presentCategories.back() == ' ')
            presentCategories.pop_back();
        v.categories = presentCategories;
        v.categoryCount = static_cast<int>(themes.size());
        // With 3 main themes asked for, a list of 5 allows 3 answers and a list of 2 allows 2;
        // without a limit, every theme may be present.
        v.maxAnswers = o.mainThemeCount > 0 ? std::min(o.mainThemeCount, v.categoryCount) : v.categoryCount;
        (void)append(v);
    }
    w = ThemeWork{};
    return created;
}

void ComputeThematicValue(SurveyDocument& doc, int q, int i, const std::string& answer, TextComputedValue& value)
{
    const QuestionRecord& r = doc.Question(q);
    const ThemeWork& w = Work();
    const auto k = static_cast<std::size_t>(i);
    const int role = r.working[TextSourceSlot];
    const auto theme = static_cast<std::size_t>(std::max(0, r.working[TextNumberSlot]));
    // An observation outside the counted range gives 0 here and below instead of reading past the
    // vectors.
    const int total = k < w.totals.size() ? w.totals[k] : 0;
    const int count = theme < w.counts.size() && k < w.counts[theme].size() ? w.counts[theme][k] : 0;
    switch (role)
    {
    // 3 theme words out of 12 accepted give 25. An answer without accepted words gets 32767, which
    // avoids dividing by zero and keeps it apart from a true 0.
    case ThemeIntensityRole: value.number = total == 0 ? 32767.0 : 100.0 * count / total; break;
    case ThemeOccurrencesRole: value.number = total == 0 ? 32767.0 : count; break;
    case ThemeMainWordsRole:
    {
        const TextLexicon& lexicon = ComputationLexicon();
        // Works from the answer's text, not from the counts: each word leads to its group's head,
        // which carries the category number, and a category is added once, in order of first
        // appearance.
        ForEachAnswerWord(lexicon, answer, [&](const AnswerWord& word) {
            const int root = AcceptedRoot(lexicon, word.text);
            const int n = root >= 0 ? lexicon.words[static_cast<std::size_t>(root)].answerFlags : 0;
            if (n > 0 && std::find(value.categories.begin(), value.categories.end(), n) == value.categories.end())
                value.categories.push_back(n);
        });
        break;
    }
    case ThemesPresentRole:
    {
        // One entry per theme in list order, zeros included, because PresentThemes derives the
        // theme's number from its position.
        std::vector<int> counts;
        for (const std::vector<int>& c : w.counts)
            counts.push_back(k < c.size() ? c[k] : 0);
        const ThemeOptions& o = TheThemeOptions();
        value.categories = PresentThemes(counts, o.minThemeIntensity, o.mainThemeCount);
        break;
    }
    default: break;
    }
}

} // namespace quorin
