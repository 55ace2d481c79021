/*
 * Checks and normalises what the questionnaire designer edits: category labels, formats and date
 * masks, and whether an edited question still fits the stored one. A label list is one text that
 * is split, trimmed, made free of duplicates and joined again within a length limit. Formats are
 * classified into kind numbers, and for dates the kind is turned back into its standard mask
 * through the same table. Nothing is kept between calls; results go into the record or the
 * caller's variables.
 */
#include "analysis/document/questionnaire/DesignerServices.h"

#include "analysis/document/SurveyDocument.h"

#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace quorin
{

namespace
{

constexpr int MaxLabels = 255;
constexpr std::size_t MaxLabelLength = 511;

std::string Trim(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

struct MaskName
{
    int kind;
    const char* format;
};

// Searched by text to find a kind and by kind to find a text, so both must stay unique. Kind 1 is
// also what the searches fall back to.
constexpr MaskName Masks[] = {
    {5, "jj/mm/aaaa hh:nn:ss"}, {4, "hh:nn:ss"}, {3, "hh:nn"}, {2, "mm/aaaa"}, {1, "jj/mm/aaaa"},
};

} // namespace

namespace
{

std::vector<std::string> SplitCategoryPieces(const std::string& text)
{
    std::string flat;
    flat.reserve(text.size());
    for (char c : text)
        if (c != '\n')
            flat += c == '\r' || c == '\t' ? ';' : c;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    flat = Trim(flat);
    while (start < flat.size())
    {
        std::size_t end = flat.find(';', start);
        if (end == std::string::npos)
            end = flat.size();
        if (end > start)
            pieces.push_back(flat.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool SameLabel(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // tolower needs the unsigned cast: a negative char, as accented letters can be, is outside its
    // domain.
    for (std::size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string LowerLabel(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The labels cut to maximum, each marked with '_' until it differs from the ones before it.
std::vector<std::string> MarkedLabels(const std::vector<std::string>& labels, std::size_t maximum)
{
    // The comparison ignores case: "Oui", "oui" and "OUI" become "Oui", "oui_" and "OUI__". The
    // marks come after the cut, so a label can end up longer than maximum. The lowered copy gets
    // the same marks to stay in step.
    std::vector<std::string> out;
    out.reserve(labels.size());
    std::unordered_set<std::string> seen;
    for (const std::string& label : labels)
    {
        std::string marked = label.substr(0, maximum);
        std::string lower = LowerLabel(marked);
        while (seen.count(lower) != 0)
        {
            marked += '_';
            lower += '_';
        }
        seen.insert(lower);
        out.push_back(std::move(marked));
    }
    return out;
}

// The length of the text as NormalizeCategoryLabels joins it: " ; " after each label but " ;"
// after the last, hence the one taken off. "Oui ; Non ;" is 6 + 6 - 1 = 11.
std::size_t JoinedLength(const std::vector<std::string>& labels)
{
    std::size_t total = 0;
    for (const std::string& label : labels)
        total += label.size() + 3;
    return total == 0 ? 0 : total - 1;
}

} // namespace

int CountCategoryPieces(const std::string& text) { return static_cast<int>(SplitCategoryPieces(text).size()); }

int NormalizeCategoryLabels(std::string& text, int* count)
{
    std::vector<std::string> labels;
    std::size_t longest = 0;
    for (const std::string& piece : SplitCategoryPieces(text))
    {
        // Pieces beyond MaxCategoryCount are left out; CheckCategories counts them beforehand and
        // refuses such a list.
        if (static_cast<int>(labels.size()) == MaxCategoryCount)
            break;
        std::string label = Trim(piece).substr(0, MaxLabelLength);
        labels.push_back(label.empty() ? "???" : label);
        longest = std::max(longest, labels.back().size());
    }
    // The '_' marks count in the length, so that the result always fits the field.
    std::size_t maximum = longest;
    std::vector<std::string> marked = MarkedLabels(labels, maximum);
    const bool shortened = JoinedLength(marked) >= static_cast<std::size_t>(MaxCategoriesLength);
    // The longest labels lose one character per round, and the marks are redone from the full
    // labels because a cut can create new duplicates: "Rouge clair" and "Rouge vif" are the same
    // at 6 characters.
    while (maximum > 1 && JoinedLength(marked) >= static_cast<std::size_t>(MaxCategoriesLength))
        marked = MarkedLabels(labels, --maximum);
    // Labels so alike that their marks alone pass the limit: the last ones go.
    while (!marked.empty() && JoinedLength(marked) >= static_cast<std::size_t>(MaxCategoriesLength))
        marked.pop_back();
    text.clear();
    for (std::size_t i = 0; i < marked.size(); i++)
        text += marked[i] + (i + 1 < marked.size() ? " ; " : " ;");
    if (count != nullptr)
        *count = static_cast<int>(marked.size());
    // Tells only whether the length limit forced a change, not whether duplicates were marked.
    return shortened ? 1 : 0;
}

// The overloads return different things: this one the number of labels, the other the shortened
// flag.
int NormalizeCategoryLabels(std::string& text)
{
    int count = 0;
    (void)NormalizeCategoryLabels(text, &count);
    return count;
}

// Gives 4 for an empty list outside library mode, 12 for too many labels and 0 when accepted. The
// record is written only in the last case, text and count together so that they agree.
int CheckCategories(QuestionRecord& record, bool libraryMode)
{
    std::string text = record.Modalites.Get();
    if (Trim(text).empty() && !libraryMode)
        return 4;
    if (CountCategoryPieces(text) > MaxCategoryCount)
        return 12;
    int count = 0;
    (void)NormalizeCategoryLabels(text, &count);
    record.Modalites.Set(text.c_str());
    record.NbModalites = count;
    return 0;
}

int ClassifyFormat(const QuestionRecord& record, int& fixedLength, int& dateFormatIndex)
{
    std::string format = record.Format.Get();
    if (record.Type == 8)
    {
        for (char& c : format)
        {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // English letters are accepted: "DD/MM/YYYY" becomes "jj/mm/aaaa" before the search.
            c = c == 'd' ? 'j' : c == 'y' ? 'a' : c;
        }
        dateFormatIndex = 1;
        for (const MaskName& mask : Masks)
            if (format == mask.format)
                dateFormatIndex = mask.kind;
        if (format == "jj/mm/aaaa hh:mm:ss")
            dateFormatIndex = 5;
        return 0;
    }
    if (record.Type != 7 || format.empty())
        return 0;
    if (SameLabel(format, "mail"))
        return 12;
    if (format.find_first_not_of('#') == std::string::npos)
    {
        // "#####" gives a fixed length of 5. The other paths leave fixedLength untouched, so the
        // caller must initialise it.
        fixedLength = static_cast<int>(format.size());
        return 11;
    }
    return 13;
}

void SetDateFormatText(QuestionRecord& record, int dateFormatIndex)
{
    if (record.Type == 8)
    {
        const char* chosen = "jj/mm/aaaa";
        for (const MaskName& mask : Masks)
            if (mask.kind == dateFormatIndex)
                chosen = mask.format;
        record.Format.Set(chosen);
        return;
    }
    // These questions keep their format as it stands; every other type that gets here loses it.
    if (record.Type == 4 || (record.Type == 7 && record.ImageAssociee == 0))
        return;
    record.Format.Clear();
}

void RefreshAllFormats(SurveyDocument& doc)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        QuestionRecord& record = doc.Question(q);
        // Reset for each question, since ClassifyFormat sets them only for some types.
        int fixedLength = 0, dateFormatIndex = 1;
        (void)ClassifyFormat(record, fixedLength, dateFormatIndex);
        SetDateFormatText(record, dateFormatIndex);
    }
}

bool CheckFixedCodeLength(int fixedLength, std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // The caller's text is trimmed even when the check then fails. A fixed length of 0 or less
    // accepts any text.
    text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
    return fixedLength <= 0 || static_cast<int>(text.size()) == fixedLength;
}

// Decides by the stored type whether the edit may replace it. Types 1 and 5 are interchangeable,
// and so are 2 and 3 as long as MaxReponses is the same. countsChanged becomes true only for
// accepted edits: a switch between 2 and 3, or new bounds on type 4.
bool IsCompatibleQuestionEdit(const QuestionRecord& stored, const QuestionRecord& edited, bool& countsChanged)
{
    countsChanged = false;
    switch (stored.Type)
    {
    case 1: case 5: return edited.Type == 1 || edited.Type == 5;
    case 2: case 3:
        if ((edited.Type != 2 && edited.Type != 3) || edited.MaxReponses != stored.MaxReponses)
            return false;
        countsChanged = edited.Type != stored.Type;
        return true;
    case 4:
        if (edited.Type != 4 || edited.TypeNombre != stored.TypeNombre)
            return false;
        countsChanged = edited.MinNombre != stored.MinNombre || edited.MaxNombre != stored.MaxNombre;
        return true;
    case 6: return edited.Type == 6;
    case 7: return edited.Type == 7 && edited.NbCarCode == stored.NbCarCode;
    case 8: return edited.Type == 8;
    default: return true;
    }
}

int IsAnswerRequired(const QuestionRecord& record, bool entryControlsActive, bool checksSuspended)
{
    return entryControlsActive && !checksSuspended ? record.Attributs & 0x01 : 0;
}

int DateMaskKind(const char* format)
{
    // Compares the exact text, without the case and letter conversion of ClassifyFormat.
    for (const MaskName& mask : Masks)
        if (std::strcmp(format, mask.format) == 0)
            return mask.kind;
    return 1;
}

int DeriveFormatKind(QuestionRecord& record)
{
    if (record.Type == 8)
        return DateMaskKind(record.Format.Get());
    if (record.Type != 7 || record.Format.IsEmpty())
        return 0;
    std::string format = record.Format.Get();
    if (format == "Mail")
        return 12;
    // A character with a meaning in regular expressions makes the format a pattern, 13. Other text
    // is a fixed-length code whose size is stored in the record: "AB##" gives 11 and NbCarCode 4.
    if (format.find_first_of("[]\\^$*+?(){}|") != std::string::npos)
        return 13;
    record.NbCarCode = static_cast<int>(format.size());
    return 11;
}

} // namespace quorin
