/*
 * Copies answers from an already stored observation into the entry fields of the one being typed;
 * the stored answers are only read. TakeValues is the way in: it commits the current box, applies
 * the choices through the dialog or directly, then refreshes the boxes and moves past the last
 * question taken. ApplyTakeValues picks the source observation and goes through the selected
 * questions, and TakeAnswerFromObservation converts one stored answer into its field. The choices
 * sit in one shared object that keeps them between calls.
 */
#include "analysis/tools/entry/TakeValues.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tools/entry/FastEntrySession.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstring>

namespace quorin::tools
{

TakeValuesChoices& TheTakeValuesChoices()
{
    static TakeValuesChoices choices;
    return choices;
}

namespace
{

// Looks at the first slot only, so an answer spread over several slots counts as empty when that
// one is 0.
bool IsAnswerEmpty(const QuestionRecord& r, const EntrySlot& f)
{
    switch (r.Type)
    {
    // For a number the empty mark is 32767, so a typed 0 counts as an answer and is kept.
    case 4: return StoredNumberOf(r, f) == 32767.0;
    case 6: return f.ownedText.empty();
    case 7: return f.codeText.empty();
    case 8: return f.dateValue == 0;
    default: return f.value == 0;
    }
}

// The key question's own entry as text, for the remembered choices. A closed
// key question gives none: the remembered or typed value is kept.
std::string KeyValueFromEntry(const SurveyDocument& doc, EntryFieldTable& table, int q, std::string value)
{
    const QuestionRecord& r = doc.Question(q);
    const EntrySlot& f = FieldOf(doc, table, q);
    if (r.Type == 6 && HasWordChar(f.ownedText.c_str()))
        value = f.ownedText;
    if (r.Type == 7 && !f.codeText.empty())
        value = f.codeText;
    if (r.Type == 8 && f.dateValue != 0 && f.dateValue != 32767.0)
        value = FormatDateValue(f.dateValue, doc.runtime[static_cast<std::size_t>(q)].dateFormatKind);
    if (r.Type == 4)
    {
        const double v = StoredNumberOf(r, f);
        // Here 0 leaves the earlier key value in place, just as 32767 does.
        if (v != 0 && v != 32767.0)
            value = FormatDecimalText(false, r.TypeNombre >= 3 ? r.NbDecimales : 0, v);
    }
    // Cut to 40 because ApplyTakeValues formats the stored answers to 40 as well; a longer key
    // could not match.
    return value.substr(0, 40);
}

} // namespace

// True when the field was written, even with an empty source answer, which under replace clears
// what was there. False when an existing answer was kept or the stored answer could not be
// reached.
bool TakeAnswerFromObservation(SurveyDocument& doc, EntryFieldTable& table, int question, int observation,
                               bool replace)
{
    const QuestionRecord& r = doc.Question(question);
    EntrySlot& first = FieldOf(doc, table, question);
    if (!replace && !IsAnswerEmpty(r, first))
        return false;
    const unsigned char* field = GetAnswerField(doc, question, observation);
    if (field == nullptr)
        return false;
    switch (r.Type)
    {
    case 4: {
        const double v = answer_layout::LoadNumericField(field, r.TypeNombre);
        // Only the member belonging to TypeNombre gets the number, the others get the no-number
        // mark, and doubleValue gets it in each case. For TypeNombre 2 and 70000, longValue and
        // doubleValue hold 70000, value holds NoNumber and floatValue 32767.
        first.value = r.TypeNombre == 1 ? static_cast<std::int32_t>(v) : NoNumber;
        first.longValue = r.TypeNombre == 2 ? static_cast<std::int32_t>(v) : NoNumber;
        first.floatValue = static_cast<float>(r.TypeNombre == 3 ? v : 32767.0);
        first.doubleValue = v;
        break;
    }
    case 6: {
        const long long length = GetOpenAnswerText(doc, question, observation);
        // GetOpenAnswerText leaves the text in the document's shared buffer, so it is copied out
        // here. A length of zero or less gives an empty text.
        first.ownedText = length > 0 ? doc.openAnswers.current.substr(0, static_cast<std::size_t>(length)) : "";
        first.value = static_cast<std::int32_t>(first.ownedText.size());
        break;
    }
    case 7: {
        std::size_t n = 0;
        // A code that fills its field has no closing zero, so the width bounds the scan: "AB12" in
        // a field of 8 gives 4, a full field gives 8.
        while (n < static_cast<std::size_t>(r.fieldWidth) && field[n] != 0)
            n++;
        first.codeText.assign(reinterpret_cast<const char*>(field), n);
        break;
    }
    case 8: first.dateValue = answer_layout::LoadDouble(field); break;
    default:
        for (int k = 0; k < EntryCountOf(doc, question); k++)
            FieldOf(doc, table, question, k).value = field[k];
        break;
    }
    return true;
}

bool ApplyTakeValues(SurveyDocument& doc, FastEntrySession& session)
{
    TakeValuesChoices& c = TheTakeValuesChoices();
    std::vector<int> marked;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.runtime[static_cast<std::size_t>(q)].selected)
            marked.push_back(q);
    if (c.sourceMode == 0)
        c.sourceObservation = doc.observationCount - 1;
    else
    {
        c.sourceObservation = -1;
        const int key = std::clamp(c.keyQuestion, 0, doc.QuestionCount() - 1);
        // The first match wins: with matches at 4 and 9 the source is 4.
        for (int i = 0; i < doc.observationCount && c.sourceObservation < 0; i++)
            if (SameFoldedText(FormatAnswer(doc, key, i, nullptr, 40), c.keyValue))
                c.sourceObservation = i;
        if (c.sourceObservation < 0)
        {
            const KeyFilterSuspension suspended;
            ShowShellMessage(0, "Aucune observation ne correspond à #='#'.", {GetQuestionListLabel(doc, key), c.keyValue});
            return false;
        }
        if (std::find(marked.begin(), marked.end(), key) == marked.end())
        {
            marked.push_back(key);
            // The key question is taken too. Sorting keeps the questions ascending, so
            // lastTakenQuestion ends on the highest one.
            std::sort(marked.begin(), marked.end());
        }
    }
    // Reached with -1 when the last observation was asked for and there is none.
    if (c.sourceObservation < 0)
        return false;
    for (int q : marked)
    {
        (void)TakeAnswerFromObservation(doc, session.Table(), q, c.sourceObservation, c.replaceExisting);
        // Type 6 also raises textsChanged, which leads to a compaction of the answers when a
        // modification window closes. A question counts as taken here even if its field was kept.
        session.MarkDirty(doc.Question(q).Type == 6);
        c.lastTakenQuestion = q;
    }
    return true;
}

void TakeValues(SurveyDocument& doc, FastEntrySession& session)
{
    TakeValuesChoices& c = TheTakeValuesChoices();
    // Stays -1 if nothing is taken, and the window then remains on the current question.
    c.lastTakenQuestion = -1;
    // The answers typed so far count as the observation's.
    session.GoToQuestion(1, session.CurrentQuestion());
    if (!c.useDirectly)
        (void)RunTakeValuesDialog(doc, session);
    else
    {
        // Read after the commit above, so a key value just typed is already in its field.
        if (c.sourceMode == 1 && c.keyQuestion >= 0 && c.keyQuestion < doc.QuestionCount())
            c.keyValue = KeyValueFromEntry(doc, session.Table(), c.keyQuestion, c.keyValue);
        (void)ApplyTakeValues(doc, session);
    }
    session.RefillCurrent();
    if (c.lastTakenQuestion < 0)
        return;
    // After question 4 comes 5; after the last question the window stays on it.
    const int next = std::min(c.lastTakenQuestion + 1, doc.QuestionCount() - 1);
    session.GoToQuestion(1, next);
}

} // namespace quorin::tools
