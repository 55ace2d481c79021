// Validation of the current question's answer and the recently used values.
#include "analysis/tools/entry/EntryFieldTable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"

namespace quorin::tools
{

namespace
{

// The caller's flag can only lift the requirement: with mandatory false, no question counts as
// mandatory.
bool Mandatory(const SurveyDocument& doc, int question, bool mandatory)
{
    return mandatory && IsQuestionMandatory(doc, question);
}

// Both values mean that no category was given at this position.
bool EmptyCategory(int v) { return v == 0 || v == NoNumber; }

// Checks an answer whose positions are filled in order. The result names the position to correct:
// for 3, 5, 3 the repeat is reported at 2, and for 3, empty, 5 the gap is also reported at 2,
// where the stray value stands.
AnswerCheck CheckSeveral(const SurveyDocument& doc, EntryFieldTable& table, int question, bool mandatory)
{
    const QuestionRecord& r = doc.Question(question);
    const int n = EntryCountOf(doc, question);
    auto value = [&](int k) { return FieldOf(doc, table, question, k).value; };
    for (int i = 0; i < n; i++)
    {
        if (value(i) != NoNumber && value(i) > r.NbModalites)
            return {EntryBadCategory, i};
        for (int j = i + 1; j < n; j++)
        {
            if (!EmptyCategory(value(i)) && value(i) == value(j))
                return {EntryRepeatedCategory, j};
            if (EmptyCategory(value(i)) && !EmptyCategory(value(j)))
                return {EntryGapInRanks, j};
        }
    }
    // Gaps have been refused above, so an empty first position means that the whole answer is
    // empty.
    if (n > 0 && Mandatory(doc, question, mandatory) && value(0) == 0)
        return {EntryMandatory, 0};
    return {};
}

// 32767 stands for a missing number and is let through the range tests to be handled as empty
// further down.
int CheckNumber(const SurveyDocument& doc, const EntrySlot& f, int question, bool mandatory)
{
    const QuestionRecord& r = doc.Question(question);
    // The range is judged on the double because the narrower fields no longer show the overflow:
    // after 40000 is typed, ReadQuestionEdits sets value to NoNumber but leaves doubleValue at
    // 40000, which gives EntryBadNumber when TypeNombre is 1.
    const double typed = f.doubleValue;
    if (r.TypeNombre == 1 && typed != 32767.0 && (typed > 32767.0 || typed < -32767.0))
        return EntryBadNumber;
    if (r.TypeNombre == 2 && typed != 32767.0 && (typed > 2147483647.0 || typed < -2147483647.0))
        return EntryBadNumber;
    const double v = StoredNumberOf(r, f);
    if (v == 32767.0)
        return Mandatory(doc, question, mandatory) ? EntryMandatory : AnswerEmpty;
    // The question's own bounds apply only while entry controls are on; the type's range above is
    // checked in both cases.
    return EntryControlsOn(doc) ? CheckNumericBound(doc, v, question) : EntryNoError;
}

// The slot is not const because the code is trimmed in place, before its length is compared.
int CheckCode(const SurveyDocument& doc, EntrySlot& f, int question, bool mandatory)
{
    if (f.codeText.empty())
        return Mandatory(doc, question, mandatory) ? EntryMandatory : EntryNoError;
    if (!EntryControlsOn(doc))
        return EntryNoError;
    (void)TrimBlanks(f.codeText, 3);
    const int mask = FixedCodeLength(doc, question);
    // A length of 0 or less means that the code has no fixed length, so no size is refused.
    return mask > 0 && static_cast<int>(f.codeText.size()) != mask ? EntryBadCode : EntryNoError;
}

// A date of 0 is an empty answer and a negative one is the mark ReadQuestionEdits leaves for text
// it could not accept. Both are settled before the bounds, which would otherwise compare them as
// real dates.
int CheckDate(const SurveyDocument& doc, const EntrySlot& f, int question, bool mandatory)
{
    const QuestionRecord& r = doc.Question(question);
    if (f.dateValue == 0)
        return Mandatory(doc, question, mandatory) ? EntryMandatory : EntryNoError;
    if (f.dateValue < 0)
        return EntryBadDate;
    if (EntryControlsOn(doc))
    {
        // The limits themselves are accepted, and a bound that is not set is skipped.
        if (IsBoundSet(r.MaxDate, true) && f.dateValue > r.MaxDate)
            return EntryDateTooRecent;
        if (IsBoundSet(r.MinDate, true) && f.dateValue < r.MinDate)
            return EntryDateTooOld;
    }
    return EntryNoError;
}

// A text cut at line breaks, '/' and ';' (other types give one piece).
std::vector<std::string> RecentPieces(const std::string& text, bool cut)
{
    // Separators side by side give empty pieces: "a/b" followed by CR LF yields "a", "b" and two
    // empty ones. The callers skip those.
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text)
    {
        if (cut && (c == '\r' || c == '\n' || c == '/' || c == ';'))
        {
            pieces.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    pieces.push_back(piece);
    return pieces;
}

// The line must come with its CR LF, and a match must begin at the start of the list or after a
// line feed. Whole lines are therefore compared: "Par" is not found in "Paris".
bool ListHolds(const std::string& list, const std::string& line)
{
    return list.compare(0, line.size(), line) == 0 || list.find("\n" + line) != std::string::npos;
}

} // namespace

// Chooses the check by question type. The second member of the result is the position at fault, 0
// except where CheckSeveral finds a later one.
AnswerCheck ValidateCurrentAnswer(const SurveyDocument& doc, EntryFieldTable& table, int question, bool mandatory)
{
    const QuestionRecord& r = doc.Question(question);
    EntrySlot& first = FieldOf(doc, table, question);
    switch (r.Type)
    {
    case 1:
    case 5:
        // Must precede the empty test, which would report a mandatory 0 as merely AnswerEmpty.
        if (Mandatory(doc, question, mandatory) && first.value == 0)
            return {EntryMandatory, 0};
        if (EmptyCategory(first.value))
            return {AnswerEmpty, 0};
        return {first.value >= 1 && first.value <= r.NbModalites ? EntryNoError : EntryBadCategory, 0};
    case 2:
    case 3: return CheckSeveral(doc, table, question, mandatory);
    case 4: return {CheckNumber(doc, first, question, mandatory), 0};
    case 6: return {Mandatory(doc, question, mandatory) && first.ownedText.empty() ? EntryMandatory : EntryNoError, 0};
    case 7: return {CheckCode(doc, first, question, mandatory), 0};
    case 8: return {CheckDate(doc, first, question, mandatory), 0};
    default: return {};
    }
}

bool RecentValuesOn() { return (PassageOptions() & PassageOfferValues) != 0; }

void BuildRecentValues(SurveyDocument& doc, EntryFieldTable& table, int question)
{
    if (!RecentValuesOn())
        return;
    std::string& list = table.recentValues[static_cast<std::size_t>(question)];
    list.clear();
    // Set even if no value is found below, since AddRecentValue ignores questions whose list was
    // never built.
    table.recentBuilt[static_cast<std::size_t>(question)] = 1;
    const bool cut = doc.Question(question).Type == 6;
    int added = 0;
    // Goes back from the newest record over at most 100: with 250 records, from index 249 down to
    // 150. The count is tested between records only, so single values stop at 21 while a text cut
    // into pieces can go past it.
    for (int i = doc.observationCount - 1; i >= 0 && i >= doc.observationCount - 100 && added <= 20; i--)
    {
        const std::string answer = FormatAnswer(doc, question, i, nullptr, 50);
        if (!HasWordChar(answer.c_str()) || answer == NonResponseText())
            continue;
        for (const std::string& piece : RecentPieces(answer, cut))
        {
            if (piece.empty() || ListHolds(list, piece + "\r\n"))
                continue;
            list += piece + "\r\n";
            added++;
        }
    }
}

void AddRecentValue(const SurveyDocument& doc, EntryFieldTable& table, int question, const std::string& typed)
{
    if (!RecentValuesOn() || !table.recentBuilt[static_cast<std::size_t>(question)])
        return;
    std::string& list = table.recentValues[static_cast<std::size_t>(question)];
    std::string fresh;
    // New pieces are gathered apart so that they keep their typed order ahead of the older values:
    // "red/blue" typed in a type 6 question over a list holding "green" gives red, blue, green. A
    // value already listed keeps its place.
    for (const std::string& piece : RecentPieces(typed, doc.Question(question).Type == 6))
    {
        // The comparison uses the shortened line, so two values with the same first 40 characters
        // count as one.
        const std::string line = piece.substr(0, 40) + "\r\n";
        if (piece.empty() || ListHolds(list, line) || ListHolds(fresh, line))
            continue;
        fresh += line;
    }
    list = fresh + list;
}

} // namespace quorin::tools
