#pragma once

#include "core/que/QuestionnaireRecords.h"
#include "survey/xml/SampleXML.h"

#include <memory>
#include <vector>

class Survey;
class XMLPropertyReader;
class XMLPropertyWriter;

// The "variable" element of one question in the XML questionnaire, written
// from and read into a plain question record, with the question's jumps.

// A jump as read, before the questionnaire's questions are all known.
struct XMLJump
{
    String source;
    String target;
    XMLSample condition;
};

// The record is the question's own, freshly filled by Question::ToRecord; the
// jumps are those whose source is the question. False when a language code
// was refused (the element is written without its texts).
[[nodiscard]] bool WriteQuestionXML(XMLPropertyWriter& writer, const Survey& survey, const QuestionRecord& record,
                                    const std::vector<const JumpRecord*>& jumps);
// The reader stands on the "variable" start tag. Returns the new record (for
// the caller to append to the description); the restriction and the jumps
// are filled for conversion once every question is known.
std::unique_ptr<QuestionRecord> ReadQuestionXML(XMLPropertyReader& reader, const Survey& survey,
                                                XMLSample& restriction, std::vector<std::unique_ptr<XMLJump>>& jumps);
// False (the jump dropped) when the source or a given target names no question.
[[nodiscard]] bool ConvertJump(const Survey& survey, const XMLJump& jump, JumpRecord& record);

// Attribute bits of a question record that the element carries.
inline constexpr int QuestionMandatory = 0x1;
inline constexpr int QuestionOtherPrecise = 0x2;
inline constexpr int QuestionInstructionNotAutomatic = 0x80;
inline constexpr int QuestionFirstVelmo = 0x200;
inline constexpr int QuestionVelmoCount = 6;
inline constexpr int QuestionHidden = 0x8000;
inline constexpr int QuestionSystem = 0x10000;
inline constexpr int QuestionSemanticScale = 0x20000;
inline constexpr int QuestionSingle = 0x40000;
// Set when a record is written, never carried by the element.
inline constexpr int QuestionFirstOfGroup = 0x20;
inline constexpr int QuestionRestricted = 0x40;
inline constexpr int QuestionAutomatic = 0x100;
