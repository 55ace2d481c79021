#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The values being typed in the data-entry windows: one slot per answer slot
// of the questionnaire, the category boxes of the page shown, and the shared
// value of the one answer being stored (automatic values, coding).
namespace quorin
{

struct SurveyDocument;

struct EntryRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const EntryRect&) const = default;
};

inline constexpr std::int32_t NoNumber = 32767;

struct EntrySlot
{
    EntryRect rect;
    // Category (0 none), 16-bit number (32767 none) or text length.
    std::int32_t value = 0;
    std::int32_t longValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    double dateValue = 0;
    int question = -1;
    int maxChars = 0;
    std::string codeText;
    std::string ownedText;
    int control = 0;
};

struct CategoryBox
{
    EntryRect rect;
    int checked = 0;
};

struct EntrySlots
{
    std::vector<EntrySlot> slots;
    std::vector<CategoryBox> boxes; // box k is boxes[k], from 1
    int currentCategoryCount = 0;
};

// The shared value of one answer being stored.
struct CurrentAnswerValue
{
    std::string codeText; // at most 255 characters
    std::array<unsigned char, 256> categories = {};
    int categoryCount = 0;
    double doubleValue = NoNumber;
    float floatValue = NoNumber;
    std::int32_t longValue = NoNumber;
    std::int32_t shortValue = NoNumber;
    double dateValue = 0;
};

CurrentAnswerValue& CurrentAnswer();
void ClearCurrentAnswer();

// One slot per answer slot (FirstSlot numbering), the box table (room for
// the larger of 2,551 and the slot count) and the record buffer.
void AllocEntrySlots(SurveyDocument& doc, EntrySlots& entry);
// Edit control of each slot: ranks 5000 + position, numeric, code and date
// 5050, text 5500; closed slots none.
void BindSlotControls(SurveyDocument& doc, EntrySlots& entry);
// A new observation: every slot empty (numbers 32767 in every storage form).
void EmptyEntrySlots(SurveyDocument& doc, EntrySlots& entry);
// The header of a new record for observation index: the low 16 bits of the
// index, 0, 0xFFFF, then ten zero bytes.
void SetNewRecordHeader(std::vector<unsigned char>& record, int index);
// Unpacks doc.currentRecord and doc.currentTexts into the slots.
void LoadEntrySlots(SurveyDocument& doc, EntrySlots& entry);
// Packs the slots back into doc.currentRecord and doc.currentTexts (the
// header is kept). Texts lose the file's separators ('*' '#', '|' ',', tab blank).
void PackEntrySlots(SurveyDocument& doc, const EntrySlots& entry);
// The code length a code question's format fixes (format kind 11), else 0.
int FixedCodeLength(const SurveyDocument& doc, int question);
// Field width in characters of a numeric, code or date question.
int GetFieldWidth(const SurveyDocument& doc, int question);
// The text of an open answer with the open answers file's separators replaced.
std::string CleanOpenText(const std::string& text);

} // namespace quorin
