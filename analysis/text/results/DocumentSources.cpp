/*
 * Turns the open survey into the source structures that the lexical table, the repeated segments
 * and the verbatim listing read: counts, labels, and callbacks that fetch one observation at a
 * time. Each builder first prepares the observations when the answers are not loaded. The
 * callbacks hold the document by reference and the question index by value, so the document must
 * outlive the source built on it.
 */
#include "analysis/text/results/DocumentSources.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/text/lexicon/LexiconBuild.h"

namespace quorin
{

namespace
{

bool Valid(const SurveyDocument& doc, int q) { return q >= 0 && q < static_cast<int>(doc.questions.size()); }

} // namespace

std::vector<int> ClosedQuestions(const SurveyDocument& doc)
{
    std::vector<int> closed;
    for (int q = 0; q < static_cast<int>(doc.questions.size()); q++)
        if (IsClosedQuestion(doc, q) != 0)
            closed.push_back(q);
    return closed;
}

// A bad question index or an unreadable record gives an empty list, which callers take as no
// category at all.
std::vector<int> CategoryCodes(SurveyDocument& doc, int q, int observation)
{
    std::vector<int> codes;
    if (!Valid(doc, q))
        return codes;
    const unsigned char* record = GetAnswerField(doc, -1, observation);
    if (record == nullptr)
        return codes;
    // At least one slot is read, so a width of 0 still gives one code and a width of 3 gives
    // three.
    const int slots = std::max(1, doc.Question(q).fieldWidth);
    for (int k = 0; k < slots; k++)
        codes.push_back(GetAnswerCode(doc, q, k, record, false));
    return codes;
}

LexicalTableSource DocumentTableSource(SurveyDocument& doc, int textQuestion, int criterion)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    LexicalTableSource s;
    s.observationCount = doc.observationCount;
    s.read = DocumentAnswerReader(doc, textQuestion);
    // A bad criterion leaves no category; the name below is then empty too.
    s.categoryCount = Valid(doc, criterion) ? doc.Question(criterion).NbModalites : 0;
    s.criterionCodes = [&doc, criterion](int i, std::vector<int>& codes) { codes = CategoryCodes(doc, criterion, i); };
    // The criterion's observations per category over the selection.
    s.categoryCounts.assign(static_cast<std::size_t>(s.categoryCount) + 1, 0);
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (!IsObservationSelected(doc, i))
            continue;
        const std::vector<int> codes = CategoryCodes(doc, criterion, i);
        // A 0 counts in the first slot alone: codes 3, 0, 0 add one to category 3, and 0, 0, 0 add
        // one to cell 0, hence the extra cell. Codes outside 0 to categoryCount are dropped, which
        // keeps the index inside the vector.
        for (std::size_t k = 0; k < codes.size(); k++)
            if ((k == 0 || codes[k] != 0) && codes[k] >= 0 && codes[k] <= s.categoryCount)
                s.categoryCounts[static_cast<std::size_t>(codes[k])]++;
    }
    s.categoryLabel = [&doc, criterion](int c) { return GetCategoryLabel(doc, criterion, c); };
    s.criterionName = Valid(doc, criterion) ? GetQuestionName(doc, criterion) : std::string();
    return s;
}

SegmentSource DocumentSegmentSource(SurveyDocument& doc, int textQuestion, int environmentLimit)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    SegmentSource s;
    s.observationCount = doc.observationCount;
    s.read = DocumentAnswerReader(doc, textQuestion);
    s.answersFileBytes = doc.openAnswersSize;
    s.environmentLimit = environmentLimit;
    return s;
}

VerbatimSource DocumentVerbatimSource(SurveyDocument& doc, int textQuestion, int grouping)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    VerbatimSource s;
    s.observationCount = doc.observationCount;
    s.read = DocumentAnswerReader(doc, textQuestion);
    s.questionName = Valid(doc, textQuestion) ? GetQuestionName(doc, textQuestion) : std::string();
    if (doc.selection.currentStratum != 0)
        s.stratumName = StratumName(doc, doc.selection.currentStratum);
    s.questionLabel = Valid(doc, textQuestion) ? std::string(doc.Question(textQuestion).Libelle.Get()) : std::string();
    // Without a closed grouping question the grouping fields keep their defaults.
    if (IsClosedQuestion(doc, grouping) != 0)
    {
        s.groupingCodes = [&doc, grouping](int i, std::vector<int>& codes) { codes = CategoryCodes(doc, grouping, i); };
        s.groupingCategoryCount = doc.Question(grouping).NbModalites;
        s.groupingLabel = [&doc, grouping](int c) { return GetCategoryLabel(doc, grouping, c); };
        s.groupingName = GetQuestionName(doc, grouping);
        // The same text crossed with the grouping question, so that specific words can be found
        // for each group.
        s.groupingTable = DocumentTableSource(doc, textQuestion, grouping);
    }
    return s;
}

} // namespace quorin
