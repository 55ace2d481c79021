/*
 * Builds the generalised table: distinct answer texts of the chosen variables become values with
 * their citations, sort key and optional cross counts. For each selected observation ReadVariable
 * or ReadSequence makes the text, CountPieces cuts and filters it, AddValue counts the pieces, and
 * the observation's value list is stored; ComputeTotals then closes the table. Settings, table
 * data, lists and date texts are process-wide and reused from build to build.
 * ClassifyChosenVariables belongs before the build, since sort keys and date formats depend on
 * what it sets.
 */
#include "analysis/tabulation/generalised/GeneralisedTable.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/generalised/CodeList.h"
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"
#include "analysis/tabulation/generalised/Simplifications.h"

#include <cmath>
#include <cstdlib>

namespace quorin
{

namespace
{

constexpr int AnswerLimit = 3200;
constexpr int SequenceAnswerLimit = 256;
// Distinct values one observation's list can hold. The 257th overwrites the 256th entry, though
// its citation is still counted in the table.
constexpr int ListEntries = 256;
// The start of an observation left out of the selection.
constexpr std::size_t NoList = static_cast<std::size_t>(-1);
const char* const TooLongAnswer = "R\xE9ponse trop longue";
const char* const NoAnswerValue = "-";

bool IsClosedQuestionType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// The observation's lists, kept compact: each observation's values end with a 0.
struct ObservationLists
{
    std::vector<std::size_t> start;
    // Each entry is a value's index plus 1, which leaves 0 free to end a list.
    std::vector<std::uint32_t> slots;
};

// Formatted dates of this build by value: most surveys repeat few dates.
struct DateText
{
    std::string text;
    double key = 0;
};
std::unordered_map<double, DateText>& DateTexts()
{
    static std::unordered_map<double, DateText> texts;
    return texts;
}

ObservationLists& Lists()
{
    static ObservationLists lists;
    return lists;
}

// One observation's pass: what the build keeps while reading its answers.
struct ObservationPass
{
    int observation = 0;
    // Set once a piece with a word character is met, even an excluded one; a later blank variable
    // then does not make a non-response.
    bool found = false;
    // Keeps an observation with several blank variables from being counted more than once as a
    // non-response.
    bool counted = false;
    std::vector<std::uint32_t> values;
    std::vector<int> crossCodes;
};

struct Piece
{
    std::string text;
    bool keyed = false;
    double key = 0;
};

std::string Prefixed(const std::string& name, const std::string& text) { return "[" + name + "]." + text; }

std::vector<std::string> CutAtSeparators(const std::string& text, const std::string& separators)
{
    std::vector<std::string> pieces(1);
    for (char c : text)
    {
        if (separators.find(c) != std::string::npos)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

bool IsExcluded(const std::string& piece)
{
    const GeneralisedSettings& s = Generalised();
    if (!s.exclusionOn)
        return false;
    for (const std::string& entry : s.exclusions)
        if (!entry.empty() && MatchPattern(piece.c_str(), entry.c_str(), true) != 0)
            return true;
    return false;
}

void CountCross(GeneralisedValue& value, const ObservationPass& pass)
{
    GeneralisedData& data = GeneralisedTableData();
    // Cell 0 is for code 0, cells 1 to crossCategories for the categories and the last for the row
    // total, so 3 categories take 5 cells.
    if (value.cross.empty())
        value.cross.assign(static_cast<std::size_t>(data.crossCategories) + 2, 0);
    for (std::size_t k = 0; k < pass.crossCodes.size(); k++)
    {
        const int code = pass.crossCodes[k];
        // Code 0 counts only in the first slot, so unused later slots add nothing: codes 2, 0, 0
        // count column 2 alone, and 0, 0, 0 count column 0 once.
        if ((k > 0 && code == 0) || code < 0 || code > data.crossCategories)
            continue;
        value.cross[static_cast<std::size_t>(code)]++;
        data.columnEmpty[static_cast<std::size_t>(code)] = false;
    }
}

void AddValue(const Piece& piece, ObservationPass& pass)
{
    GeneralisedSettings& s = Generalised();
    GeneralisedData& data = GeneralisedTableData();
    // The index stored for a new text is the place the push_back below fills; the two must stay
    // together or index and values part ways.
    auto [at, added] = data.index.emplace(piece.text, static_cast<int>(data.values.size()));
    if (added)
        data.values.push_back(GeneralisedValue{piece.text, 0, 0, {}, 0, false});
    const int v = at->second;
    GeneralisedValue& value = data.values[static_cast<std::size_t>(v)];
    value.citations++;
    data.totalCitations++;
    // The key follows the value's latest citation. Without a ready key, numeric variables sort by
    // their number and other texts by length, so Paris gets 5.
    value.sortKey = piece.keyed            ? piece.key
                    : data.types.numeric   ? ParseNumberText(piece.text.c_str())
                                           : static_cast<double>(piece.text.size());
    const std::uint32_t entry = static_cast<std::uint32_t>(v) + 1;
    if (std::find(pass.values.begin(), pass.values.end(), entry) == pass.values.end())
    {
        // Past 255 entries each new value takes the last slot.
        if (static_cast<int>(pass.values.size()) < ListEntries)
            pass.values.push_back(entry);
        else
            pass.values.back() = entry;
        data.mostValues = std::max(data.mostValues, static_cast<int>(pass.values.size()));
    }
    if (data.longest < 0 || value.text.size() > data.values[static_cast<std::size_t>(data.longest)].text.size())
        data.longest = v;
    if (s.crossOn && s.crossQuestion >= 0)
        CountCross(value, pass);
}

void CountPieces(const Piece& whole, ObservationPass& pass, const std::string& separators)
{
    const GeneralisedSettings& s = Generalised();
    for (std::string text : CutAtSeparators(whole.text, separators))
    {
        // Length is tested before trimming and simplifying, and texts over the limit share one
        // label, so they count together as one value.
        if (text.size() > static_cast<std::size_t>(GeneralisedMaxValueLength))
            text = TooLongAnswer;
        else
        {
            (void)TrimBlanks(text, 3);
            ApplySimplifications(text, s.simplifications);
        }
        if (!HasWordChar(text.c_str()))
            continue;
        // Set before the exclusion test: an excluded answer is still an answer, not a
        // non-response.
        pass.found = true;
        if (IsExcluded(text))
            continue;
        AddValue({text, whole.keyed, whole.key}, pass);
    }
}

// False when the variable gives nothing for this observation.
bool ReadVariable(GeneralisedAnswers& answers, int q, ObservationPass& pass, Piece& piece)
{
    const GeneralisedSettings& s = Generalised();
    GeneralisedData& data = GeneralisedTableData();
    const int type = answers.QuestionType(q);
    piece.text = answers.AnswerText(q, pass.observation, AnswerLimit);
    if (s.namePrefix && HasWordChar(piece.text.c_str()))
        piece.text = Prefixed(answers.QuestionName(q), piece.text);
    if (type == 8)
    {
        piece.key = s.durationOn ? ComputeDurationValue(answers, q, pass.observation, piece.text)
                                 : FormatDateByKind(answers, q, pass.observation, piece.text);
        piece.keyed = true;
    }
    else if (type == 7)
    {
        piece.key = KeepCodeCharacters(piece.text);
        // With a code list the key is the matching line's index, which sorts values in the list's
        // order; -1 marks a code not found.
        piece.keyed = s.codeListOn;
    }
    if (type != 7 && !pass.found && !HasWordChar(piece.text.c_str()))
    {
        if (!answers.CountNonResponses())
        {
            if (!pass.counted)
                data.nonResponses++;
            pass.counted = true;
            return false;
        }
        piece.text = NoAnswerValue;
    }
    if (type == 8)
        ApplySimplifications(piece.text, s.simplifications);
    return true;
}

void ReadSequence(GeneralisedAnswers& answers, ObservationPass& pass)
{
    const GeneralisedSettings& s = Generalised();
    std::string line;
    for (int q : s.chosen)
    {
        std::string text = answers.AnswerText(q, pass.observation, SequenceAnswerLimit);
        (void)TrimBlanks(text, 3);
        // Blank answers leave no gap: Oui, a blank and Paris give "Oui ; Paris ; " and so make the
        // same value as Oui, Paris and a blank.
        if (!HasWordChar(text.c_str()))
            continue;
        line += s.namePrefix ? Prefixed(answers.QuestionName(q), text) : text;
        line += " ; ";
    }
    if (!HasWordChar(line.c_str()))
    {
        if (!answers.CountNonResponses())
        {
            GeneralisedTableData().nonResponses++;
            return;
        }
        line = NoAnswerValue;
    }
    CountPieces({line}, pass, "");
}

void KeepObservationList(const ObservationPass& pass)
{
    ObservationLists& lists = Lists();
    // The start is taken before anything is added. An observation with entries 3 and 5 adds 3, 5,
    // 0; one without values adds only the 0.
    lists.start[static_cast<std::size_t>(pass.observation)] = lists.slots.size();
    lists.slots.insert(lists.slots.end(), pass.values.begin(), pass.values.end());
    lists.slots.push_back(0);
}

std::string ChooseSeparators()
{
    const GeneralisedSettings& s = Generalised();
    if (s.sequenceMode)
        return {};
    if (!s.wordMode)
        return s.separators;
    const WordSettings& w = Words();
    std::string set = w.wordSeparators + w.groupSeparators + w.sentenceSeparators;
    // A space inside a set is ignored by the word settings: here the blank always cuts words.
    return set + " \r\n";
}

void ComputeTotals()
{
    const GeneralisedSettings& s = Generalised();
    GeneralisedData& data = GeneralisedTableData();
    // Taken before TOTAL is added, so valueCount leaves it out and is also TOTAL's index: with 3
    // values TOTAL sits at 3 and order is 0, 1, 2, 3.
    data.valueCount = static_cast<int>(data.values.size());
    GeneralisedValue total{"TOTAL", static_cast<int>(data.totalCitations), 0, {}, 0, false};
    if (s.crossOn && s.crossQuestion >= 0)
    {
        const std::size_t last = static_cast<std::size_t>(data.crossCategories) + 1;
        total.cross.assign(last + 1, 0);
        for (GeneralisedValue& value : data.values)
        {
            if (value.cross.empty())
                value.cross.assign(last + 1, 0);
            std::uint32_t sum = 0;
            for (std::size_t k = 0; k < last; k++)
            {
                sum += value.cross[k];
                total.cross[k] += value.cross[k];
            }
            value.cross[last] = sum;
        }
        // The corner holds the citations, not the sum of the row totals: one citation from an
        // observation with two cross codes adds 1 here but 2 to its row total.
        total.cross[last] = static_cast<std::uint32_t>(data.totalCitations);
        data.columnEmpty[std::min<std::size_t>(last, data.columnEmpty.size() - 1)] = false;
    }
    data.values.push_back(std::move(total));
    data.order.clear();
    for (int v = 0; v <= data.valueCount; v++)
        data.order.push_back(v);
}

} // namespace

GeneralisedSettings& Generalised()
{
    static GeneralisedSettings settings;
    return settings;
}

GeneralisedData& GeneralisedTableData()
{
    static GeneralisedData data;
    return data;
}

// Returns a 0-ended list of value indexes plus 1, not null even for a bad index: 3, 5, 0 means
// values 2 and 4. The pointer goes into the shared lists and must not be kept across the next
// build or free.
const std::uint32_t* ObservationValues(int observation)
{
    static const std::uint32_t none = 0;
    const ObservationLists& lists = Lists();
    if (observation < 0 || static_cast<std::size_t>(observation) >= lists.start.size())
        return &none;
    // NoList is the largest size_t, so it fails the bound below and an unselected observation gets
    // the empty list.
    const std::size_t at = lists.start[static_cast<std::size_t>(observation)];
    return at < lists.slots.size() ? lists.slots.data() + at : &none;
}

void FreeGeneralisedTable()
{
    GeneralisedData& data = GeneralisedTableData();
    // The type summary outlives the table because it is worked out before the build, which itself
    // starts with this call.
    const TypeSummary types = data.types;
    data = GeneralisedData{};
    data.types = types;
    Lists() = ObservationLists{};
    FreeResultTable();
}

void ClassifyChosenVariables(GeneralisedAnswers& answers)
{
    GeneralisedSettings& s = Generalised();
    TypeSummary t;
    for (int q : s.chosen)
    {
        const int type = answers.QuestionType(q);
        t.coded = t.coded && type == 7;
        t.dates = t.dates && type == 8;
        t.closed = t.closed && IsClosedQuestionType(type);
        t.numeric = t.numeric && type == 4;
        t.text = t.text && type == 6;
    }
    GeneralisedTableData().types = t;
    const int first = s.chosen.empty() ? -1 : s.chosen.front();
    const int kind = first >= 0 ? answers.DateKind(first) : 0;
    // Format 7 is the hh:nn mask, taken when the choice is all dates and the first one has a
    // time-of-day mask; otherwise the format returns to 0, replacing an earlier choice.
    s.dateFormat = !s.chosen.empty() && t.dates && (kind == 3 || kind == 4) ? 7 : 0;
}

void BuildGeneralisedTable(GeneralisedAnswers& answers)
{
    GeneralisedSettings& s = Generalised();
    FreeGeneralisedTable();
    DateTexts().clear();
    (void)NewResultTable(0);
    GeneralisedData& data = GeneralisedTableData();
    const int observations = std::max(0, answers.ObservationCount());
    Lists().start.assign(static_cast<std::size_t>(observations), NoList);
    data.built = true;
    if (s.chosen.size() < 2)
        s.sequenceMode = s.namePrefix = s.minimumOn = false;
    const bool crossing = s.crossOn && s.crossQuestion >= 0 && IsClosedQuestionType(answers.QuestionType(s.crossQuestion));
    // At 254 categories, code 0 and the total bring a row to 256 cells.
    data.crossCategories = crossing ? std::min(answers.CategoryCount(s.crossQuestion), 254) : 0;
    const std::string separators = ChooseSeparators();
    for (int i = 0; i < observations; i++)
    {
        if (!answers.IsSelected(i))
            continue;
        ObservationPass pass;
        pass.observation = i;
        // Read before the answers, because AddValue adds these codes to the value's columns at
        // each citation.
        if (crossing)
            pass.crossCodes = answers.CategoryCodes(s.crossQuestion, i);
        if (s.sequenceMode)
            ReadSequence(answers, pass);
        else
            for (int q : s.chosen)
            {
                Piece piece;
                if (ReadVariable(answers, q, pass, piece))
                    CountPieces(piece, pass, separators);
            }
        KeepObservationList(pass);
    }
    ComputeTotals();
}

const char* GeneralisedDateMask(int kind)
{
    static const char* const masks[] = {"jj/mm/aaaa", "jjjj jj mmmm aaaa", "aaaa", "mmmm", "mmmm aaaa",
                                        "jj",         "jjjj",              "hh:nn", "hh", "jj/mm/aa hhhnn"};
    return kind >= 0 && kind < 10 ? masks[kind] : "";
}

namespace
{

double DateKey(const DateParts& p, int kind)
{
    switch (kind)
    {
    case 2: return p.year;
    case 3: return p.month;
    case 4: return p.monthNumber;
    case 5: return p.day;
    // The remainder puts weekdays in 1 to 7: day number 10 gives 10 % 7 + 1 = 4.
    case 6: return p.dayNumber % 7 + 1;
    case 7:
    case 8: return p.hours;
    default: return p.dayNumber;
    }
}

} // namespace

// Text and key both follow the format, so dates that read alike merge: under kind 2, two dates of
// one year give the same text and key.
double FormatDateByKind(GeneralisedAnswers& answers, int question, int observation, std::string& text)
{
    const double date = answers.DateValue(question, observation);
    if (date == 0)
    {
        text = NonResponseText();
        return GeneralisedMissingKey;
    }
    const int kind = Generalised().dateFormat;
    static int cachedKind = -1;
    if (kind != cachedKind)
        DateTexts().clear();
    cachedKind = kind;
    auto [at, added] = DateTexts().try_emplace(date);
    if (added)
    {
        DateParts p;
        SplitDateValue(date, p);
        at->second.text = FormatDateMask(p, GeneralisedDateMask(kind >= 0 && kind < 10 ? kind : 0));
        at->second.key = DateKey(p, kind);
    }
    text = at->second.text;
    return at->second.key;
}

// The result is the reference minus the answer, with the sign turned when since is off.
double ComputeDurationValue(GeneralisedAnswers& answers, int question, int observation, std::string& text)
{
    const GeneralisedSettings& s = Generalised();
    const double a = answers.DateValue(question, observation);
    double r = 0;
    if (s.referenceIsVariable)
        r = answers.DateValue(s.referenceQuestion, observation);
    else if (s.referenceText != "0" && ParseDateText(s.referenceText.c_str(), answers.DateKind(question), &r) != 0)
        r = 0;
    // A missing reference variable gives a non-response, whereas a reference text of 0, or one
    // that cannot be read, leaves the reference at 0 and the computation goes on.
    if (a == 0 || (s.referenceIsVariable && r == 0))
    {
        text = NonResponseText();
        return GeneralisedMissingKey;
    }
    DateParts pa;
    DateParts pr;
    SplitDateValue(a, pa);
    SplitDateValue(r, pr);
    // Coarser units are carried into finer ones: an answer at 23 h and a reference at 2 h the next
    // day give 1 day, and 1 * 24 + (2 - 23) = 3 hours.
    const double days = static_cast<double>(pr.dayNumber) - pa.dayNumber;
    const double hours = days * 24 + (pr.hours - pa.hours);
    const double minutes = hours * 60 + (pr.minutes - pa.minutes);
    double d = 0;
    switch (s.durationUnit)
    {
    case 0: d = minutes * 60 + (pr.seconds - pa.seconds); break;
    case 1: d = minutes; break;
    case 2: d = hours; break;
    case 4: d = std::trunc(days / 7); break;
    case 5: d = static_cast<double>(pr.monthNumber) - pa.monthNumber; break;
    // Years compare calendar numbers, so 31 December to 1 January is 1 year.
    case 6: d = static_cast<double>(pr.year) - pa.year; break;
    default: d = days; break;
    }
    if (!s.since)
        d = -d;
    // Beyond int's range the cast below would be undefined, so such a span becomes 0.
    if (std::fabs(d) >= 2147483647.0)
        d = 0;
    const int value = static_cast<int>(std::trunc(d));
    text = std::to_string(value);
    return value;
}

double KeepCodeCharacters(std::string& text)
{
    const GeneralisedSettings& s = Generalised();
    if (s.positionsOn)
    {
        // positions counts characters from 1: with 1 and 3 kept, A12 becomes A2. Characters past
        // the 255th are dropped, and the shortened text is what the code list is searched for.
        std::string kept;
        for (std::size_t k = 0; k < text.size() && k < 255; k++)
            if (s.positions[k + 1])
                kept += text[k];
        text = kept;
    }
    if (!s.codeListOn)
        return 0;
    std::string out;
    const int line = LookUpCode(text, out, s.codeColumn);
    text = out;
    return line;
}

} // namespace quorin
