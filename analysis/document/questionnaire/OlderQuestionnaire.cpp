/*
 * Reads and writes a questionnaire in the older text form, a plain run of NUL-ended fields.
 * Nothing in the data names a field, so position alone gives it meaning: the type of a question
 * decides how many fields follow, and reader and writer must agree on that number.
 * ReadOlderSurveyBytes takes the header and then the questions through one OlderFieldReader, which
 * holds the current position. WriteOlderSurveyBytes appends the same sequence to a string. The
 * version in the header decides how the four numbers near the end of a question are read.
 */
#include "analysis/document/questionnaire/OlderQuestionnaire.h"

#include "analysis/document/questionnaire/DesignerServices.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/WholeNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quorin
{

namespace
{

// Reads NUL-ended fields; a field that would begin past the end of the data,
// or that is longer than the limit, is a failed read.
class OlderFieldReader
{
public:
    // The bytes are borrowed, not copied, and must outlive the reader.
    OlderFieldReader(const char* bytes, std::size_t size) : bytes(bytes), size(size) {}

    bool Field(std::string& out)
    {
        out.clear();
        if (at >= size)
            return false;
        const void* zero = std::memchr(bytes + at, 0, size - at);
        // The last field may lack its NUL and then runs to the end of the data. That puts at
        // beyond size, so the next read fails. An empty field is a successful read.
        std::size_t end = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : size;
        if (end - at > OlderFieldLimit)
        {
            // An overlong field still hands back its first OlderFieldLimit characters, though the
            // read counts as failed.
            out.assign(bytes + at, OlderFieldLimit);
            at += OlderFieldLimit + 1;
            return false;
        }
        out.assign(bytes + at, end - at);
        at = end + 1;
        return true;
    }

    // The target is set even when the read fails, so a field missing at the end of the data leaves
    // it empty instead of keeping its default.
    template <int N> bool Text(FixedText<N>& target)
    {
        std::string value;
        bool ok = Field(value);
        target.Set(value.data(), static_cast<int>(value.size()));
        return ok;
    }

    // On failure value is unchanged, while an empty field succeeds and gives 0.
    bool Number(int& value)
    {
        std::string text;
        if (!Field(text))
            return false;
        value = std::atoi(text.c_str());
        return true;
    }

private:
    const char* bytes;
    std::size_t size;
    std::size_t at = 0;
};

// A run of separators counts as one, so "3 ; 4" gives "3" and "4". No item is empty, which
// ReadScores relies on when it looks at the first character.
std::vector<std::string> SplitOn(const std::string& text, const char* separators)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t start = text.find_first_not_of(separators, at);
        if (start == std::string::npos)
            break;
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos)
            end = text.size();
        items.push_back(text.substr(start, end - start));
        at = end;
    }
    return items;
}

// Needs NbModalites already read, since it decides which positions keep their score. An item
// beginning with 'n' becomes UnsetNumber, as AppendScores writes it.
void ReadScores(const std::string& field, QuestionRecord& r)
{
    std::vector<std::string> items = SplitOn(field, " ;");
    for (std::size_t i = 0; i < items.size() && i < r.Ponderations.size(); i++)
    {
        bool none = static_cast<int>(i) > r.NbModalites || items[i][0] == 'n';
        r.Ponderations[i] = none ? UnsetNumber : std::strtod(items[i].c_str(), nullptr);
    }
    r.weightsPresent = 0;
}

// Must consume exactly the fields AppendTypeFields writes for the type. One too many or too few
// would shift the rest of the file.
bool ReadTypeFields(OlderFieldReader& in, QuestionRecord& r)
{
    std::string field;
    switch (r.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
        if (!in.Number(r.NbModalites))
            return false;
        r.MaxReponses = 1;
        if (!in.Text(r.Modalites))
            return false;
        // Types 2 and 3 have one more field here, between the categories and the scores; types 1
        // and 5 keep the 1 set above.
        if ((r.Type == 2 || r.Type == 3) && !in.Number(r.MaxReponses))
            return false;
        if (!in.Field(field))
            return false;
        ReadScores(field, r);
        return true;
    case 4:
    {
        if (!in.Field(field))
            return false;
        int kind = r.TypeNombre;
        long low = 0;
        long high = 0;
        // Values are taken as far as they could be read: "2 0" sets the format and the minimum and
        // leaves the maximum at its default. An empty field changes nothing.
        int n = std::sscanf(field.c_str(), "%d %ld %ld", &kind, &low, &high);
        if (n >= 1)
            r.TypeNombre = kind;
        if (n >= 2)
            r.MinNombre = static_cast<double>(low);
        if (n >= 3)
            r.MaxNombre = static_cast<double>(high);
        return true;
    }
    case 6:
        return in.Number(r.NbLignes);
    case 7:
        return in.Text(r.FichierCodes);
    case 8:
    {
        if (!in.Field(field))
            return false;
        std::vector<std::string> bounds = SplitOn(field, " ");
        if (!bounds.empty())
            r.MinDate = std::strtod(bounds[0].c_str(), nullptr);
        if (bounds.size() > 1)
            r.MaxDate = std::strtod(bounds[1].c_str(), nullptr);
        if (!in.Field(field))
            return false;
        r.Format.Set(field.data(), static_cast<int>(std::min<std::size_t>(field.size(), 50)));
        return true;
    }
    case 9:
        // Two fields are read and ignored, to stay in step with the file.
        return in.Field(field) && in.Field(field);
    default:
        // An unknown type has no fields of its own, here as in AppendTypeFields.
        return true;
    }
}

void ReadFourNumbers(const std::string& field, int version, QuestionRecord& r)
{
    std::vector<std::string> items = SplitOn(field, " ");
    auto item = [&](std::size_t i) { return std::atoi(items[i].c_str()); };
    // Versions 1010 and 2000 give 10 and 0 and take this layout; 1020 would take the one below.
    // The third number is skipped here. "0 0 0 1" gives NbCarCode 25 and Plan 1, while a missing
    // second number leaves NbCarCode at 10.
    if (version % 1000 < 20)
    {
        r.NbCarCode = 10;
        if (items.size() > 0)
            r.Calculee = item(0);
        if (items.size() > 1)
            r.NbCarCode = item(1) == 0 ? 25 : item(1);
        if (items.size() > 3)
            r.Plan = item(3);
        return;
    }
    if (items.size() > 0)
        r.Calculee = item(0);
    if (items.size() > 1)
        r.Plan = item(1);
    if (items.size() > 2)
        r.Cachee = item(2);
    if (items.size() > 3)
        r.Attributs = item(3);
}

bool ReadOlderQuestion(OlderFieldReader& in, int version, QuestionRecord& r)
{
    // Defaults come first because several fields below may be absent or hold fewer values than
    // expected.
    SetQuestionRecordDefaults(r);
    if (!in.Text(r.Libelle) || !in.Text(r.Variable) || !in.Number(r.Type))
        return false;
    if (!ReadTypeFields(in, r))
        return false;
    // From here on results are ignored, so a question whose data stops after its type fields is
    // still accepted.
    std::string numbers;
    (void)in.Text(r.Theme);
    (void)in.Text(r.SousTheme);
    (void)in.Text(r.Consigne);
    (void)in.Field(numbers);
    ReadFourNumbers(numbers, version, r);
    std::string classes;
    (void)in.Field(classes);
    // The classes field has been read past but not kept, so Calculee goes back to 0 whatever the
    // four numbers said.
    r.Calculee = 0;
    return true;
}

// The added NUL is what ends a field for OlderFieldReader, so an empty text still takes its place
// in the sequence.
void AppendField(std::string& out, const char* text)
{
    out += text;
    out += '\0';
}

void AppendInteger(std::string& out, int value)
{
    AppendField(out, std::to_string(value).c_str());
}

// Writes every position of Ponderations, whatever NbModalites is. %g keeps six significant digits:
// 1234567 is written as 1.23457e+06.
void AppendScores(const QuestionRecord& r, std::string& out)
{
    std::string scores;
    char scratch[64];
    for (double score : r.Ponderations)
    {
        if (score == UnsetNumber)
            scores += "n ";
        else
        {
            std::snprintf(scratch, sizeof scratch, "%g ", score);
            scores += scratch;
        }
    }
    AppendField(out, scores.c_str());
}

void AppendTypeFields(const QuestionRecord& r, std::string& out)
{
    char scratch[128];
    switch (r.Type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
        AppendInteger(out, r.NbModalites);
        AppendField(out, r.Modalites.Get());
        if (r.Type == 2 || r.Type == 3)
            AppendInteger(out, r.MaxReponses);
        AppendScores(r, out);
        break;
    case 4:
        // The limits are written as whole numbers, with 0 as the fallback given to WholeOr.
        std::snprintf(scratch, sizeof scratch, "%d %ld %ld", r.TypeNombre, WholeOr(r.MinNombre, 0L),
                      WholeOr(r.MaxNombre, 0L));
        AppendField(out, scratch);
        break;
    case 6:
        AppendInteger(out, r.NbLignes);
        break;
    case 7:
        AppendField(out, r.FichierCodes.Get());
        break;
    case 8:
        std::snprintf(scratch, sizeof scratch, "%g %g", r.MinDate, r.MaxDate);
        AppendField(out, scratch);
        AppendField(out, r.Format.Get());
        break;
    case 9:
        AppendField(out, "xxx");
        AppendField(out, "xxx");
        break;
    default:
        break;
    }
}

// The field is written even when there is nothing to put in it, since the next question is found
// by counting fields.
void AppendClasses(const QuestionRecord& r, std::string& out)
{
    if (r.Calculee == 0)
    {
        AppendField(out, "");
        return;
    }
    // Held to one less than the size of Classes, because the loop runs up to and including count:
    // 3 classes are written as "3;" and four bounds.
    int count = std::clamp(r.NbModalites, 0, static_cast<int>(r.Classes.size()) - 1);
    std::string classes = std::to_string(count) + ";";
    char scratch[64];
    for (int i = 0; i <= count; i++)
    {
        std::snprintf(scratch, sizeof scratch, "%f;", r.Classes[static_cast<std::size_t>(i)]);
        classes += scratch;
    }
    AppendField(out, classes.c_str());
}

} // namespace

void WriteOlderQuestion(const QuestionRecord& r, std::string& out)
{
    AppendField(out, r.Libelle.Get());
    AppendField(out, r.Variable.Get());
    AppendInteger(out, r.Type);
    AppendTypeFields(r, out);
    AppendField(out, r.Theme.Get());
    AppendField(out, r.SousTheme.Get());
    AppendField(out, r.Consigne.Get());
    char scratch[96];
    // The third number is derived from the format for type 8 and is 0 for other types.
    // ReadFourNumbers skips it in this layout.
    int maskKind = r.Type == 8 ? DateMaskKind(r.Format.Get()) : 0;
    std::snprintf(scratch, sizeof scratch, "%d %d %d %d", r.Calculee, r.NbCarCode, maskKind, r.Plan);
    AppendField(out, scratch);
    AppendClasses(r, out);
}

std::string WriteOlderSurveyBytes(const QuestionnaireDescription& d, int version)
{
    std::string out;
    out.reserve((d.questions.size() + 1) * 4096);
    char header[64];
    // The last header number packs two values: Panneau 1 and StadePanneau 2 give 12.
    std::snprintf(header, sizeof header, "%d %d %d", version, d.TypeEnquete, 10 * d.Panneau + d.StadePanneau);
    AppendField(out, header);
    AppendField(out, d.Titre.Get());
    AppendField(out, d.Commentaire.Get());
    AppendField(out, d.Organisme.Get());
    AppendField(out, d.Periode.Get());
    AppendInteger(out, static_cast<int>(d.questions.size()));
    for (const QuestionRecord* q : d.questions)
        if (q)
            WriteOlderQuestion(*q, out);
    return out;
}

// Returns 0 when read and 1 on failure. Mode 1 stops after the question count and leaves the
// questions of d untouched.
int ReadOlderSurveyBytes(const char* bytes, std::size_t size, QuestionnaireDescription& d, int mode)
{
    OlderFieldReader in(bytes, size);
    std::string header;
    if (!in.Field(header))
        return 1;
    std::vector<std::string> numbers = SplitOn(header, " ");
    if (!numbers.empty())
        d.Version = std::atoi(numbers[0].c_str());
    if (numbers.size() > 1)
        d.TypeEnquete = std::atoi(numbers[1].c_str());
    // The third header number is not read back; both values it packs are set to 0.
    d.Panneau = 0;
    d.StadePanneau = 0;
    int count = 0;
    if (!in.Text(d.Titre) || !in.Text(d.Commentaire) || !in.Text(d.Organisme) || !in.Text(d.Periode) ||
        !in.Number(count))
        return 1;
    if (mode == 1)
        return 0;
    // The former questions are released before the ownership flag changes, so they are handled
    // under the flag they were held with.
    d.ReleaseQuestions();
    d.ownsQuestionRecords = true;
    for (int i = 0; i < count; i++)
    {
        // Read in place: a record is large, and a copy would double the work.
        QuestionRecord* record = d.AddOwnedQuestion();
        if (!ReadOlderQuestion(in, d.Version, *record))
        {
            // The failed record is the last in the list, so it is freed and its pointer removed
            // together; otherwise d would keep a dangling one. Questions read before it stay in d.
            delete record;
            d.questions.pop_back();
            return 1;
        }
    }
    return 0;
}

} // namespace quorin
