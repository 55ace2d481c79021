/*
 * Brings two older kinds of survey into the program's current form. ConvertByteOrder works on an
 * open survey: it converts the questionnaire texts, reverses the numeric fields in the answers
 * file, then converts the open answers file. ImportDosSurvey parses the N and Q files into
 * DosQuestion entries, copies their records into the document and saves it, and only then turns
 * the D file into answer records and the C file into open answers. The DosQuestion list lives
 * through the whole import, because its widths and answer counts say how to cut the D file.
 */
#include "analysis/document/questionnaire/OlderGenerations.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace quorin
{

namespace
{

constexpr std::size_t DosFieldLimit = 250;

// Indexed by the byte minus 0x80, so the 128 entries cover every byte from 0x80 to 0xFF. Bytes
// below 0x80 are left alone by ConvertOemText.
constexpr unsigned char OemUpperHalf[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xC1, 0xC2, 0xC0, 0xA9, 0x3F, 0x3F, 0x3F, 0x3F, 0xA2, 0xA5, 0x3F,
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xE3, 0xC3, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x3F, 0xCD, 0xCE, 0xCF, 0x3F, 0x3F, 0x3F, 0x3F, 0xA6, 0xCC, 0x3F,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x3F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x3F, 0xA0,
};

struct MacByte
{
    unsigned char from;
    unsigned char to;
};

// Bytes that are not listed pass through ConvertMacText unchanged. A CR becomes a blank, which
// leaves a converted text on one line.
constexpr MacByte MacTable[] = {
    {0x88, 0xE0}, {0x89, 0xE2}, {0x8A, 0xE4}, {0x8D, 0xE7}, {0x8E, 0xE9}, {0x8F, 0xE8}, {0x90, 0xEA},
    {0x94, 0xEE}, {0x95, 0xEF}, {0x98, 'o'},  {0x99, 0xF4}, {0x9A, 0xF6}, {0x9D, 0xF9}, {0x9E, 0xFB},
    {0x9F, 0xFC}, {0xA1, 0xB0}, {0xCA, ' '},  {13, ' '},
};

template <int N> void ConvertMacField(FixedText<N>& field)
{
    std::string text = field.Get();
    ConvertMacText(text);
    field.Set(text.c_str());
}

void Refuse(const char* text) { ShowShellMessage(0, text, {}, MessageIcon::Warning); }

const char* const InvalidDosFile = "Le fichier n'est pas un fichier cr\xE9\xE9 par Le Quorin.";

// A blank field is a valid 0, since atoi of an empty text gives 0. ReadDosField lets '.' through,
// so "12.5" is read as 12. On failure value keeps what it held.
bool ReadNumber(const std::string& bytes, std::size_t& at, int& value)
{
    std::string text;
    if (ReadDosField(bytes, at, text, true) != 0)
        return false;
    value = std::atoi(text.c_str());
    return true;
}

bool IsNoAnswer(char c) { return c == 'n' || c == 'N'; }

int FieldNumber(const std::string& field) { return std::atoi(field.c_str()); }

// One observation's answers from its D characters into the record's fields.
void FillDosRecord(const SurveyDocument& doc, const std::vector<DosQuestion>& questions, const std::string& chars,
                   unsigned char* record)
{
    // Start of the current question's characters. BuildDosRecords gathers the sum of the same
    // width times answers products, so the pieces cut here stay inside chars; the two computations
    // must change together.
    std::size_t at = 0;
    for (std::size_t i = 0; i < questions.size(); i++)
    {
        const QuestionRecord& q = doc.Question(static_cast<int>(i));
        unsigned char* field = record + q.fieldOffset;
        std::size_t w = static_cast<std::size_t>(std::max(questions[i].width, 0));
        int answers = std::max(questions[i].answers, 1);
        auto piece = [&](int k) { return chars.substr(at + static_cast<std::size_t>(k) * w, w); };
        if (q.Type == 1 || q.Type == 5)
        {
            std::string one = piece(0);
            // In a field two characters wide the no-answer letter is looked for in the second one,
            // in other widths in the first: " n" gives 0. A category above NbModalites is stored
            // as 0 as well.
            std::size_t mark = w == 2 ? 1 : 0;
            bool none = one.size() > mark && IsNoAnswer(one[mark]);
            int category = none ? 0 : FieldNumber(one);
            field[0] = static_cast<unsigned char>(category >= 0 && category <= q.NbModalites ? category : 0);
        }
        else if (q.Type == 2 || q.Type == 3)
        {
            // Answers are packed from the front: after the first zero, 'n' or out-of-range
            // category, the remaining positions become 0. With width 2, three answers and five
            // categories, "030005" is stored as 3, 0, 0.
            bool ended = false;
            for (int k = 0; k < answers && k < q.MaxReponses; k++)
            {
                std::string one = piece(k);
                bool none = one.find_first_of("nN") != std::string::npos;
                int category = none ? 0 : FieldNumber(one);
                ended = ended || category <= 0 || category > q.NbModalites;
                field[k] = ended ? 0 : static_cast<unsigned char>(category);
            }
        }
        else if (q.Type == 4)
        {
            std::string one = piece(0);
            // An 'n' anywhere in the piece stores UnsetNumber, which keeps a missing value apart
            // from a real 0. A blank piece goes through strtod and becomes 0.
            double value = one.find_first_of("nN") != std::string::npos ? UnsetNumber : std::strtod(one.c_str(), nullptr);
            answer_layout::StoreNumericField(field, q.TypeNombre, value);
        }
        else if (q.Type == 6)
            field[0] = 1;
        // The step also covers type 6 questions, whose characters are not used: their field just
        // receives a 1, and the texts come from the C file.
        at += w * static_cast<std::size_t>(answers);
    }
}

// The files of one DOS survey differ in the first letter of their names, so whichever was chosen
// leads to the others: with 'N', "Qabc01.001" becomes "Nabc01.001" in the same folder.
std::string DosPath(const std::string& chosen, char letter)
{
    std::filesystem::path path(chosen);
    std::string name = path.filename().string();
    if (!name.empty())
        name[0] = letter;
    return (path.parent_path() / name).string();
}

} // namespace

void ConvertMacText(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        unsigned char b = static_cast<unsigned char>(c);
        // The text ends at its first NUL; whatever follows is dropped.
        if (b == 0)
            break;
        if (b == 10 || b == 127)
            continue;
        // The search stops at the first match, so a byte that was just converted is not compared
        // with later entries and converted twice.
        for (const MacByte& entry : MacTable)
            if (entry.from == b)
            {
                b = entry.to;
                break;
            }
        out += static_cast<char>(b);
    }
    text = out;
}

void ConvertOemText(std::string& text)
{
    for (char& c : text)
    {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80)
            c = static_cast<char>(OemUpperHalf[b - 0x80]);
    }
}

// Reversing is its own inverse: a second pass over the same record would bring back the old order,
// so a record must go through once. The record must have the layout the questions' offsets
// describe.
void SwapRecordNumbers(const SurveyDocument& doc, unsigned char* record)
{
    for (const auto& q : doc.questions)
    {
        if (q->Type != 4)
            continue;
        int width = answer_layout::NumericFieldWidth(q->TypeNombre);
        std::reverse(record + q->fieldOffset, record + q->fieldOffset + width);
    }
}

bool ConvertByteOrder(SurveyDocument& doc)
{
    for (auto& q : doc.questions)
    {
        ConvertMacField(q->Libelle);
        ConvertMacField(q->Variable);
        ConvertMacField(q->Modalites);
    }
    ConvertMacField(doc.questionnaire.Titre);
    ConvertMacField(doc.questionnaire.Commentaire);
    ConvertMacField(doc.questionnaire.Organisme);
    ConvertMacField(doc.questionnaire.Periode);
    doc.modified = true;
    // Comes before the answers pass, which relies on the questions' fieldOffset and on recordSize.
    RefreshSurveyState(doc);
    if (doc.observationCount > 0 && !doc.answersFileName.empty())
    {
        std::string bytes;
        if (!ReadWholeFile(doc.answersFileName, bytes))
            return false;
        std::size_t size = static_cast<std::size_t>(doc.recordSize);
        // Steps over the header, then takes whole records; a shorter tail is left as it is.
        // Testing size keeps a zero recordSize from looping forever.
        for (std::size_t at = static_cast<std::size_t>(GetAnswersHeaderSize()); size > 0 && at + size <= bytes.size();
             at += size)
            SwapRecordNumbers(doc, reinterpret_cast<unsigned char*>(bytes.data() + at));
        // The whole file is replaced at once: the pass cannot be left half done.
        if (!ReplaceFileDurably(doc.answersFileName, bytes) || !WriteAnswersHeader(doc))
            return false;
        // Dropped so that records loaded before the swap are not used after it.
        doc.page = AnswerPage{};
    }
    std::string texts;
    if (!doc.openAnswersFileName.empty() && ReadWholeFile(doc.openAnswersFileName, texts) && !texts.empty())
    {
        // A line feed anywhere marks the texts as OEM; without one they are taken as Macintosh.
        // The test must come before the conversion, because ConvertMacText removes line feeds.
        if (texts.find('\n') != std::string::npos)
            ConvertOemText(texts);
        else
            ConvertMacText(texts);
        if (!ReplaceFileDurably(doc.openAnswersFileName, texts))
            return false;
        // Emptied because the file behind it has just been rewritten.
        doc.openAnswers = OpenAnswersCache{};
    }
    doc.byteSwapped = false;
    return true;
}

int ReadDosField(const std::string& bytes, std::size_t& at, std::string& out, bool number)
{
    out.clear();
    std::size_t end = bytes.find('\r', at);
    // A field needs its closing CR. Text running to the end of the data without one is refused,
    // and at stays where it was.
    if (at >= bytes.size() || end == std::string::npos)
        return 1;
    if (end - at > DosFieldLimit)
        return 1;
    std::string raw = bytes.substr(at, end - at);
    // The position moves on before the digits are checked, so a refused number has still been
    // consumed.
    at = end + 1;
    if (at < bytes.size() && bytes[at] == '\n')
        at++;
    if (!number)
    {
        ConvertOemText(raw);
        out = raw;
        return 0;
    }
    for (char c : raw)
    {
        if (c == ' ')
            continue;
        // A minus sign is refused too, so the numbers read are zero or more. As blanks are skipped
        // just above, "1 2" comes out as 12.
        if ((c < '0' || c > '9') && c != '.')
            return 1;
        out += c;
    }
    return 0;
}

// The fields come in a fixed order: the count, one that is read and ignored, then the title.
bool ParseDosHeader(const std::string& bytes, int& count, std::string& title)
{
    std::size_t at = 0;
    std::string first;
    return ReadNumber(bytes, at, count) && ReadDosField(bytes, at, first, false) == 0 &&
           ReadDosField(bytes, at, title, false) == 0;
}

// Reads the questions in file order after one leading field that is ignored. On failure questions
// may already hold the earlier ones, so the caller must discard the list.
bool ParseDosQuestions(const std::string& bytes, int count, std::vector<DosQuestion>& questions)
{
    std::size_t at = 0;
    std::string text;
    if (ReadDosField(bytes, at, text, false) != 0)
        return false;
    for (int i = 0; i < count; i++)
    {
        DosQuestion dos;
        dos.record = InitQuestion();
        QuestionRecord& q = *dos.record;
        std::string label;
        std::string name;
        int type = 0;
        int categoriesPlusOne = 0;
        // The order of these reads is the order of the fields in the file. The last one, read into
        // text, is skipped.
        if (ReadDosField(bytes, at, label, false) || ReadDosField(bytes, at, name, false) ||
            !ReadNumber(bytes, at, dos.width) || !ReadNumber(bytes, at, type) || !ReadNumber(bytes, at, dos.answers) ||
            !ReadNumber(bytes, at, categoriesPlusOne) || ReadDosField(bytes, at, text, false))
            return false;
        // Checked before these values steer the loops and the layout. An answer count of 0 passes
        // and is treated as 1 later.
        if (type < 1 || type > 6 || dos.width > 255 || dos.answers > MaxAnswerPositions)
            return false;
        std::string categories;
        // The file stores the number of categories plus one, hence the start at 1: a 4 is followed
        // by three texts, joined as "A ; B ; C".
        for (int k = 1; k < categoriesPlusOne; k++)
        {
            if (ReadDosField(bytes, at, text, false))
                return false;
            categories += (k > 1 ? " ; " : "") + text;
        }
        // One field per answer is read and ignored to reach the next question. This must come
        // before the type 4 step, which can lower dos.answers.
        for (int k = 0; k < dos.answers; k++)
            if (ReadDosField(bytes, at, text, false))
                return false;
        q.Libelle.Set(label.c_str());
        q.Variable.Set(name.c_str());
        q.Type = type;
        q.Modalites.Set(categories.c_str());
        // A stored 0 would give -1 here; the clamp makes it 0.
        q.NbModalites = std::clamp(categoriesPlusOne - 1, 0, MaxModalityCount);
        q.MaxReponses = std::max(dos.answers, 1);
        if (type == 4)
        {
            // For a numeric question an answer count of 2 selects the number format. It is then
            // set back to 1 so that a D record is cut with one value for this question.
            q.TypeNombre = dos.answers == 2 ? GetDefaultNumericFormat() : 2;
            if (dos.answers == 2)
                dos.answers = 1;
        }
        if ((type == 2 || type == 3) && dos.answers == 1)
            q.Type = 1;
        // A label beginning with '*' makes the question type 6 whatever type was read. Width 40
        // with 2 answers gives a line of 80 characters.
        if (type == 6 || (!label.empty() && label[0] == '*'))
        {
            q.Type = 6;
            q.NbLignes = 5;
            q.NbCarLigne = dos.width * std::max(dos.answers, 1);
        }
        if (q.Type != 2 && q.Type != 3)
            q.MaxReponses = 1;
        questions.push_back(std::move(dos));
    }
    return true;
}

// An empty file is a valid survey without observations, while one or two bytes are refused. On
// failure records keeps the observations built so far, so the caller must not use it.
bool BuildDosRecords(const SurveyDocument& doc, const std::vector<DosQuestion>& questions, const std::string& bytes,
                     std::string& records, int& count)
{
    count = 0;
    if (bytes.size() < 3)
        return bytes.empty();
    // The count is stored low byte first: 0x2C then 0x01 gives 44 + 256 = 300. Masking with 0xFF
    // is needed where char is signed.
    int announced = bytes[0] & 0xFF;
    announced |= (bytes[1] & 0xFF) << 8;
    std::size_t length = 0;
    // Characters per observation: a question of width 2 with 3 answers and one of width 1 with 1
    // answer need 7.
    for (const DosQuestion& q : questions)
        length += static_cast<std::size_t>(std::max(q.width, 0)) * static_cast<std::size_t>(std::max(q.answers, 1));
    std::size_t at = 3;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == 0))
        at++;
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize));
    for (int i = 0; i < announced; i++)
    {
        std::string chars;
        // CR, LF and NUL do not count towards the length, so an observation may be broken over
        // several lines.
        while (chars.size() < length && at < bytes.size())
        {
            char c = bytes[at++];
            if (c != '\r' && c != '\n' && c != 0)
                chars += c;
        }
        if (chars.size() < length)
            return false;
        // The buffer is reused, so it is cleared to keep the previous observation's answers out of
        // this one.
        std::fill(record.begin(), record.end(), 0);
        answer_layout::StoreUInt16(record.data(), static_cast<std::uint16_t>(i));
        answer_layout::StoreUInt16(record.data() + 4, 0xFFFF);
        FillDosRecord(doc, questions, chars, record.data());
        records.append(reinterpret_cast<const char*>(record.data()), record.size());
        count++;
    }
    return true;
}

// Leaves out the first two bytes and all line ends. A doubled star is a literal one and a single
// star becomes the separator: "a**b*c" gives "a*b|c".
std::string ConvertDosTexts(const std::string& bytes)
{
    std::string text = bytes.size() > 2 ? bytes.substr(2) : "";
    ConvertOemText(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '*')
        {
            out += '*';
            i++;
        }
        else if (text[i] == '*')
            out += '|';
        else if (text[i] != '\r' && text[i] != '\n')
            out += text[i];
    }
    return out;
}

namespace
{

constexpr const char* DosDiskFull = "Impossible d'\xE9\x63rire sur le disque.";

// Whether the survey's drive has room for the bytes; the disk message when not.
bool DosRoomFor(const SurveyDocument& doc, std::size_t bytes)
{
    // Without a freeSpace function the room counts as 2^62 bytes, so the import goes ahead.
    const long long room = doc.freeSpace ? doc.freeSpace(doc.surveyFileName) : (1LL << 62);
    if (room >= static_cast<long long>(bytes))
        return true;
    Refuse(DosDiskFull);
    return false;
}

} // namespace

int ImportDosSurvey(SurveyDocument& doc, const std::string& chosen)
{
    std::string q;
    std::string n;
    if (!ReadWholeFile(DosPath(chosen, 'Q'), q) || !ReadWholeFile(DosPath(chosen, 'N'), n))
    {
        Refuse("Fichiers non conformes : une enqu\xEAte du Quorin DOS est constitu\xE9" "e de 2 fichiers pour le "
               "questionnaire (Qxxxnn.xxx et Nxxxnn.xxx) ainsi qu'\xE9ventuellement 2 fichiers de r\xE9ponses "
               "(Dxxxnn.xxx et Cxxxnn.xxx).");
        return 0;
    }
    int count = 0;
    std::string title;
    std::vector<DosQuestion> questions;
    // Both files are parsed before the document is touched, so an invalid pair leaves it as it
    // was.
    if (!ParseDosHeader(n, count, title) || count > 100000 || !ParseDosQuestions(q, count, questions))
    {
        Refuse(InvalidDosFile);
        return 0;
    }
    doc.questionnaire.Titre.Set(title.c_str());
    for (DosQuestion& dos : questions)
    {
        // Taken before the record is added, so the first question gets index 0 in an empty survey.
        // FillDosRecord pairs document and DOS questions by position and needs this same order.
        dos.record->index = doc.QuestionCount();
        ComputeFieldWidth(*dos.record);
        QuestionRecord* held = dos.record.get();
        doc.questions.push_back(std::make_unique<QuestionRecord>(*held));
        doc.runtime.emplace_back();
    }
    doc.surveyFileName.clear();
    doc.modified = true;
    if (!SaveSurvey(doc))
        return 0;
    RefreshSurveyState(doc);
    std::string d;
    // The D file is optional: without it the import ends here, successful, with the questionnaire
    // alone.
    if (!ReadWholeFile(DosPath(chosen, 'D'), d))
        return 1;
    std::string records;
    int observations = 0;
    if (!BuildDosRecords(doc, questions, d, records, observations))
    {
        Refuse(InvalidDosFile);
        return 0;
    }
    if (!DosRoomFor(doc, records.size()))
        return 0;
    doc.observationCount = observations;
    doc.answersFileName = WithExtension(doc.surveyFileName, ".rep");
    // Header and records go to disk in a single write, so the file does not exist with one and not
    // the other.
    std::string header(static_cast<std::size_t>(GetAnswersHeaderSize()), '\0');
    answer_layout::FillAnswersHeader(reinterpret_cast<unsigned char*>(header.data()), doc.signature, observations,
                                     doc.version);
    if (!ReplaceFileDurably(doc.answersFileName, header + records))
    {
        Refuse(DosDiskFull);
        return 0;
    }
    std::string c;
    // The C file is read only when the survey has text questions, and its absence is not an error.
    if (doc.textQuestionCount > 0 && ReadWholeFile(DosPath(chosen, 'C'), c))
    {
        if (!DosRoomFor(doc, c.size()))
            return 0;
        doc.openAnswersFileName = WithExtension(doc.surveyFileName, ".ouv");
        if (!ReplaceFileDurably(doc.openAnswersFileName, ConvertDosTexts(c)))
        {
            Refuse(DosDiskFull);
            return 0;
        }
    }
    return 1;
}

} // namespace quorin
