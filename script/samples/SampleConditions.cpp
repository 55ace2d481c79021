/*
 * Reads a condition text into a list of simple tests, runs them on a record's answers and writes
 * them back as text. Parse walks the compiled tokens, finds the questions in the survey and has
 * Validate fill in the codes, number or intervals that the Accepts methods rely on, so a condition
 * has to pass Validate before it is evaluated. Accepts on the list combines the results from left
 * to right, and each condition hands over to the test for its question's kind. ToExpression and
 * Describe share Write, which appends to the caller's text.
 */
#include "script/samples/SampleConditions.h"

#include "core/que/QuestionnaireRecords.h"
#include "core/text/Strings.h"
#include "core/time/DateTime.h"
#include "script/runtime/Basic.h"
#include "script/builtins/BasicDates.h"
#include "script/language/BasicFormatter.h"
#include "core/text/TextPatterns.h"
#include "script/language/BasicTokens.h"
#include "survey/Survey.h"

#include <cmath>

namespace
{

// A numeric answer that is missing reads as this value.
constexpr double MissingAnswer = 32767.0;

bool IsClosedKind(const Question& q)
{
    return q.IsClosed();
}

bool IsTextKind(const Question& q)
{
    return q.GetType() == TypeText || q.GetType() == TypeCode;
}

// A question's own name wins over a variable name; null when neither matches.
Question* FindNamedQuestion(const Survey& survey, const String& name)
{
    Question* q = survey.FindQuestion(name);
    return q ? q : survey.FindQuestionByVariable(name);
}

// Either spelling held by the keyword is accepted, without regard to case.
bool IsNonResponseName(const String& item)
{
    const BasicKeyword* keyword = Basic::GetKeyword(TokenNonResponse);
    return keyword && (item.Compare(keyword->text, false) == 0 || item.Compare(keyword->text2, false) == 0);
}

// The closed codes of a value: integers, the no-answer name or an empty item
// (0), or modality labels; false when an item does not resolve.
bool ResolveCodes(const Question& q, const String& value, Array<int>& codes)
{
    Strings items;
    SplitSemicolonList(value, items);
    // An empty value becomes one empty item, so it resolves to code 0 instead of failing.
    if (items.IsEmpty())
        items.Add("");
    Strings labels = q.GetModalities();
    int count = q.GetModalityCount();
    for (int i = 0; i < items.GetCount(); i++)
    {
        String item = items.GetAt(i);
        int code = -1;
        Variant v(item);
        // The order matters: an item that reads as an integer is taken as a code even if a label
        // has the same text. Labels are numbered from 1, so the first label gives code 1.
        if (item.IsEmpty() || IsNonResponseName(item))
            code = 0;
        else if (v.IsInteger())
            code = v.ToInt();
        else
        {
            int found = labels.IndexOf(item, false);
            if (found >= 0)
                code = found + 1;
        }
        // Catches both an unknown label, still at -1, and a number beyond the last modality. Codes
        // added before the failure stay in the list, so the caller must drop the condition.
        if (code < 0 || code > count)
            return false;
        codes.Add(code);
    }
    return !codes.IsEmpty();
}

bool IsComparison(int op)
{
    return op == TokenEqual || op == TokenLessOrEqual || op == TokenGreaterOrEqual || op == TokenLess ||
           op == TokenGreater;
}

// Decides whether the operator, value and rank suit the question's kind, and prepares what the
// per-record tests read. A refusal makes the whole Parse fail.
bool Validate(SampleCondition& c)
{
    const Question& q = *c.question;
    bool text = c.valueType == TokenString;
    bool number = c.valueType == TokenNumber;
    bool missing = c.valueType == TokenNonResponse;
    if (IsClosedKind(q))
    {
        if ((c.op != TokenEqual && c.op != TokenIn) || !(text || number))
            return false;
        if (c.rank < 0 || c.rank > q.GetPositions())
            return false;
        if (!ResolveCodes(q, c.value, c.codes))
            return false;
        // One slot per code from 0 to the modality count; ResolveCodes has already kept the codes
        // within that range, so the indexing below holds.
        c.codeSet.assign(static_cast<size_t>(q.GetModalityCount()) + 1, 0);
        for (int i = 0; i < c.codes.GetCount(); i++)
            c.codeSet[static_cast<size_t>(c.codes[i])] = 1;
        // Several codes after "=" describe a sequence of answers, which needs a question with
        // several positions and no rank. With TokenIn they are alternatives and suit any closed
        // question.
        return c.codes.GetCount() == 1 || c.op == TokenIn || (q.HasSeveralPositions() && c.rank == 0);
    }
    // From here on the kinds have no answer positions to choose from.
    if (c.rank != 0)
        return false;
    if (q.GetType() == TypeNumeric)
    {
        if (missing)
            return c.op == TokenEqual;
        if (c.op == TokenIn)
            return text && ParseIntervalList(c.value, c.intervals);
        if (!IsComparison(c.op) || !number)
            return false;
        c.number = Variant(c.value).ToDouble();
        return true;
    }
    if (q.GetType() == TypeDate)
    {
        if (missing)
            return c.op == TokenEqual;
        // Date values stay as text and are interpreted when a record is tested.
        if (c.op == TokenIn)
            return text;
        return IsComparison(c.op) && (text || c.valueType == TokenDate);
    }
    if (IsTextKind(q))
        return text && (c.op == TokenEqual || c.op == TokenLike || c.op == TokenWith || c.op == TokenWithWords);
    return false;
}

bool IsSimpleOperator(int type)
{
    return IsComparison(type) || type == TokenIn || type == TokenLike || type == TokenWith || type == TokenWithWords;
}

} // namespace

String QuoteScriptText(const String& text)
{
    String out = "\"";
    for (int i = 0; i < text.GetLength(); i++)
    {
        if (text[i] == '"')
            out += '\\';
        out += text[i];
    }
    out += '"';
    return out;
}

bool SampleConditions::Parse(const Survey& survey, const String& text)
{
    conditions.clear();
    Basic program;
    program.Compile(text);
    int n = program.GetCount();
    // Trailing line ends are dropped so that reaching n means that the whole text was read.
    while (n > 0 && program.GetAt(n - 1)->type == TokenEndOfLine)
        n--;
    int i = 0;
    // Answers TokenNone past the end, which lets the checks below look ahead without testing the
    // bounds.
    auto type = [&](int at) { return at < n ? program.GetAt(at)->type : TokenNone; };
    int join = TokenAnd;
    while (i < n)
    {
        SampleCondition c;
        c.join = join;
        if (type(i) == TokenNot)
        {
            c.negated = true;
            i++;
        }
        // One pair of parentheses around a condition is accepted, after the negation if there is
        // one. Nested groups fail at the name test below.
        bool group = false;
        if (type(i) == TokenLeftParenthesis)
        {
            group = true;
            i++;
        }
        if (type(i) != TokenName)
            break;
        c.name = program.GetAt(i)->text;
        c.question = FindNamedQuestion(survey, c.name);
        if (!c.question)
            break;
        i++;
        // A parenthesis right after the name holds the answer position: Q(2) gives rank 2.
        if (type(i) == TokenLeftParenthesis)
        {
            if (type(i + 1) != TokenNumber || type(i + 2) != TokenRightParenthesis)
                break;
            Variant rank(program.GetAt(i + 1)->text);
            if (!rank.IsInteger())
                break;
            c.rank = rank.ToInt();
            i += 3;
        }
        if (!IsSimpleOperator(type(i)))
            break;
        c.op = type(i++);
        int value = type(i);
        // The sign is a token of its own, so "-" and "5" are joined here into the value "-5".
        if (value == TokenMinus && type(i + 1) == TokenNumber)
        {
            c.valueType = TokenNumber;
            c.value = "-";
            c.value += program.GetAt(i + 1)->text;
            i += 2;
        }
        else if (value == TokenNumber || value == TokenString || value == TokenDate || value == TokenNonResponse)
        {
            c.valueType = value;
            c.value = program.GetAt(i)->text;
            i++;
        }
        else
            break;
        if (group)
        {
            if (type(i) != TokenRightParenthesis)
                break;
            i++;
        }
        if (!Validate(c))
            break;
        conditions.push_back(std::move(c));
        // The sole successful exit, reached when the text ends right after a valid condition.
        // Every break leads to the clearing below, so no partial list survives; an empty text
        // fails as well.
        if (i == n)
            return true;
        if (type(i) != TokenAnd && type(i) != TokenOr)
            break;
        // The join is kept for the next condition, which stores it as its link to the result so
        // far.
        join = type(i++);
        if (i == n)
            break; // a join with nothing after it
    }
    conditions.clear();
    return false;
}

bool SampleConditions::Accepts(int record) const
{
    if (conditions.empty())
        return false;
    // Conditions only read the answers, so a condition whose join cannot
    // change the running result is not evaluated.
    bool result = conditions[0].Accepts(record);
    for (size_t i = 1; i < conditions.size(); i++)
    {
        const SampleCondition& c = conditions[i];
        // Ou needs evaluating only while the result is false, Et only while it is true. For "A Ou
        // B Et C" with A true, B is skipped and C decides, as in (A Ou B) Et C.
        if (c.join == TokenOr ? !result : result)
            result = c.Accepts(record);
    }
    return result;
}

bool SampleCondition::Accepts(int record) const
{
    // The survey knows its records, the respondent's own of a page built
    // beside others too (past its count).
    const Survey* owner = question->GetOwner();
    // An invalid record is refused before negation applies, so a negated condition does not accept
    // it either.
    if (owner != nullptr ? !owner->IsValidRecord(record) : record < 0 || record >= question->GetRecordCount())
        return false;
    bool result = false;
    if (IsClosedKind(*question))
        result = AcceptsClosed(record);
    else if (question->GetType() == TypeNumeric)
        result = AcceptsNumeric(record);
    else if (question->GetType() == TypeDate)
        result = AcceptsDate(record);
    else if (IsTextKind(*question))
        result = AcceptsText(record);
    return negated ? !result : result;
}

bool SampleCondition::AcceptsClosed(int record) const
{
    const Question& q = *question;
    auto isCode = [this](int code) { return HasCode(code); };
    // No answer at all counts as code 0, so it passes when 0 is among the codes.
    if (q.IsMissing(record, false))
        return isCode(0);
    // Without a rank the whole set of positions is examined; with one, the test at the end reads
    // that position.
    if (q.HasSeveralPositions() && rank == 0)
    {
        int positions = q.GetPositions();
        if (op == TokenIn)
        {
            for (int p = 0; p < positions; p++)
            {
                int code = q.GetClosedAnswer(record, p);
                // Empty positions are passed over, so a partly filled answer does not match code
                // 0.
                if (code != 0 && isCode(code))
                    return true;
            }
            return false;
        }
        // The cited codes, in order, must be the value's codes.
        int matched = 0;
        for (int p = 0; p < positions; p++)
        {
            int code = q.GetClosedAnswer(record, p);
            if (code == 0)
                continue;
            // Order counts and gaps do not: the answers 3, 0, 1 match the codes 3 and 1, but not 1
            // and 3. The final count refuses an answer that stops short of the list.
            if (matched >= codes.GetCount() || codes[matched] != code)
                return false;
            matched++;
        }
        return matched == codes.GetCount();
    }
    // Ranks start at 1 and positions at 0, so rank 2 reads position 1; -1 is passed when no
    // position is chosen.
    int position = rank > 0 && q.HasSeveralPositions() ? rank - 1 : -1;
    return isCode(q.GetClosedAnswer(record, position));
}

bool SampleCondition::AcceptsNumeric(int record) const
{
    bool missing = question->IsMissing(record, false);
    if (valueType == TokenNonResponse)
        return missing;
    // Equality and intervals see a missing answer as 32767, so a condition can select it by that
    // value. The ordered comparisons exclude it explicitly, otherwise it would pass as a large
    // number.
    double x = missing ? MissingAnswer : question->GetNumericValue(record, -1);
    switch (op)
    {
    case TokenEqual:
        return x == number;
    case TokenLessOrEqual:
        return !missing && x <= number;
    case TokenGreaterOrEqual:
        return !missing && x >= number;
    case TokenLess:
        return !missing && x < number;
    case TokenGreater:
        return !missing && x > number;
    case TokenIn:
        return MatchIntervals(x, intervals);
    default:
        return false;
    }
}

bool SampleCondition::AcceptsDate(int record) const
{
    bool missing = question->IsMissing(record, false);
    if (valueType == TokenNonResponse)
        return missing;
    String answer = question->GetValueText(record, -1);
    if (op == TokenIn)
        return !missing && MatchDateIntervalList(answer, value);
    // Needs no test for a missing answer, as the answer's text must be a date before it is
    // compared.
    if (op == TokenEqual)
        return IsDateText(answer) && CompareDateTexts(answer, value) == 0;
    if (missing)
        return false;
    // Negative when the answer comes before the condition's date, zero when they are equal.
    int order = CompareDateTexts(answer, value);
    switch (op)
    {
    case TokenLessOrEqual:
        return order <= 0;
    case TokenGreaterOrEqual:
        return order >= 0;
    case TokenLess:
        return order < 0;
    case TokenGreater:
        return order > 0;
    default:
        return false;
    }
}

// Missing answers get no special treatment: the operator is applied to whatever text the question
// gives.
bool SampleCondition::AcceptsText(int record) const
{
    String answer = question->GetValueText(record, -1);
    switch (op)
    {
    case TokenEqual:
        // As the script's "=" compares texts: in UTF-8, without case.
        return answer.ToUTF8().Compare(value.ToUTF8(), false) == 0;
    case TokenLike:
        return MatchLikePattern(answer, value, false);
    case TokenWith:
        return MatchWithList(answer, value, false, false);
    case TokenWithWords:
        return MatchWithList(answer, value, false, true);
    default:
        return false;
    }
}

// With labels, a closed question's value is rebuilt from its resolved codes, so a condition typed
// with numbers is shown with names.
void SampleCondition::WriteValue(String& out, bool labels) const
{
    if (labels && IsClosedKind(*question))
    {
        Strings names;
        Strings modalities = question->GetModalities();
        for (int i = 0; i < codes.GetCount(); i++)
        {
            // Code 0 has no label and takes the no-answer keyword; the others are shifted by one
            // into the label list. A code beyond that list adds an empty name, which keeps the
            // number of items.
            int code = codes[i];
            if (code == 0)
                names.AddString(Basic::GetKeywordName(TokenNonResponse));
            else
                names.AddString(code <= modalities.GetCount() ? modalities.GetAt(code - 1) : String());
        }
        out += QuoteScriptText(JoinStrings(names));
        return;
    }
    // The quotes are not part of the stored value, so they are put back for texts and dates; a
    // number goes out as it was read.
    if (valueType == TokenString || valueType == TokenDate)
        out += QuoteScriptText(value);
    else if (valueType == TokenNonResponse)
        out += Basic::GetKeywordName(TokenNonResponse);
    else
        out += value;
}

void SampleCondition::Write(String& out, bool first, bool parenthesis, bool labels) const
{
    if (!first)
    {
        out += Basic::GetKeywordName(join);
        out += " ";
    }
    // Negation and the caller's request share one pair of parentheses, so a negated condition in a
    // list is not wrapped twice.
    bool open = negated || parenthesis;
    if (negated)
    {
        out += Basic::GetKeywordName(TokenNot);
        out += " ";
    }
    if (open)
        out += "(";
    if (labels)
        out += QuoteScriptText(question->GetLabel());
    else
        out += QuoteScriptName(name);
    if (rank > 0)
    {
        out += "(";
        out += Variant(rank).ToString();
        out += ")";
    }
    out += " ";
    out += Basic::GetKeywordName(op);
    out += " ";
    WriteValue(out, labels);
    if (open)
        out += ")";
}

void SampleCondition::ToExpression(String& out, bool first, bool parenthesis) const
{
    Write(out, first, parenthesis, false);
}

void SampleCondition::Describe(String& out, bool first, bool labels) const
{
    Write(out, first, false, labels);
}

void SampleConditions::ToExpression(String& out, bool noParentheses) const
{
    // Parse accepts these parentheses around each condition, so the written form keeps to the
    // shape that it reads.
    bool parenthesis = !noParentheses && conditions.size() >= 2;
    for (size_t i = 0; i < conditions.size(); i++)
    {
        if (i > 0)
            out += " ";
        conditions[i].ToExpression(out, i == 0, parenthesis);
    }
}

// Unlike ToExpression, asks for no parentheses; negated conditions still get theirs from Write.
void SampleConditions::Describe(String& out, bool labels) const
{
    for (size_t i = 0; i < conditions.size(); i++)
    {
        if (i > 0)
            out += " ";
        conditions[i].Describe(out, i == 0, labels);
    }
}

// Adds to whatever the list already holds, in the order of the conditions; a question used twice
// is passed to Add twice.
void SampleConditions::GetQuestions(Questions& out) const
{
    for (const SampleCondition& c : conditions)
        out.Add(c.question);
}
