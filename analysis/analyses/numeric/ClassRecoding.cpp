/*
 * Turns numeric class limits into text and back, gives the class number of an answer, and names
 * the recoded variable and its categories. Typed limits take two routes: ApplyTypedLimits changes
 * the study in memory, while ApplyStoredLimits writes straight into the question record. Both
 * demand strictly increasing limits, but a refusal leaves the study untouched, whereas it wipes
 * the question's stored limits.
 */
#include "analysis/analyses/numeric/ClassRecoding.h"

#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/TextEditing.h"
#include "core/que/QuestionnaireRecords.h"

#include <cctype>

namespace quorin
{

namespace
{

// Typed limits leave room for the last one within the question's 256 limits
// and the window's largest class count.
constexpr int MostTypedLimits = MaxNumericClasses - 1;

// Tells a piece holding a number or word from one of blanks and punctuation. Bytes from 0xC0 up
// count too, where Latin-1 has its accented letters; the unsigned type keeps them from reaching
// isalnum as negative values.
bool LimitsHaveWordCharacter(const std::string& text)
{
    for (unsigned char c : text)
        if (std::isalnum(c) || c >= 0xC0)
            return true;
    return false;
}

} // namespace

std::string ClassLabel(const NumericClasses& study, int k)
{
    const int decimals = LimitDecimals(study);
    auto limit = [&](int j) { return FormatDecimalText(true, decimals, study.Value(j)); };
    if (k == 0)
        return FillPlaceholders(LoadPaperString(87), {limit(1)});
    if (k == study.classCount - 1)
        return FillPlaceholders(LoadPaperString(88), {limit(k)});
    // With inner limits 10 and 20, class 0 shows 10, class 1 shows 10 and 20, and class 2 shows
    // 20.
    return FillPlaceholders(LoadPaperString(89), {limit(k), limit(k + 1)});
}

int ComputeClassAnswer(const NumericClasses& study, double value)
{
    if (study.classCount <= 0)
        return 0;
    if (value == NumericMissing)
    {
        if (!study.nonResponseAsZero)
            return 0;
        value = 0.0;
    }
    // A value equal to a limit belongs to the class above it: with limits 10 and 20, 9.9 gives 1,
    // 10 gives 2 and 20 gives 3. Outer limits are not tested, so values beyond them fall in the
    // first or last class.
    for (int k = 1; k < study.classCount; k++)
        if (value < study.Value(k))
            return k;
    return study.classCount;
}

namespace
{

// Shared by InnerLimitsText and ChosenLimitSpan, whose positions are right as long as both use the
// same separators.
std::string InnerLimitSeparator(const NumericClasses& study, int k) { return k + 1 < study.classCount ? " ; " : " ;"; }

} // namespace

std::string InnerLimitsText(const NumericClasses& study, int decimals)
{
    std::string text;
    for (int k = 1; k < study.classCount; k++)
        text += FormatLimit(decimals, study.Value(k)) + InnerLimitSeparator(study, k);
    return text;
}

// Adds up the lengths InnerLimitsText would produce. For "10 ; 20 ;" with the second limit chosen,
// the span is 5 to 7. When it returns false, start and end are not written.
bool ChosenLimitSpan(const NumericClasses& study, int decimals, int& start, int& end)
{
    int at = 0;
    for (int k = 1; k < study.classCount; k++)
    {
        const int length = static_cast<int>(FormatLimit(decimals, study.Value(k)).size());
        if (study.limits[static_cast<std::size_t>(k)].selected)
        {
            start = at;
            end = at + length;
            return true;
        }
        at += length + static_cast<int>(InnerLimitSeparator(study, k).size());
    }
    return false;
}

bool ApplyTypedLimits(NumericClasses& study, const std::string& text)
{
    // The comma is not a separator, so it stays inside its piece.
    const std::vector<std::string> pieces = SplitSkippingEmpty(text.substr(0, 10000), " ;:\t\r\n");
    std::vector<double> inner;
    for (const std::string& piece : pieces)
    {
        if (static_cast<int>(inner.size()) >= MostTypedLimits)
            break;
        inner.push_back(ParseNumberText(piece.c_str()));
    }
    // Limits are checked on a copy before the study is touched. The margin lets an inner limit
    // equal the maximum, while one equal to the minimum is refused. Text without any piece gives
    // one class.
    const double last = study.maximum + LastLimitMargin;
    double previous = study.minimum;
    for (double v : inner)
    {
        if (!(v > previous))
            return false;
        previous = v;
    }
    if (!(last > previous))
        return false;
    const int c = static_cast<int>(inner.size()) + 1;
    bool changed = c != study.classCount;
    for (int k = 1; k < c; k++)
    {
        // The comparison must come before the write, or a change would go unnoticed.
        changed = changed || study.Value(k) != inner[static_cast<std::size_t>(k - 1)];
        study.limits[static_cast<std::size_t>(k)].value = inner[static_cast<std::size_t>(k - 1)];
    }
    study.classCount = c;
    study.limits[static_cast<std::size_t>(c)].value = last;
    for (int k = 0; k <= c; k++)
        PlaceHandle(study, k);
    // Counts and bars are not renewed here; they wait for CountClasses.
    SelectLimit(study, 1);
    study.modified = study.modified || changed;
    return true;
}

std::string StoredLimitsText(const QuestionRecord& question, int decimals)
{
    if (!HasStoredClasses(question))
        return "";
    std::string text;
    for (int k = 1; k < question.NbModalites && k < ModalityArraySize; k++)
        text += (k > 1 ? " ; " : "") + FormatLimit(decimals, question.Classes[static_cast<std::size_t>(k)]);
    return text;
}

StoredLimitsResult ApplyStoredLimits(QuestionRecord& question, const std::string& typed, double minimum, double maximum)
{
    const std::string text = typed.substr(0, 255);
    if (!LimitsHaveWordCharacter(text))
    {
        ClearStoredClassLimits(question);
        return StoredLimitsCleared;
    }
    std::vector<double> limits{minimum};
    // Cut at ';' alone, and pieces without a letter or digit are skipped, so "10;;20" gives two
    // limits.
    for (const std::string& piece : SplitText(text, ';'))
        if (LimitsHaveWordCharacter(piece) && static_cast<int>(limits.size()) < MostTypedLimits + 1)
            limits.push_back(ParseNumberText(piece.c_str()));
    limits.push_back(maximum);
    // The maximum carries no margin here, so a typed limit equal to it is refused.
    for (std::size_t k = 1; k < limits.size(); k++)
        if (!(limits[k] > limits[k - 1]))
        {
            ClearStoredClassLimits(question);
            return StoredLimitsRefused;
        }
    question.Classes.fill(0.0);
    for (std::size_t k = 0; k < limits.size(); k++)
        question.Classes[k] = limits[k];
    // Typing "10;20" over the range 0 to 50 stores 0, 10, 20, 50 and makes 3 classes.
    question.NbModalites = static_cast<int>(limits.size()) - 1;
    return StoredLimitsSet;
}

std::string RecodedVariableName(const std::string& questionName)
{
    return questionName.substr(0, 38) + LoadPaperString(76);
}

std::string RecodedCategories(const std::vector<std::string>& labels)
{
    // Each pass starts again from the full labels with a cut one larger, so the labels are
    // shortened evenly.
    for (std::size_t cut = 0;; cut++)
    {
        std::string all;
        bool shortened = false;
        for (std::size_t k = 0; k < labels.size(); k++)
        {
            std::string label = labels[k].empty() ? "mod_" + std::to_string(k + 1) : labels[k];
            const std::size_t before = label.size();
            DropTrailingChars(label, 12, cut);
            shortened = shortened || label.size() < before;
            all += label + (k + 1 < labels.size() ? " ; " : " ;");
        }
        // A pass with a nonzero cut that shortened no label also ends the loop, and its text is
        // returned even above the 10,000 characters.
        if (all.size() <= 10000 || (cut > 0 && !shortened))
            return all;
    }
}

} // namespace quorin
