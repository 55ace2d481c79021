#include "analysis/tabulation/counting/AnswerCodeRepair.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/io/FileHandle.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quorin
{

namespace
{

// The closed fields of a record: where they start, how many code bytes, the
// highest valid code.
struct RepairField
{
    int offset = 0;
    int slots = 1;
    int limit = 0;
    bool code = false; // a code answer: its blanks trimmed
};

std::vector<RepairField> ClosedFieldsToRepair(SurveyDocument& doc)
{
    std::vector<RepairField> fields;
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        QuestionRecord& q = doc.Question(i);
        if (q.Type == 7 && q.fieldOffset >= 0 && q.fieldWidth > 0 && q.fieldOffset + q.fieldWidth <= doc.recordSize)
            fields.push_back({q.fieldOffset, q.fieldWidth, 0, true});
        if (q.Type != 1 && q.Type != 2 && q.Type != 3 && q.Type != 5)
            continue;
        if (q.NbModalites > 255)
            q.NbModalites = 255;
        int slots = q.Type == 2 || q.Type == 3 ? std::max(1, std::min(q.MaxReponses, q.fieldWidth)) : 1;
        if (q.fieldOffset < 0 || q.fieldOffset + slots > doc.recordSize)
            continue;
        fields.push_back({q.fieldOffset, slots, std::clamp(q.NbModalites, 0, 255)});
    }
    return fields;
}

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// The code up to its width or a zero byte, without its outer blanks, zero-ended.
bool TrimCode(unsigned char* field, int width)
{
    int length = 0;
    while (length < width && field[length] != 0)
        length++;
    if (length == 0 || (!IsBlank(field[0]) && !IsBlank(field[length - 1])))
        return false;
    int first = 0;
    while (first < length && IsBlank(field[first]))
        first++;
    int last = length;
    while (last > first && IsBlank(field[last - 1]))
        last--;
    std::copy(field + first, field + last, field);
    std::fill(field + (last - first), field + length, 0);
    return true;
}

int RepairRecordCodes(unsigned char* record, const std::vector<RepairField>& fields, bool& changed)
{
    int corrected = 0;
    for (const RepairField& f : fields)
    {
        if (f.code)
        {
            changed = TrimCode(record + f.offset, f.slots) || changed;
            continue;
        }
        // Codes are packed from the first position: what follows an empty one is cleared.
        bool seenEmpty = false;
        for (int k = 0; k < f.slots; k++)
        {
            unsigned char& code = record[f.offset + k];
            if (code > f.limit || (seenEmpty && code != 0))
            {
                code = 0;
                corrected++;
                seenEmpty = true;
            }
            else if (code == 0)
                seenEmpty = true;
        }
    }
    changed = changed || corrected > 0;
    return corrected;
}

} // namespace

namespace
{

// What a record may hold without a change: the highest code of each byte of
// a one-position closed field (255 elsewhere), and the other fields (several
// positions, code answers) checked one by one.
struct RecordCheck
{
    std::vector<unsigned char> highest;
    std::vector<RepairField> others;
};

RecordCheck MakeRecordCheck(const std::vector<RepairField>& fields, int recordSize)
{
    RecordCheck check;
    check.highest.assign(static_cast<std::size_t>(recordSize), 255);
    for (const RepairField& f : fields)
    {
        if (f.code || f.slots != 1)
        {
            check.others.push_back(f);
            continue;
        }
        unsigned char& highest = check.highest[static_cast<std::size_t>(f.offset)];
        highest = std::min(highest, static_cast<unsigned char>(f.limit));
    }
    return check;
}

// True when the repair would change a byte of the record (which it may alter).
bool NeedsRepair(unsigned char* record, const RecordCheck& check)
{
    // Sixteen bytes at a time: every record of the file passes here.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const std::size_t size = check.highest.size();
    const unsigned char* highest = check.highest.data();
    Bytes above{};
    std::size_t b = 0;
    for (; b + sizeof(Bytes) <= size; b += sizeof(Bytes))
    {
        Bytes bytes;
        Bytes limits;
        std::memcpy(&bytes, record + b, sizeof bytes);
        std::memcpy(&limits, highest + b, sizeof limits);
        above |= reinterpret_cast<Bytes>(bytes > limits);
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &above, sizeof halves);
    bool outside = (halves[0] | halves[1]) != 0;
    for (; b < size; b++)
        outside = outside || record[b] > highest[b];
    if (outside)
        return true;
    bool changed = false;
    return RepairRecordCodes(record, check.others, changed) > 0 || changed;
}

// The records after the header, block by block, each repaired in the buffer;
// the bytes go to out when there is one (the header and any bytes after the
// last whole record unchanged). Without out, nothing is changed on disk and
// the pass ends at the first record that needs a change. False when the file could not be read or out
// not written.
bool PassOverRecords(FileHandle& in, std::int64_t size, const SurveyDocument& doc,
                     const std::vector<RepairField>& fields, FileReplacement* out, int& corrected, bool& changed)
{
    const int perBlock = std::max(1, SurveyDocument::AnswerBufferBytes / doc.recordSize);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(perBlock) * static_cast<std::size_t>(doc.recordSize));
    const RecordCheck check = MakeRecordCheck(fields, doc.recordSize);
    for (std::int64_t at = out ? 0 : answer_layout::HeaderSize; at < size;)
    {
        const bool header = at == 0;
        const std::int64_t want = header ? answer_layout::HeaderSize
                                         : std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), size - at);
        if (header && buffer.size() < static_cast<std::size_t>(want))
            buffer.resize(static_cast<std::size_t>(want));
        if (in.Seek(at) != at || in.Read(buffer.data(), static_cast<int>(want)) != static_cast<int>(want))
            return false;
        if (!header && out)
            for (std::int64_t r = 0; (r + 1) * doc.recordSize <= want; r++)
                corrected += RepairRecordCodes(buffer.data() + r * doc.recordSize, fields, changed);
        if (!header && !out)
            for (std::int64_t r = 0; (r + 1) * doc.recordSize <= want && !changed; r++)
                changed = NeedsRepair(buffer.data() + r * doc.recordSize, check);
        if (out && !out->Write(buffer.data(), static_cast<std::size_t>(want)))
            return false;
        if (!out && changed)
            return true;
        at += want;
    }
    return true;
}

} // namespace

int RepairAnswerCodes(SurveyDocument& doc)
{
    if (doc.recordSize <= 0 || doc.answersFileName.empty())
        return -1;
    FileHandle in;
    if (!in.OpenRead(doc.answersFileName.c_str()))
        return -1;
    const std::int64_t size = in.GetSize();
    if (size < answer_layout::HeaderSize)
        return -1;
    const std::vector<RepairField> fields = ClosedFieldsToRepair(doc);
    // A file that needs no change (the usual case, at every opening) is only
    // read: no copy of it is written to be thrown away.
    int corrected = 0;
    bool changed = false;
    if (!PassOverRecords(in, size, doc, fields, nullptr, corrected, changed))
        return -1;
    if (!changed)
        return 0;
    FileReplacement out;
    if (!out.Open(doc.answersFileName))
        return -1;
    corrected = 0;
    changed = false;
    if (!PassOverRecords(in, size, doc, fields, &out, corrected, changed))
        return -1;
    in.Close();
    if (!changed)
    {
        out.Discard();
        return 0;
    }
    if (!out.Commit())
        return -1;
    DropAnswerPage(doc);
    return corrected;
}

int AskAndRepairAnswerCodes(SurveyDocument& doc)
{
    if (doc.answersFileName.empty() || !PathExists(doc.answersFileName))
        return -1;
    MessageBuffer() = FrenchText("Des codes hors limites ont été trouvés. Corriger le fichier des réponses ?");
    // The user's data is never rewritten without their answer while debugging.
    bool& silent = SilentMode();
    const bool wasSilent = silent;
    if (IsDebugMode())
        silent = false;
    const int answer = AskYesNo(0);
    silent = wasSilent;
    if (answer != 1)
        return 0;
    DropAnswerPage(doc);
    if (CopyFileOver(doc.answersFileName + ".bak", doc.answersFileName) != 1)
        return -1;
    return RepairAnswerCodes(doc);
}

void RectifyAnswersFile(SurveyDocument& doc)
{
    if (doc.answersFileName.empty() || !PathExists(doc.answersFileName))
        return;
    const int rectified = RepairAnswerCodes(doc);
    if (rectified > 0)
        ShowShellMessage(0, "# rectifications", {std::to_string(rectified)});
    DropAnswerPage(doc);
}

} // namespace quorin
