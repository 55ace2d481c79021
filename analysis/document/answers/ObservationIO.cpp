// Reading and writing one observation of the open survey.
#include "analysis/document/answers/AnswerFiles.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/textpanel/SurveyFactsFill.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswerSet.h"

#include <cstring>
#include <ctime>
#include <unistd.h>

namespace quorin
{

namespace
{

long long FreeSpace(const SurveyDocument& doc, const std::string& path)
{
    return doc.freeSpace ? doc.freeSpace(path) : 0;
}

void RecomputeDiskCapacity(SurveyDocument& doc)
{
    long long per = static_cast<long long>(doc.recordSize) + doc.textReserve;
    long long free = FreeSpace(doc, FolderOf(doc.answersFileName.empty() ? doc.surveyFileName : doc.answersFileName));
    doc.diskCapacity = per > 0 && free > 0 ? free / per : 0;
}

bool WriteRecordAt(SurveyDocument& doc, int i)
{
    FileHandle out;
    if (!out.Open(doc.answersFileName.c_str(), FileHandle::AccessReadWrite, FileHandle::ShareNone,
                  FileHandle::OpenExisting, 1))
        return false;
    std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(i) * doc.recordSize;
    doc.currentRecord.resize(static_cast<std::size_t>(doc.recordSize), 0);
    // On the disk before the header that makes it visible is written.
    return out.Seek(offset) == offset && out.WriteAll(doc.currentRecord.data(), doc.currentRecord.size()) &&
           out.Flush();
}

// The texts reach the disk before the record that they belong to is written.
// They go at `at` when known: texts a killed append left past the counted
// observations are dropped, not read as the next observation's.
bool AppendTo(const std::string& path, const std::string& bytes, std::int64_t at = -1)
{
    FileHandle out;
    if (!out.OpenReadWrite(path.c_str()))
        return false;
    std::int64_t end = out.GetSize();
    if (at >= 0 && at < end)
    {
        if (ftruncate(out.GetDescriptor(), at) != 0)
            return false;
        end = at;
    }
    return out.Seek(end) == end && out.WriteAll(bytes.data(), bytes.size()) && out.Flush();
}

// Where the texts of observation i begin in a UTF-8 file whose texts before
// them are `at` characters: the bytes that encoding those characters again
// gives, when the file starts with exactly those bytes; -1 otherwise (a
// character the decoding could not keep), and nothing is cut.
std::int64_t Utf8TextsEnd(const SurveyDocument& doc, std::size_t at)
{
    std::string raw;
    if (!ReadWholeFile(doc.openAnswersFileName, raw) || raw.size() < 3 ||
        std::memcmp(raw.data(), answer_layout::Utf8Mark, 3) != 0)
        return -1;
    const String decoded = String(raw.c_str() + 3).FromUTF8();
    if (static_cast<std::size_t>(decoded.GetLength()) < at)
        return -1;
    const std::string encoded = EncodeOpenAnswers(doc, std::string(decoded.GetText(), at), true);
    return raw.compare(0, encoded.size(), encoded) == 0 ? static_cast<std::int64_t>(encoded.size()) : -1;
}

// Where the texts of observation i begin in the file; -1 when its bytes do
// not follow from the held lengths.
std::int64_t TextsEnd(const SurveyDocument& doc, int i)
{
    if (static_cast<std::size_t>(i) > doc.textLengths.size())
        return -1;
    std::int64_t at = 0;
    for (int j = 0; j < i; j++)
        at += doc.textLengths[static_cast<std::size_t>(j)];
    return doc.openAnswersUtf8 ? Utf8TextsEnd(doc, static_cast<std::size_t>(at)) : at;
}

// An edited observation's texts take the place of its old ones in the open
// answers file, replaced whole and durably before the record is rewritten: a
// kill leaves either the old file or the new one.
bool ReplaceTexts(SurveyDocument& doc, int i, const std::string& texts)
{
    std::string all;
    if (!LoadOpenAnswers(doc, all))
        return false;
    std::size_t start = 0;
    for (int j = 0; j < i; j++)
        start += static_cast<std::size_t>(doc.textLengths[static_cast<std::size_t>(j)]);
    const std::size_t length = static_cast<std::size_t>(doc.textLengths[static_cast<std::size_t>(i)]);
    if (start + length > all.size())
        return false;
    all.replace(start, length, texts);
    const std::string bytes = EncodeOpenAnswers(doc, all, true);
    FileReplacement out;
    if (!out.Open(doc.openAnswersFileName) || !out.Write(bytes.data(), bytes.size()) || !out.Commit())
        return false;
    doc.textLengths[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(texts.size());
    DropOpenAnswersCache(doc);
    return true;
}

std::string EndedTexts(const std::string& texts)
{
    if (!texts.empty() && texts.back() == answer_layout::ObservationEnd)
        return texts;
    return texts + answer_layout::ObservationEnd;
}

// The arrays already grew by the appended observation: the held texts grow
// with it, instead of the whole open answers file being read again.
void KeepOpenAnswersInStep(SurveyDocument& doc, int i, const std::string& texts)
{
    OpenAnswersCache& cache = doc.openAnswers;
    if (!cache.loaded)
        return;
    std::size_t k = static_cast<std::size_t>(i);
    std::int64_t start = k == 0 || cache.starts.size() < k ? 0 : cache.starts[k - 1] + doc.textLengths[k - 1];
    if (cache.starts.size() != k)
    {
        DropOpenAnswersCache(doc);
        return;
    }
    cache.text.resize(static_cast<std::size_t>(start), answer_layout::ObservationEnd);
    cache.text += texts;
    cache.starts.push_back(start);
}

bool Refuse(SurveyDocument& doc, int textId, const char* text)
{
    ShowShellMessage(textId, text, {});
    doc.lastWriteOk = false;
    return false;
}

} // namespace

bool ReadObservation(SurveyDocument& doc, int i)
{
    doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
    doc.currentTexts.clear();
    if (i < 0 || i >= doc.observationCount)
        return false;
    FileHandle in;
    std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(i) * doc.recordSize;
    bool read = in.OpenRead(doc.answersFileName.c_str()) && in.Seek(offset) == offset &&
                in.Read(doc.currentRecord.data(), doc.recordSize) == doc.recordSize;
    in.Close();
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    if (doc.textQuestionCount == 0)
        return read;
    if (!EnsureOpenAnswersCache(doc))
        return read;
    long long start = GetOpenAnswerText(doc, -1, i);
    doc.currentTexts = doc.openAnswers.text.substr(static_cast<std::size_t>(start),
                                                   static_cast<std::size_t>(doc.textLengths[static_cast<std::size_t>(i)]));
    return read;
}

bool WriteObservation(SurveyDocument& doc, int i)
{
    if (i < 0 || i > doc.observationCount)
        return Refuse(doc, 0, "Impossible d'acc\xE9" "der au fichier, enregistrement impossible");
    if (doc.observationCount > 0 && !PathExists(doc.answersFileName))
        return Refuse(doc, 0, "Impossible d'acc\xE9" "der au fichier, enregistrement impossible");
    DropAnswerPage(doc);
    if (doc.observationCount == 0 || doc.answersFileName.empty())
        if (!CreateAnswersFile(doc))
            return Refuse(doc, 0, "Impossible d'acc\xE9" "der au fichier, enregistrement impossible");
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    std::string pendingTexts;
    RecomputeDiskCapacity(doc);
    if (doc.diskCapacity == 0)
        return Refuse(doc, 13, "Il n'y a plus de place sur le disque.");
    doc.lastWriteOk = true;
    doc.lastWriteTime = static_cast<double>(std::time(nullptr));
    bool appended = i == doc.observationCount;
    // Texts first, then the record, then the header that makes it visible,
    // each on the disk before the next: a kill at any step leaves the
    // observations the header counts whole. An edit changes what the header
    // already counts: its record and texts before are kept aside until the
    // edit is on the disk, and opening takes an edit cut short back.
    const File answers(doc.answersFileName.c_str());
    const std::string textsPath =
        doc.openAnswersFileName.empty() ? WithExtension(doc.surveyFileName, ".ouv") : doc.openAnswersFileName;
    const File openAnswers(textsPath.c_str());
    const bool held = !appended && doc.textQuestionCount > 0;
    const std::int32_t oldLength = held ? doc.textLengths[static_cast<std::size_t>(i)] : 0;
    auto fail = [&] {
        if (!appended)
        {
            (void)answer_set::TakeBackKeptRecord(answers, openAnswers);
            if (held)
                doc.textLengths[static_cast<std::size_t>(i)] = oldLength;
            DropOpenAnswersCache(doc);
        }
        return Refuse(doc, 0, "Impossible d'acc\xE9" "der au fichier, enregistrement impossible");
    };
    const std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(i) * doc.recordSize;
    if (!appended && !answer_set::KeepRecordAside(answers, openAnswers, offset, doc.recordSize))
        return fail();
    if (doc.textQuestionCount > 0 && (appended || doc.currentTextsChanged))
    {
        if (doc.openAnswersFileName.empty() || !PathExists(doc.openAnswersFileName))
            (void)CreateOpenAnswersFile(doc);
        std::string texts = EndedTexts(doc.currentTexts);
        bool written = false;
        if (appended)
            written = AppendTo(doc.openAnswersFileName, EncodeOpenAnswers(doc, texts, false), TextsEnd(doc, i));
        else
            written = ReplaceTexts(doc, i, texts);
        if (!written)
            return fail();
        if (appended)
            pendingTexts = texts;
        if (doc.writeStep)
            doc.writeStep(1);
    }
    // Appended texts a failure leaves stay past the end, where no
    // observation reads them.
    if (!WriteRecordAt(doc, i))
        return fail();
    if (doc.writeStep)
        doc.writeStep(2);
    if (appended)
    {
        doc.observationCount++;
        for (auto* array : {&doc.textLengths, &doc.stratumMask, &doc.filterMask, &doc.deletedFlags,
                            &doc.entryMarks})
            array->push_back(0);
        if (doc.textQuestionCount > 0)
        {
            doc.textLengths[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(pendingTexts.size());
            KeepOpenAnswersInStep(doc, i, pendingTexts);
        }
    }
    if (!WriteAnswersHeader(doc))
        doc.lastWriteOk = false;
    if (appended)
    {
        // The counts made before cover one observation less; what the panels
        // and the windows' titles say follows the file.
        doc.selection.countsValid = false;
        FillShellSurveyFacts(doc);
    }
    if (doc.writeStep)
        doc.writeStep(3);
    if (!appended && doc.lastWriteOk && !answer_set::DropKeptRecord(answers, openAnswers))
        return fail();
    return doc.lastWriteOk;
}

namespace
{

// 0 for an observation outside the array (arrays released, or a bad index).
int FlagOf(const std::vector<std::int32_t>& array, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < array.size() ? array[static_cast<std::size_t>(i)] : 0;
}

} // namespace

int IsObservationInFilter(const SurveyDocument& doc, int i) { return FlagOf(doc.filterMask, i); }

int IsObservationSelected(const SurveyDocument& doc, int i)
{
    if (doc.selection.filterActive && FlagOf(doc.filterMask, i) == 0)
        return 0;
    if (doc.selection.currentStratum != 0)
        return FlagOf(doc.stratumMask, i);
    return i >= 0 && i < doc.observationCount ? 1 : 0;
}

int GetEntryMark(const SurveyDocument& doc, int i) { return FlagOf(doc.entryMarks, i); }

} // namespace quorin
