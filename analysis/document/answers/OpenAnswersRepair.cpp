// Preparing the observations of the open survey: the per-observation arrays,
// and the check and repair of the open answers file.
#include "analysis/document/answers/AnswerFiles.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorin
{

namespace
{

constexpr char Separator = answer_layout::TextSeparator;
constexpr char End = answer_layout::ObservationEnd;

const char* const ReasonBadCharacters = "caract\xE8res incorrects";
const char* const ReasonTooLong = "r\xE9ponses trop longues";
const char* const ReasonIncorrect = "fichier incorrect";
const char* const ReasonIncomplete = "fichier incomplet";

// In place; the text is copied only when it holds what is replaced.
void ReplaceAll(std::string& text, const char* from, const char* to)
{
    std::size_t first = text.find(from);
    if (first == std::string::npos)
        return;
    std::size_t fromSize = std::strlen(from);
    std::string out;
    out.reserve(text.size());
    out.append(text, 0, first);
    std::size_t at = first;
    for (std::size_t found = first; found != std::string::npos; found = text.find(from, at))
    {
        out.append(text, at, found - at).append(to);
        at = found + fromSize;
    }
    out.append(text, at, std::string::npos);
    text.swap(out);
}

std::size_t CountLineBreaks(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        n++;
    return n;
}

// Line breaks as CR LF, no blank beside a separator or a line break; true
// when the line breaks themselves had to change.
bool NormaliseSeparators(std::string& text)
{
    std::size_t before = CountLineBreaks(text);
    bool anyBreak = text.find_first_of("\r\n") != std::string::npos;
    if (anyBreak)
    {
        ReplaceAll(text, "\r\n", "\r");
        ReplaceAll(text, "\n", "\r");
        ReplaceAll(text, "\r", "\r\n");
    }
    bool corrected = anyBreak && CountLineBreaks(text) != before;
    ReplaceAll(text, "| ", "|");
    ReplaceAll(text, " |", "|");
    if (anyBreak)
    {
        ReplaceAll(text, "\r\n|", "|");
        ReplaceAll(text, "|\r\n", "|");
        ReplaceAll(text, "\r\n*", "*");
        ReplaceAll(text, " \r\n", "\r\n");
    }
    if (text.empty() || text.back() != End)
        text.push_back(End);
    return corrected;
}

// Rebuilds the observations: k - 1 separators each, texts of at most
// LongestText characters, count observations at least.
void Rebuild(const std::string& text, int k, int count, OpenAnswersRepair& result)
{
    std::string& out = result.text;
    out.clear();
    out.reserve(text.size() + 16);
    int f = 0;
    int n = 0;
    bool dropping = false;
    std::size_t start = 0;
    for (char c : text)
    {
        if (c >= 1 && c <= 9)
            c = '_';
        if (c == End)
        {
            for (; f < k - 1; f++)
            {
                out.push_back(Separator);
                result.reason = ReasonIncorrect;
            }
            out.push_back(End);
            result.lengths.push_back(static_cast<int>(out.size() - start));
            start = out.size();
            f = n = 0;
            dropping = false;
        }
        else if (dropping)
            result.reason = ReasonTooLong;
        else if (c == Separator)
        {
            if (f < k - 1)
            {
                out.push_back(Separator);
                f++;
                n = 0;
            }
            else
            {
                result.reason = ReasonIncorrect;
                dropping = true;
            }
        }
        else if (n < answer_layout::LongestText)
        {
            out.push_back(c);
            n++;
        }
        else
            result.reason = ReasonTooLong;
    }
    if (static_cast<int>(result.lengths.size()) < count)
    {
        std::string empty(static_cast<std::size_t>(k - 1), Separator);
        empty.push_back(End);
        while (static_cast<int>(result.lengths.size()) < count)
        {
            out += empty;
            result.lengths.push_back(static_cast<int>(empty.size()));
        }
        result.reason = ReasonIncomplete;
    }
}

// Drops the bytes 1..9 that became '_' from the comparison: that change
// alone does not rewrite the file.
bool SameButControlBytes(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i] && !(a[i] >= 1 && a[i] <= 9 && b[i] == '_'))
            return false;
    return true;
}

void FillWithEmptyObservations(SurveyDocument& doc, int k)
{
    std::string empty(static_cast<std::size_t>(k - 1), Separator);
    empty.push_back(End);
    std::string all;
    all.reserve(empty.size() * static_cast<std::size_t>(doc.observationCount));
    for (int i = 0; i < doc.observationCount; i++)
        all += empty;
    if (CreateOpenAnswersFile(doc))
        (void)ReplaceFileDurably(doc.openAnswersFileName, all);
}

// The common case, checked without copying the file: every observation has
// its k - 1 separators, no text is too long, and nothing would be normalised
// (no line break, no blank beside a separator, no byte 1..9). The lengths of
// the first count observations are filled in.
bool IsCanonical(const char* p, std::size_t n, int k, int count, std::vector<std::int32_t>& lengths)
{
    // 0 ordinary, 1 blank, 2 separator, 3 end, 4 a byte that a repair changes.
    static const auto Kinds = [] {
        std::array<unsigned char, 256> kinds{};
        for (int c = 1; c <= 9; c++)
            kinds[static_cast<std::size_t>(c)] = 4;
        kinds['\r'] = kinds['\n'] = 4;
        kinds[' '] = 1;
        kinds[static_cast<unsigned char>(Separator)] = 2;
        kinds[static_cast<unsigned char>(End)] = 3;
        return kinds;
    }();
    if (n == 0 || p[n - 1] != End)
        return false;
    int found = 0;
    int fields = 0;
    std::size_t start = 0;
    std::size_t fieldStart = 0;
    for (std::size_t i = 0; i < n; i++)
    {
        switch (Kinds[static_cast<unsigned char>(p[i])])
        {
        case 0: break;
        case 1:
            if ((i > 0 && p[i - 1] == Separator) || (i + 1 < n && p[i + 1] == Separator))
                return false;
            break;
        case 2:
            if (i - fieldStart > static_cast<std::size_t>(answer_layout::LongestText) || ++fields > k - 1)
                return false;
            fieldStart = i + 1;
            break;
        case 3:
            if (i - fieldStart > static_cast<std::size_t>(answer_layout::LongestText) || fields != k - 1)
                return false;
            if (found < count)
                lengths[static_cast<std::size_t>(found)] = static_cast<std::int32_t>(i + 1 - start);
            found++;
            fields = 0;
            start = fieldStart = i + 1;
            break;
        default: return false;
        }
    }
    return found >= count;
}

CheckedOpenAnswers CheckedIdentity(const struct stat& info, int k, int count)
{
    CheckedOpenAnswers checked;
    checked.valid = true;
    checked.device = static_cast<std::uint64_t>(info.st_dev);
    checked.inode = static_cast<std::uint64_t>(info.st_ino);
    checked.size = static_cast<std::int64_t>(info.st_size);
    checked.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    checked.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    checked.texts = k;
    checked.observations = count;
    return checked;
}

// Whether the open answers file is still the one found clean for this layout:
// every rewrite of it is a new file or a new size or time.
bool StillCheckedClean(const SurveyDocument& doc, int k)
{
    struct stat info{};
    return doc.checkedOpenAnswers.valid && doc.textLengths.size() == static_cast<std::size_t>(doc.observationCount) &&
           ::stat(ToNativePath(String(doc.openAnswersFileName.c_str())).c_str(), &info) == 0 &&
           CheckedIdentity(info, k, doc.observationCount) == doc.checkedOpenAnswers;
}

// The file mapped rather than read: a clean file is checked in place.
bool CheckCleanFile(SurveyDocument& doc, int k)
{
    int fd = ::open(ToNativePath(String(doc.openAnswersFileName.c_str())).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info{};
    bool clean = false;
    if (fstat(fd, &info) == 0 && info.st_size > 0)
    {
        std::size_t n = static_cast<std::size_t>(info.st_size);
        void* map = mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map != MAP_FAILED)
        {
            const char* p = static_cast<const char*>(map);
            bool marked = n >= 3 && std::memcmp(p, answer_layout::Utf8Mark, 3) == 0;
            clean = !marked && IsCanonical(p, n, k, doc.observationCount, doc.textLengths);
            if (clean)
            {
                doc.openAnswersUtf8 = false;
                doc.checkedOpenAnswers = CheckedIdentity(info, k, doc.observationCount);
            }
            munmap(map, n);
        }
    }
    close(fd);
    return clean;
}

void ReportRepair(const std::string& reason)
{
    ShowShellMessage(16013, "# (#).", {"Le fichier des r\xE9ponses ouvertes a \xE9t\xE9 corrig\xE9", reason});
}

} // namespace

OpenAnswersRepair RepairOpenAnswersText(const std::string& original, int k, int count)
{
    OpenAnswersRepair result;
    std::string text = original;
    bool breaksCorrected = NormaliseSeparators(text);
    Rebuild(text, k, count, result);
    if (breaksCorrected && result.reason.empty())
        result.reason = ReasonBadCharacters;
    result.changed = !result.reason.empty() || !SameButControlBytes(original, result.text);
    return result;
}

namespace
{

void ClearArrays(SurveyDocument& doc, bool keepRoom)
{
    doc.answersLoaded = false;
    if (!keepRoom)
        doc.checkedOpenAnswers = CheckedOpenAnswers{};
    for (auto* array : {&doc.textLengths, &doc.stratumMask, &doc.filterMask, &doc.deletedFlags,
                        &doc.entryMarks})
    {
        array->clear();
        if (!keepRoom)
            array->shrink_to_fit();
    }
}

} // namespace

void ReleaseObservationArrays(SurveyDocument& doc)
{
    if (doc.answersLoaded)
        ClearArrays(doc, false);
}

void PrepareObservations(SurveyDocument& doc)
{
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->ReleaseSpreadsheetEntry();
    int k = 0;
    for (const auto& q : doc.questions)
        k += q->Type == 6 ? 1 : 0;
    const bool texts = k > 0 && doc.observationCount > 0;
    if (texts && doc.openAnswersFileName.empty())
        doc.openAnswersFileName = WithExtension(doc.surveyFileName, ".ouv");
    // The opening prepares twice in a row: a file found clean serves the next
    // preparation once, with its lengths, when it is still the same file.
    std::vector<std::int32_t> checkedLengths;
    const bool unchanged = texts && StillCheckedClean(doc, k);
    if (unchanged)
        checkedLengths.swap(doc.textLengths);
    doc.checkedOpenAnswers = CheckedOpenAnswers{};
    // Arrays made again at once keep their room: they are as long as before.
    ClearArrays(doc, true);
    doc.answersLoaded = true;
    DropOpenAnswersCache(doc);
    std::size_t n = static_cast<std::size_t>(doc.observationCount);
    for (auto* array : {&doc.stratumMask, &doc.filterMask, &doc.deletedFlags, &doc.entryMarks})
        array->assign(n, 0);
    // The kept lengths come back without a fresh array made only to be dropped.
    if (unchanged)
        doc.textLengths.swap(checkedLengths);
    else
        doc.textLengths.assign(n, 0);
    doc.textQuestionCount = k;
    if (!unchanged && texts)
    {
        long long size = SizeOfFile(doc.openAnswersFileName);
        if (size < k)
            FillWithEmptyObservations(doc, k);
        std::string text;
        if (CheckCleanFile(doc, k))
            ; // nothing to repair: the texts are read on first use
        else if (LoadOpenAnswers(doc, text))
        {
            OpenAnswersRepair repair = RepairOpenAnswersText(text, k, doc.observationCount);
            for (std::size_t j = 0; j < n; j++)
                doc.textLengths[j] = repair.lengths[j];
            if (!repair.reason.empty())
                ReportRepair(repair.reason);
            // A repair that cannot be written leaves the old file; the texts
            // are then read from the repaired copy held here.
            if (repair.changed && (!doc.replacementCheck || doc.replacementCheck()))
                (void)ReplaceFileDurably(doc.openAnswersFileName, EncodeOpenAnswers(doc, repair.text, true));
            HoldOpenAnswers(doc, std::move(repair.text));
        }
    }
    ComputeFilterMembership(doc);
    ComputeStratumMembership(doc);
}

} // namespace quorin
