/*
 * Moves one observation's answers between their packed form, doc.currentRecord plus
 * doc.currentTexts, and typed slots that the entry windows can edit. AllocEntrySlots comes first,
 * since it sizes the slots, the boxes and the record buffer; LoadEntrySlots or EmptyEntrySlots
 * then fill the slots and PackEntrySlots writes them back. A question finds its slots through
 * Runtime(q).firstSlot. Open texts share one string with no question numbers in it, so loading and
 * packing must walk the questions in the same order and skip the same ones.
 */
#include "analysis/document/entry/EntrySlots.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/NumberFormat.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorin
{

CurrentAnswerValue& CurrentAnswer()
{
    static CurrentAnswerValue value;
    return value;
}

void ClearCurrentAnswer() { CurrentAnswer() = CurrentAnswerValue(); }

namespace
{

// Types 2 and 3 take one slot per possible answer, so MaxReponses 4 gives 4 slots and a negative
// maximum gives 0. A type outside 1 to 8 gets 0, which makes the loops below pass over it.
int EntrySlotCount(const QuestionRecord& q)
{
    if (q.Type == 2 || q.Type == 3)
        return std::max(q.MaxReponses, 0);
    return q.Type >= 1 && q.Type <= 8 ? 1 : 0;
}

void EmptySlot(const QuestionRecord& q, EntrySlot& slot)
{
    // A type 4 question gets 32767 in each storage form, so it reads as missing whichever one
    // TypeNombre selects.
    slot.value = q.Type == 4 ? NoNumber : 0;
    slot.longValue = q.Type == 4 ? NoNumber : 0;
    slot.floatValue = q.Type == 4 ? static_cast<float>(NoNumber) : 0;
    slot.doubleValue = q.Type == 4 ? NoNumber : 0;
    slot.dateValue = 0;
    slot.codeText.clear();
    slot.ownedText.clear();
}

std::string EntryCodeFromField(const unsigned char* field, int width)
{
    // A code that fills its whole field has no closing zero, so the width must stop the scan as
    // well.
    int n = 0;
    while (n < width && field[n] != 0)
        n++;
    return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(n));
}

} // namespace

void AllocEntrySlots(SurveyDocument& doc, EntrySlots& entry)
{
    entry.slots.assign(static_cast<std::size_t>(doc.slotCount), EntrySlot());
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        int first = doc.Runtime(q).firstSlot;
        for (int k = 0; k < EntrySlotCount(doc.Question(q)); k++)
            if (first + k < doc.slotCount)
            {
                EntrySlot& slot = entry.slots[static_cast<std::size_t>(first + k)];
                slot.question = q;
                const QuestionRecord& r = doc.Question(q);
                if (r.Type == 3)
                    slot.maxChars = r.NbModalites > 9 ? 2 : 1;
                else if (r.Type == 4 || r.Type == 7 || r.Type == 8)
                    slot.maxChars = GetFieldWidth(doc, q) + 1;
            }
    }
    // Boxes are numbered from 1, so one extra element leaves index 0 unused: with 3000 slots the
    // table has 3001 entries, and with few slots 2552.
    entry.boxes.assign(static_cast<std::size_t>(std::max(2551, doc.slotCount) + 1), CategoryBox());
    entry.currentCategoryCount = 0;
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    doc.currentTexts.clear();
}

void BindSlotControls(SurveyDocument& doc, EntrySlots& entry)
{
    for (auto& slot : entry.slots)
    {
        // An element that no question claimed still has question -1 and can't index the questions.
        if (slot.question < 0)
            continue;
        int type = doc.Question(slot.question).Type;
        // The loop must take slots by reference, because the rank comes from the element's
        // address: with firstSlot 12, element 14 has rank 2 and, for type 3, control 5002.
        int rank = static_cast<int>(&slot - entry.slots.data()) - doc.Runtime(slot.question).firstSlot;
        slot.control = type == 3 ? 5000 + rank : (type == 4 || type == 7 || type == 8) ? 5050 : type == 6 ? 5500 : 0;
    }
}

void EmptyEntrySlots(SurveyDocument& doc, EntrySlots& entry)
{
    for (auto& slot : entry.slots)
        if (slot.question >= 0)
            EmptySlot(doc.Question(slot.question), slot);
}

void SetNewRecordHeader(std::vector<unsigned char>& record, int index)
{
    if (record.size() < answer_layout::RecordHeaderSize)
        record.resize(answer_layout::RecordHeaderSize, 0);
    std::fill(record.begin(), record.begin() + answer_layout::RecordHeaderSize, 0);
    // Index 70000 is stored as 4464. Bytes 2 and 3 keep the zeros written just above.
    answer_layout::StoreUInt16(record.data(), static_cast<std::uint16_t>(index & 0xFFFF));
    answer_layout::StoreUInt16(record.data() + 4, 0xFFFF);
}

void LoadEntrySlots(SurveyDocument& doc, EntrySlots& entry)
{
    doc.currentRecord.resize(static_cast<std::size_t>(doc.recordSize), 0);
    const std::string& texts = doc.currentTexts;
    std::size_t at = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        int first = doc.Runtime(q).firstSlot;
        if (first >= static_cast<int>(entry.slots.size()))
            continue;
        EntrySlot& slot = entry.slots[static_cast<std::size_t>(first)];
        const unsigned char* field = doc.currentRecord.data() + r.fieldOffset;
        EmptySlot(r, slot);
        switch (r.Type)
        {
        case 1:
        case 2:
        case 3:
        case 5:
            for (int k = 0; k < EntrySlotCount(r) && first + k < static_cast<int>(entry.slots.size()); k++)
                entry.slots[static_cast<std::size_t>(first + k)].value = field[k];
            break;
        case 4: {
            // Just the form chosen by TypeNombre is filled; the others keep the 32767 set by
            // EmptySlot.
            double v = answer_layout::LoadNumericField(field, r.TypeNombre);
            if (r.TypeNombre == 1)
                slot.value = static_cast<std::int32_t>(v);
            else if (r.TypeNombre == 2)
                slot.longValue = static_cast<std::int32_t>(v);
            else if (r.TypeNombre == 3)
                slot.floatValue = static_cast<float>(v);
            else
                slot.doubleValue = v;
            break;
        }
        case 6: {
            std::size_t end = at;
            while (end < texts.size() && texts[end] != answer_layout::TextSeparator &&
                   texts[end] != answer_layout::ObservationEnd)
                end++;
            slot.ownedText = texts.substr(std::min(at, texts.size()), end - std::min(at, end));
            slot.value = static_cast<std::int32_t>(slot.ownedText.size());
            // The position steps over a separator but stays on the end mark, so further text
            // questions read as empty. With "ab|cd*" the first text ends at 2, the second runs
            // from 3 to 5, and a third gets nothing.
            at = end < texts.size() && texts[end] == answer_layout::TextSeparator ? end + 1 : end;
            break;
        }
        case 7: slot.codeText = EntryCodeFromField(field, r.fieldWidth); break;
        case 8: slot.dateValue = answer_layout::LoadDouble(field); break;
        default: break;
        }
    }
}

std::string CleanOpenText(const std::string& text)
{
    std::string out = text;
    // Each replacement swaps one character for one, so the length holds. A separator left inside
    // an answer would make LoadEntrySlots split it and shift the texts after it.
    for (char& c : out)
    {
        if (c == answer_layout::ObservationEnd)
            c = '#';
        else if (c == answer_layout::TextSeparator)
            c = ',';
        else if (c == '\t')
            c = ' ';
    }
    return out;
}

void PackEntrySlots(SurveyDocument& doc, const EntrySlots& entry)
{
    doc.currentRecord.resize(static_cast<std::size_t>(doc.recordSize), 0);
    std::string texts;
    bool anyText = false;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        int first = doc.Runtime(q).firstSlot;
        if (first >= static_cast<int>(entry.slots.size()))
            continue;
        const EntrySlot& slot = entry.slots[static_cast<std::size_t>(first)];
        unsigned char* field = doc.currentRecord.data() + r.fieldOffset;
        switch (r.Type)
        {
        case 1:
        case 2:
        case 3:
        case 5:
            // A category takes one byte of the record, hence the clamp: 300 would be stored as 255
            // and -1 as 0.
            for (int k = 0; k < EntrySlotCount(r) && first + k < static_cast<int>(entry.slots.size()); k++)
                field[k] = static_cast<unsigned char>(
                    std::clamp(entry.slots[static_cast<std::size_t>(first + k)].value, 0, 255));
            break;
        case 4: {
            double v = r.TypeNombre == 1   ? slot.value
                       : r.TypeNombre == 2 ? slot.longValue
                       : r.TypeNombre == 3 ? static_cast<double>(slot.floatValue)
                                           : slot.doubleValue;
            answer_layout::StoreNumericField(field, r.TypeNombre, v);
            break;
        }
        case 6:
            // Empty texts still count, so that positions hold: "ab", an empty text and "c" become
            // "ab||c*".
            if (anyText)
                texts += answer_layout::TextSeparator;
            texts += CleanOpenText(slot.ownedText);
            anyText = true;
            break;
        case 7: {
            std::memset(field, 0, static_cast<std::size_t>(r.fieldWidth));
            // At most fieldWidth - 1 characters are copied, so a zero from the fill above still
            // ends the code: a 10-byte field holds 9.
            std::size_t n = std::min(slot.codeText.size(), static_cast<std::size_t>(std::max(r.fieldWidth - 1, 0)));
            std::memcpy(field, slot.codeText.data(), n);
            break;
        }
        case 8: answer_layout::StoreDouble(field, slot.dateValue); break;
        default: break;
        }
    }
    doc.currentTexts = anyText ? texts + answer_layout::ObservationEnd : std::string();
}

int FixedCodeLength(const SurveyDocument& doc, int question)
{
    if (question < 0 || question >= doc.QuestionCount() || doc.Question(question).Type != 7)
        return 0;
    if (doc.runtime[static_cast<std::size_t>(question)].dateFormatKind != 11)
        return 0;
    return doc.Question(question).Format.GetLength();
}

int GetFieldWidth(const SurveyDocument& doc, int question)
{
    if (question < 0 || question >= doc.QuestionCount())
        return 0;
    const QuestionRecord& r = doc.Question(question);
    if (r.Type == 8)
    {
        static const int Widths[] = {10, 10, 7, 6, 9, 20};
        int kind = doc.runtime[static_cast<std::size_t>(question)].dateFormatKind;
        return kind >= 0 && kind < 6 ? Widths[kind] : 10;
    }
    if (r.Type == 7)
    {
        int fixed = FixedCodeLength(doc, question);
        return fixed > 0 ? fixed : r.NbCarCode - 1;
    }
    if (r.Type != 4)
        return 0;
    if (r.TypeNombre == 3 || r.TypeNombre == 4)
        return 15;
    // Without a maximum, five digits cover 32767 and ten cover 2147483647, the limits
    // StoreTypedNumber accepts.
    if (r.MaxNombre == NoNumber)
        return r.TypeNombre == 1 ? 5 : 10;
    int width = DigitCount(static_cast<long long>(std::fabs(r.MaxNombre)));
    // A negative minimum adds room for the sign: a range of -10 to 250 gives 3 digits plus 1.
    return width + (r.MinNombre < 0 && r.MinNombre != NoNumber ? 1 : 0);
}

} // namespace quorin
