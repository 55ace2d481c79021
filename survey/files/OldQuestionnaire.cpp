// The older sectioned form of the questionnaire file (NUL-ended text fields,
// then named binary sections), versions 1000 to 2999.
#include "survey/Survey.h"

#include "core/text/Variant.h"
#include "core/WholeNumber.h"

#include <algorithm>
#include <cstring>

namespace
{

// The sections carry no length of their own, so these sizes alone tell where the next section name
// starts; a changed size would make the reader look for it at the wrong byte.
constexpr int FilterBlockSize = 7940;
constexpr int OptionsBlockSize = 1024;
constexpr int AcceleratorBlockSize = 2551;
constexpr int GroupBlockSize = 738;

// Reads fields and binary words; past the end every read gives empty or zero.
class FieldReader
{
public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit FieldReader(const std::string& bytes) : bytes(bytes) {}
    bool AtEnd() const { return at >= bytes.size(); }
    String Field()
    {
        String text;
        if (AtEnd())
            return text;
        std::size_t end = bytes.find('\0', at);
        // A last field without its NUL takes the remaining bytes. The position then lands one
        // beyond the size, which AtEnd allows for by comparing with >=.
        if (end == std::string::npos)
            end = bytes.size();
        text.AppendBytes(bytes.data() + at, static_cast<int>(end - at));
        at = end + 1;
        return text;
    }
    int Number() { return Variant(Field()).ToInt(); }
    Strings List()
    {
        Strings parts;
        parts.Split(Field().GetText(), ' ');
        return parts;
    }
    int Word(bool asSigned = true)
    {
        unsigned char b[2] = {0, 0};
        Bytes(reinterpret_cast<char*>(b), 2);
        // Low byte first. The bytes FF FF give -1 when signed and 65535 when not, so the caller
        // must choose the form that suits the field.
        unsigned v = static_cast<unsigned>(b[0] | (b[1] << 8));
        return asSigned ? static_cast<std::int16_t>(v) : static_cast<int>(v);
    }
    void Bytes(char* out, std::size_t n)
    {
        // Clearing first gives a block cut by the end of the file a zero tail: 10 bytes asked with
        // 4 left give 4 bytes and 6 zeros. The position still moves by the full n, so AtEnd holds
        // afterwards.
        std::memset(out, 0, n);
        std::size_t take = AtEnd() ? 0 : std::min(n, bytes.size() - at);
        if (take)
            std::memcpy(out, bytes.data() + at, take);
        at += n;
    }
    std::vector<char> Block(std::size_t n)
    {
        std::vector<char> block(n);
        Bytes(block.data(), n);
        return block;
    }

private:
    const std::string& bytes;
    std::size_t at = 0;
};

double PartNumber(const Strings& parts, int i)
{
    return i < parts.GetCount() ? Variant(*parts[i]).ToDouble() : 0;
}

// A whole-number part; 0 when the file's number is no int.
int PartInt(const Strings& parts, int i)
{
    return WholeOr(PartNumber(parts, i), 0);
}

template <int N> void SetText(FixedText<N>& target, const String& text)
{
    target.Set(text.GetText(), text.GetLength());
}

void ReadTypePart(FieldReader& in, QuestionRecord& r)
{
    // The type decides which fields follow, and fields carry no names, so this must consume
    // exactly what WriteTypePart writes for that type, or every later field shifts. A type outside
    // 1 to 7 has no fields here.
    if (r.Type == 4)
    {
        Strings parts = in.List();
        r.TypeNombre = PartInt(parts, 0);
        // A bound left out becomes MissingNumber, not 0: "0 5" gives a minimum of 5 and a missing
        // maximum.
        r.MinNombre = parts.GetCount() > 1 ? PartNumber(parts, 1) : MissingNumber;
        r.MaxNombre = parts.GetCount() > 2 ? PartNumber(parts, 2) : MissingNumber;
    }
    else if (r.Type == 6)
        r.NbLignes = in.Number();
    else if (r.Type == 7)
        SetText(r.FichierCodes, in.Field());
    else if (r.Type == 1 || r.Type == 2 || r.Type == 3 || r.Type == 5)
    {
        r.NbModalites = in.Number();
        SetText(r.Modalites, in.Field());
        if (r.Type == 2 || r.Type == 3)
            r.MaxReponses = in.Number();
        Strings weights = in.List();
        // The flag is not stored in the file but worked out again: one weight other than
        // MissingNumber sets it, and a list of missing weights leaves it 0.
        r.weightsPresent = 0;
        for (int i = 0; i < weights.GetCount() && i < ModalityArraySize; i++)
        {
            r.Ponderations[i] = Variant(*weights[i]).ToDouble();
            if (r.Ponderations[i] != MissingNumber)
                r.weightsPresent = 1;
        }
    }
}

void ReadQuestionBlock(FieldReader& in, QuestionRecord& r)
{
    SetText(r.Libelle, in.Field());
    SetText(r.Variable, in.Field());
    r.Type = in.Number();
    ReadTypePart(in, r);
    SetText(r.Theme, in.Field());
    SetText(r.SousTheme, in.Field());
    SetText(r.Consigne, in.Field());
    Strings four = in.List();
    // The numbers are taken only when all four are there; otherwise the record keeps its defaults.
    // The field is consumed either way, so the class list is still read from the right place.
    if (four.GetCount() == 4)
    {
        r.Calculee = PartInt(four, 0);
        r.NbCarCode = PartInt(four, 1);
        r.olderFormWord = PartInt(four, 2);
        r.Plan = PartInt(four, 3);
    }
    Strings classes = in.List();
    for (int i = 0; i < classes.GetCount() && i < ModalityArraySize; i++)
        r.Classes[i] = Variant(*classes[i]).ToDouble();
}

void ReadGroupBlock(FieldReader& in, grouperec& g)
{
    char block[GroupBlockSize];
    in.Bytes(block, GroupBlockSize);
    // The offsets are fixed: name at 2 (up to 20 bytes), label at 23 (up to 200), member count at
    // 224, members from 226, plan at 736. strnlen stops at the width when no NUL comes earlier.
    g.Nom.Set(block + 2, static_cast<int>(strnlen(block + 2, 20)));
    g.Libelle.Set(block + 23, static_cast<int>(strnlen(block + 23, 200)));
    auto word = [&](int offset) {
        // Where char is signed, a low byte of 0x80 or more would be sign-extended without the
        // unsigned casts and overwrite the high byte.
        return static_cast<int>(static_cast<std::int16_t>(static_cast<unsigned char>(block[offset]) |
                                                          (static_cast<unsigned char>(block[offset + 1]) << 8)));
    };
    // The clamp bounds the loop whatever the file says: a count of -1 becomes 0. Member 3 lies at
    // 226 + 2 * 3 = 232, and 255 words fit before the plan at 736.
    g.NbCriteres = std::clamp(word(224), 0, MaxGroupMembers);
    for (int i = 0; i < g.NbCriteres; i++)
        g.Criteres[i] = word(226 + 2 * i);
    g.Plan = word(736);
}

// Fields of the writer.
void PutField(std::string& out, const String& text)
{
    out.append(text.GetText(), static_cast<std::size_t>(text.GetLength()));
    out.push_back('\0');
}

void PutText(std::string& out, const char* text)
{
    out.append(text);
    out.push_back('\0');
}

String OldNumberText(double v)
{
    return Variant(v).ToString();
}

void PutWord(std::string& out, int v)
{
    // Low byte first, as FieldReader::Word reads it: 258 becomes 02 01. Only the low 16 bits are
    // kept, so -1 and 65535 give the same bytes.
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void WriteTypePart(std::string& out, const QuestionRecord& r)
{
    if (r.Type == 4)
        PutField(out, OldNumberText(r.TypeNombre) + " " + OldNumberText(r.MinNombre) + " " + OldNumberText(r.MaxNombre));
    else if (r.Type == 6)
        PutField(out, OldNumberText(r.NbLignes));
    else if (r.Type == 7)
        PutText(out, r.FichierCodes.Get());
    else if (r.Type == 1 || r.Type == 2 || r.Type == 3 || r.Type == 5)
    {
        PutField(out, OldNumberText(r.NbModalites));
        PutText(out, r.Modalites.Get());
        if (r.Type == 2 || r.Type == 3)
            PutField(out, OldNumberText(r.MaxReponses));
        String weights;
        // Each slot is written, missing weights too, because a weight is known only by its
        // position in the list.
        for (int i = 0; i < ModalityArraySize; i++)
        {
            if (i > 0)
                weights += " ";
            weights += OldNumberText(r.Ponderations[i]);
        }
        PutField(out, weights);
    }
}

void WriteQuestionBlock(std::string& out, const QuestionRecord& r)
{
    PutText(out, r.Libelle.Get());
    PutText(out, r.Variable.Get());
    PutField(out, OldNumberText(r.Type));
    WriteTypePart(out, r);
    PutText(out, r.Theme.Get());
    PutText(out, r.SousTheme.Get());
    PutText(out, r.Consigne.Get());
    PutField(out, OldNumberText(r.Calculee) + " " + OldNumberText(r.NbCarCode) + " " + OldNumberText(r.olderFormWord) +
                      " " + OldNumberText(r.Plan));
    String classes;
    // The first 0 ends the list, so 10, 20, 0 is written as "10 20". With a leading 0 the field is
    // empty but still written, to keep the next block in place.
    for (int i = 0; i < ModalityArraySize && r.Classes[i] != 0; i++)
    {
        if (i > 0)
            classes += " ";
        classes += OldNumberText(r.Classes[i]);
    }
    PutField(out, classes);
}

void WriteGroupBlock(std::string& out, const grouperec& g)
{
    // Starting from zeros supplies the NUL after a full name (byte 22) and a full label (byte
    // 223), and clears the unused member slots.
    char block[GroupBlockSize] = {};
    std::memcpy(block + 2, g.Nom.Get(), strnlen(g.Nom.Get(), 20));
    std::memcpy(block + 23, g.Libelle.Get(), strnlen(g.Libelle.Get(), 200));
    auto put = [&](int offset, int v) {
        block[offset] = static_cast<char>(v & 0xFF);
        block[offset + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    int n = std::clamp(g.NbCriteres, 0, MaxGroupMembers);
    put(224, n);
    for (int i = 0; i < n; i++)
        put(226 + 2 * i, g.Criteres[i]);
    put(736, g.Plan);
    out.append(block, GroupBlockSize);
}

} // namespace

SurveyReadResult Survey::ReadOlderQuestionnaire(const std::string& bytes)
{
    FieldReader in(bytes);
    QuestionnaireDescription& d = *header;
    Strings version = in.List();
    // The first field needs at least two parts: "2500 0 0" gives 2500, while "2500" alone counts
    // as version 0 and is refused.
    d.Version = version.GetCount() < 2 ? 0 : Variant(*version[0]).ToInt();
    if (d.Version < 1000 || d.Version > 2999)
        return SurveyReadResult::Refused;
    SetText(d.Titre, in.Field());
    SetText(d.Commentaire, in.Field());
    SetText(d.Periode, in.Field());
    SetText(d.Organisme, in.Field());
    int count = in.Number();
    d.ReleaseQuestions();
    d.ownsQuestionRecords = true;
    // Each question block takes at least one byte per field: a count beyond
    // the file's size is damage, not questions.
    while (static_cast<int>(d.questions.size()) < count && !in.AtEnd())
    {
        QuestionRecord* r = d.AddOwnedQuestion();
        // Defaults come first because ReadQuestionBlock sets only what the question's type and
        // lists supply.
        SetQuestionRecordDefaults(*r);
        ReadQuestionBlock(in, *r);
    }
    // The per-question sections are walked by the number of questions really read, not by the
    // count the file claims, so the index stays within d.questions.
    int n = static_cast<int>(d.questions.size());
    // Sections may come in any order. An unknown name ends the reading with success, and so does
    // an empty one; Field gives an empty name past the end, so the loop also stops on a cut file.
    for (;;)
    {
        String section = in.Field();
        if (section == "FILTRES")
        {
            std::vector<char> block = in.Block(2);
            // Two zero bytes are the whole section; otherwise 7940 - 2 = 7938 more follow. The
            // block is kept raw so that WriteOlderQuestionnaire puts back the same bytes.
            if (block[0] || block[1])
            {
                std::vector<char> rest = in.Block(FilterBlockSize - 2);
                block.insert(block.end(), rest.begin(), rest.end());
            }
            filterBlock = std::move(block);
        }
        else if (section == "ATTRIBUTS")
            for (int i = 0; i < n; i++)
                d.questions[i]->Attributs = in.Word(false);
        else if (section == "CACHE")
            for (int i = 0; i < n; i++)
                d.questions[i]->Cachee = in.Word();
        else if (section == "OPTIONS")
        {
            optionsBlock = in.Block(OptionsBlockSize);
            // The cast keeps bytes of 128 and up positive: C8 gives 200.
            d.GroupesActifs = static_cast<unsigned char>(optionsBlock[1]);
        }
        else if (section == "GROUPES")
        {
            // A negative count would turn into a huge size in the cast below, so it becomes 0.
            int groups = std::max(in.Word(), 0);
            d.groups.assign(static_cast<std::size_t>(groups), grouperec());
            for (grouperec& g : d.groups)
                ReadGroupBlock(in, g);
        }
        else if (section == "ACCELTEXTES")
            acceleratorBlock = in.Block(AcceleratorBlockSize);
        else if (section == "BASIC")
            for (int i = 0; i < n; i++)
            {
                // The field is read even when empty, to stay in step with the question index. An
                // empty one leaves Basic as it was, and the writer gives a question without Basic
                // an empty field again.
                String script = in.Field();
                if (!script.IsEmpty())
                    d.questions[i]->Basic = script;
            }
        else
            return SurveyReadResult::Read;
    }
}

// Writes the layout ReadOlderQuestionnaire expects: heading fields, one block per question, then
// named sections. WriteQuestionnaireFile uses it for versions below 3000, while the reader takes
// only 1000 to 2999.
std::string Survey::WriteOlderQuestionnaire(int dataVersion) const
{
    const QuestionnaireDescription& d = *header;
    std::string out;
    PutField(out, OldNumberText(dataVersion) + " 0 0");
    PutText(out, d.Titre.Get());
    PutText(out, d.Commentaire.Get());
    PutText(out, d.Periode.Get());
    PutText(out, d.Organisme.Get());
    PutField(out, OldNumberText(GetCount()));
    // The per-question sections further down must walk the questions in this same order, because
    // their items carry no index.
    for (const Question* q : *this)
        WriteQuestionBlock(out, q->GetRecord());
    // An empty block leaves out the section name too; a name alone would make the reader take the
    // bytes after it as the block.
    if (!filterBlock.empty())
    {
        PutText(out, "FILTRES");
        out.append(filterBlock.data(), filterBlock.size());
    }
    PutText(out, "ATTRIBUTS");
    for (const Question* q : *this)
        PutWord(out, q->GetRecord().Attributs);
    PutText(out, "CACHE");
    for (const Question* q : *this)
        PutWord(out, q->GetRecord().Cachee);
    if (!optionsBlock.empty())
    {
        PutText(out, "OPTIONS");
        out.append(optionsBlock.data(), optionsBlock.size());
    }
    PutText(out, "GROUPES");
    PutWord(out, static_cast<int>(d.groups.size()));
    for (const grouperec& g : d.groups)
        WriteGroupBlock(out, g);
    if (!acceleratorBlock.empty())
    {
        PutText(out, "ACCELTEXTES");
        out.append(acceleratorBlock.data(), acceleratorBlock.size());
    }
    PutText(out, "BASIC");
    for (const Question* q : *this)
        PutField(out, q->GetRecord().Basic.value_or(String()));
    // The empty field that ends the sections.
    out.push_back('\0');
    return out;
}
