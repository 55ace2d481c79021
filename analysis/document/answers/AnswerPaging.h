#pragma once

#include <functional>
#include <string>

// The three doors through which the analyses read the answers of the open
// survey: one record from a page of whole records, one text from the open
// answers file held in memory, and a whole pass block by block.
namespace quorin
{

struct SurveyDocument;

// The observation's record (question -1) or the question's field in it; the
// address stays valid until the next call. Null when there is no such record.
const unsigned char* GetAnswerField(SurveyDocument& doc, int question, int observation);
void DropAnswerPage(SurveyDocument& doc);

// Question -1: the start of the observation's texts in the open answers file.
// Otherwise the length of the question's text, the text left in
// doc.openAnswers.current; -1 for a question that is not a text question.
long long GetOpenAnswerText(SurveyDocument& doc, int question, int observation);
void DropOpenAnswersCache(SurveyDocument& doc);
// The open answers text as checked on preparing the observations becomes the
// cache, with the start of every observation's texts.
void HoldOpenAnswers(SurveyDocument& doc, std::string text);
// Loads the cache when it is not there; false when there is no text to read.
bool EnsureOpenAnswersCache(SurveyDocument& doc);
// Points each text question's runtime at its part of one observation's
// '*'-ended texts; other questions get no text and -1.
void SplitOpenTexts(SurveyDocument& doc, const char* text, long long length);

// The accumulator of a pass: one record with its observation number. The
// record is the pass's own copy: the accumulator of pass kind 9 (the
// byte-order conversion) changes it, and the block is written back.
using PassAccumulator = std::function<void(unsigned char* record, int observation)>;
// Pass kind 9 cannot be stopped. 1 when the pass ran to its end, 0 when the user stopped it.
int ScanObservations(SurveyDocument& doc, int kind, const PassAccumulator& accumulator);
// The progress caption of a pass kind.
const char* PassCaption(int kind);

} // namespace quorin
