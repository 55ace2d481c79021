/*
 * Replaces one value by another in the answers of the open survey. ReplaceValues runs the steps in
 * order: the dialog fills the settings shared through Replacing(), the user confirms, and
 * ReplaceInAnswers does the work. Text questions are handed to ReplaceInOpenTexts; for the other
 * kinds the whole answers file is read into memory, the matching fields are changed in place
 * according to the question's type, and the file is replaced in one go. Search and replacement are
 * decoded once per run, and the dialog has them checked beforehand, because the field functions
 * store what they are given.
 */
#include "analysis/tools/replace/ReplaceValues.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tools/replace/OpenTextReplace.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quorin::tools
{

namespace
{

// The number that stands for a non-response in numeric fields. It is the largest 16-bit integer,
// so all four storage forms hold it exactly.
constexpr double Missing = 32767.0;

// These types store their answer as one byte per position, 0 being an empty position.
bool IsClosedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// The decoded search and replacement of a run.
struct DecodedValues
{
    // When set, the field functions skip the comparison with the search value.
    bool anyValue = false;
    double search = 0;
    double replacement = 0;
};

// An empty text, or "*" as the search, gives the non-response number; for "*" the value goes
// unused because anyValue bypasses the comparison.
double DecodeNumber(const std::string& text, bool search)
{
    if (text.empty() || (search && text == "*"))
        return Missing;
    return ParseNumberText(text.c_str());
}

// Dates use 0.0 for the non-response, and a text that can't be read as a date gives the same
// value.
double DecodeDate(const std::string& text, bool search)
{
    if (text.empty() || (search && text == "*"))
        return 0.0;
    double value = 0.0;
    return ParseDateText(text.c_str(), 0, &value) == 0 ? value : 0.0;
}

double DecodeClosed(const std::string& text) { return text.empty() || text == "*" ? 0.0 : ParseNumberText(text.c_str()); }

// Codes leave both numbers at 0: ReplaceCode compares and copies the texts themselves and needs
// just anyValue.
DecodedValues Decode(const ReplaceSettings& s)
{
    DecodedValues v;
    v.anyValue = s.search == "*";
    switch (s.kind)
    {
    case NumericKind: v.search = DecodeNumber(s.search, true); v.replacement = DecodeNumber(s.replacement, false); break;
    case DateKind: v.search = DecodeDate(s.search, true); v.replacement = DecodeDate(s.replacement, false); break;
    case ClosedKind: v.search = DecodeClosed(s.search); v.replacement = DecodeClosed(s.replacement); break;
    default: break;
    }
    return v;
}

// May rewrite the text: a valid date comes back in its normal form, which the dialog then
// displays. Empty and "*" are accepted for all kinds.
bool ValidFor(int kind, std::string& text)
{
    if (text.empty() || text == "*")
        return true;
    switch (kind)
    {
    case CodeKind: return text.size() <= 255;
    case DateKind:
    {
        double value = 0.0;
        if (ParseDateText(text.c_str(), 0, &value) != 0)
            return false;
        text = FormatDateValue(value, 0);
        return true;
    }
    case ClosedKind:
    {
        // The fraction is dropped before the test, as in the replacement, so 3.7 counts as 3. The
        // range is that of one byte, less 0, which marks an empty position.
        const double value = std::trunc(ParseNumberText(text.c_str()));
        return value >= 1 && value <= 255;
    }
    default: return true;
    }
}

// A closed field: R already there leaves it; "*" sets the first position;
// otherwise every S becomes R up to the first position empty before the visit.
int ReplaceClosed(unsigned char* field, int width, const DecodedValues& v)
{
    const int r = static_cast<int>(std::trunc(v.replacement)) & 0xFF;
    const int s = static_cast<int>(std::trunc(v.search)) & 0xFF;
    // Checked over the whole width first, so that the replacement is not entered a second time
    // beside an existing one.
    for (int k = 0; k < width; k++)
        if (field[k] == r)
            return 0;
    if (v.anyValue)
    {
        field[0] = static_cast<unsigned char>(r);
        return 1;
    }
    int count = 0;
    for (int k = 0; k < width; k++)
    {
        // Noted before the write, because when S is 0 the write fills the position and the loop
        // would go on to fill the next ones: {0,0,0} with R 5 becomes {5,0,0}. With S 2 and R 7,
        // {2,4,2,0} becomes {7,4,7,0} and counts 2, since positions are counted, not observations.
        const bool wasEmpty = field[k] == 0;
        if (field[k] == s)
        {
            field[k] = static_cast<unsigned char>(r);
            count++;
        }
        if (wasEmpty)
            break;
    }
    return count;
}

// Integer forms compare and store whole parts, so a search for 3.7 finds 3. The conversions rely
// on FitsNumericField having accepted the replacement for this field.
int ReplaceNumeric(unsigned char* field, int numberKind, const DecodedValues& v)
{
    using namespace answer_layout;
    switch (numberKind)
    {
    case 1:
        if (!v.anyValue && LoadInt16(field) != static_cast<std::int16_t>(std::trunc(v.search)))
            return 0;
        StoreInt16(field, static_cast<std::int16_t>(std::trunc(v.replacement)));
        return 1;
    case 2:
        if (!v.anyValue && LoadInt32(field) != static_cast<std::int32_t>(std::trunc(v.search)))
            return 0;
        StoreInt32(field, static_cast<std::int32_t>(std::trunc(v.replacement)));
        return 1;
    case 3:
        // The search is narrowed to float first: 0.1 as a double differs from 0.1 as a float and
        // would never match.
        if (!v.anyValue && LoadFloat(field) != static_cast<float>(v.search))
            return 0;
        StoreFloat(field, static_cast<float>(v.replacement));
        return 1;
    case 4:
        if (!v.anyValue && LoadDouble(field) != v.search)
            return 0;
        StoreDouble(field, v.replacement);
        return 1;
    default: return 0;
    }
}

int ReplaceCode(unsigned char* field, int width, const ReplaceSettings& s, bool anyValue)
{
    // A code may fill its field with no closing zero, hence the length bounded by the width.
    const std::string text(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), static_cast<std::size_t>(width)));
    if (!anyValue && text != s.search)
        return 0;
    // The field is cleared first so that no end of a longer old code remains; a replacement longer
    // than the field is cut to its width.
    std::memset(field, 0, static_cast<std::size_t>(width));
    std::memcpy(field, s.replacement.data(), std::min(s.replacement.size(), static_cast<std::size_t>(width)));
    return 1;
}

int ReplaceDate(unsigned char* field, const DecodedValues& v)
{
    if (!v.anyValue && answer_layout::LoadDouble(field) != v.search)
        return 0;
    answer_layout::StoreDouble(field, v.replacement);
    return 1;
}

// Text questions have no case here because ReplaceInAnswers sends them to the open answers before
// any field is visited.
int ReplaceField(const QuestionRecord& q, unsigned char* field, const ReplaceSettings& s, const DecodedValues& v)
{
    if (IsClosedType(q.Type))
        return ReplaceClosed(field, q.fieldWidth, v);
    switch (q.Type)
    {
    case 4: return ReplaceNumeric(field, q.TypeNombre, v);
    case 7: return ReplaceCode(field, q.fieldWidth, s, v.anyValue);
    case 8: return ReplaceDate(field, v);
    default: return 0;
    }
}

// Whether a number keeps its value in a numeric field of that storage form
// (the whole part for the integer forms, as the replacement stores it).
bool FitsNumericField(int numberKind, double value)
{
    // For the 16-bit form, 40000 is refused while 32767.9 passes, being stored as 32767.
    const double whole = std::trunc(value);
    switch (numberKind)
    {
    case 1: return whole >= INT16_MIN && whole <= INT16_MAX;
    case 2: return whole >= INT32_MIN && whole <= INT32_MAX;
    case 3: return std::fabs(value) <= FLT_MAX;
    default: return std::isfinite(value);
    }
}

bool InRange(const ReplaceSettings& s, int i)
{
    // Observation numbers start at 1 and both bounds are included: a range of 3 to 5 covers
    // indexes 2, 3 and 4. Other scopes let every index through.
    return s.scope != 2 || (i + 1 >= s.rangeFrom && i + 1 <= s.rangeTo);
}

} // namespace

// One object for the whole run of the program: the dialog writes it and ReplaceValues reads it
// afterwards through the same reference.
ReplaceSettings& Replacing()
{
    static ReplaceSettings settings;
    return settings;
}

int ReplaceKindOfType(int type)
{
    if (IsClosedType(type))
        return ClosedKind;
    switch (type)
    {
    case 4: return NumericKind;
    case 6: return TextKind;
    case 7: return CodeKind;
    case 8: return DateKind;
    default: return -1;
    }
}

bool IsReplaceTarget(const SurveyDocument& doc, const ReplaceSettings& s, int q)
{
    // q must be a valid question index, as it is used on the runtime array without a check.
    if (s.allVariables ? doc.runtime[static_cast<std::size_t>(q)].selected != 0 : q != s.variable)
        return false;
    return ReplaceKindOfType(doc.Question(q).Type) == s.kind;
}

// Shortens both texts to 255 characters and may rewrite dates in the settings passed in, so the
// caller has to use them again afterwards.
std::string CheckReplaceTexts(SurveyDocument& doc, ReplaceSettings& s)
{
    s.search = s.search.substr(0, 255);
    s.replacement = s.replacement.substr(0, 255);
    if (s.search == s.replacement)
        return FrenchText("Les valeurs sont identiques.");
    if (s.allVariables)
    {
        bool any = false;
        for (int q = 0; q < doc.QuestionCount() && !any; q++)
            any = ReplaceKindOfType(doc.Question(q).Type) == s.kind;
        if (!any)
            return FrenchText("Aucune variable ne correspond.");
    }
    if (!ValidFor(s.kind, s.search))
        return FrenchText("La valeur à rechercher est incorrecte.");
    if (!ValidFor(s.kind, s.replacement))
        return FrenchText("La valeur de remplacement est incorrecte.");
    // A number its field cannot hold would be written as another one.
    const double replacement = s.kind == NumericKind ? Decode(s).replacement : 0;
    // Each target is tested because the variables of one kind can differ in storage form; the
    // first that can't hold the number is named in the message. Other kinds skip the loop.
    for (int q = 0; s.kind == NumericKind && q < doc.QuestionCount(); q++)
        if (IsReplaceTarget(doc, s, q) && !FitsNumericField(doc.Question(q).TypeNombre, replacement))
            return FillPlaceholders(FrenchText("La valeur de remplacement ne tient pas dans la variable '#'."),
                                    {doc.Question(q).Variable.Get()});
    return std::string();
}

std::string ReplaceConfirmation(const SurveyDocument& doc, const ReplaceSettings& s)
{
    const std::string none = PaperText("Non réponse");
    // The order matters: each '#' takes the next argument, the variable's name coming third when
    // there is one.
    std::vector<std::string> arguments = {s.search.empty() ? none : s.search,
                                          s.replacement.empty() ? none : s.replacement};
    std::string text;
    if (s.allVariables)
        text = FillPlaceholders(FrenchText("Remplacer '#' par '#' dans toutes les variables."), arguments);
    else
    {
        const bool valid = s.variable >= 0 && s.variable < doc.QuestionCount();
        arguments.push_back(valid ? doc.Question(s.variable).Variable.Get() : "");
        text = FillPlaceholders(FrenchText("Remplacer '#' par '#' dans la variable '#'"), arguments);
    }
    return text + "\r\n\r\n" + FrenchText("Attention, l'opération est irréversible.");
}

int ReplaceInAnswers(SurveyDocument& doc, const ReplaceSettings& s)
{
    // Membership is computed before the loop, which asks for each observation whether it is
    // selected.
    if (doc.selection.filterActive)
        (void)ComputeFilterMembership(doc);
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    if (s.kind == TextKind)
    {
        const int count = ReplaceInOpenTexts(doc, s);
        // The pages and texts held in memory may predate the rewrite, so they are dropped whatever
        // the count, even on failure.
        DropAnswerPage(doc);
        DropOpenAnswersCache(doc);
        return count;
    }
    const DecodedValues v = Decode(s);
    std::string bytes;
    if (!ReadWholeFile(doc.answersFileName, bytes))
        return -1;
    int count = 0;
    const std::size_t header = static_cast<std::size_t>(GetAnswersHeaderSize());
    for (int i = 0; i < doc.observationCount; i++)
    {
        const std::size_t record = header + static_cast<std::size_t>(doc.recordSize) * static_cast<std::size_t>(i);
        // A file shorter than the observation count implies ends the loop at its last whole
        // record, which keeps the field pointers inside the buffer.
        if (record + static_cast<std::size_t>(doc.recordSize) > bytes.size())
            break;
        // Selection and range both have to hold; the range narrows the selection rather than
        // replacing it.
        if (IsObservationSelected(doc, i) == 0 || !InRange(s, i))
            continue;
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            if (!IsReplaceTarget(doc, s, q))
                continue;
            const QuestionRecord& question = doc.Question(q);
            auto* field = reinterpret_cast<unsigned char*>(bytes.data() + record + static_cast<std::size_t>(question.fieldOffset));
            count += ReplaceField(question, field, s, v);
        }
    }
    FileReplacement out;
    // The steps stop at the first failure, so the commit is reached only after a complete write
    // and a passing check, if one is set.
    const bool written = out.Open(doc.answersFileName) && out.Write(bytes.data(), bytes.size()) &&
                         (!doc.replacementCheck || doc.replacementCheck()) && out.Commit();
    DropAnswerPage(doc);
    return written ? count : -1;
}

int ReplaceValues(SurveyDocument& doc)
{
    if (ShowReplaceDialog(doc) != 1)
        return 0;
    ReplaceSettings& s = Replacing();
    const std::string question = ReplaceConfirmation(doc, s);
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    // With no prompt service nobody can confirm, and as the operation can't be undone, nothing is
    // replaced.
    if (prompts == nullptr || !prompts->AskYesNo(0, question.c_str()))
        return 0;
    const int count = ReplaceInAnswers(doc, s);
    if (count < 0)
    {
        ShowShellMessage(0, FrenchText("Les réponses n'ont pas pu être réécrites : elles sont restées telles quelles.").c_str(), {},
                         MessageIcon::Warning);
        return 0;
    }
    // A count of 0 is still a completed run: it is reported and 1 is returned.
    ShowShellMessage(0, FrenchText("# remplacements effectués.").c_str(), {std::to_string(count)});
    return 1;
}

} // namespace quorin::tools
