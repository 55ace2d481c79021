#include "analysis/tools/replace/OpenTextReplace.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/tools/replace/ReplaceValues.h"
#include "survey/answers/AnswerRecordLayout.h"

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

// The replacement without the characters that end a text in the file.
std::string StoredText(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != answer_layout::TextSeparator && c != answer_layout::ObservationEnd)
            out += c;
    return out;
}

struct TextPart
{
    std::string text;
    std::string separator; // what followed it in the file
};

} // namespace

int ReplaceInOpenTexts(SurveyDocument& doc, const ReplaceSettings& s)
{
    const std::string replacement = StoredText(s.replacement);
    const bool anyValue = s.search == "*";
    int count = 0;
    bool written = true;
    for (int i = 0; i < doc.observationCount && written; i++)
    {
        if (IsObservationSelected(doc, i) == 0 || (s.scope == 2 && (i + 1 < s.rangeFrom || i + 1 > s.rangeTo)))
            continue;
        if (!ReadObservation(doc, i))
            continue;
        const std::string& texts = doc.currentTexts;
        std::vector<TextPart> parts;
        std::size_t at = 0;
        int changed = 0;
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            if (doc.Question(q).Type != 6)
                continue;
            std::size_t end = texts.find_first_of(std::string{answer_layout::TextSeparator, answer_layout::ObservationEnd}, at);
            if (end == std::string::npos)
                end = texts.size();
            TextPart part{texts.substr(at, end - at), ""};
            if (end < texts.size() && texts[end] == answer_layout::TextSeparator)
            {
                part.separator = texts.substr(end, 1);
                at = end + 1;
            }
            else
                at = end;
            if (IsReplaceTarget(doc, s, q) && (anyValue || SameText(part.text, s.search, s.matchCase)) &&
                part.text != replacement)
            {
                part.text = replacement;
                changed++;
            }
            parts.push_back(part);
        }
        if (changed == 0)
            continue;
        std::string rebuilt;
        for (const TextPart& part : parts)
            rebuilt += part.text + part.separator;
        rebuilt += texts.substr(at);
        doc.currentTexts = rebuilt;
        doc.currentTextsChanged = true;
        written = WriteObservation(doc, i);
        doc.currentTextsChanged = false;
        count += changed;
    }
    if (!written)
        return -1;
    return CompactAnswers(doc) ? count : -1;
}

} // namespace quorin::tools
