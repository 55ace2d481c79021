// The answers file's header and count, and the creation of both answer files.
#include "analysis/document/answers/AnswerFiles.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstring>

namespace quorin
{

long long ObservationCountOfFile(const SurveyDocument& doc, const std::string& path)
{
    long long size = SizeOfFile(path);
    return answer_layout::RecordCountOfSize(size < 0 ? 0 : size, doc.recordSize);
}

bool WriteAnswersHeader(SurveyDocument& doc)
{
    if (!PathExists(doc.answersFileName))
        return false;
    answer_layout::FillAnswersHeader(doc.answersHeader.data(), doc.signature, doc.observationCount, doc.version);
    FileHandle out;
    if (!out.Open(doc.answersFileName.c_str(), FileHandle::AccessReadWrite, FileHandle::ShareNone,
                  FileHandle::OpenExisting, 1))
        return false;
    // On the disk when the save returns: the header is what makes a record count.
    bool written = out.Seek(0) == 0 && out.WriteAll(doc.answersHeader.data(), doc.answersHeader.size()) && out.Flush();
    out.Close();
    long long textSize = SizeOfFile(doc.openAnswersFileName);
    doc.openAnswersSize = textSize < 0 ? 0 : textSize;
    return written;
}

std::string RewrittenAnswersHeader(const SurveyDocument& doc)
{
    std::string header(static_cast<std::size_t>(GetAnswersHeaderSize()), '\0');
    std::memcpy(header.data(), doc.answersHeader.data(), std::min(header.size(), doc.answersHeader.size()));
    answer_layout::FillAnswersHeader(reinterpret_cast<unsigned char*>(header.data()), doc.signature,
                                     doc.observationCount, doc.version);
    return header;
}

bool CreateAnswersFile(SurveyDocument& doc)
{
    doc.answersFileName = WithExtension(doc.surveyFileName, ".rep");
    FileHandle out;
    if (!out.Create(doc.answersFileName.c_str()))
        return false;
    out.Close();
    return WriteAnswersHeader(doc);
}

bool CreateOpenAnswersFile(SurveyDocument& doc)
{
    doc.openAnswersFileName = WithExtension(doc.surveyFileName, ".ouv");
    doc.openAnswersUtf8 = false;
    FileHandle out;
    if (!out.Create(doc.openAnswersFileName.c_str()))
        return false;
    out.Close();
    return true;
}

namespace
{

// A header this program signed names the layout of its records: one that is
// not the questionnaire's (a questionnaire of another save than its answers)
// would read every record wrong.
bool RecordsFitQuestionnaire(const SurveyDocument& doc)
{
    const unsigned char* header = doc.answersHeader.data();
    const int length = answer_layout::StoredSignatureLength(header);
    if (length == 0)
        return true; // no layout said (the main program's files)
    return std::string(reinterpret_cast<const char*>(header), static_cast<std::size_t>(length)) ==
           doc.signature.substr(0, answer_layout::SignatureFieldSize);
}

// Asked only in the debugging mode: a size that is no whole number of
// records most often means records written with another stride.
bool ConfirmStrideRepair(const SurveyDocument& doc, long long size, long long expected)
{
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    if (!IsDebugMode() || prompts == nullptr)
        return false;
    const std::string question = FillPlaceholders(
        FrenchText("Le fichier des réponses est incorrect :\r\nTaille de fichier attendue : # + # x # = #\r"
                   "Taille du fichier : # \r Différence :# octets par réponse.\r\n\r\nTenter de corriger ?"),
        {std::to_string(answer_layout::HeaderSize), std::to_string(doc.observationCount),
         std::to_string(doc.recordSize), std::to_string(expected), std::to_string(size),
         std::to_string((size - expected) / doc.observationCount)});
    return prompts->AskYesNo(0, question.c_str());
}

// Each observation's record taken at the stride the file's size gives, the
// bytes past the old end as zeros; the header is written afterwards.
void RebuildAtOldStride(const SurveyDocument& doc, long long size)
{
    std::string old;
    if (!ReadWholeFile(doc.answersFileName, old))
        return;
    const long long stride = (size - answer_layout::HeaderSize) / doc.observationCount;
    const std::size_t width = static_cast<std::size_t>(doc.recordSize);
    std::string rebuilt(static_cast<std::size_t>(answer_layout::HeaderSize), '\0');
    rebuilt.reserve(rebuilt.size() + width * static_cast<std::size_t>(doc.observationCount));
    for (int i = 0; i < doc.observationCount; i++)
    {
        const std::size_t from = static_cast<std::size_t>(answer_layout::HeaderSize + i * stride);
        std::string record(width, '\0');
        if (from < old.size())
            old.copy(record.data(), std::min(width, old.size() - from), from);
        rebuilt += record;
    }
    (void)ReplaceFileDurably(doc.answersFileName, rebuilt);
}

} // namespace

int CheckAnswersFile(SurveyDocument& doc, int flags)
{
    SettleAnswerSet(doc);
    FileHandle in;
    if (!PathExists(doc.answersFileName) || !in.OpenRead(doc.answersFileName.c_str()))
    {
        doc.observationCount = 0;
        return 1;
    }
    doc.answersHeader.fill(0);
    (void)in.Read(doc.answersHeader.data(), answer_layout::HeaderSize);
    long long size = in.GetSize();
    in.Close();
    if (!RecordsFitQuestionnaire(doc))
    {
        doc.observationCount = 0;
        ShowShellMessage(0,
                         "Le fichier des r\xE9ponses de \"#\" ne correspond pas \xE0 son questionnaire : les "
                         "r\xE9ponses ne sont pas lues.",
                         {doc.surveyFileName}, MessageIcon::Warning);
        return 0;
    }
    int announced = answer_layout::ReadHeaderCount(doc.answersHeader.data());
    if ((flags & 2) && announced != 0)
    {
        doc.observationCount = announced;
        doc.selection.selectedCount = announced;
    }
    if (doc.byteSwapped)
        doc.observationCount = (doc.observationCount & ~0xFFFF) | ((doc.observationCount & 0xFF) << 8) |
                               ((doc.observationCount >> 8) & 0xFF);
    long long expected = static_cast<long long>(doc.recordSize) * doc.observationCount + answer_layout::HeaderSize;
    bool mismatch = doc.observationCount != 0 && doc.recordSize != 0 && size != expected &&
                    (size - expected) % doc.recordSize != 0;
    // A size that is no whole number of records: the partial record at the
    // end is ignored and the header brought in line with what is there.
    if (mismatch && ConfirmStrideRepair(doc, size, expected))
    {
        RebuildAtOldStride(doc, size);
        size = std::max(0LL, SizeOfFile(doc.answersFileName));
    }
    doc.observationCount = static_cast<int>(answer_layout::RecordCountOfSize(size, doc.recordSize));
    if (mismatch)
        (void)WriteAnswersHeader(doc);
    return 1;
}

} // namespace quorin
