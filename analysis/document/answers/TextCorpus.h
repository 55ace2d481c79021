#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The answers of one text question as the text analysis reads them: pages of
// "*n* text\r\n" lines, one per selected observation with a word in its text,
// and the text accumulator of the text-analysis exports.
namespace quorin
{

struct SurveyDocument;

struct TextCorpus
{
    std::vector<std::string> pages; // each at most SurveyDocument::AnswerBufferBytes bytes
    std::size_t readPage = 0;
    std::size_t readOffset = 0;
};
TextCorpus& TheTextCorpus();

// The bytes a corpus may take before the user is offered the quick mode:
// half of the memory the system has available. Tests replace it.
std::function<long long()>& CorpusMemoryLimit();
long long HalfOfAvailableMemory();

// Builds TheTextCorpus() from the text question over the selected
// observations. Unless quickMode, a corpus larger than CorpusMemoryLimit()
// asks whether to open in quick mode: on yes, 0 and nothing built. 1 when
// built (also for a question that is not a text question: an empty corpus).
int BuildTextCorpus(SurveyDocument& doc, int question, bool quickMode);
void FreeTextCorpus();

// The accumulator: Append moves the text in (the given one is emptied);
// Write puts the whole text at the start of an existing file, over its first
// bytes, the rest of the file kept. Write fails on a missing file and creates none.
void StartTextAccumulator();
void AppendToTextAccumulator(std::string& text);
const std::string& GetTextAccumulator();
[[nodiscard]] bool WriteTextAccumulator(const std::string& path);
void FreeTextAccumulator();

} // namespace quorin
