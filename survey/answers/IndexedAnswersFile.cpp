// The indexed answers file: a header, a table of record offsets and records
// that may lie anywhere after the table, so that one observation is saved by
// appending it and repointing its entry.
#include "survey/Survey.h"

#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/io/IoSettings.h"
#include "core/time/DateTime.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFile.h"
#include "survey/answers/FileByteOrder.h"
#include "survey/SurveyMessages.h"
#include "ui/texts/StringID.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

constexpr double TicksPerDay = 864000000000.0;
constexpr int FixedHeaderPart = 15;
constexpr int CountsPart = 28;
constexpr int MinimumCapacity = 1024;
constexpr std::int64_t MaxOffset = std::numeric_limits<std::uint32_t>::max();

using filebytes::Append;
using filebytes::Load;

bool ReadAt(FileHandle& file, std::int64_t offset, void* buffer, int n)
{
    return file.Seek(offset) == offset && file.Read(buffer, n) == n;
}

std::int32_t CapacityFor(std::int32_t count)
{
    std::int32_t capacity = MinimumCapacity;
    while (capacity <= count && capacity < (1 << 30))
        capacity *= 2;
    return capacity;
}

bool IsPowerOfTwo(std::int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// What the program writes: the 32 bytes of Survey::RecordHeader, by kind.
const std::pair<std::uint8_t, std::uint8_t> OwnDescriptions[] = {{1, 4}, {2, 8}, {3, 8}, {4, 8},
                                                                  {5, 1}, {6, 1}, {7, 2}};

std::uint64_t LoadUnsigned(const unsigned char* bytes, int width)
{
    switch (width)
    {
    case 1: return bytes[0];
    case 2: return Load<std::uint16_t>(bytes);
    case 4: return Load<std::uint32_t>(bytes);
    case 8: return Load<std::uint64_t>(bytes);
    default: return 0;
    }
}

void StorePrefixValue(Survey::RecordHeader& h, int kind, std::uint64_t v)
{
    switch (kind)
    {
    case 1: h.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); break;
    case 2:
    case 3:
    case 4: h.words[kind - 2] = static_cast<std::int64_t>(v); break;
    case 5: h.byte = static_cast<std::uint8_t>(v); break;
    case 6: h.status = static_cast<std::uint8_t>(v); break;
    case 7: h.flag = static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); break;
    default: break; // a kind this program does not know is read and dropped
    }
}

// The first 15 + 2p bytes, then the counts and times, then (when asked) the
// question descriptions.
std::string HeaderBytes(const Survey::IndexedHeader& h, const Questions* questions)
{
    int p = static_cast<int>(h.descriptions.size());
    std::string out;
    out.append(reinterpret_cast<const char*>(h.version), 4);
    out.append(reinterpret_cast<const char*>(h.reserved), 4);
    out.push_back(1);
    out.push_back(1);
    Append(out, h.headerSize);
    Append(out, h.prefixSize);
    out.push_back(static_cast<char>(p));
    for (const auto& d : h.descriptions)
    {
        out.push_back(static_cast<char>(d.first));
        out.push_back(static_cast<char>(d.second));
    }
    Append(out, h.count);
    Append(out, h.capacity);
    Append(out, h.created);
    Append(out, h.modified);
    Append(out, h.questionCount);
    if (questions)
    {
        for (const Question* q : *questions)
        {
            out.push_back(static_cast<char>(QuestionTypeToIndexedByte(q->GetType())));
            Append(out, static_cast<std::uint16_t>(q->GetIndexedValueSize()));
        }
    }
    return out;
}

bool WriteHeaderBytes(FileHandle& file, const Survey::IndexedHeader& h, const Questions* questions)
{
    std::string out = HeaderBytes(h, questions);
    return file.WriteAll(out.data(), out.size());
}

// The whole file replaced at once, so that a save cut at any moment leaves
// the old file or the new one.
bool WriteWholeFile(Survey& survey, const File& path)
{
    DurableFileWriter out;
    return out.Open(path) && survey.WriteIndexedHeader(out) && survey.WriteIndexedRecords(out) && out.Commit();
}

} // namespace

std::uint32_t Question::WriteIndexedValue(std::string& out, int o, std::int64_t textOffset) const
{
    if (IsClosed())
    {
        for (int p = 0; p < positions; p++)
            Append(out, static_cast<std::int16_t>(CodeAt(o, p)));
        return 0;
    }
    switch (type)
    {
    case TypeNumeric:
    {
        double v = values.GetNumber(o);
        bool missing = v == MissingNumber;
        out.push_back(missing ? 1 : 0);
        Append(out, missing ? 0.0 : v);
        return 0;
    }
    case TypeDate:
    {
        double days = values.GetNumber(o);
        bool missing = days == 0 || !std::isfinite(days);
        out.push_back(missing ? 1 : 0);
        Append(out, missing ? std::int64_t{0} : static_cast<std::int64_t>(std::trunc(days * TicksPerDay)));
        return 0;
    }
    case TypeText:
    case TypeCode:
    {
        std::uint32_t length = static_cast<std::uint32_t>(TextAt(o).ToUTF8().GetLength());
        Append(out, static_cast<std::uint32_t>(textOffset));
        Append(out, length);
        return length;
    }
    default: return 0;
    }
}

void Question::WriteIndexedText(std::string& out, int o) const
{
    if (type != TypeText && type != TypeCode)
        return;
    String bytes = TextAt(o).ToUTF8();
    out.append(bytes.GetText(), static_cast<std::size_t>(bytes.GetLength()));
}

void Question::SetValueFromIndexedRecord(int o, const unsigned char* field, std::uint32_t& offset,
                                         std::uint32_t& length)
{
    offset = 0;
    length = 0;
    if (IsClosed())
    {
        for (int p = 0; p < positions; p++)
            values.SetCode(o, p, Load<std::int16_t>(field + 2 * p));
        return;
    }
    switch (type)
    {
    case TypeNumeric:
    {
        double v = Load<double>(field + 1);
        values.SetNumber(o, field[0] != 0 || !std::isfinite(v) ? MissingNumber : v);
        break;
    }
    case TypeDate:
    {
        std::int64_t ticks = Load<std::int64_t>(field + 1);
        values.SetNumber(o, field[0] != 0 ? 0 : static_cast<double>(ticks) / TicksPerDay);
        break;
    }
    case TypeText:
    case TypeCode:
        offset = Load<std::uint32_t>(field);
        length = Load<std::uint32_t>(field + 4);
        break;
    default: break;
    }
}

void Question::ReadText(FileHandle& file, int o, std::uint32_t offset, std::uint32_t length)
{
    if (type != TypeText && type != TypeCode)
        return;
    values.ClearText(o);
    if (length == 0 || static_cast<std::int64_t>(offset) + length > file.GetSize())
        return;
    std::vector<char> bytes(length);
    if (!ReadAt(file, offset, bytes.data(), static_cast<int>(length)))
        return;
    // Texts are stored in UTF-8; the questions hold them in the code page.
    String text;
    text.AppendBytes(bytes.data(), static_cast<int>(length));
    StoreText(o, text.FromUTF8());
}

void Survey::FillIndexedHeader()
{
    IndexedHeader& h = indexedHeader;
    std::memcpy(h.version, "1.1", 4);
    h.descriptions.assign(std::begin(OwnDescriptions), std::end(OwnDescriptions));
    int prefix = 0;
    for (const auto& d : h.descriptions)
        prefix += d.second;
    h.prefixSize = static_cast<std::uint16_t>(prefix);
    h.count = recordCount;
    h.capacity = CapacityFor(recordCount);
    DateTime now;
    if (h.created == 0)
        h.created = now.ToTicks();
    h.modified = now.ToTicks();
    h.questionCount = GetCount();
    int p = static_cast<int>(h.descriptions.size());
    h.headerSize = static_cast<std::uint16_t>(FixedHeaderPart + 2 * p + CountsPart + 3 * h.questionCount);
}

bool Survey::WriteIndexedHeader(FileHandle& file)
{
    FillIndexedHeader();
    return WriteHeaderBytes(file, indexedHeader, this);
}

bool Survey::WriteIndexedHeader(DurableFileWriter& file)
{
    FillIndexedHeader();
    std::string out = HeaderBytes(indexedHeader, this);
    return file.Write(out.data(), out.size());
}

bool Survey::ReadIndexedHeader(FileHandle& file)
{
    IndexedHeader h;
    unsigned char fixed[FixedHeaderPart];
    if (file.Read(fixed, FixedHeaderPart) != FixedHeaderPart)
        return false;
    std::memcpy(h.version, fixed, 4);
    std::memcpy(h.reserved, fixed + 4, 4);
    h.headerSize = Load<std::uint16_t>(fixed + 10);
    h.prefixSize = Load<std::uint16_t>(fixed + 12);
    int p = static_cast<std::int8_t>(fixed[14]);
    if (p < 0)
        return false;
    std::vector<unsigned char> descriptions(static_cast<std::size_t>(2 * p) + 1);
    if (p > 0 && file.Read(descriptions.data(), 2 * p) != 2 * p)
        return false;
    for (int i = 0; i < p; i++)
        h.descriptions.emplace_back(descriptions[2 * i], descriptions[2 * i + 1]);
    unsigned char counts[CountsPart];
    if (file.Read(counts, CountsPart) != CountsPart)
        return false;
    h.count = Load<std::int32_t>(counts);
    h.capacity = Load<std::int32_t>(counts + 4);
    h.created = Load<std::int64_t>(counts + 8);
    h.modified = Load<std::int64_t>(counts + 16);
    h.questionCount = Load<std::int32_t>(counts + 24);
    if (h.count < 0 || h.capacity < MinimumCapacity || !IsPowerOfTwo(h.capacity) || h.count >= h.capacity)
        return false;
    if (h.headerSize < FixedHeaderPart + 2 * p + CountsPart)
        return false;
    if (h.headerSize + 4 * static_cast<std::int64_t>(h.capacity) > file.GetSize())
        return false;
    indexedHeader = std::move(h);
    return true;
}

std::int64_t Survey::WriteIndexedRecordData(std::string& out, int o, std::int64_t textOffset) const
{
    const RecordHeader h = recordHeaders.Get(o);
    out.append(reinterpret_cast<const char*>(&h), sizeof(RecordHeader));
    std::int64_t at = textOffset;
    for (const Question* q : *this)
        at += q->WriteIndexedValue(out, o, at);
    for (const Question* q : *this)
        q->WriteIndexedText(out, o);
    return at;
}

bool Survey::WriteIndexedRecords(DurableFileWriter& file)
{
    const IndexedHeader& h = indexedHeader;
    std::vector<std::uint32_t> table(static_cast<std::size_t>(h.capacity), 0);
    std::int64_t tableOffset = h.headerSize;
    std::size_t tableBytes = 4 * table.size();
    if (file.GetSize() != tableOffset || !file.Write(table.data(), tableBytes))
        return false;
    std::int64_t recordSize = GetIndexedRecordSize(h.prefixSize);
    std::int64_t at = tableOffset + static_cast<std::int64_t>(tableBytes);
    std::size_t limit = static_cast<std::size_t>(GetWriteBufferSize());
    std::string buffer;
    for (int o = 0; o < recordCount; o++)
    {
        table[static_cast<std::size_t>(o)] = static_cast<std::uint32_t>(at);
        std::int64_t next = WriteIndexedRecordData(buffer, o, at + recordSize);
        // Offsets are 32-bit: a file that outgrows them is not written wrong.
        if (next > MaxOffset)
            return false;
        at = next;
        if (buffer.size() > limit)
        {
            if (!file.Write(buffer.data(), buffer.size()))
                return false;
            buffer.clear();
        }
    }
    return file.Write(buffer.data(), buffer.size()) && file.WriteAt(tableOffset, table.data(), tableBytes);
}

void Survey::DecodeDescribedRecord(FileHandle& file, int o, const unsigned char* bytes)
{
    RecordHeader& h = recordHeaders.GetWhole(o);
    int at = 0;
    for (const auto& d : indexedHeader.descriptions)
    {
        int width = d.second == 1 || d.second == 2 || d.second == 4 || d.second == 8 ? d.second : 0;
        if (at + width > indexedHeader.prefixSize)
            break;
        StorePrefixValue(h, d.first, LoadUnsigned(bytes + at, width));
        at += width;
    }
    const unsigned char* field = bytes + indexedHeader.prefixSize;
    struct Pending
    {
        Question* question;
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::vector<Pending> pending;
    std::size_t index = 0;
    for (Question* q : *this)
    {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        // An answered 32767 becomes the missing value it stands for in memory.
        if (q->GetType() == TypeNumeric && field[0] == 0 && Load<double>(field + 1) == MissingNumber &&
            index < importedMarkers.size())
            importedMarkers[index]++;
        index++;
        q->SetValueFromIndexedRecord(o, field, offset, length);
        if (q->GetType() == TypeText || q->GetType() == TypeCode)
            pending.push_back({q, offset, length});
        field += q->GetIndexedValueSize();
    }
    for (const Pending& p : pending)
        p.question->ReadText(file, o, p.offset, p.length);
}

bool Survey::ReadIndexedRecords(FileHandle& file)
{
    const IndexedHeader h = indexedHeader;
    if (!HasValidRecordLayout())
        return false;
    std::vector<std::uint32_t> table(static_cast<std::size_t>(h.capacity), 0);
    if (!ReadAt(file, h.headerSize, table.data(), 4 * h.capacity))
        return false;
    // Every record must lie whole after the table: a file cut short, or a
    // table pointing elsewhere, is refused before anything changes.
    std::int64_t recordSize = GetIndexedRecordSize(h.prefixSize);
    std::int64_t first = h.headerSize + 4 * static_cast<std::int64_t>(h.capacity);
    std::int64_t size = file.GetSize();
    for (int o = 0; o < h.count; o++)
    {
        std::int64_t offset = table[static_cast<std::size_t>(o)];
        if (offset < first || offset + recordSize > size)
            return false;
    }
    SetRecordCount(h.count);
    std::vector<unsigned char> record(static_cast<std::size_t>(recordSize));
    bool whole = true;
    importedMarkers.assign(static_cast<std::size_t>(GetCount()), 0);
    for (int o = 0; o < h.count; o++)
    {
        if (!ReadAt(file, table[static_cast<std::size_t>(o)], record.data(), static_cast<int>(recordSize)))
        {
            whole = false;
            continue;
        }
        DecodeDescribedRecord(file, o, record.data());
    }
    for (int i = 0; i < GetCount(); i++)
    {
        int n = importedMarkers[static_cast<std::size_t>(i)];
        if (n > 0)
            ShowWarningMessage(
                String(StringID(IDS_MARKER_IMPORTED)).Format2((*this)[i]->GetName(), String(std::to_string(n).c_str())));
    }
    importedMarkers.clear();
    return whole;
}

bool Survey::WriteIndexedDataFile(const File& file)
{
    // Answers that could not be read are never replaced unasked: the caller
    // clears the flag once the user agreed.
    if (answersUnread)
        return false;
    File path = MakeIndexedAnswersPath(file);
    if (recordCount == 0)
        return !path.Exists() || path.Delete();
    return HasValidRecordLayout() && WriteWholeFile(*this, path);
}

SurveyReadResult Survey::ReadIndexedDataFile(const File& file, bool checkStudyFile)
{
    FileHandle study;
    if (checkStudyFile && !study.OpenRead(MakeXMLStudyPath(file)))
        return study.GetLastError() == ENOENT ? SurveyReadResult::Missing : SurveyReadResult::NotOpened;
    answersRefused = false;
    FileHandle in;
    if (!in.OpenRead(MakeIndexedAnswersPath(file)))
    {
        answersUnread = in.GetLastError() != ENOENT;
        return SurveyReadResult::Read;
    }
    // A damaged or cut file is refused whole: the survey stays as it was, and
    // a save asks before replacing the file.
    if (!ReadIndexedHeader(in) || !ReadIndexedRecords(in))
    {
        answersUnread = true;
        answersRefused = true;
        return SurveyReadResult::Refused;
    }
    answersUnread = false;
    return SurveyReadResult::Read;
}

bool Survey::WriteIndexedRecord(const File& file, int o, bool append, bool rebuild)
{
    if (answersUnread || !IsValidRecord(o))
        return false;
    // The exclusive open of the study file serialises the writers. It is
    // opened only when present: a missing study file is not created empty.
    FileHandle study;
    if (!study.Open(MakeXMLStudyPath(file), FileHandle::AccessReadWrite, FileHandle::ShareNone,
                    FileHandle::OpenExisting, 1))
        return false;
    // A missing file is not created empty here: it appears whole, by a rename.
    FileHandle data;
    if (!data.Open(MakeIndexedAnswersPath(file), FileHandle::AccessReadWrite, FileHandle::ShareNone,
                   FileHandle::OpenExisting, 1) &&
        data.GetLastError() != ENOENT)
        return false;
    bool empty = !data.IsOpen() || data.GetSize() == 0;
    if (!empty && (data.Seek(0) != 0 || !ReadIndexedHeader(data)))
        return false; // a damaged file is not patched
    // Records are appended with this program's prefix; a file laid out
    // otherwise is rewritten whole first.
    bool ownLayout = indexedHeader.prefixSize == sizeof(RecordHeader) &&
                     indexedHeader.descriptions.size() == std::size(OwnDescriptions) &&
                     std::equal(indexedHeader.descriptions.begin(), indexedHeader.descriptions.end(),
                                std::begin(OwnDescriptions));
    bool full = append && indexedHeader.count + 1 >= indexedHeader.capacity;
    if (empty || rebuild || full || !ownLayout)
    {
        if (!empty)
        {
            // Takes the records that other users appended, then adds ours.
            String kept = GetRecordText(o);
            if (!ReadIndexedRecords(data))
                return false;
            int target = append ? InsertRecord(recordCount) : o;
            if (!IsValidRecord(target))
                return false;
            SetRecordFromText(target, kept);
        }
        // The study file still keeps other writers out while the file is
        // replaced; the handle on the old file would refuse the replacement.
        data.Close();
        return HasValidRecordLayout() && WriteWholeFile(*this, MakeIndexedAnswersPath(file));
    }
    int target = append ? indexedHeader.count : o;
    if (!append && target >= indexedHeader.count)
        return false;
    std::int64_t end = data.GetSize();
    std::int64_t recordSize = GetIndexedRecordSize(indexedHeader.prefixSize);
    std::string bytes;
    if (WriteIndexedRecordData(bytes, o, end + recordSize) > MaxOffset)
        return false;
    // The record and its table entry reach the disk before the header counts
    // the record, so a save cut short leaves the file as it was, with at most
    // an unreferenced record at its end.
    std::uint32_t entry = static_cast<std::uint32_t>(end);
    std::int64_t entryOffset = indexedHeader.headerSize + 4 * static_cast<std::int64_t>(target);
    if (data.Seek(end) != end || !data.WriteAll(bytes.data(), bytes.size()))
        return false;
    // A replaced record: the entry is flipped once the new copy is on the
    // disk, and is there itself when the save returns.
    if (!append && !data.Flush())
        return false;
    answer_set::Reached(answer_set::Step::IndexedRecordWritten);
    if (data.Seek(entryOffset) != entryOffset || data.Write(&entry, 4) != 4 || !data.Flush())
        return false;
    answer_set::Reached(answer_set::Step::IndexedEntryWritten);
    if (!append)
        return true;
    IndexedHeader counted = indexedHeader;
    counted.count++;
    counted.modified = DateTime().ToTicks();
    if (data.Seek(0) != 0 || !WriteHeaderBytes(data, counted, nullptr) || data.HasFailed() || !data.Flush())
        return false;
    indexedHeader = counted;
    return true;
}
