// Between the fields of the current question and the edit controls that show them.
#include "analysis/tools/entry/EntryFieldTable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/TextEditing.h"

#include <cmath>

namespace quorin::tools
{

namespace
{

// A control absent from the map reads as an empty text.
std::string EditText(const QuestionEdits& edits, int id)
{
    const auto found = edits.find(id);
    return found == edits.end() ? std::string() : found->second;
}

// A truncated value strictly inside (-limit, limit), else the missing value.
std::int32_t ValueWithin(double v, double limit, std::int32_t outside)
{
    // The limits are tested before the cast because converting a double that does not fit an int
    // is undefined. With limit 32767, 12.9 gives 12 and 32767 gives outside; a NaN fails both
    // comparisons and gives outside too.
    return v > -limit && v < limit ? static_cast<std::int32_t>(std::trunc(v)) : outside;
}

// For category 3, display 1 gives the label, 2 gives "3", and other values give "3." followed by
// the label.
std::string ClosedPiece(const SurveyDocument& doc, int question, int category, int display)
{
    if (display == 1)
        return GetCategoryLabel(doc, question, category);
    if (display == 2)
        return std::to_string(category);
    return std::to_string(category) + "." + GetCategoryLabel(doc, question, category);
}

} // namespace

// Copies the edit texts into the question's slots, converted by type but not judged: values that
// do not fit become markers which ValidateCurrentAnswer interprets later. FillQuestionEdits goes
// the other way.
void ReadQuestionEdits(const SurveyDocument& doc, EntryFieldTable& table, int question, const QuestionEdits& edits)
{
    const QuestionRecord& r = doc.Question(question);
    EntrySlot& first = FieldOf(doc, table, question);
    switch (r.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
        // Positions beyond the available boxes are not touched and keep their values.
        for (int k = 0; k < std::min(EntryCountOf(doc, question), CategoryBoxCount); k++)
        {
            const std::string text = EditText(edits, FirstCategoryBox + k);
            // An empty box is stored as 0, the value the checks take for no category.
            const double v = text.empty() ? 0 : ParseNumberText(text.c_str());
            FieldOf(doc, table, question, k).value = ValueWithin(v, 32767.0, 0);
        }
        break;
    case 4: {
        const std::string text = EditText(edits, NumberBox);
        const double v = ParseNumberText(text.c_str());
        // The same number is kept in four forms. The two integer ones fall back to NoNumber when
        // it does not fit, while doubleValue keeps it as parsed for the range check.
        first.value = ValueWithin(v, 32767.0, NoNumber);
        first.longValue = ValueWithin(v, 2147483647.0, NoNumber);
        first.doubleValue = v;
        first.floatValue = static_cast<float>(v);
        break;
    }
    case 6:
        first.ownedText = CleanOpenText(EditText(edits, TextBox));
        // For a text, value holds the length after cleaning.
        first.value = static_cast<std::int32_t>(first.ownedText.size());
        break;
    case 7: {
        const std::string text = EditText(edits, CodeOrDateBox);
        // One character less than NbCarCode is kept, so 6 keeps 5. Without the max, a negative
        // count would turn into a huge size and keep the whole text.
        first.codeText = text.substr(0, static_cast<std::size_t>(std::max(r.NbCarCode - 1, 0)));
        break;
    }
    case 8: {
        std::string text = EditText(edits, CodeOrDateBox).substr(0, 255);
        // A format kind of 0 is parsed as kind 1.
        const int kind = doc.runtime[static_cast<std::size_t>(question)].dateFormatKind;
        double value = 0;
        // When parsing fails, a negative result becomes -1, which CheckDate refuses as a bad date;
        // anything else becomes 0, an empty answer.
        if (ParseDateText(text.c_str(), kind == 0 ? 1 : kind, &value) != 0)
            value = value < 0 ? -1 : 0;
        first.dateValue = value;
        break;
    }
    default: break;
    }
}

std::string FormatNumberEntry(const SurveyDocument& doc, const EntrySlot& field, int question)
{
    const QuestionRecord& r = doc.Question(question);
    const double v = StoredNumberOf(r, field);
    if (v == 32767.0)
        return {};
    // Decimals are shown only from TypeNombre 3 upwards; the types below it are written as whole
    // numbers.
    return FormatDecimalText(false, r.TypeNombre >= 3 ? r.NbDecimales : 0, v);
}

// Gives the texts for the boxes of this question's type only; other ids are absent from the map.
// Position k of a question is read at FirstEntryOf + k in the shared slots.
QuestionEdits FillQuestionEdits(const SurveyDocument& doc, const EntryFieldTable& table, int question)
{
    const QuestionRecord& r = doc.Question(question);
    const auto& slots = table.state.entry.slots;
    const EntrySlot& first = slots[static_cast<std::size_t>(FirstEntryOf(doc, question))];
    QuestionEdits edits;
    switch (r.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
        for (int k = 0; k < std::min(EntryCountOf(doc, question), CategoryBoxCount); k++)
        {
            const int v = slots[static_cast<std::size_t>(FirstEntryOf(doc, question) + k)].value;
            // Both empty marks are shown as a blank box, so reading the box back gives 0 for
            // either.
            edits[FirstCategoryBox + k] = v == 0 || v == NoNumber ? std::string() : std::to_string(v);
        }
        break;
    case 4: edits[NumberBox] = FormatNumberEntry(doc, first, question); break;
    case 6: edits[TextBox] = first.ownedText; break;
    case 7: edits[CodeOrDateBox] = first.codeText; break;
    case 8:
        edits[CodeOrDateBox] =
            first.dateValue == 0 ? std::string() : FormatDateValue(first.dateValue, doc.runtime[static_cast<std::size_t>(question)].dateFormatKind);
        break;
    default: break;
    }
    return edits;
}

std::string QuestionTitleLine(const SurveyDocument& doc, int question)
{
    const std::string label = doc.Question(question).Libelle.Get();
    const int part = QuestionPart(doc, question);
    // A negative part means that the question belongs to none, so its label stands alone.
    if (part < 0)
        return label;
    return std::string(doc.questionnaire.parts[static_cast<std::size_t>(part)].Libelle.Get()) + " - " + label;
}

std::string FormatQuestionLine(const SurveyDocument& doc, const EntryFieldTable& table, int question, int display)
{
    std::string line = GetQuestionListLabel(doc, question);
    // Padding to the longest label lines up the answers when the questions are listed one under
    // another.
    PadWithSpaces(line, static_cast<std::size_t>(table.longestLabel));
    line += " \t ";
    const QuestionRecord& r = doc.Question(question);
    const auto& slots = table.state.entry.slots;
    const EntrySlot& first = slots[static_cast<std::size_t>(FirstEntryOf(doc, question))];
    std::string answer;
    switch (r.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
        for (int k = 0; k < EntryCountOf(doc, question); k++)
        {
            const int v = slots[static_cast<std::size_t>(FirstEntryOf(doc, question) + k)].value;
            std::string piece = v == 0 || v == NoNumber ? NonResponseText() : ClosedPiece(doc, question, v, display);
            if (k + 1 < EntryCountOf(doc, question))
                piece += ';';
            // Only whole pieces are added, and the answer stays below 255 characters; the first
            // piece that does not fit ends it. With display 2, categories 3 and 7 give "3;7".
            if (answer.size() + piece.size() >= 255)
                break;
            answer += piece;
        }
        break;
    case 4:
        answer = FormatNumberEntry(doc, first, question);
        break;
    case 6:
        // A text is shortened to 100 characters and its line breaks become spaces, so that it
        // stays on one row.
        answer = first.ownedText.substr(0, 100);
        for (char& c : answer)
            if (c == '\r' || c == '\n')
                c = ' ';
        break;
    case 7: answer = first.codeText; break;
    // Returns at once, so the wording for a date of 0 is left to FormatDateValue instead of the
    // fallback below.
    case 8: return line + FormatDateValue(first.dateValue, doc.runtime[static_cast<std::size_t>(question)].dateFormatKind);
    default: break;
    }
    return line + (answer.empty() ? NonResponseText() : answer);
}

} // namespace quorin::tools
