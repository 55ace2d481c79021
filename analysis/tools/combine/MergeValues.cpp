/*
 * Merges closed questions into one new variable, in two stages. PrepareMergeTemplate checks the
 * choice, records it in the shared settings and describes the new variable in the question
 * template; later ComputeMerge, called by the pipeline for each record, reads those settings to
 * turn the old answers into new category codes. Labels and codes are produced by separate
 * functions that must number the categories in the same order, or answers would appear under the
 * wrong label. The settings must therefore stay unchanged between the two stages.
 */
#include "analysis/tools/combine/MergeValues.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/tools/combine/CombineSettings.h"
#include "analysis/tools/combine/CreatedLabels.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace quorin::tools
{

namespace
{

// An answer slot is one byte and 0 means no answer, which leaves the codes 1 to 255.
constexpr int MostCategories = 255;

std::vector<int> AnswersOf(const QuestionRecord& r, const unsigned char* record)
{
    std::vector<int> answers;
    // Empty slots are dropped wherever they stand, so the result may be shorter than the field, or
    // empty.
    for (int k = 0; k < r.fieldWidth; k++)
        if (record[r.fieldOffset + k] != 0)
            answers.push_back(record[r.fieldOffset + k]);
    return answers;
}

std::vector<int> Simple(const SurveyDocument& doc, const std::vector<int>& questions, const unsigned char* record)
{
    std::vector<int> list;
    // Shifts each question's codes past the categories of those before it: after a first question
    // of 3 categories, answer 1 of the second becomes 4. MergedLabels lists the labels in the same
    // order.
    int offset = 0;
    for (int q : questions)
    {
        for (int c : AnswersOf(doc.Question(q), record))
            list.push_back(offset + c);
        // Advances even when the question has no answer, since its categories still hold their
        // places.
        offset += doc.Question(q).NbModalites;
    }
    return list;
}

std::vector<int> Composed(const SurveyDocument& doc, const std::vector<int>& questions, const unsigned char* record,
                          int categoryCount)
{
    std::vector<int> list;
    for (int q : questions)
        for (int c : AnswersOf(doc.Question(q), record))
            if (c <= categoryCount && std::find(list.begin(), list.end(), c) == list.end())
                list.push_back(c);
    return list;
}

// Every combination the answers hold, numbered from 1 with the last
// variable's category changing fastest; in increasing order.
std::vector<int> Crossed(const SurveyDocument& doc, const std::vector<int>& questions, const unsigned char* record)
{
    // Numbers are built from 0, one question at a time. For questions of 3 and 4 categories
    // answered 2 and 3, 0 becomes 0 * 3 + 1 = 1, then 1 * 4 + 2 = 6, and the final + 1 gives
    // category 7.
    std::set<int> numbers = {0};
    for (int q : questions)
    {
        const int n = doc.Question(q).NbModalites;
        std::set<int> next;
        for (int c : AnswersOf(doc.Question(q), record))
            if (c >= 1 && c <= n)
                for (int before : numbers)
                    next.insert(before * n + (c - 1));
        // A question without a usable answer leaves the set empty, and it stays empty: a crossing
        // needs an answer to every question.
        numbers.swap(next);
    }
    std::vector<int> list;
    for (int number : numbers)
        list.push_back(number + 1);
    return list;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return "";
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::vector<std::string> Tokens(const std::string& values)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    // The bound includes the end of the text; the empty piece found there, as after a final ";",
    // is dropped. "1 ; oui ;" gives "1" and "oui".
    while (start <= values.size())
    {
        std::size_t end = values.find(';', start);
        if (end == std::string::npos)
            end = values.size();
        const std::string token = Trimmed(values.substr(start, end - start));
        if (!token.empty())
            tokens.push_back(token);
        start = end + 1;
    }
    return tokens;
}

std::string FusionLabel(int type)
{
    // PrepareMergeTemplate replaces the "#" with the variable names, so each of these texts must
    // contain one: replacing at a position not found would throw.
    switch (type)
    {
    case SimpleFusion: return FrenchText("Fusion simple des variables '#'");
    case ComposedFusion: return FrenchText("Fusion composée des variables '#'");
    default: return FrenchText("Fusion croisée des variables '#'");
    }
}

std::string MergeName(const SurveyDocument& doc, int type, const std::vector<int>& questions)
{
    if (questions.size() != 2)
        return "FUSION";
    // Indexed by fusion type, 1 to 4; entry 0 only fills the place before them.
    static const char joins[] = {'/', '/', ',', '&', '_'};
    const std::string a = doc.Question(questions[0]).Variable.Get();
    const std::string b = doc.Question(questions[1]).Variable.Get();
    // At most 19 characters of each name, so 39 with the joining sign.
    return a.substr(0, 19) + joins[std::clamp(type, 1, 4)] + b.substr(0, 19);
}

int CategoryCountOf(const SurveyDocument& doc, int type, const std::vector<int>& questions)
{
    // The crossed count is a product and starts at 1; the others start at 0.
    long long count = type == CrossedFusion ? 1 : 0;
    for (int q : questions)
    {
        const int n = doc.Question(q).NbModalites;
        // Simple adds the counts, composed takes the largest and crossed multiplies: 3 and 4
        // categories give 7, 4 and 12. The product is capped at 1 << 20, which prevents overflow
        // yet stays far above the 255 allowed.
        if (type == SimpleFusion)
            count += n;
        else if (type == ComposedFusion)
            count = std::max<long long>(count, n);
        else
            count = std::min<long long>(count * n, 1 << 20);
    }
    return static_cast<int>(count);
}

void CrossedLabels(const SurveyDocument& doc, const std::vector<int>& questions, std::size_t at,
                   const std::string& prefix, std::string& out)
{
    // One level of recursion per question; a label is written once all of them have contributed a
    // part.
    if (at == questions.size())
    {
        out += prefix + " ; ";
        return;
    }
    const int q = questions[at];
    // The last question varies fastest, as in Crossed: A, B crossed with x, y gives A/x, A/y, B/x,
    // B/y.
    for (int c = 1; c <= doc.Question(q).NbModalites; c++)
        CrossedLabels(doc, questions, at + 1, prefix + (at > 0 ? "/" : "") + GetCategoryLabel(doc, q, c), out);
}

std::string MergedLabels(const SurveyDocument& doc, int type, const std::vector<int>& questions)
{
    std::string text;
    if (type == CrossedFusion)
    {
        CrossedLabels(doc, questions, 0, "", text);
        return text;
    }
    if (type == ComposedFusion)
    {
        // The question with the most categories supplies the labels, the first one in case of a
        // tie. Its count equals the one CategoryCountOf gives for this type.
        int widest = questions.front();
        for (int q : questions)
            if (doc.Question(q).NbModalites > doc.Question(widest).NbModalites)
                widest = q;
        for (int c = 1; c <= doc.Question(widest).NbModalites; c++)
            text += GetCategoryLabel(doc, widest, c) + " ; ";
        return text;
    }
    for (int q : questions)
        for (int c = 1; c <= doc.Question(q).NbModalites; c++)
            text += GetCategoryLabel(doc, q, c) + " ; ";
    return text;
}

void FreshTemplate(SurveyDocument& doc)
{
    ClearPendingMarks(doc);
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
}

std::string PrepareMultiple(SurveyDocument& doc, const MergeChoice& choice)
{
    FreshTemplate(doc);
    QuestionRecord& t = doc.questionTemplate;
    t.Type = 2;
    // Each merged question becomes one category, and an observation may be marked for all of them.
    t.MaxReponses = t.NbModalites = static_cast<int>(choice.questions.size());
    std::vector<std::string> labels;
    for (int q : choice.questions)
        labels.emplace_back(choice.categoryNaming == 1 ? doc.Question(q).Libelle.Get() : doc.Question(q).Variable.Get());
    t.Modalites.Set(JoinCategoryLabels(labels).c_str());
    return "";
}

void ComputeMerge(SurveyDocument& doc, const unsigned char* record)
{
    const QuestionRecord& r = doc.Question(Pipeline().currentQuestion);
    // The limits come from the created variable itself, whose type and number of answers were set
    // in the template.
    const int limit = std::max(1, r.Type == 1 ? 1 : r.MaxReponses);
    const CombineSettings& s = Combine();
    const std::vector<int> list =
        s.fusionType == MultipleFusion
            ? MultipleMergeCategories(doc, s.selected, s.valuesToMark, record)
            : MergedCategories(doc, s.fusionType, s.selected, record, r.NbModalites, limit);
    CurrentValue& v = Pipeline().current;
    // Three bounds apply: the list, the answers allowed and the array, whose last slot is not
    // written. MultipleMergeCategories takes no limit, so this loop enforces it.
    for (std::size_t k = 0; k < list.size() && static_cast<int>(k) < limit && k + 1 < v.categories.size(); k++)
        v.categories[k] = static_cast<unsigned char>(list[k]);
}

} // namespace

int PossibleAnswers(const SurveyDocument& doc, int type, const std::vector<int>& questions)
{
    if (questions.empty())
        return 0;
    // Largest number of answers one observation could need: questions allowing 2 and 3 answers
    // give 6 when crossed and 5 when simple or composed. A multiple fusion skips the loop and
    // returns the first question's own number.
    long long n = doc.Question(questions[0]).MaxReponses;
    for (std::size_t k = 1; k < questions.size() && type != MultipleFusion; k++)
    {
        const int m = doc.Question(questions[k]).MaxReponses;
        n = type == CrossedFusion ? std::min<long long>(n * m, 1 << 20) : n + m;
    }
    return static_cast<int>(n);
}

// Returns an empty text on success, else the message to show. A refusal comes before any setting,
// the kind or the template is changed, so the previous choice survives it.
std::string PrepareMergeTemplate(SurveyDocument& doc, const MergeChoice& choice)
{
    for (int q : choice.questions)
        if (!IsClosedQuestion(doc, q))
            return FrenchText("La définition est incomplète");
    if (choice.questions.size() < 2)
        return FrenchText("La définition est incomplète");
    CombineSettings& s = Combine();
    if (choice.type == MultipleFusion)
    {
        std::string values = choice.valuesToMark.substr(0, 255);
        (void)NormalizeCategoryLabels(values);
        s.valuesToMark = values;
        s.categoryNaming = choice.categoryNaming;
    }
    const int count = CategoryCountOf(doc, choice.type, choice.questions);
    // A multiple fusion has one category per question, so this count does not concern it.
    if (choice.type != MultipleFusion && count > MostCategories)
        return FrenchText("Le nombre de modalités d'une telle fusion est supérieur au maximum");
    // ComputeMerge reads the type and the questions from here when the pipeline rewrites the
    // answers, after this function has returned.
    s.fusionType = choice.type;
    s.selected = choice.questions;
    Pipeline().combinationKind = MergeKind;
    if (choice.type == MultipleFusion)
        return PrepareMultiple(doc, choice);
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    t.Variable.Set(MergeName(doc, choice.type, choice.questions).c_str());
    std::string label = FusionLabel(choice.type);
    label.replace(label.find('#'), 1, WithVariableNames(doc, "", choice.questions));
    // The names alone are already limited to 511 characters, but the words around them add to
    // that, hence a second cut.
    t.Libelle.Set(label.substr(0, 511).c_str());
    // An empty or non-numeric entry reads as 0 and is raised to 1; "300" is lowered to 255.
    const int answers = std::clamp(std::atoi(choice.possibleAnswers.c_str()), 1, MostCategories);
    // One possible answer makes a single-answer variable, more make a multiple one.
    t.Type = answers == 1 ? 1 : 2;
    t.NbModalites = count;
    // More answers than categories would serve no purpose: 5 answers asked for 4 categories become
    // 4.
    t.MaxReponses = std::min(answers, count);
    // The list keeps the " ; " form of created variables, the last label ended by " ;".
    std::string labels = MergedLabels(doc, choice.type, choice.questions);
    // Only the blanks are removed: "A ; B ; " becomes "A ; B ;".
    while (!labels.empty() && labels.back() == ' ')
        labels.pop_back();
    // A copy is parsed because the call may rewrite its argument, while the stored list has to
    // keep its spacing. The count returned replaces the computed one.
    std::string parsed = labels;
    t.NbModalites = NormalizeCategoryLabels(parsed);
    t.Modalites.Set(labels.c_str());
    return "";
}

std::vector<int> MergedCategories(const SurveyDocument& doc, int type, const std::vector<int>& questions,
                                  const unsigned char* record, int categoryCount, int limit)
{
    std::vector<int> list;
    switch (type)
    {
    case SimpleFusion: list = Simple(doc, questions, record); break;
    case ComposedFusion: list = Composed(doc, questions, record, categoryCount); break;
    case CrossedFusion: list = Crossed(doc, questions, record); break;
    default: break;
    }
    // The surplus is cut from the end: a crossed fusion keeps its lowest category numbers, the
    // other two keep the answers met first. The multiple type gives an empty list here, having its
    // own function.
    if (static_cast<int>(list.size()) > limit)
        list.resize(static_cast<std::size_t>(std::max(0, limit)));
    return list;
}

std::vector<int> MultipleMergeCategories(const SurveyDocument& doc, const std::vector<int>& questions,
                                         const std::string& values, const unsigned char* record)
{
    const std::vector<std::string> tokens = Tokens(values);
    std::vector<int> list;
    for (std::size_t i = 0; i < questions.size(); i++)
    {
        // Only the first answer slot of each question is examined, and a question without an
        // answer there is never marked.
        const int c = OldFieldByte(doc, questions[i], record, 0);
        if (c == 0)
            continue;
        const std::string label = Trimmed(GetCategoryLabel(doc, questions[i], c));
        const std::string number = std::to_string(c);
        // A value may be a category's label or its number: "1 ; oui" marks a question whose answer
        // is code 1 or is labelled "oui". The first match ends the search, so a question is marked
        // once.
        for (const std::string& token : tokens)
            if (SameFoldedText(token, label) || token == number)
            {
                list.push_back(static_cast<int>(i) + 1);
                break;
            }
    }
    return list;
}

void RegisterMergeKinds()
{
    // Both kinds share one function, which tells the multiple fusion from the others by the fusion
    // type in the settings, not by the kind.
    RegisterKindComputation(MergeKind, ComputeMerge);
    RegisterKindComputation(MultipleMergeKind, ComputeMerge);
}

} // namespace quorin::tools
