/*
 * Keeps the shared expression list and counts or marks its expressions in the current answer or
 * the corpus. An item holds variants joined by '=', with an optional " : count" behind; the count
 * is stripped before a search, and the variants are then looked for one by one. Marks are strings
 * parallel to their text, one character per position, and UppercaseExpressions reads them to
 * choose the letters to raise. The items and selected vectors are parallel too, so a change in the
 * number of items has to be carried over to both.
 */
#include "analysis/text/edit/Expressions.h"

#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "core/text/String.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quorin
{

namespace
{

constexpr std::size_t VariantLimit = 255;
constexpr std::size_t VariantsTextLimit = 32000;

void ResetMarksOf(const std::string& text, std::string& marks)
{
    marks.assign(text.size(), static_cast<char>(PlainMark));
    for (std::size_t i = 0; i < text.size(); i++)
        if (text[i] == '\r' || text[i] == '\n' || text[i] == '*')
            marks[i] = static_cast<char>(LineEndMark);
}

std::string Stripped(const std::string& text)
{
    return CopyTrimmedToWords(text.c_str(), 3);
}

// Reads the number behind the first tab or colon: "chat : 12" gives 12, an item with neither gives
// 0.
int ItemCount(const std::string& item)
{
    const std::size_t at = item.find_first_of("\t:");
    return at == std::string::npos ? 0 : std::atoi(item.c_str() + at + 1);
}

std::string Folded(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded)
        c = static_cast<char>(FoldCharUpper(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

ExpressionListState& Expressions()
{
    static ExpressionListState list;
    return list;
}

int CountExpressionIn(const std::string& text, std::string& marks, const std::string& expression, int flags)
{
    // A size mismatch forces a reset even without the flag, which keeps the writes to marks[i]
    // below within range.
    if ((flags & ResetMarks) != 0 || marks.size() != text.size())
        ResetMarksOf(text, marks);
    if ((flags & (StopAtFirst | CountOnly | MarkFound | MarkDisplayed)) == 0)
        return 0;
    int count = 0;
    for (const std::string& part : SplitText(expression, '='))
    {
        const std::string variant = Stripped(part);
        if (variant.empty())
            continue;
        std::size_t from = 0;
        while (from < text.size())
        {
            // end works both ways: on entry it points at the character before the search start, or
            // at a blank at the start of the text, and afterwards it is read as the end of the
            // phrase found.
            const char* end = from > 0 ? text.c_str() + from - 1 : " ";
            const char* found = FindPhrase(text.c_str() + from, variant.c_str(), &end);
            if (found == nullptr)
                break;
            const auto start = static_cast<std::size_t>(found - text.c_str());
            const auto stop = static_cast<std::size_t>(end - text.c_str());
            // MarkFound wins over MarkDisplayed when both are set. With neither, mark is 0 and the
            // marks are left alone.
            const int mark = (flags & MarkFound) != 0 ? FoundMark : (flags & MarkDisplayed) != 0 ? DisplayedMark : 0;
            for (std::size_t i = start; mark != 0 && i < stop; i++)
                marks[i] = static_cast<char>(mark);
            // Tested after the marking, so that the occurrence that ends the search is still
            // marked.
            if ((flags & StopAtFirst) != 0)
                return 1;
            count++;
            // The variant is not empty here, so each turn moves forward and the loop ends.
            from = start + variant.size();
        }
    }
    return count;
}

int CountExpression(const std::string& expression, int flags)
{
    ExpressionTexts& t = Expressions().texts;
    if ((flags & CurrentAnswerOnly) != 0)
        return CountExpressionIn(t.answer, t.answerMarks, expression, flags);
    // Gives new corpus texts an empty mark string, which CountExpressionIn then brings to the
    // length of its text.
    t.corpusMarks.resize(t.corpus.size());
    int count = 0;
    for (std::size_t k = 0; k < t.corpus.size(); k++)
    {
        const int found = CountExpressionIn(t.corpus[k], t.corpusMarks[k], expression, flags);
        if ((flags & StopAtFirst) != 0 && found > 0)
            return 1;
        if ((flags & (StopAtFirst | CountOnly | MarkFound | MarkDisplayed)) == 0)
            return 0;
        count += found;
    }
    return count;
}

// "chat=chats : 12" gives "chat" with firstVariantOnly and "chat=chats" without. When no delimiter
// is found, substr takes the whole item.
std::string ExpressionItemText(const std::string& item, bool firstVariantOnly)
{
    return Stripped(item.substr(0, item.find_first_of(firstVariantOnly ? "\t=:" : ":")));
}

std::string GetExpressionText(int index, bool firstVariantOnly)
{
    const ExpressionListState& list = Expressions();
    if (index < 0 || index >= ExpressionCount())
        return std::string();
    return ExpressionItemText(list.items[static_cast<std::size_t>(index)], firstVariantOnly);
}

std::vector<std::string> SavedExpressionTexts()
{
    std::vector<std::string> texts;
    for (int k = 0; k < ExpressionCount(); k++)
        texts.push_back(GetExpressionText(k, false));
    return texts;
}

bool ExpressionHasCount(int index)
{
    return index >= 0 && index < ExpressionCount() &&
           Expressions().items[static_cast<std::size_t>(index)].find(':') != std::string::npos;
}

bool IsExpressionSelected(int index)
{
    const ExpressionListState& list = Expressions();
    // Checked against the size of selected rather than of items, so a shorter selection vector
    // reads as not selected.
    return index >= 0 && static_cast<std::size_t>(index) < list.selected.size() &&
           list.selected[static_cast<std::size_t>(index)] != 0;
}

int ExpressionCount()
{
    return static_cast<int>(Expressions().items.size());
}

int SelectedExpressionCount()
{
    const std::vector<char>& s = Expressions().selected;
    // Only the value 1 is counted, so a selection has to be stored as 1.
    return static_cast<int>(std::count(s.begin(), s.end(), 1));
}

// Refuses an item equal to a listed one once both are folded whole, any count suffix included. A
// new item starts unselected.
bool AddExpression(const std::string& text)
{
    ExpressionListState& list = Expressions();
    const std::string folded = Folded(text);
    for (const std::string& item : list.items)
        if (Folded(item) == folded)
            return false;
    list.items.push_back(text);
    list.selected.resize(list.items.size(), 0);
    return true;
}

// A negative index covers the whole list. Items that already carry a count keep it;
// StripOrRecountAll(true) is the way to refresh them.
void CountExpressions(int index)
{
    ExpressionListState& list = Expressions();
    for (int i = 0; i < ExpressionCount(); i++)
    {
        if ((index >= 0 && i != index) || ExpressionHasCount(i))
            continue;
        const std::string text = GetExpressionText(i, false);
        list.items[static_cast<std::size_t>(i)] = text + " : " + std::to_string(CountExpression(text, CountOnly));
    }
}

void StripOrRecountAll(bool recount)
{
    ExpressionListState& list = Expressions();
    for (int i = 0; i < ExpressionCount(); i++)
    {
        const std::string text = GetExpressionText(i, false);
        list.items[static_cast<std::size_t>(i)] =
            recount ? text + " : " + std::to_string(CountExpression(text, CountOnly)) : text;
    }
}

void SortExpressions()
{
    ExpressionListState& list = Expressions();
    struct Record
    {
        std::string text;
        int count;
    };
    std::vector<Record> records;
    for (int i = 0; i < ExpressionCount(); i++)
        records.push_back({GetExpressionText(i, false), ItemCount(list.items[static_cast<std::size_t>(i)])});
    const bool byCount = list.sortOrder == 1;
    // With sortOrder 1 the highest count comes first and ties fall back to word order; otherwise
    // word order alone decides.
    std::sort(records.begin(), records.end(), [byCount](const Record& a, const Record& b) {
        if (byCount && a.count != b.count)
            return a.count > b.count;
        return CompareWords(a.text.c_str(), b.text.c_str()) < 0;
    });
    list.items.clear();
    for (const Record& r : records)
        list.items.push_back(r.text + " : " + std::to_string(r.count));
    // The indexes have moved, so the old selection would point at other expressions. Each item now
    // carries a count, 0 if it had none.
    list.selected.assign(list.items.size(), 0);
}

// Filter 1 keeps answers holding at least one selected expression, filter 2 those holding none.
// Without a filter or a selection every answer passes; with both, an answer without word
// characters fails under either filter.
bool PassesExpressionFilter()
{
    ExpressionListState& list = Expressions();
    if (list.filter == 0 || list.items.empty() || SelectedExpressionCount() == 0)
        return true;
    if (HasWordChar(list.texts.answer.c_str()) == 0)
        return false;
    for (int i = 0; i < ExpressionCount(); i++)
        if (IsExpressionSelected(i) && CountExpression(GetExpressionText(i, false), StopAtFirst | CurrentAnswerOnly) > 0)
            return list.filter == 1;
    return list.filter == 2;
}

void UppercaseExpressions(std::string& answer)
{
    std::string marks;
    // Reset once here and not in the loop, so that the marks of all expressions add up. Letters
    // are raised only after the last search, which leaves the searched text unchanged meanwhile.
    ResetMarksOf(answer, marks);
    for (int i = 0; i < ExpressionCount(); i++)
        (void)CountExpressionIn(answer, marks, GetExpressionText(i, false), MarkFound);
    for (std::size_t k = 0; k < answer.size(); k++)
        if (static_cast<unsigned char>(marks[k]) == FoundMark)
            answer[k] = static_cast<char>(UpperChar(static_cast<unsigned char>(answer[k])));
}

std::string NormaliseVariants(const std::string& edited)
{
    std::string joined;
    for (const std::string& part : SplitText(edited.substr(0, VariantsTextLimit), '='))
    {
        const std::string variant = Stripped(part);
        // An overlong variant ends the reading: it and all those behind it are dropped, while the
        // ones before it are kept.
        if (variant.size() > VariantLimit)
            break;
        if (variant.empty())
            continue;
        // Written only between kept variants, so " chat == chats " becomes "chat=chats".
        if (!joined.empty())
            joined += "=";
        joined += variant;
    }
    return joined;
}

} // namespace quorin
