/*
 * Builds, for one open question, a paged text of the selected observations' answers, one numbered
 * line per observation that has words. A build outside quick mode first measures the result
 * against a memory limit and may ask the user, then fills the pages. Both passes take their text
 * and prefix from the same helpers, so the measured size matches what is built. The corpus and a
 * separate text accumulator are single objects shared by the whole program.
 */
#include "analysis/document/answers/TextCorpus.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Words.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string_view>

namespace quorin
{

namespace
{

constexpr const char* LargeCorpusQuestion =
    "Ce corpus est très volumineux pour la mémoire vive disponible.\r\n"
    "Il est préférable de l'ouvrir en mode rapide (les concordances et les expressions ne seront pas "
    "disponibles).\r\n\r\nD'accord ?";

std::string& Accumulator()
{
    static std::string text;
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The observation's text for the question, blanks at both ends dropped; a
// view of doc.openAnswers.current, empty when it holds no word.
std::string_view WordedText(SurveyDocument& doc, int question, int observation)
{
    const long long length = GetOpenAnswerText(doc, question, observation);
    if (length <= 0)
        return {};
    const std::string& text = doc.openAnswers.current;
    if (!HasWordChar(text.c_str()))
        return {};
    std::size_t begin = 0;
    // The scan stays inside the string even if the reported length is larger than it.
    std::size_t end = std::min<std::size_t>(text.size(), static_cast<std::size_t>(length));
    while (begin < end && IsBlank(text[begin]))
        begin++;
    while (end > begin && IsBlank(text[end - 1]))
        end--;
    return std::string_view(text).substr(begin, end - begin);
}

// "*n* " for observation n - 1, in the buffer; its length.
std::size_t CorpusPrefix(int observation, char (&buffer)[16])
{
    buffer[0] = '*';
    // The end given to to_chars holds back two bytes for the closing star and blank; the 13 left
    // hold any int. Observation 41 gives "*42* ", length 5, with no terminating zero.
    const auto done = std::to_chars(buffer + 1, buffer + sizeof buffer - 2, observation + 1);
    done.ptr[0] = '*';
    done.ptr[1] = ' ';
    return static_cast<std::size_t>(done.ptr + 2 - buffer);
}

// The corpus's bytes, counted without building it.
long long CorpusBytes(SurveyDocument& doc, int question)
{
    long long bytes = 0;
    char prefix[16];
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (!IsObservationSelected(doc, i))
            continue;
        const std::string_view text = WordedText(doc, question, i);
        // The 2 is the CR LF that ends a line: "oui" from observation 0 counts 4 + 3 + 2 = 9
        // bytes.
        if (!text.empty())
            bytes += static_cast<long long>(CorpusPrefix(i, prefix) + text.size() + 2);
    }
    return bytes;
}

bool UserPrefersQuickMode()
{
    MessageBuffer() = FrenchText(LargeCorpusQuestion);
    return AskYesNo(0) == 1;
}

} // namespace

TextCorpus& TheTextCorpus()
{
    static TextCorpus corpus;
    return corpus;
}

long long HalfOfAvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:")
            return kilobytes * 1024 / 2;
    // Reached when the file cannot be read or has no such entry: no corpus then exceeds the limit,
    // and no question is asked.
    return std::numeric_limits<long long>::max();
}

// Returned by reference, so a caller can put another limit in place; it is evaluated again at each
// build outside quick mode.
std::function<long long()>& CorpusMemoryLimit()
{
    static std::function<long long()> limit = HalfOfAvailableMemory;
    return limit;
}

int BuildTextCorpus(SurveyDocument& doc, int question, bool quickMode)
{
    // Quick mode skips the measuring pass. Returning here, before the release below, leaves the
    // previous corpus as it was.
    if (!quickMode && CorpusBytes(doc, question) > CorpusMemoryLimit()() && UserPrefersQuickMode())
        return 0;
    FreeTextCorpus();
    TextCorpus& corpus = TheTextCorpus();
    constexpr auto PageBytes = static_cast<std::size_t>(SurveyDocument::AnswerBufferBytes);
    // There is at least one page, even when no observation is selected, so back() is valid in the
    // loop.
    corpus.pages.emplace_back();
    corpus.pages.back().reserve(PageBytes);
    char prefix[16];
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (!IsObservationSelected(doc, i))
            continue;
        const std::string_view text = WordedText(doc, question, i);
        if (text.empty())
            continue;
        const std::size_t prefixBytes = CorpusPrefix(i, prefix);
        const std::size_t adding = prefixBytes + text.size() + 2;
        // A line is not split between pages. One longer than a page goes into the first page if
        // that is still empty, otherwise into a page of its own, reserved to its size.
        if (!corpus.pages.back().empty() && corpus.pages.back().size() + adding > PageBytes)
        {
            // A page closes when the next line would pass the buffer: it is
            // already within one line of its used length.
            corpus.pages.emplace_back();
            corpus.pages.back().reserve(std::max(PageBytes, adding));
        }
        std::string& page = corpus.pages.back();
        page.append(prefix, prefixBytes);
        page.append(text);
        page.append("\r\n", 2);
    }
    corpus.readPage = 0;
    corpus.readOffset = 0;
    return 1;
}

// Assigning a fresh corpus replaces the contents, not the object, so references to it stay valid.
void FreeTextCorpus() { TheTextCorpus() = TextCorpus{}; }

void StartTextAccumulator() { Accumulator().clear(); }

// Takes the text over: the caller's string comes back empty, ready for the next piece.
void AppendToTextAccumulator(std::string& text)
{
    Accumulator() += text;
    text.clear();
}

const std::string& GetTextAccumulator() { return Accumulator(); }

bool WriteTextAccumulator(const std::string& path)
{
    // "r+b": an existing file only, written over from its start, not truncated.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr)
        return false;
    const std::string& text = Accumulator();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a short write; its own failure
    // counts too, since buffered bytes may only be written then.
    return std::fclose(file) == 0 && written;
}

// The swap gives the memory back, whereas clear() at the start of an accumulation may keep it for
// reuse.
void FreeTextAccumulator() { std::string().swap(Accumulator()); }

} // namespace quorin
