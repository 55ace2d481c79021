#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"
#include "core/text/Strings.h"
#include "core/text/NumberIntervals.h"
#include "stats/hooks/ScriptHooks.h"

#include <vector>

class Question;
class Questions;
class Samples;
class Statistics;
class Survey;
struct FilterCondition;
struct FilterRecord;

// One simple condition: a question (with an optional answer position)
// compared with codes, a number, a date or a text, joined to the previous
// condition by Et or Ou, and possibly negated.
class SampleCondition
{
public:
    bool Accepts(int record) const;
    // The condition as script text; first leaves out the join, parenthesis
    // puts it between parentheses (a negated one always is, once).
    void ToExpression(String& out, bool first, bool parenthesis) const;
    // The same shape, readable: with labels, the question's label and the
    // closed codes' labels stand for the name and the codes.
    void Describe(String& out, bool first, bool labels) const;
    // False when the survey's plain sample record cannot hold it.
    bool ToFilterCondition(const Survey& survey, bool first, FilterCondition& out) const;
    // Web forms (SampleJavaScript.cpp): the browser expression accumulated
    // after this condition. A question on the page is tested on its form
    // field (kinds: the control kind of each page question); any other
    // question is evaluated on the current record.
    String ToJavaScript(const Questions& pageQuestions, const Strings& controlKinds, const String& accumulated,
                        int currentRecord) const;

    int join = 0;       // token code of Et or Ou
    bool negated = false;
    String name;        // the question name as written
    Question* question = nullptr;
    int rank = 0;       // 1-based answer position, 0 none
    int op = 0;         // token code of the operator
    int valueType = 0;  // token code of the value: number, text, date or NonRéponse
    String value;       // the value's text
    Array<int> codes;   // closed kinds: the codes of the value, 0 for no answer
    double number = 0;  // numeric comparisons
    std::vector<BasicInterval> intervals; // numeric Parmi
    // codeSet[c] is 1 when c is among codes: the per-record test reads no list.
    std::vector<unsigned char> codeSet;

private:
    bool AcceptsClosed(int record) const;
    bool HasCode(int code) const
    {
        return code >= 0 && code < static_cast<int>(codeSet.size()) && codeSet[static_cast<size_t>(code)] != 0;
    }
    bool AcceptsNumeric(int record) const;
    bool AcceptsDate(int record) const;
    bool AcceptsText(int record) const;
    void WriteValue(String& out, bool labels) const;
    void Write(String& out, bool first, bool parenthesis, bool labels) const;
};

// A condition read as a list of simple conditions, evaluated directly on the
// answers, left to right without precedence between Et and Ou.
class SampleConditions : public SimpleConditions
{
public:
    SampleConditions() = default;
    SampleConditions(const SampleConditions&) = delete;
    SampleConditions& operator=(const SampleConditions&) = delete;

    // Fills the list; on failure (a text that is not only simple conditions,
    // or ends inside one) the list is empty and false is answered.
    bool Parse(const Survey& survey, const String& text);
    // False for an empty list.
    bool Accepts(int record) const override;
    // Separated by blanks; without the flag, two or more conditions are each
    // written between parentheses.
    void ToExpression(String& out, bool noParentheses) const;
    void Describe(String& out, bool labels) const;
    // Fills the plain sample record; false for more than 100 conditions or one
    // that the record cannot hold.
    bool ToSampleRecord(const Survey& survey, FilterRecord& record) const;
    void GetQuestions(Questions& out) const;
    // The statement that shows or hides the element of that id as the
    // answers change; empty when the conditions reduce to a constant.
    String ToShowHideScript(const String& elementId, const Questions& pageQuestions, const Strings& controlKinds,
                            int currentRecord) const;

    bool IsEmpty() const { return conditions.empty(); }
    int GetCount() const { return static_cast<int>(conditions.size()); }
    const SampleCondition& GetAt(int i) const { return conditions[static_cast<size_t>(i)]; }

private:
    std::vector<SampleCondition> conditions;
};

// The questions of a list "Q1;Q3-Q5;[Age];2": names, V followed by a number,
// positions, and ranges in survey order; unresolved parts name nothing.
void ParseQuestionList(const String& text, const Survey& survey, Questions& out);
// The condition that the answer is among the codes (Parmi for multiple and
// ordered questions, several codes or when forced; = otherwise).
String WriteCodesCondition(const Question& question, const Array<int>& codes, int rank, bool forceIn);
String WriteIntervalCondition(const Question& question, double lower, double upper, bool lowerIncluded,
                              bool upperIncluded);
// Whether the record passes the expression: simple conditions directly, else
// the compiled condition run once (nothing is cached).
bool EvaluateProfileCondition(Survey& survey, Statistics* statistics, const Samples* samples, int record,
                              const String& expression);
// A text for a script: quotes doubled as the lexer reads them back.
String QuoteScriptText(const String& text);
