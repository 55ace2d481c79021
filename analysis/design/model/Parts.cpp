/*
 * Works out part boundaries from Premiere, the index of a part's first question. No part stores
 * its end: PartEnd derives it from the next part's start or the question count, and
 * PartQuestionCount subtracts the start from it. IsSamePart compares two FindPartContaining
 * answers, so two questions lying before every part also match.
 */
#include "analysis/design/model/Parts.h"

#include "analysis/document/SurveyDocument.h"

#include <algorithm>

namespace quorin
{

int FindPartContaining(const SurveyDocument& doc, int q)
{
    int found = -1;
    const auto& parts = doc.questionnaire.parts;
    // The scan runs on after a hit: with starts 0, 5, 5, question 6 gives part 2.
    for (std::size_t p = 0; p < parts.size(); p++)
        if (parts[p].Premiere >= 0 && parts[p].Premiere <= q)
            found = static_cast<int>(p);
    return found;
}

int PartEnd(const SurveyDocument& doc, int p)
{
    const auto& parts = doc.questionnaire.parts;
    const int next = p + 1 < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(p + 1)].Premiere
                                                             : doc.QuestionCount();
    return std::min(next, doc.QuestionCount());
}

int PartQuestionCount(const SurveyDocument& doc, int p)
{
    const auto& parts = doc.questionnaire.parts;
    if (p < 0 || p >= static_cast<int>(parts.size()))
        return -1;
    const int first = std::min(parts[static_cast<std::size_t>(p)].Premiere, doc.QuestionCount());
    // Starts out of order give 0, not a negative count.
    return std::max(0, PartEnd(doc, p) - first);
}

int IsSamePart(const SurveyDocument& doc, int q1, int q2)
{
    return FindPartContaining(doc, q1) == FindPartContaining(doc, q2) ? 1 : 0;
}

void CopyPart(const titrerec& source, titrerec& target)
{
    // The record's texts are values: assigning gives the target its own copies.
    target = source;
}

void FreeParts(SurveyDocument& doc) { doc.questionnaire.parts.clear(); }

} // namespace quorin
