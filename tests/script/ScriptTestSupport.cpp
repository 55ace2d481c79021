#include "ScriptTestSupport.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "script/BasicErrors.h"

#include <cstdlib>
#include <mutex>

namespace
{

int TestSum(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    if (!arguments[0]->IsNumeric() || !arguments[1]->IsNumeric())
        return BasicErrorNumberExpected;
    result->SetDouble(arguments[0]->ToDouble() + arguments[1]->ToDouble());
    return BasicErrorNone;
}

int TestFail(Basic&, BasicVariant*, BasicVariant* const*, int)
{
    return BasicErrorDateExpected;
}

int TestTrace(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count)
{
    if (result != nullptr)
        return BasicErrorSyntax; // a command gets no result value
    TraceLog().push_back(count == 0 ? "()" : Str(arguments[0]->ToString()));
    return BasicErrorNone;
}

// dd/mm/yyyy as a day number, -1 when the text is not of that form.
int DayNumber(const String& text)
{
    std::string s = Str(text);
    if (s.size() != 10 || s[2] != '/' || s[5] != '/')
        return -1;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (s[i] < '0' || s[i] > '9')
            return -1;
    int d = std::atoi(s.substr(0, 2).c_str());
    int m = std::atoi(s.substr(3, 2).c_str());
    int y = std::atoi(s.substr(6, 4).c_str());
    return ((y - 2000) * 12 + (m - 1)) * 31 + (d - 1);
}

String DayText(int n)
{
    int d = n % 31 + 1;
    int m = (n / 31) % 12 + 1;
    int y = n / 31 / 12 + 2000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d, m, y);
    return String(buffer);
}

bool InList(const String& text, const String& list, bool ignoreCase)
{
    StringTokens parts(list.GetText(), ';');
    for (int i = 0; i < parts.GetCount(); i++)
    {
        String part = parts.GetAt(i);
        part.Trim();
        if (part.Compare(text, !ignoreCase) == 0)
            return true;
    }
    return false;
}

} // namespace

void RegisterTestBuiltins()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Basic::InitializeTables();
        Basic::RegisterFunction(9001, "TestSum;TestSomme", TestSum, 2, false);
        Basic::RegisterFunction(9002, "TestFail;TestEchec", TestFail, 0, false);
        Basic::RegisterFunction(9003, "TestTrace;TestTracer", TestTrace, 1, true);
        Basic::RegisterFunction(9004, "TestTrace;TestTracer", TestTrace, 0, true);
    });
}

std::vector<std::string>& TraceLog()
{
    static std::vector<std::string> log;
    return log;
}

int RecordingVariables::OpenSurvey(const String& path)
{
    calls.push_back("open " + Str(path));
    return openAnswer;
}

int RecordingVariables::CloseSurvey()
{
    calls.push_back("close");
    return closeAnswer;
}

bool FakeMatching::IsDateText(const String& text) const
{
    return DayNumber(text) >= 0;
}

String FakeMatching::AddDaysToDateText(const String& text, double days) const
{
    return DayText(DayNumber(text) + static_cast<int>(days));
}

double FakeMatching::DateTextDifference(const String& first, const String& second) const
{
    return DayNumber(first) - DayNumber(second);
}

int FakeMatching::CompareDateTexts(const String& first, const String& second) const
{
    int a = DayNumber(first), b = DayNumber(second);
    return a < b ? -1 : a > b ? 1 : 0;
}

bool FakeMatching::MatchDateIntervalList(const String& date, const String& list) const
{
    return InList(date, list, false);
}

int FakeMatching::FindPatternPosition(int start, const String& text, const String& pattern, bool ignoreCase) const
{
    String t = ignoreCase ? text.ToLowerNoAccents() : text;
    String p = ignoreCase ? pattern.ToLowerNoAccents() : pattern;
    int found = t.FindText(p.GetText(), start - 1);
    return found < 0 ? 0 : found + 1;
}

bool FakeMatching::MatchLikePattern(const String& text, const String& pattern, bool ignoreCase) const
{
    return text.Compare(pattern, !ignoreCase) == 0;
}

bool FakeMatching::MatchWithList(const String& text, const String& list, bool ignoreCase, bool wholeWords) const
{
    return wholeWords ? InList(text, list, ignoreCase) : FindPatternPosition(1, text, list, ignoreCase) > 0;
}

bool FakeMatching::MatchTextList(const String& text, const String& list, bool ignoreCase) const
{
    return InList(text, list, ignoreCase);
}

bool FakeMatching::MatchIntervalList(double value, const String& list) const
{
    StringTokens parts(list.GetText(), ';');
    for (int i = 0; i < parts.GetCount(); i++)
    {
        double bound = 0;
        if (ParseNumber(parts.GetAt(i).GetText(), bound) && bound == value)
            return true;
    }
    return false;
}

ScopedMatching::ScopedMatching()
{
    SetBasicMatching(&matching);
}

ScopedMatching::~ScopedMatching()
{
    SetBasicMatching(nullptr);
}

std::string Str(const String& text)
{
    return std::string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

std::string DescribeCodes(const Basic& program)
{
    std::string out;
    for (const BasicCode* code : program)
    {
        if (!out.empty())
            out += ' ';
        out += std::to_string(code->type) + ":";
        for (char c : Str(code->text))
            out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

RunResult RunScript(Basic& program, const char* text, BasicVariables& table, int decimals)
{
    program.Compile(Literal(text));
    const BasicCode* stop = nullptr;
    RunResult result;
    result.error = program.Run(table, decimals, &stop);
    result.stopIndex = stop ? program.IndexOf(stop) : -1;
    return result;
}

std::string ValueOf(BasicVariables& table, const char* name)
{
    BasicVariable* variable = table.FindVariable(Literal(name));
    if (!variable)
        return "0:";
    BasicVariant value;
    if (variable->GetValue(value) != 0)
        return "error";
    return std::to_string(static_cast<int>(value.GetType())) + ":" + Str(value.ToString());
}
