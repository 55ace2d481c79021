/*
 * Packs one observation's answers into a single block that a hook library can edit in place, then
 * turns the edits into answers again. Build first gathers a draft for each question, because the
 * block's size has to be known before it is allocated, and then lays out the header, the fixed
 * entries and the names and payloads behind them. Beside the block it keeps a private list of what
 * it wrote and where. Apply takes offsets, types and lengths from that list, and from the block
 * just the apply flags and the values, which it compares with the built ones.
 */
#include "forms/hooks/HookRecord.h"

#include "forms/hooks/HookRecordLayout.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Entry addresses are computed from these constants and not from sizeof, so padding added to
// either struct must stop the build.
static_assert(sizeof(HookRecordEntry) == HOOK_ENTRY_SIZE, "a hook entry takes 24 bytes");
static_assert(sizeof(HookRecordHeader) == HOOK_HEADER_SIZE, "the hook header takes 8 bytes");

namespace {

constexpr double HookDateOffset = HOOK_DATE_OFFSET;
constexpr std::size_t HookTextMinimum = HOOK_TEXT_MIN_CAPACITY;

// What one entry needs besides the fixed part: its name and its payload.
struct HookEntryDraft
{
    int type = 0;
    int positions = 0;
    std::string name;
    std::uint64_t value = 0;
    std::string payload; // code bytes or text, without terminator
    std::uint32_t capacity = 0;
};

// The copy goes through memcpy because reading a double through an integer pointer breaks the
// aliasing rules. Bits also compare exactly: an untouched NaN equals itself, which as a double it
// would not.
std::uint64_t HookBitsOfDouble(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double HookDoubleOfBits(std::uint64_t bits)
{
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Simple answers go into value; arrays and texts go into payload with a capacity, and a capacity
// above 0 is what tells Build to place a buffer. A type without a case here keeps value 0 and no
// buffer, and ApplyEntry leaves it alone too.
HookEntryDraft HookDraftOf(const Question& question, int o)
{
    HookEntryDraft draft;
    draft.type = QuestionTypeToLegacyCode(question.GetType());
    draft.positions = question.GetPositions();
    const String name = question.GetName();
    draft.name.assign(name.GetText(), static_cast<std::size_t>(name.GetLength()));
    switch (draft.type)
    {
    case HOOK_TYPE_SINGLE:
    case HOOK_TYPE_SCALE:
        // One byte holds the code, so 300 is handed over as 44. ApplyEntry compares that byte,
        // which is why an untouched 300 survives.
        draft.value = static_cast<unsigned char>(question.GetClosedAnswer(o, 0) & 0xFF);
        break;
    case HOOK_TYPE_MULTIPLE:
    case HOOK_TYPE_ORDERED:
        for (int p = 0; p < draft.positions; ++p)
            draft.payload.push_back(static_cast<char>(question.GetClosedAnswer(o, p) & 0xFF));
        draft.capacity = static_cast<std::uint32_t>(draft.payload.size());
        break;
    case HOOK_TYPE_NUMERIC:
        draft.value = HookBitsOfDouble(question.GetNumericValue(o, -1));
        break;
    case HOOK_TYPE_TEXT:
    case HOOK_TYPE_CODE:
    {
        const String text = question.GetValueText(o, -1);
        draft.payload.assign(text.GetText(), static_cast<std::size_t>(text.GetLength()));
        // Room for the terminator is counted here: a text of 10 bytes gets 256, one of 300 bytes
        // gets 301.
        draft.capacity = static_cast<std::uint32_t>(std::max(draft.payload.size() + 1, HookTextMinimum));
        break;
    }
    case HOOK_TYPE_DATE:
    {
        // Day 730000 is handed over as 36405, while 693595 or less goes out as it stands.
        double d = question.GetNumericValue(o, -1);
        if (d > HookDateOffset)
            d -= HookDateOffset;
        draft.value = HookBitsOfDouble(d);
        break;
    }
    default: break;
    }
    return draft;
}

// Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16.
std::size_t HookAligned(std::size_t n) { return (n + 7) & ~static_cast<std::size_t>(7); }

} // namespace

std::unique_ptr<HookRecord> HookRecord::Build(const Survey& survey, int o)
{
    if (!survey.IsValidRecord(o))
        return nullptr;
    const int count = survey.GetQuestionCount();
    std::vector<HookEntryDraft> drafts;
    drafts.reserve(static_cast<std::size_t>(count));
    std::size_t size = HookAligned(HOOK_HEADER_SIZE + static_cast<std::size_t>(HOOK_ENTRY_SIZE) * count);
    // A question without a payload still adds 8 bytes here that the second loop does not use, so
    // size is an upper bound of what gets filled.
    for (int i = 0; i < count; ++i)
    {
        drafts.push_back(HookDraftOf(*survey.GetQuestion(i), o));
        // Each name, array and buffer keeps one zero byte after it.
        size += HookAligned(drafts.back().name.size() + 1) + HookAligned(drafts.back().capacity + 1);
    }
    // Offsets in the block are 32 bits wide, so a larger block could not be addressed.
    if (size > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    std::unique_ptr<HookRecord> record(new HookRecord());
    record->observation = o;
    // The zero fill supplies the terminators and the unused ends of the text buffers. The division
    // leaves no remainder, since size is a sum of multiples of 8.
    record->block.assign(size / sizeof(std::uint64_t), 0);
    unsigned char* bytes = record->Bytes();
    auto* header = reinterpret_cast<HookRecordHeader*>(bytes);
    header->observation = o;
    header->count = count;
    // Names and payloads start right after the entries: with 3 questions at 8 + 3 * 24 = 80.
    std::size_t next = HookAligned(HOOK_HEADER_SIZE + static_cast<std::size_t>(HOOK_ENTRY_SIZE) * count);
    record->entries.reserve(drafts.size());
    for (int i = 0; i < count; ++i)
    {
        HookEntryDraft& draft = drafts[static_cast<std::size_t>(i)];
        auto* fixed = reinterpret_cast<HookRecordEntry*>(bytes + HOOK_HEADER_SIZE + HOOK_ENTRY_SIZE * i);
        fixed->nameOffset = static_cast<std::uint32_t>(next);
        std::memcpy(bytes + next, draft.name.data(), draft.name.size());
        next += HookAligned(draft.name.size() + 1);
        fixed->type = draft.type;
        fixed->positions = draft.positions;
        // Set beforehand, so a hook that ignores the flag still has its changes written back.
        fixed->apply = 1;
        Entry entry;
        entry.type = draft.type;
        entry.positions = draft.positions;
        if (draft.capacity > 0)
        {
            entry.payload = static_cast<std::uint32_t>(next);
            entry.capacity = draft.capacity;
            std::memcpy(bytes + next, draft.payload.data(), draft.payload.size());
            // For arrays and texts the value field carries the buffer's offset. All 8 bytes are
            // written, and on a little-endian machine the low four are the offset field.
            draft.value = entry.payload;
            next += HookAligned(draft.capacity + 1);
        }
        std::memcpy(fixed->value.bytes, &draft.value, sizeof draft.value);
        // The values to compare against in ApplyEntry. The payload may be moved out because its
        // bytes are already in the block.
        entry.builtValue = draft.value;
        entry.builtPayload = std::move(draft.payload);
        record->entries.push_back(std::move(entry));
    }
    return record;
}

void HookRecord::Apply(Survey& survey, int o, std::vector<int>* changed)
{
    if (!survey.IsValidRecord(o))
        return;
    const int count = static_cast<int>(entries.size());
    // Both counts bound the loop, since the survey may have lost questions after Build. Indexes
    // are appended to changed, which is not cleared first.
    for (int i = 0; i < count && i < survey.GetQuestionCount(); ++i)
    {
        const auto* fixed = reinterpret_cast<const HookRecordEntry*>(Bytes() + HOOK_HEADER_SIZE + HOOK_ENTRY_SIZE * i);
        if (fixed->apply != 0 && ApplyEntry(survey, o, i, entries[static_cast<std::size_t>(i)]) && changed)
            changed->push_back(i);
    }
}

// Returns true when a setter was called, which is what puts the question into the caller's list.
bool HookRecord::ApplyEntry(Survey& survey, int o, int i, const Entry& entry)
{
    Question& question = *survey.GetQuestion(i);
    if (QuestionTypeToLegacyCode(question.GetType()) != entry.type)
        return false; // the survey changed under the record
    // The value follows four fields of 4 bytes, hence 16.
    unsigned char* value = Bytes() + HOOK_HEADER_SIZE + HOOK_ENTRY_SIZE * i + 16;
    std::uint64_t bits = 0;
    std::memcpy(&bits, value, sizeof bits);
    switch (entry.type)
    {
    case HOOK_TYPE_SINGLE:
    case HOOK_TYPE_SCALE:
        if (value[0] == static_cast<unsigned char>(entry.builtValue))
            return false;
        question.SetClosedAnswer(o, value[0], 0);
        return true;
    case HOOK_TYPE_MULTIPLE:
    case HOOK_TYPE_ORDERED:
    {
        const unsigned char* codes = Bytes() + entry.payload;
        bool any = false;
        // Just the positions whose byte changed are written, so the others keep their full codes.
        // The second bound covers a question that has fewer positions now than at Build.
        for (int p = 0; p < entry.positions && p < question.GetPositions(); ++p)
            if (codes[p] != static_cast<unsigned char>(entry.builtPayload[static_cast<std::size_t>(p)]))
            {
                question.SetClosedAnswer(o, codes[p], p);
                any = true;
            }
        return any;
    }
    case HOOK_TYPE_NUMERIC:
        if (bits == entry.builtValue)
            return false;
        question.SetNumericValue(o, HookDoubleOfBits(bits), -1);
        return true;
    case HOOK_TYPE_DATE:
        if (bits == entry.builtValue)
            return false;
        // The offset is added back after a change: 36406 becomes day 730001.
        question.SetNumericValue(o, HookDoubleOfBits(bits) + HookDateOffset, -1);
        return true;
    case HOOK_TYPE_TEXT:
    case HOOK_TYPE_CODE:
    {
        char* text = reinterpret_cast<char*>(Bytes() + entry.payload);
        // Index capacity is still inside the block, because Build reserved capacity + 1 bytes for
        // the buffer.
        text[entry.capacity] = 0; // a buffer filled to its end still ends here
        const std::size_t length = strnlen(text, entry.capacity);
        if (std::string_view(text, length) == entry.builtPayload)
            return false;
        question.SetValueText(o, String::FromBytes(text, static_cast<int>(length)), -1);
        return true;
    }
    default: return false;
    }
}
