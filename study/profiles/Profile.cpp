/*
 * Holds one sample filter as a name per language, a condition in script text and an active flag,
 * and converts it between script, questions and files. The expression string is the only stored
 * form of the condition: setters rewrite it whole, and getters parse it afresh against a survey on
 * each call. Only conditions simple enough for SampleConditions come back as a question with codes
 * or an interval; others stay usable as plain text. The properties and XML readers mirror the
 * writers, and the caller must pass the same trackActive to both sides for the flag to survive.
 */
#include "study/profiles/Profile.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicTokens.h"
#include "script/samples/ConditionText.h"
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"

namespace
{

// The lone plain condition of the expression: one condition, not negated,
// without answer rank, on a known question.
const SampleCondition* FindLoneCondition(const SampleConditions& conditions)
{
    if (conditions.GetCount() != 1)
        return nullptr;
    const SampleCondition& condition = conditions.GetAt(0);
    if (condition.negated || condition.rank != 0 || !condition.question)
        return nullptr;
    // The pointer leads into the caller's conditions object, so it is valid only while that object
    // lives and is not changed.
    return &condition;
}

} // namespace

Profile::Profile()
{
    FitLanguageTexts(names);
}

Profile::Profile(const Profile& other) : active(other.active), names(other.names), expression(other.expression) {}

Profile& Profile::operator=(const Profile& other)
{
    active = other.active;
    names = other.names;
    expression = other.expression;
    return *this;
}

// Delegating to the default constructor puts the names through FitLanguageTexts before SetName
// stores the filter's name in them.
Profile::Profile(const Survey& survey, const FilterRecord& filter) : Profile()
{
    SetName(filter.Nom.ToString());
    active = filter.Active;
    expression = ConditionToExpression(survey, filter);
}

Profile::~Profile() = default;

void Profile::SetName(const String& text)
{
    SetLanguageText(names, text);
}

String Profile::GetDisplayName(const Survey* survey, const Translation* translation) const
{
    String name = ReadLanguageText(names, survey);
    return translation ? translation->Translate(name) : name;
}

String Profile::Describe(const String& defaultText, const Survey* survey, const Translation* translation,
                         bool labels) const
{
    String name = GetDisplayName(survey, translation);
    if (!name.IsEmpty())
        return name;
    // Without a survey nothing can be parsed, so a nameless profile shows its raw expression. The
    // same happens when the expression is too complex for Parse; the default text is left for a
    // profile with neither name nor expression.
    if (survey)
    {
        SampleConditions conditions;
        if (conditions.Parse(*survey, expression))
        {
            String text;
            conditions.Describe(text, labels);
            return text;
        }
    }
    return expression.IsEmpty() ? defaultText : expression;
}

void Profile::SetCodeCondition(const Question& question, int code, bool forceIn)
{
    expression = WriteSingleCodeCondition(question, code, forceIn);
}

void Profile::SetCodesCondition(const Question& question, const Array<int>& codes)
{
    expression = WriteCodesCondition(question, codes, 0, false);
}

void Profile::SetIntervalCondition(const Question& question, double lower, double upper, bool lowerIncluded,
                                   bool upperIncluded)
{
    expression = WriteIntervalCondition(question, lower, upper, lowerIncluded, upperIncluded);
}

// The codes are appended to the array, which is not emptied here, and they are added only after
// every check has passed. A null result therefore leaves the array as it was.
Question* Profile::GetQuestionCodes(const Survey& survey, Array<int>& codes) const
{
    SampleConditions conditions;
    if (!conditions.Parse(survey, expression))
        return nullptr;
    const SampleCondition* condition = FindLoneCondition(conditions);
    if (!condition || !condition->question->IsClosed())
        return nullptr;
    for (int code : condition->codes)
        codes.Add(code);
    return condition->question;
}

Question* Profile::GetQuestionInterval(const Survey& survey, double& lower, double& upper, bool& lowerIncluded,
                                       bool& upperIncluded) const
{
    SampleConditions conditions;
    if (!conditions.Parse(survey, expression))
        return nullptr;
    const SampleCondition* condition = FindLoneCondition(conditions);
    if (!condition || condition->question->GetType() != TypeNumeric || condition->op != TokenIn)
        return nullptr;
    // Exactly one interval is accepted, since the four outputs can describe no more. They are
    // assigned last, so a null result leaves the caller's values unchanged.
    std::vector<BasicInterval> intervals;
    if (!ParseIntervalList(condition->value, intervals) || intervals.size() != 1)
        return nullptr;
    lower = intervals[0].lower;
    upper = intervals[0].upper;
    lowerIncluded = intervals[0].lowerIncluded;
    upperIncluded = intervals[0].upperIncluded;
    return condition->question;
}

// Works on compiled tokens rather than on raw text, so the old name is replaced only where it
// stands as a whole name token. The old name is read from the question, so this must run before
// the question itself is renamed.
bool Profile::RenameVariable(const Question& question, const String& newName)
{
    if (expression.IsEmpty())
        return false;
    const String oldName = question.GetName();
    Basic program;
    program.Compile(expression);
    bool renamed = false;
    for (BasicCode* code : program)
    {
        if (code->type == TokenName && code->text == oldName)
        {
            code->text = newName;
            renamed = true;
        }
    }
    // Leaves an expression that does not use the variable exactly as typed, instead of replacing
    // it by the text rebuilt from tokens.
    if (!renamed)
        return false;
    String text = program.ToText();
    // Drops the line ends at the tail of the rebuilt text, so that "A = 1" followed by a line
    // break is stored as "A = 1". Line breaks inside the expression stay.
    while (!text.IsEmpty() && (text[text.GetLength() - 1] == '\n' || text[text.GetLength() - 1] == '\r'))
        text.SetLength(text.GetLength() - 1);
    expression = text;
    return true;
}

// Acts only when the expression is a lone plain condition on this very question. The question
// carries the new labels just while the condition is rewritten and has its old ones again on
// return, so applying the new labels for good is left to the caller.
void Profile::RelabelCodes(const Survey& survey, Question& question, const Strings& newLabels)
{
    // The codes must be read before the labels change, because the current expression is parsed
    // against the question as it stands.
    Array<int> codes;
    if (GetQuestionCodes(survey, codes) != &question)
        return;
    const Strings oldLabels = question.GetOwnModalities();
    question.SetModalities(newLabels);
    SetCodesCondition(question, codes);
    question.SetModalities(oldLabels);
    // The name follows a label only for a single code, and code 0 has no label because labels are
    // found at code - 1. With labels "Yes" and "No", a profile on code 2 named "No" takes the new
    // label at index 1; one named "Refusals" keeps its name.
    if (codes.GetCount() != 1 || codes[0] == 0)
        return;
    const int code = codes[0];
    if (code <= oldLabels.GetCount() && GetDisplayName(&survey, nullptr) == oldLabels.GetAt(code - 1))
        SetName(newLabels.GetAt(code - 1));
}

bool Profile::ReadProperties(PropertyInputStream& stream, const String& section, int* mode, bool trackActive)
{
    if (!stream.IsSection(section))
        return false;
    // A tracked profile starts inactive because the writer leaves the flag out when it is 0. The
    // names and the expression are not reset, so reading into a used profile keeps whatever the
    // section does not replace.
    active = trackActive ? 0 : 1;
    while (!stream.NextLine())
    {
        // A line without a value opens a nested section, which is skipped whole so that its keys
        // are not taken for this profile's.
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        if (trackActive && active == 0 && stream.GetInt("Actif", active))
            continue;
        if (ReadLanguageTextsProperties(stream, "Nom", names) || stream.GetString("Expression", expression))
            continue;
        if (mode)
            (void)stream.GetInt("Mode", *mode);
    }
    return true;
}

bool Profile::ReadXML(XMLPropertyReader& reader, const String& element, int* mode, bool trackActive)
{
    if (reader.GetStartName().Compare(element, false) != 0)
        return false;
    active = trackActive ? 0 : 1;
    // Attributes belong to the start tag, so they are read before EnterElement moves on to the
    // children. If entering fails, active and mode may already have been changed.
    if (trackActive)
        reader.GetAttributeInt("active", active);
    if (mode)
        reader.GetAttributeInt("mode", *mode);
    if (!reader.EnterElement(element))
        return false;
    // The end of the element is tested before and after each read, so that a node closing it is
    // not handled as a child. A failed read also ends the loop, and the result is still true.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (!ReadLanguageTextsXML(reader, "name", names))
            (void)reader.GetText("expression", expression);
        reader.SkipElement();
    }
    return true;
}

void Profile::WriteProperties(PropertyOutputStream& stream, const String& section, const int* mode,
                              bool trackActive) const
{
    // An untracked profile with active 0 is written for mode 2 but not for mode 1 or a null mode.
    // A tracked one is written even when inactive, so a list keeps all its profiles.
    if (!trackActive && !active && !(mode && *mode == 2))
        return;
    stream.BeginSection(section);
    if (trackActive && active)
        stream.WriteInt("Actif", 1);
    WriteLanguageTextsProperties(stream, "Nom", names);
    if (!expression.IsEmpty())
        stream.WriteString("Expression", expression);
    if (mode)
        stream.WriteInt("Mode", *mode);
    stream.EndSection();
}

void Profile::WriteXML(XMLPropertyWriter& writer, const String& element, const int* mode, bool trackActive) const
{
    if (!trackActive && !active && !(mode && *mode == 2))
        return;
    // Attributes are handed to the writer before BeginElement, which opens the element that
    // carries them.
    if (trackActive && active)
        writer.SetAttributeInt("active", 1);
    if (mode)
        writer.SetAttributeInt("mode", *mode);
    writer.BeginElement(element);
    WriteLanguageTextsXML(writer, "name", names);
    if (!expression.IsEmpty())
        writer.WriteText("expression", expression);
    writer.EndElement();
}

void Profile::AddTextsToLists(LanguageTextLists& lists) const
{
    AddLanguageTextToLists(names, lists);
}

bool Profile::MatchTextsInLists(const LanguageTextLists& lists)
{
    return MatchLanguageTextInLists(names, lists);
}
