/*
 * Replaces whole open answers, observation by observation, within the selection. The open texts of
 * an observation are stored as one string, so each is read, split into one part per open question,
 * changed, joined again and written back. Splitting and joining must stay exact inverses, since
 * whatever follows the last text is carried along unchanged.
 */
#include "analysis/tools/replace/OpenTextReplace.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/tools/replace/ReplaceValues.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorin::tools
{

namespace
{

bool SameText(const std::string& a, const std::string& b, bool matchCase)
{
    return matchCase ? a == b : SameFoldedText(a, b);
}

} // namespace

// Drops the two characters that delimit stored texts; one left in a replacement would shift the
// answers of the questions after it.
std::string StoredOpenText(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != answer_layout::TextSeparator && c != answer_layout::ObservationEnd)
            out += c;
    return out;
}

OpenTextParts SplitOpenTextParts(const SurveyDocument& doc, const std::string& texts)
{
    OpenTextParts parts;
    std::size_t at = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (doc.Question(q).Type != 6)
            continue;
        std::size_t end = texts.find_first_of(std::string{answer_layout::TextSeparator, answer_layout::ObservationEnd}, at);
        if (end == std::string::npos)
            end = texts.size();
        parts.texts.push_back(texts.substr(at, end - at));
        // A separator is stepped over but an end mark is not. Once it is reached, the remaining
        // open questions get empty texts and the mark stays at the head of rest.
        at = end < texts.size() && texts[end] == answer_layout::TextSeparator ? end + 1 : end;
    }
    parts.rest = texts.substr(std::min(at, texts.size()));
    return parts;
}

std::string JoinOpenTextParts(const OpenTextParts& parts)
{
    std::string joined;
    for (std::size_t k = 0; k < parts.texts.size(); k++)
    {
        if (k > 0)
            joined += answer_layout::TextSeparator;
        joined += parts.texts[k];
    }
    return joined + parts.rest;
}

int ReplaceInOpenTexts(SurveyDocument& doc, const ReplaceSettings& s)
{
    const std::string replacement = StoredOpenText(s.replacement);
    const bool anyValue = s.search == "*";
    int count = 0;
    bool written = true;
    for (int i = 0; i < doc.observationCount && written; i++)
    {
        // The range is given in ranks from 1, hence i + 1.
        if (IsObservationSelected(doc, i) == 0 || (s.scope == 2 && (i + 1 < s.rangeFrom || i + 1 > s.rangeTo)))
            continue;
        if (!ReadObservation(doc, i))
            continue;
        OpenTextParts parts = SplitOpenTextParts(doc, doc.currentTexts);
        int changed = 0;
        for (int q = 0, k = 0; q < doc.QuestionCount(); q++)
        {
            if (doc.Question(q).Type != 6)
                continue;
            // k advances for each open question, target or not, to stay in step with the parts.
            std::string& text = parts.texts[static_cast<std::size_t>(k++)];
            // A text already equal to the replacement is not counted, so an unchanged observation
            // is not rewritten.
            if (IsReplaceTarget(doc, s, q) && (anyValue || SameText(text, s.search, s.matchCase)) && text != replacement)
            {
                text = replacement;
                changed++;
            }
        }
        if (changed == 0)
            continue;
        const std::string rebuilt = JoinOpenTextParts(parts);
        doc.currentTexts = rebuilt;
        // The flag is raised only around the write, to have the rebuilt texts stored.
        doc.currentTextsChanged = true;
        written = WriteObservation(doc, i);
        doc.currentTextsChanged = false;
        count += changed;
    }
    if (!written)
        return -1;
    // The count is of texts, not observations, and is returned only if the final compaction
    // succeeds too.
    return CompactAnswers(doc) ? count : -1;
}

} // namespace quorin::tools
