#pragma once

#include <string>

// Where the formatted questionnaire goes: the word processor's questionnaire
// macros, as a stream of calls ("[QuestionnaireQuorin.qw_...(...)]") each
// working on the text put on the clipboard just before it.
namespace quorin
{

struct SurveyDocument;

class QuestionnaireLayoutTarget
{
public:
    virtual ~QuestionnaireLayoutTarget() = default;
    // The output opened for the survey; false sends nothing.
    [[nodiscard]] virtual bool Begin(const SurveyDocument& doc) = 0;
    // The text the next macro works on.
    virtual void CopyText(const std::string& text) = 0;
    // One call, framed "[...]".
    virtual void Execute(const std::string& framedMacro) = 0;
    virtual void Flush() = 0;
    // True once the output refused a call: nothing more is sent.
    virtual bool IsLinkBroken() = 0;
    // Closes the output; what the export returns (1 done).
    virtual int End() = 0;
};

} // namespace quorin
