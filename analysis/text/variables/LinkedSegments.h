#pragma once

#include <string>

// Repeated segments linked in the answers: every segment of a segments file
// (one per line, "words : count") becomes one word, its blanks turned into
// '_', in the stored answers of a text variable; and the reduced text
// variable made from a question for that purpose.
namespace quorin
{

class TextLexicon;
struct SurveyDocument;

// The segments of the file joined in every selected answer of question q
// (whole words, letter case ignored), through the answer editing; the
// dictionary loaded before is back afterwards. False when the file does
// not load or the answers could not be rewritten (then unchanged).
bool LinkSegmentsInAnswers(SurveyDocument& doc, int q, const std::string& segmentsFile);

// "<variable>_R", labelled "'<variable>' : texte réduit (segments reliés)":
// the question's answers reduced to the words of the lexicon (the one the
// segments were searched on), then the segments linked. The new variable's
// index, or -1 when the append failed.
int CreateLinkedSegmentsVariable(SurveyDocument& doc, int question, TextLexicon& lexicon,
                                 const std::string& segmentsFile);

} // namespace quorin
