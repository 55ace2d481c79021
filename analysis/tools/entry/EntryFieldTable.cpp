/*
 * Keeps the answers of one observation in a flat array of slots while they are edited, and moves
 * them to and from the survey's current record. A question reaches its slots through the firstSlot
 * of its runtime entry plus an entry number, and the helpers turn a question into slots, counts
 * and widths on that basis. BuildEntryFieldTable has to run first, because it allocates the slots.
 * Loading then fills them and sets the leading header bytes aside, and packing puts both back into
 * the record.
 */
#include "analysis/tools/entry/EntryFieldTable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/AutomaticValues.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstring>

namespace quorin::tools
{

int FirstEntryOf(const SurveyDocument& doc, int question) { return doc.runtime[static_cast<std::size_t>(question)].firstSlot; }

int EntryCountOf(const SurveyDocument& doc, int question)
{
    const QuestionRecord& r = doc.Question(question);
    // A negative MaxReponses counts as 0, so a question of type 2 or 3 can have no entry at all.
    return r.Type == 2 || r.Type == 3 ? std::max(r.MaxReponses, 0) : 1;
}

EntrySlot& FieldOf(const SurveyDocument& doc, EntryFieldTable& table, int question, int k)
{
    return table.state.entry.slots[static_cast<std::size_t>(FirstEntryOf(doc, question) + k)];
}

double StoredNumberOf(const QuestionRecord& r, const EntrySlot& f)
{
    switch (r.TypeNombre)
    {
    case 1: return f.value;
    case 2: return f.longValue;
    case 3: return static_cast<double>(f.floatValue);
    default: return f.doubleValue;
    }
}

bool HasCategoryBoxes(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

int GetAnswerWidth(const SurveyDocument& doc, int question)
{
    const QuestionRecord& r = doc.Question(question);
    switch (r.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
        // The width is the number of digits of the highest category: 9 categories take one key, or
        // two with PassageTwoDigits, 12 take two and 100 take three.
        if (r.NbModalites < 10)
            return (PassageOptions() & PassageTwoDigits) ? 2 : 1;
        return r.NbModalites < 100 ? 2 : 3;
    // The same length at which BoxChanged cuts typed text, so a text answer counts as full only
    // there.
    case 6: return 32000;
    case 4:
    case 7:
    case 8: return GetFieldWidth(doc, question);
    default: return 0;
    }
}

int BuildEntryFieldTable(SurveyDocument& doc, EntryFieldTable& table)
{
    table = EntryFieldTable();
    AllocEntrySlots(doc, table.state.entry);
    EmptyEntrySlots(doc, table.state.entry);
    table.widths.assign(table.state.entry.slots.size(), 0);
    // Slots that belong to no question keep width 0.
    for (std::size_t i = 0; i < table.state.entry.slots.size(); i++)
        if (table.state.entry.slots[i].question >= 0)
            table.widths[i] = GetAnswerWidth(doc, table.state.entry.slots[i].question);
    const std::size_t questions = static_cast<std::size_t>(doc.QuestionCount());
    table.recentValues.assign(questions, std::string());
    table.recentBuilt.assign(questions, 0);
    for (int q = 0; q < doc.QuestionCount(); q++)
        table.longestLabel = std::max(table.longestLabel, static_cast<int>(GetQuestionListLabel(doc, q).size()));
    return 1;
}

void FreeEntryFieldTable(EntryFieldTable& table) { table = EntryFieldTable(); }

void UnpackRecordFields(SurveyDocument& doc, EntryFieldTable& table, int)
{
    // The record gets its full size before its header is copied; a record shorter than the header
    // gives only the bytes it has.
    doc.currentRecord.resize(static_cast<std::size_t>(doc.recordSize), 0);
    std::memcpy(table.header.data(), doc.currentRecord.data(),
                std::min(table.header.size(), doc.currentRecord.size()));
    LoadEntrySlots(doc, table.state.entry);
}

bool LoadObservationFields(SurveyDocument& doc, EntryFieldTable& table, int observation)
{
    const bool read = LoadObservationIntoEntry(doc, table.state, observation);
    std::memcpy(table.header.data(), doc.currentRecord.data(),
                std::min(table.header.size(), doc.currentRecord.size()));
    return read;
}

int PackRecordFields(SurveyDocument& doc, EntryFieldTable& table, int observation)
{
    StoreEntrySlots(doc, table.state, observation);
    table.answersChanged = true;
    // The header goes in after the slots are stored, and the index then overwrites its first two
    // bytes. Observation 70000 leaves 4464 there.
    std::memcpy(doc.currentRecord.data(), table.header.data(), std::min(table.header.size(), doc.currentRecord.size()));
    // The index is a reminder only: above 65,535 it wraps, nothing reads it as an identity.
    answer_layout::StoreUInt16(doc.currentRecord.data(), static_cast<std::uint16_t>(observation & 0xFFFF));
    return 1;
}

} // namespace quorin::tools
