/*
 * Creates the variables derived from the text analysis and computes their answers. A creating
 * function describes the variable in a NewTextVariable, and AppendTextVariable copies it into the
 * survey's question template and appends it. The source kind, number and source question travel in
 * the working slots of the question, where the installed computation object reads them back for an
 * observation. The lexicon and the recoding state are shared, so words must be numbered and
 * expressions stored before the append. Variables can also be deleted by name.
 */
#include "analysis/text/variables/LexicalVariables.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/exchange/TextComputations.h"
#include "analysis/document/exchange/VariableChanges.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/themes/ThematicVariables.h"
#include "analysis/text/variables/LexicalNames.h"
#include "analysis/text/variables/LexicalValues.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

namespace quorin
{

namespace
{

// Sends one observation to the function that fits its variable. The answer comes from the question
// in TextQuestionSlot, not from q, which is the variable being computed.
class LexicalComputations : public TextVariableComputations
{
public:
    void ComputeValue(SurveyDocument& doc, int kind, int q, int i, TextComputedValue& value) override
    {
        const QuestionRecord& r = doc.Question(q);
        const std::string answer = ReadAnswerText(doc, r.working[TextQuestionSlot], i);
        if (kind == ThematicComputationKind)
            ComputeThematicValue(doc, q, i, answer, value);
        else if (r.working[TextNumberSlot] == RecodeFromExpressions)
            value = ComputeExpressionCategories(r.working[TextSourceSlot], answer);
        else
            value = ComputeLexicalMeasure(ComputationLexicon(), Navigation(), r.working[TextSourceSlot],
                                          r.working[TextNumberSlot], i, answer);
    }
    void ComputeText(SurveyDocument& doc, int q, int i, std::string& text) override
    {
        const QuestionRecord& r = doc.Question(q);
        const int source = r.working[TextSourceSlot];
        // Lemmatised answers are fetched by observation number alone, so the source question is
        // not read at all.
        if (source == RecodeLemmatisedText)
        {
            text = GetLemmatisedAnswer(i);
            return;
        }
        const std::string answer = ReadAnswerText(doc, r.working[TextQuestionSlot], i);
        // This marker must be tested before the switch: kinds 6 and 7 exist in both modes, and
        // only the number slot tells them apart.
        if (r.working[TextNumberSlot] == RecodeFromExpressions)
        {
            text = BuildExpressionText(ComputationLexicon(), source, answer);
            return;
        }
        switch (source)
        {
        case RecodeCategoryText: text = BuildCategoryText(answer, r.working[TextNumberSlot]); break;
        case RecodeLinkedText: text = LinkMarkedWords(ComputationLexicon(), answer); break;
        case RecodeMainWordsText: text = BuildMainWordsText(ComputationLexicon(), answer); break;
        default: text = BuildTransformedText(ComputationLexicon(), source, i, answer); break;
        }
    }
};

// The semicolon separates the categories in their text, so a label such as "a;b" would read as
// two; it becomes "a,b".
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), ';', ',');
    return text;
}

} // namespace

TextLexicon& ComputationLexicon() { return Workshop().lexicon; }

// Empty for a question index out of range, and when the length reported is zero or negative.
std::string ReadAnswerText(SurveyDocument& doc, int q, int i)
{
    std::string text;
    if (q < 0 || q >= doc.QuestionCount())
        return text;
    const long long length = GetOpenAnswerText(doc, q, i);
    if (length > 0)
        text.assign(doc.openAnswers.current, 0, static_cast<std::size_t>(length));
    return text;
}

int AppendTextVariable(SurveyDocument& doc, const NewTextVariable& v)
{
    QuestionRecord& t = doc.questionTemplate;
    // The template is shared by the appends, so it is reset first; otherwise categories or slots
    // of the variable before could stay in it.
    CopyQuestion(*InitQuestion(), t);
    t.Type = v.type;
    t.TypeNombre = v.type == 4 ? v.typeNombre : t.TypeNombre;
    t.Variable.Set(MakeValidVariableName(v.name).c_str());
    t.Libelle.Set(v.label.substr(0, 511).c_str());
    if (v.type == 1 || v.type == 2 || v.type == 3)
    {
        // Categories are written for types 1 to 3 only. The answer limit is held between 1 and
        // 255: 0 becomes 1, 300 becomes 255.
        t.Modalites.Set(v.categories.substr(0, 10000).c_str());
        t.NbModalites = v.categoryCount;
        t.MaxReponses = std::clamp(v.maxAnswers, 1, 255);
    }
    // The slots are filled before the append, because the values are computed during it.
    t.working[TextSourceSlot] = v.source;
    t.working[TextNumberSlot] = v.number;
    t.working[TextQuestionSlot] = v.sourceQuestion;
    MakeQuestionNameUnique(doc, t);
    if (!AppendNewVariable(doc, v.computation))
        return -1;
    return doc.QuestionCount() - 1;
}

bool DeleteVariablesNamed(SurveyDocument& doc, const std::vector<std::string>& names)
{
    // One mark per question, all unchanged at first. Marking before deleting keeps the indexes
    // valid through the loop, and a name given twice just sets the same mark again.
    std::vector<int> marks(static_cast<std::size_t>(doc.QuestionCount()), VariableUnchanged);
    bool any = false;
    for (const std::string& name : names)
    {
        const int q = FindQuestionByName(doc, name);
        if (q >= 0)
        {
            marks[static_cast<std::size_t>(q)] = VariableDeleted;
            any = true;
        }
    }
    // Names that match nothing are ignored; finding none at all counts as success.
    if (!any)
        return true;
    // Without observations there are no answers to rewrite, so the questions are removed directly.
    if (doc.observationCount == 0)
    {
        RemoveDeletedVariables(doc, marks);
        return true;
    }
    return ApplyVariableChanges(doc, marks, ReformatWait);
}

std::string DescribeMarkedWords(const TextLexicon& lexicon)
{
    std::string text;
    bool cut = false;
    for (int k = 0; k < lexicon.listedCount && k < static_cast<int>(lexicon.displayOrder.size()); k++)
    {
        const int n = lexicon.displayOrder[static_cast<std::size_t>(k)];
        if (lexicon.markedCount > 0 && !lexicon.words[static_cast<std::size_t>(n)].marked)
            continue;
        const std::string word = lexicon.DisplayText(n) + ", ";
        // The separator counts towards the limit. With 245 characters already there, a word of 4
        // letters gives 251 and fits; one of 5 gives 252 and ends the list, even if a shorter word
        // follows.
        if (text.size() + word.size() >= 252)
        {
            if (!cut)
                text += "... ";
            cut = true;
            break;
        }
        text += word;
    }
    if (text.size() >= 2)
        text.resize(text.size() - 2);
    return text;
}

std::vector<std::string> RecodedExpressions()
{
    std::vector<std::string> texts;
    const bool selectedOnly = SelectedExpressionCount() > 0;
    for (int k = 0; k < ExpressionCount(); k++)
        if (!selectedOnly || IsExpressionSelected(k))
            texts.push_back(GetExpressionText(k, false));
    return texts;
}

std::string DescribeExpressions(const std::vector<std::string>& expressions)
{
    std::string text;
    for (const std::string& expression : expressions)
    {
        if (text.size() + expression.size() + 2 >= 252)
        {
            text += "... ";
            break;
        }
        text += expression + ", ";
    }
    if (text.size() >= 2)
        text.resize(text.size() - 2);
    return text;
}

namespace
{

// The categories text of the labels, each shortened by one more character
// (never below 12) until the whole fits 10,000 characters.
std::string FittedCategories(const std::vector<std::string>& labels)
{
    std::string categories;
    // With cut at 0 the labels are whole. A label of 20 characters becomes 15 at cut 5 and 12 from
    // cut 8 on. At 12 characters, 255 labels take 255 x 15 = 3,825 characters with their
    // separators, well within the limit.
    for (std::size_t cut = 0;; cut++)
    {
        categories.clear();
        for (const std::string& label : labels)
            categories += (label.size() > 12 ? label.substr(0, std::max<std::size_t>(12, label.size() - std::min(label.size(), cut))) : label) + " ; ";
        // The bound on cut ends the loop even when the labels still do not fit; AppendTextVariable
        // then cuts the text at 10,000.
        if (categories.size() <= 10000 || cut > 512)
            break;
    }
    categories.erase(std::remove(categories.begin(), categories.end(), '#'), categories.end());
    return categories;
}

void MakeYesNo(NewTextVariable& v)
{
    v.type = 1;
    v.categories = "Oui ; Non ;";
    v.categoryCount = 2;
}

// Closed multiple on the labels, as many answers as categories.
void MakeClosed(NewTextVariable& v, const std::vector<std::string>& labels)
{
    v.type = 2;
    v.categories = FittedCategories(labels);
    v.categoryCount = static_cast<int>(labels.size());
    // With no label the limit is still 1. It goes into the recoding state before the append,
    // replacing the estimate the dialog made.
    v.maxAnswers = std::clamp(v.categoryCount, 1, 255);
    Recoding().maxCategories = v.maxAnswers;
}

void MakeText(NewTextVariable& v)
{
    v.type = 6;
    v.computation = LexicalTextComputationKind;
}

// The warnings of the computation start clear.
int AppendRecoded(SurveyDocument& doc, const NewTextVariable& v)
{
    // tooManyCategories is left alone here, because the closed kinds set it just before this call.
    RecodingState& r = Recoding();
    r.repeatedWords = false;
    r.categoriesOverflow = false;
    r.mostCategoriesUsed = 1;
    return AppendTextVariable(doc, v);
}

// Expression mode: kinds 1, 3 and 4 on the recoded expressions, 6 and 7 on the list's.
int CreateExpressionVariable(SurveyDocument& doc, int question, int kind)
{
    RecodingState& r = Recoding();
    const std::string name = doc.Question(question).Variable.Get();
    NewTextVariable v;
    v.source = kind;
    v.sourceQuestion = question;
    v.number = RecodeFromExpressions;
    v.name = name.substr(0, 38) + "_R";
    // Stored before the append, since the categories are numbered by position in this list.
    r.expressions = RecodedExpressions();
    switch (kind)
    {
    case RecodeYesNo:
        MakeYesNo(v);
        v.label = "'" + name + "' : " + CurrentFilterText(true) + " (" + DescribeExpressions(r.expressions) + ")";
        break;
    case RecodeMarkedCategories:
    {
        // The flag is set while the true size is known. Cutting the stored list, and not just the
        // labels, keeps category k + 1 equal to expressions[k]: of 300 expressions, the first 255
        // remain in both.
        r.tooManyCategories = r.expressions.size() > 255;
        if (r.expressions.size() > 255)
            r.expressions.resize(255);
        std::vector<std::string> labels;
        for (const std::string& expression : r.expressions)
            labels.push_back(OneLine(expression));
        MakeClosed(v, labels);
        v.label = "Recodage de la variable '" + name + "' (les modalit\xE9s sont les expressions de la liste).";
        break;
    }
    case RecodeOccurrences:
        v.typeNombre = 2;
        v.label = "Recodage de la variable '" + name + "' (nombre d'expressions de la liste dans la r\xE9ponse)";
        break;
    case RecodeReducedText:
    case RecodeLinkedText:
        MakeText(v);
        v.label = kind == RecodeReducedText
                      ? "Recodage de la variable '" + name + "' (texte r\xE9" "duit aux expressions de la liste)"
                      : "'" + name + "' : les expressions ont \xE9t\xE9 reli\xE9" "es";
        break;
    default: return -1;
    }
    return AppendRecoded(doc, v);
}

} // namespace

// Expression mode is handed over at once. In word mode the listed words are numbered before the
// switch, so their answerFlags change even when an unknown kind returns -1.
int CreateRecodedVariable(SurveyDocument& doc, int question, int kind)
{
    if (Workshop().expressionMode)
        return CreateExpressionVariable(doc, question, kind);
    TextLexicon& lexicon = ComputationLexicon();
    RecodingState& r = Recoding();
    const std::string name = doc.Question(question).Variable.Get();
    NewTextVariable v;
    v.source = kind;
    v.sourceQuestion = question;
    v.name = name.substr(0, 38) + "_R";
    const int limit = kind == RecodeOccurrences || kind == RecodeReducedText || kind == RecodeLinkedText ||
                              kind == RecodeIntensity
                          ? 0
                          : 255;
    (void)NumberListedWords(lexicon, limit);
    switch (kind)
    {
    case RecodeYesNo:
        MakeYesNo(v);
        v.label = "'" + name + "' : " + FilterText(Navigation().filter) + " (" + DescribeMarkedWords(lexicon) + ")";
        break;
    case RecodeMarkedCategories:
    {
        std::vector<std::string> labels;
        // NumberListedWords gave out 1, 2, ... in this same display order, so keeping the words
        // that have a number puts label k at the place of number k.
        for (int k = 0; k < lexicon.listedCount && static_cast<int>(labels.size()) < 255; k++)
        {
            const int n = lexicon.displayOrder[static_cast<std::size_t>(k)];
            if (lexicon.words[static_cast<std::size_t>(n)].answerFlags != 0)
                labels.push_back(OneLine(lexicon.DisplayText(n)));
        }
        // Counted from the lexicon and not from the labels, which stop at 255 and could never
        // exceed it.
        r.tooManyCategories = (lexicon.markedCount > 0 ? lexicon.markedCount : lexicon.listedCount) > 255;
        MakeClosed(v, labels);
        v.label = "Recodage de la variable '" + name + "' (les modalit\xE9s sont des mots du lexique).";
        break;
    }
    case RecodeOccurrences:
        v.typeNombre = 2;
        v.label = "Recodage de la variable '" + name + "' (nombre de mots du lexique dans la r\xE9ponse)";
        break;
    case RecodeBanality:
    case RecodeLength:
    case RecodeRichness:
    {
        // Only the label is taken from the naming rule; the name stays the one ending in _R.
        const int nameKind = kind == RecodeBanality ? NameBanality : kind == RecodeLength ? NameLength : NameRichness;
        std::string kindLabel;
        BuildLexicalVariableName(doc, question, nameKind, "", nullptr, &kindLabel);
        v.typeNombre = kind == RecodeLength ? 2 : 4;
        v.label = kindLabel;
        break;
    }
    case RecodeIntensity:
        v.label = "'" + name + "' : intensit\xE9 lexicale de '" + DescribeMarkedWords(lexicon) + "'";
        break;
    case RecodeReducedText:
    case RecodeLinkedText:
    case RecodeMainWordsText:
        MakeText(v);
        v.label = kind == RecodeReducedText
                      ? "Recodage de la variable '" + name + "' (texte r\xE9" "duit aux mots marqu\xE9s du lexique)"
                  : kind == RecodeLinkedText ? "'" + name + "' : les mots marqu\xE9s dans le lexique ont \xE9t\xE9 reli\xE9s"
                                             : "'" + name + "' : " + "texte r\xE9" "duit aux mots les plus cit\xE9s";
        break;
    default: return -1;
    }
    return AppendRecoded(doc, v);
}

// Works on marked words only: with none marked it creates nothing, where CreateRecodedVariable
// falls back on the whole list.
int CreateWordVariables(SurveyDocument& doc, int question, int kind)
{
    TextLexicon& lexicon = ComputationLexicon();
    const std::string name = doc.Question(question).Variable.Get();
    // Numbers left from an earlier recoding are cleared on the whole lexicon, so that only the
    // words marked now carry one.
    for (LexiconWord& w : lexicon.words)
        w.answerFlags = 0;
    std::vector<int> marked;
    for (int k = 0; k < lexicon.listedCount && marked.size() < 255; k++)
    {
        const int n = lexicon.displayOrder[static_cast<std::size_t>(k)];
        if (lexicon.words[static_cast<std::size_t>(n)].marked)
        {
            marked.push_back(n);
            // The size after the push is the word's number, counted from 1, and equals the k + 1
            // stored below for its variable. If words 9 and 4 are the marked ones in display
            // order, 9 gets 1 and 4 gets 2.
            lexicon.words[static_cast<std::size_t>(n)].answerFlags = static_cast<int>(marked.size());
        }
    }
    int created = 0;
    for (std::size_t k = 0; k < marked.size(); k++)
    {
        const std::string word = lexicon.DisplayText(marked[k]);
        NewTextVariable v;
        v.source = kind;
        v.number = static_cast<int>(k + 1);
        v.sourceQuestion = question;
        v.typeNombre = kind == RecodeWordOccurrences ? 2 : 4;
        v.name = word.substr(0, 38) + (kind == RecodeWordIntensity ? "_I" : "_O");
        v.label = "'" + name + "' : " + (kind == RecodeWordIntensity ? "intensit\xE9 lexicale de '" : "nombre d'occurrences de '") + word + "'";
        // The first failure ends the loop; the variables already appended stay and are counted.
        if (AppendTextVariable(doc, v) < 0)
            break;
        created++;
    }
    return created;
}

void InstallLexicalComputations()
{
    // Static, because the service is given its address and goes on using it after this function
    // returns.
    static LexicalComputations computations;
    Service<TextVariableComputations>::Install(&computations);
}

} // namespace quorin
