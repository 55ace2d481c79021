#include "survey/answers/AnswersFile.h"
#include "survey/answers/AnswerRecordLayout.h"

#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/io/IoSettings.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFingerprint.h"
#include "survey/answers/FileByteOrder.h"
#include "survey/Survey.h"
#include "survey/SurveyMessages.h"
#include "ui/texts/StringID.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <limits>
#include <optional>
#include <vector>

namespace
{

constexpr double StoredMissing = 32767.0;

File WithExtension(const File& file, const char* extension)
{
    File path = file.GetPathWithoutExtension();
    path += extension;
    return path;
}

using filebytes::Append;
using filebytes::Load;

// Integer kinds keep the value truncated toward zero; what does not fit (and
// the missing value) is stored as the missing marker rather than wrapped.
template <typename T> T ToStoredInteger(double v)
{
    if (v == MissingNumber || !std::isfinite(v))
        return static_cast<T>(StoredMissing);
    double t = std::trunc(v);
    if (t < static_cast<double>(std::numeric_limits<T>::min()) ||
        t > static_cast<double>(std::numeric_limits<T>::max()))
        return static_cast<T>(StoredMissing);
    return static_cast<T>(t);
}

bool DeleteIfPresent(const File& path)
{
    return !path.Exists() || path.Delete();
}

void StoreFingerprint(std::string& header, std::uint64_t fingerprint)
{
    std::memcpy(header.data() + AnswersFingerprintOffset, &fingerprint, sizeof fingerprint);
}

bool IsZero(const unsigned char* bytes, int n)
{
    for (int i = 0; i < n; i++)
        if (bytes[i] != 0)
            return false;
    return true;
}

// What remains of the check of a set whose header passed: the fingerprint
// the header holds against the one of the files, the open answers still to
// be added to it when the survey has texts.
struct FingerprintCheck
{
    std::uint64_t stored;
    AnswersFingerprint expected;
    int blocks;
    bool withTexts;
    bool Matches() const { return expected.Get() == stored; }
};

// Why the header refuses the answers files, or nothing; check is set when
// the fingerprint is still to be compared.
const char* RefuseAnswersHeader(const Survey& survey, FileHandle& in, std::optional<FingerprintCheck>& check)
{
    if (!survey.HasValidRecordLayout())
        return "record layout";
    unsigned char header[AnswersHeaderSize];
    std::int64_t fileSize = in.GetSize();
    if (in.Seek(0) != 0 || in.Read(header, AnswersHeaderSize) != AnswersHeaderSize)
        return "short header";
    std::int64_t size = survey.GetRecordSize();
    // The analysis program gives the count of its records at offset 300.
    std::int64_t announced = Load<std::uint16_t>(header + 300);
    if (announced > 0 && fileSize < AnswersHeaderSize + announced * size)
        return "shorter than its header says";
    // Only the main program's own files carry a fingerprint; the analysis
    // program writes its signature in front and keeps these bytes as read.
    std::uint64_t fingerprint = Load<std::uint64_t>(header + AnswersFingerprintOffset);
    if (fingerprint == AnswersFingerprint::None || !IsZero(header, 302))
        return nullptr;
    if (fingerprint == AnswersFingerprint::Pending)
        return "save interrupted";
    if ((fileSize - AnswersHeaderSize) % size != 0)
        return "cut record";
    const std::int64_t count = (fileSize - AnswersHeaderSize) / size;
    check.emplace(FingerprintCheck{fingerprint, AnswersFingerprint(survey, count),
                                   static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max())),
                                   survey.FindFirstQuestion(TypeText) != nullptr});
    return nullptr;
}

// Why the answers files cannot be trusted, or nothing when they can. Checked
// before anything is decoded, so that a refused set leaves the survey as it
// was. Given sizes, the check's pass over the open answers measures them too.
const char* RefuseAnswersFiles(const Survey& survey, FileHandle& in, const File& openAnswers,
                               Survey::OpenAnswersSizes* sizes = nullptr)
{
    std::optional<FingerprintCheck> check;
    if (const char* reason = RefuseAnswersHeader(survey, in, check))
        return reason;
    if (!check)
        return nullptr;
    AnswersFingerprint& expected = check->expected;
    if (check->withTexts && !(sizes ? survey.MeasureOpenAnswerTexts(openAnswers, check->blocks, expected, *sizes)
                                    : expected.AddFile(openAnswers)))
        return "open answers unreadable";
    return check->Matches() ? nullptr : "files do not match";
}

// Whether a set that reads as valid was replaced whole. The analysis
// program's files (a signature in front of the header) are read without a
// check of their layout; their fingerprint covers the records and the texts.
bool IsWholeReadableSet(const Survey& survey, FileHandle& in, const File& file)
{
    unsigned char header[AnswersHeaderSize];
    const bool signedSet = in.Seek(0) == 0 && in.Read(header, AnswersHeaderSize) == AnswersHeaderSize &&
                           answer_set::IsSignedHeader(header);
    return !signedSet ||
           answer_set::IsWholeSignedSet(MakeAnswersPath(file), MakeOpenAnswersPath(file), survey.GetRecordSize());
}

// A save killed between its two renames left the new open answers beside the
// old answers: the older set, complete, is taken back (with a word to the
// user). A set that matches needs no kept file any more.
bool TakeBackOlderSet(const Survey& survey, FileHandle& in, const File& file, bool refused)
{
    const File openAnswers = MakeOpenAnswersPath(file);
    const File kept = answer_set::KeptOpenAnswersPath(openAnswers);
    if (!kept.Exists())
        return false;
    if (!refused)
    {
        if (answer_set::SettleKeptSet(openAnswers, IsWholeReadableSet(survey, in, file)) !=
            answer_set::Settled::TakenBack)
            return false;
        ShowWarningMessage(String(StringID(IDS_ANSWERS_SET_RESTORED)).Format1(file.GetText()));
        return true;
    }
    if (RefuseAnswersFiles(survey, in, kept) ||
        answer_set::SettleKeptSet(openAnswers, false) != answer_set::Settled::TakenBack)
        return false;
    ShowWarningMessage(String(StringID(IDS_ANSWERS_SET_RESTORED)).Format1(file.GetText()));
    return true;
}

} // namespace

File MakeOpenAnswersPath(const File& file) { return WithExtension(file, ".ouv"); }
File MakeQuestionnairePath(const File& file) { return WithExtension(file, ".que"); }
File MakeAnswersPath(const File& file) { return WithExtension(file, ".rep"); }
File MakeIndexedAnswersPath(const File& file) { return WithExtension(file, ".qvnd"); }
File MakeXMLStudyPath(const File& file) { return WithExtension(file, ".qvnx"); }

bool TakeBackKeptStudyForm(const File& file)
{
    const File form = MakeXMLStudyPath(file);
    const File answers = MakeIndexedAnswersPath(file);
    if (answer_set::JudgeKeptQuestionnaire(form, answers) != answer_set::KeptQuestionnaire::Wanted ||
        !answer_set::PutKeptQuestionnaireBack(form, answers))
        return false;
    ShowWarningMessage(String(StringID(IDS_ANSWERS_SET_RESTORED)).Format1(form.GetText()));
    return true;
}
File MakeLockPath(const File& file) { return WithExtension(file, ".lck"); }

void Question::WriteValue(std::string& out, int o) const
{
    if (IsClosed())
    {
        for (int p = 0; p < positions; p++)
        {
            int code = CodeAt(o, p);
            out.push_back(static_cast<char>(code >= 0 && code <= 255 ? code : 0));
        }
        return;
    }
    switch (type)
    {
    case TypeNumeric:
    {
        double v = values.GetNumber(o);
        switch (record.TypeNombre)
        {
        case 1: Append(out, ToStoredInteger<std::int16_t>(v)); break;
        case 2: Append(out, ToStoredInteger<std::int32_t>(v)); break;
        case 3: Append(out, static_cast<float>(v == MissingNumber ? StoredMissing : v)); break;
        case 4: Append(out, v == MissingNumber ? StoredMissing : v); break;
        default: break;
        }
        break;
    }
    case TypeText: out.append(10, '\0'); break;
    case TypeCode:
    {
        std::string_view code = values.GetText(o);
        std::size_t width = record.NbCarCode > 0 ? static_cast<std::size_t>(record.NbCarCode) : 0;
        std::size_t n = code.size() < width ? code.size() : width;
        out.append(code.data(), n);
        out.append(width - n, '\0');
        break;
    }
    case TypeDate:
    {
        double d = values.GetNumber(o);
        Append(out, d > answer_layout::FirstDay1900 ? d - answer_layout::FirstDay1900 : 0.0);
        break;
    }
    default: break;
    }
}

void Question::SetValueFromRecord(int o, const unsigned char* field)
{
    DecodeValues(o, 1, field, 0);
}

namespace
{

// The fields straight into the store when it holds their form, else value by value.
template <typename T>
void DecodeNumbers(ValueStore& values, T* same, int o, int n, const unsigned char* field, std::size_t stride)
{
    // Every width stores the missing value as 32767, the number that stands
    // for it in memory too.
    static_assert(StoredMissing == MissingNumber);
    if (same)
    {
        T* to = same + o;
        for (int i = 0; i < n; i++)
            to[i] = Load<T>(field + static_cast<std::size_t>(i) * stride);
        return;
    }
    for (int i = 0; i < n; i++)
        values.SetNumber(o + i, static_cast<double>(Load<T>(field + static_cast<std::size_t>(i) * stride)));
}

void DecodeCodes(ValueStore& values, int o, int n, int width, const unsigned char* field, std::size_t stride)
{
    std::uint8_t* narrow = values.GetNarrowCodesForWriting();
    if (!narrow)
    {
        for (int i = 0; i < n; i++)
            for (int p = 0; p < width; p++)
                values.SetCode(o + i, p, field[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(p)]);
        return;
    }
    std::uint8_t* to = narrow + static_cast<std::size_t>(o) * static_cast<std::size_t>(width);
    if (width == 1)
    {
        for (int i = 0; i < n; i++)
            to[i] = field[static_cast<std::size_t>(i) * stride];
        return;
    }
    for (int i = 0; i < n; i++)
        std::memcpy(to + static_cast<std::size_t>(i) * static_cast<std::size_t>(width),
                    field + static_cast<std::size_t>(i) * stride, static_cast<std::size_t>(width));
}

} // namespace

void Question::DecodeValues(int o, int n, const unsigned char* field, std::size_t stride)
{
    if (IsClosed())
    {
        DecodeCodes(values, o, n, positions, field, stride);
        return;
    }
    switch (type)
    {
    case TypeNumeric:
        switch (record.TypeNombre)
        {
        case 1: DecodeNumbers(values, values.GetShortsForWriting(), o, n, field, stride); break;
        case 2: DecodeNumbers(values, values.GetIntsForWriting(), o, n, field, stride); break;
        case 3: DecodeNumbers(values, values.GetFloatsForWriting(), o, n, field, stride); break;
        case 4: DecodeNumbers(values, values.GetDoublesForWriting(), o, n, field, stride); break;
        default: break;
        }
        break;
    case TypeCode:
    {
        std::size_t width = record.NbCarCode > 0 ? static_cast<std::size_t>(record.NbCarCode) : 0;
        for (int i = 0; i < n; i++)
        {
            const char* text = reinterpret_cast<const char*>(field + static_cast<std::size_t>(i) * stride);
            const void* zero = std::memchr(text, 0, width);
            std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : width;
            values.SetText(o + i, text, length);
        }
        break;
    }
    case TypeDate:
        for (int i = 0; i < n; i++)
        {
            double d = Load<double>(field + static_cast<std::size_t>(i) * stride);
            // 0 is what the writer gives a missing date: it stays missing.
            values.SetNumber(o + i, d != 0 && std::isfinite(d) ? d + answer_layout::FirstDay1900 : 0);
        }
        break;
    default: break;
    }
}

std::uint8_t* Question::GetByteCodesForReading()
{
    return IsClosed() && positions == 1 ? values.GetNarrowCodesForWriting() : nullptr;
}

void Question::SetRecordCountForReading(int n)
{
    // What DecodeValues writes whole; the rest gets its missing values.
    const bool decodedWhole = IsClosed() || (type == TypeNumeric && record.TypeNombre >= 1 && record.TypeNombre <= 4);
    if (decodedWhole)
        values.ResizeForReading(n);
    else
        values.Resize(n);
}

int Question::CountMarkerCollisions(int first, int end) const
{
    if (type != TypeNumeric)
        return 0;
    int found = 0;
    for (int o = first; o < end; o++)
    {
        double v = values.GetNumber(o);
        if (v == MissingNumber)
            continue;
        bool marker = false;
        switch (record.TypeNombre)
        {
        case 1: marker = ToStoredInteger<std::int16_t>(v) == static_cast<std::int16_t>(StoredMissing); break;
        case 2: marker = ToStoredInteger<std::int32_t>(v) == static_cast<std::int32_t>(StoredMissing); break;
        case 3: marker = static_cast<float>(v) == static_cast<float>(StoredMissing); break;
        default: break;
        }
        if (marker)
            found++;
    }
    return found;
}

int Survey::DecideDataVersion()
{
    int v = header->Version;
    if (v != 0 && (v >= 4000 || (recordCount <= 32000 && !FindFirstQuestion(TypeDate))))
        return v;
    header->Version = 5000;
    return 5000;
}

void Survey::WriteDataHeader(std::string& out)
{
    std::int16_t version = static_cast<std::int16_t>(DecideDataVersion() & 0xFFFF);
    out.append(300, '\0');
    out.append(2, '\0');
    out.append(4, '\0');
    out.append(2, '\0');
    Append(out, version);
    out.append(10, '\0');
}

bool Survey::ReadDataHeader(FileHandle& file)
{
    unsigned char bytes[AnswersHeaderSize];
    if (file.Read(bytes, AnswersHeaderSize) != AnswersHeaderSize)
        return false;
    int version = Load<std::int16_t>(bytes + DataVersionOffset);
    return version / 1000 <= 5;
}

void Survey::WriteRecord(std::string& out, int o) const
{
    Append(out, static_cast<std::uint16_t>(recordHeaders.GetStatus(o)));
    out.push_back(static_cast<char>(recordHeaders.GetFlag(o) & 0xFF));
    out.append(13, '\0');
    for (const Question* q : *this)
        q->WriteValue(out, o);
}

void Survey::SetRecordCountForReading(int n)
{
    if (n < 0)
        n = 0;
    recordCount = n;
    header->observationCount = n;
}

void Survey::DecodeRecord(int o, const unsigned char* bytes)
{
    DecodeRecords(o, 1, bytes);
}

int Survey::ReportMarkerCollisions(int first, int end) const
{
    int total = 0;
    for (const Question* q : *this)
    {
        char count[16];
        if (const int read = q->TakeMarkersRead(); read > 0)
        {
            std::snprintf(count, sizeof count, "%d", read);
            ShowWarningMessage(String(StringID(IDS_MARKER_IMPORTED)).Format2(q->GetName(), String(count)));
        }
        int n = q->CountMarkerCollisions(first, end);
        if (n == 0)
            continue;
        total += n;
        std::snprintf(count, sizeof count, "%d", n);
        ShowWarningMessage(String(StringID(IDS_MARKER_WRITTEN)).Format2(q->GetName(), String(count)));
    }
    return total;
}

bool Survey::WriteDataFile(const File& file)
{
    // Answers that could not be read are never replaced unasked: the caller
    // clears the flag once the user agreed.
    if (answersUnread)
        return false;
    File answersPath = MakeAnswersPath(file);
    if (recordCount == 0)
        return DeleteIfPresent(answersPath) && DeleteIfPresent(MakeOpenAnswersPath(file));
    if (!HasValidRecordLayout())
        return false;
    // The open answers go first: until the answers file is replaced too, its
    // fingerprint refuses the new open answers, so the pair never reads mixed.
    AnswersFingerprint fingerprint(*this, recordCount);
    answer_set::KeepOpenAnswersAside(MakeOpenAnswersPath(file));
    if (!WriteOpenAnswersFile(file, &fingerprint))
        return false;
    answer_set::OpenAnswersPlaced();
    DurableFileWriter out;
    if (!out.Open(answersPath))
        return false;
    ReportMarkerCollisions(0, recordCount);
    std::size_t limit = static_cast<std::size_t>(GetWriteBufferSize());
    std::string buffer;
    buffer.reserve(limit + static_cast<std::size_t>(GetRecordSize()));
    WriteDataHeader(buffer);
    StoreFingerprint(buffer, fingerprint.Get());
    for (int o = 0; o < recordCount; o++)
    {
        WriteRecord(buffer, o);
        if (buffer.size() > limit)
        {
            if (!out.Write(buffer.data(), buffer.size()))
                return false;
            buffer.clear();
        }
    }
    if (!out.Write(buffer.data(), buffer.size()) || !out.Commit())
        return false;
    answer_set::DropKeptOpenAnswers(MakeOpenAnswersPath(file));
    return true;
}

SurveyReadResult Survey::RefuseAnswers()
{
    // Cut, mixed or beyond the format: nothing is read, the files stay, and a
    // save asks before replacing them.
    answersUnread = true;
    answersRefused = true;
    return SurveyReadResult::Refused;
}

SurveyReadResult Survey::ReadDataFile(const File& file, bool checkQuestionnaire)
{
    FileHandle questionnaire;
    if (checkQuestionnaire && !questionnaire.OpenRead(MakeQuestionnairePath(file)))
        return questionnaire.GetLastError() == ENOENT ? SurveyReadResult::Missing : SurveyReadResult::NotOpened;
    answersUnread = false;
    answersRefused = false;
    File answersPath = MakeAnswersPath(file);
    FileHandle in;
    if (!in.OpenRead(answersPath))
    {
        // A missing file is a survey without answers; any other failure
        // (held by a writer past the retries, unreadable) keeps them on disk.
        answersUnread = in.GetLastError() != ENOENT;
        return SurveyReadResult::Read;
    }
    // An observation's save cut short goes back to before it. Its writer
    // holds the answers file alone until its kept record is gone, so one
    // found once the file could be opened was left by a writer that died.
    if (answer_set::TakeBackKeptRecord(answersPath, MakeOpenAnswersPath(file)) == answer_set::Settled::TakenBack)
        ShowWarningMessage(String(StringID(IDS_ANSWERS_SET_RESTORED)).Format1(file.GetText()));
    if (!ReadDataHeader(in))
    {
        answersUnread = true;
        return SurveyReadResult::Read;
    }
    int size = GetRecordSize();
    std::int64_t fileSize = in.GetSize();
    std::int64_t count = fileSize > AnswersHeaderSize ? (fileSize - AnswersHeaderSize) / size : 0;
    if (count > 0x7FFFFFFF)
        count = 0x7FFFFFFF;
    // The check of a large set reads its open answers whole: it runs beside
    // the decoding, whose work is dropped when the set is refused. A set with
    // a kept file, or a survey holding answers already, is checked first.
    // On one reader the open answers go to the fingerprint in the pass that
    // sets the texts, rather than in a pass of their own before.
    const File openAnswers = MakeOpenAnswersPath(file);
    const bool checkAlong = recordCount == 0 && size > 0 && !answer_set::KeptOpenAnswersPath(openAnswers).Exists();
    const bool checkBeside = checkAlong && IsReadInShares(count * size);
    std::future<bool> refusal;
    OpenAnswersSizes sizes;
    std::optional<FingerprintCheck> checkInPass;
    if (checkBeside)
        refusal = std::async(std::launch::async, [&] { return RefuseAnswersFiles(*this, in, openAnswers) != nullptr; });
    else if (checkAlong)
    {
        if (RefuseAnswersHeader(*this, in, checkInPass))
            return RefuseAnswers();
    }
    else
    {
        const bool refused = RefuseAnswersFiles(*this, in, openAnswers, &sizes) != nullptr;
        const bool takenBack = TakeBackOlderSet(*this, in, file, refused);
        if (refused && !takenBack)
            return RefuseAnswers();
        // Texts measured in a file put back since are not the ones to read.
        if (takenBack)
            sizes = OpenAnswersSizes();
    }
    const int announced = header->observationCount;
    // A partial record at the end is left on disk; it is not an answer.
    SetRecordCountForReading(static_cast<int>(count));
    OpenAnswersRead texts;
    AnswersFingerprint* inPass = checkInPass && checkInPass->withTexts ? &checkInPass->expected : nullptr;
    const int o = ReadRecords(in, static_cast<int>(count), file, texts, sizes, inPass);
    const bool refusedInPass = checkInPass && ((inPass && texts.unread) || !checkInPass->Matches());
    if ((checkBeside && refusal.get()) || refusedInPass)
    {
        SetRecordCount(0);
        header->observationCount = announced;
        return RefuseAnswers();
    }
    if (o < count)
    {
        answersUnread = true;
        // The observations the read did not reach get no answer, as new ones.
        SetRecordCount(o);
        SetRecordCount(static_cast<int>(count));
    }
    in.Close();
    TakeOpenAnswersRead(texts);
    return SurveyReadResult::Read;
}

bool Survey::SaveRecord(const File& file, int o, bool append, bool countFromFile)
{
    // A file that could not be read is not ours to patch: its header and
    // layout may be another program's.
    if (answersUnread || !HasValidRecordLayout())
        return false;
    // The exclusive open of the questionnaire serialises the writers.
    FileHandle questionnaire;
    // Opened only when present: a missing questionnaire is not created empty.
    if (!questionnaire.Open(MakeQuestionnairePath(file), FileHandle::AccessReadWrite, FileHandle::ShareNone,
                            FileHandle::OpenExisting, 1))
        return false;
    FileHandle answers;
    if (!answers.OpenReadWrite(MakeAnswersPath(file)))
        return false;
    std::string header;
    WriteDataHeader(header);
    int size = GetRecordSize();
    int target = o;
    int count = recordCount;
    if (countFromFile)
    {
        std::int64_t fileSize = answers.GetSize();
        std::int64_t n = fileSize > AnswersHeaderSize ? (fileSize - AnswersHeaderSize) / size : 0;
        count = static_cast<int>(n);
        if (append)
            target = count++;
    }
    // What the save changes is kept aside until all of it is on the disk: a
    // save cut short is taken back at the next opening, and one that failed
    // here at once, so the observation never reads half saved.
    const File answersPath = MakeAnswersPath(file);
    const File openAnswers = MakeOpenAnswersPath(file);
    const std::int64_t offset = AnswersHeaderSize + static_cast<std::int64_t>(target) * size;
    if (!answer_set::KeepRecordAside(answersPath, openAnswers, offset, size))
        return false;
    if (!WriteRecordInPlace(file, answers, header, o, offset, count, target) ||
        !answer_set::DropKeptRecord(answersPath, openAnswers))
    {
        // Still holding the file alone: nobody reads it half taken back.
        (void)answer_set::TakeBackKeptRecord(answersPath, openAnswers);
        return false;
    }
    return true;
}

bool Survey::WriteRecordInPlace(const File& file, FileHandle& answers, std::string& header, int o,
                                std::int64_t offset, int count, int target)
{
    // The header also says a save is under way until the record and the
    // open answers agree again.
    StoreFingerprint(header, AnswersFingerprint::Pending);
    if (answers.Seek(0) != 0 || !answers.WriteAll(header.data(), header.size()))
        return false;
    std::string bytes;
    ReportMarkerCollisions(o, o + 1);
    WriteRecord(bytes, o);
    if (answers.Seek(offset) != offset || !answers.WriteAll(bytes.data(), bytes.size()))
        return false;
    bool texts = FindFirstQuestion(TypeText) != nullptr;
    if (texts && !RebuildOpenAnswersFile(file, count, target, o))
        return false;
    answer_set::OpenAnswersPlaced();
    std::int64_t records = (answers.GetSize() - AnswersHeaderSize) / GetRecordSize();
    AnswersFingerprint fingerprint(*this, records);
    if (texts && !fingerprint.AddFile(MakeOpenAnswersPath(file)))
        return false;
    StoreFingerprint(header, fingerprint.Get());
    if (answers.Seek(0) != 0 || !answers.WriteAll(header.data(), header.size()))
        return false;
    return !answers.HasFailed();
}
