/*
 * Makes up survey answers and writes them back as a complete new answer set. GenerateAnswers
 * builds whole observations and adds them to the existing ones or replaces them, while
 * RandomizeValues rebuilds the existing observations with one variable redrawn. Both get random
 * values from GenerateRandomAnswer, put them into fixed-width records through StoreAnswer, and
 * collect open answers in a separate text stream whose order must follow the records. Nothing is
 * written until all records are assembled in memory; the survey is then reopened so that the
 * document matches its files. The settings come from one shared object, which the dialog fills
 * beforehand.
 */
#include "analysis/tools/generate/Generator.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/ComputedVariables.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Random.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/restructure/NewAnswerSet.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quorin::tools
{

namespace
{

// Marks a number that is not set: a missing bound of a numeric question, or an empty numeric
// answer.
constexpr double Undefined = 32767.0;
// Limits the redraws in DrawCategory, which would otherwise never end once all allowances are used
// up.
constexpr int MostRedraws = 101;
constexpr const char* Consonants = "BCDFGJKLMNPRSTV";
constexpr const char* Vowels = "AEIOU";

constexpr const char* Sentences[] = {
    "Bonis terra pari ortum minutis uberi late uberi adnexa Tauri.",
    "Documentorum ulla arbitror nec praecipitem ad priscis enim Aginatium quae.",
    "Furoris addictum discerpsit sibi addictum ingravesceret famis et ut in.",
    "Aliquotiens inligato nos explorabat vi perrupturus mente et repperisset arma.",
    "Vellet ego non non properat frui hac debeo hac frui.",
    "Aut ac officiis sit et ne acceptorum quid ne quidem.",
    "Urbium post onerosus haec latera plebeiis latera modum cuncta urbium.",
    "Virium ut primum cum elegit: consilio pro ut virium et.",
    "Impetus affervescentem sanctissime maximis suis in armatum et postea ore.",
    "Quando equis vina Non Indigna simul expletum esse quae quaestio.",
    "Armatis passurum non confirmans texit Constantini die tunica inquit Caesarem.",
};

// Converts an int to an index. The argument must not be negative, as it would turn into a huge
// value.
std::size_t At(int k) { return static_cast<std::size_t>(k); }

// A whole number from low to high, both included: Draw(1, 5) gives rand mod 5, plus 1.
int Draw(int low, int high) { return static_cast<int>(RandomNumber(low, high, 1)); }

double DateOf(const char* text)
{
    double value = 0;
    (void)ParseDateText(text, 1, &value);
    return value;
}

// Draws a category from 1 up, or also 0, which stands for no answer, when noAnswers is on. With
// allowances, a category that has none left is drawn again, and the one finally chosen is charged
// 1.
int DrawCategory(int categories, bool noAnswers, Allowances* allowances)
{
    int c = Draw(noAnswers ? 0 : 1, categories);
    if (allowances == nullptr || allowances->empty())
        return c;
    // Category 0 and categories beyond the list count as having nothing left, so they are redrawn
    // too.
    const auto allowance = [allowances](int k) { return k >= 1 && At(k) <= allowances->size() ? (*allowances)[At(k - 1)] : 0.0; };
    // An allowance of 0.5 is still open: it can be drawn once more and then stands at -0.5. When
    // the redraws run out, the last draw is kept even though its allowance is spent.
    for (int redraw = 0; redraw < MostRedraws && allowance(c) <= 0; redraw++)
        c = Draw(noAnswers ? 0 : 1, categories);
    if (c >= 1 && At(c) <= allowances->size())
        (*allowances)[At(c - 1)] -= 1.0;
    return c;
}

// Chooses the mask for a code question: the user's format in mode 4, else one '*' for each
// character of the question's own format, else a default. A format of three characters gives
// "***", hence a code like "BAC".
std::string Mask(const QuestionRecord& q, const GeneratorSettings& s)
{
    if (s.mode == RandomValues && !s.format.empty())
        return s.format;
    const std::size_t fixed = std::strlen(q.Format.Get());
    return fixed == 0 ? std::string("****-@") : std::string(fixed, '*');
}

// The field of question q in a record, from a generated answer.
void StoreAnswer(const QuestionRecord& q, const GeneratedAnswer& a, unsigned char* field)
{
    // Type 6 has no case because open answers are kept in the text stream, not in the record.
    switch (q.Type)
    {
    case 1:
    case 5: field[0] = a.categories[0]; break;
    case 2:
    // The copy stops at 256 bytes, the size of the categories array, even if the field is wider.
    case 3: std::memcpy(field, a.categories.data(), At(std::min(q.fieldWidth, 256))); break;
    case 4: answer_layout::StoreNumericField(field, q.TypeNombre, a.number); break;
    case 7:
        // Cleared first because in RandomizeValues the field still holds the old code, whose end
        // would show behind a shorter new one. A text longer than the field is cut.
        std::memset(field, 0, At(q.fieldWidth));
        std::memcpy(field, a.text.data(), std::min(a.text.size(), At(q.fieldWidth)));
        break;
    // Copied as bytes because a field offset in the record need not be aligned for a double.
    case 8: std::memcpy(field, &a.date, sizeof a.date); break;
    default: break;
    }
}

// Zero is a real value for a numeric question, so its empty answer needs the Undefined mark. The
// other types use the zeros of a fresh GeneratedAnswer.
GeneratedAnswer EmptyAnswer(const QuestionRecord& q)
{
    GeneratedAnswer a;
    if (q.Type == 4)
        a.number = Undefined;
    return a;
}

// The record and texts of one new observation.
void MakeObservation(const SurveyDocument& doc, const GeneratorSettings& s, int i, const std::vector<unsigned char>& model,
                     const std::vector<std::string>& modelTexts, std::vector<unsigned char>& record, std::string& texts)
{
    // Starting from zeros means that fields StoreAnswer does not write, or fills only partly, hold
    // no bytes of the previous observation, as the caller reuses the same vector.
    record.assign(At(doc.recordSize), 0);
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& question = doc.Question(q);
        unsigned char* field = record.data() + question.fieldOffset;
        if (question.Type == 6)
        {
            std::string text;
            if (s.mode == RandomAnswers && s.texts)
                text = RandomSentence();
            else if (s.mode == IdenticalAnswers)
                text = modelTexts[At(q)];
            // An empty open answer still adds its separator, so the position of a text tells which
            // question it belongs to.
            texts += text + "\r\n|";
            continue;
        }
        if (s.mode == IdenticalAnswers)
            std::memcpy(field, model.data() + question.fieldOffset, At(question.fieldWidth));
        else
            StoreAnswer(question, s.mode == EmptyAnswers ? EmptyAnswer(question) : GenerateRandomAnswer(doc, q, i, s, nullptr),
                        field);
    }
    // The last separator becomes the end mark of the observation: texts "a" and "b" give
    // "a\r\n|b\r\n*". A survey without open questions adds nothing.
    if (!texts.empty())
        texts.back() = '*';
}

// One entry per question, left empty for other types, so it can be indexed by question number.
// Each text is copied out of doc.openAnswers.current before the next question is read.
std::vector<std::string> TextsOf(SurveyDocument& doc, int i)
{
    std::vector<std::string> texts(At(doc.QuestionCount()));
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6 && GetOpenAnswerText(doc, q, i) > 0)
            texts[At(q)] = doc.openAnswers.current;
    return texts;
}

} // namespace

// One object for the whole run, so the dialog finds the settings used last time.
GeneratorSettings& Generator()
{
    static GeneratorSettings settings;
    return settings;
}

GeneratorHooks& GeneratorServices()
{
    static GeneratorHooks hooks;
    return hooks;
}

double RandomNumber(double low, double high, int kind)
{
    if (low == Undefined)
        low = 0;
    if (high == Undefined)
        high = 10000;
    // Qualified because the three-argument function here hides the one without arguments in the
    // outer namespace.
    const int r = quorin::RandomNumber();
    if (kind == 1 || kind == 2)
    {
        // Both ends can come up. From 20 to 100 the span is 81, so a draw of 100 gives 100 mod 81
        // = 19, plus 20 = 39. With high below low the span can fall to zero or less, and low is
        // returned instead of dividing by zero.
        const long long span = static_cast<long long>(std::trunc(high - low + 1));
        return span > 0 ? static_cast<double>(r % span + static_cast<long long>(std::trunc(low))) : std::trunc(low);
    }
    if (kind == 3 || kind == 4)
        return low + (high - low) * r / 32767.0;
    return 0;
}

std::string ExpandTextMask(const std::string& mask, int observation)
{
    std::string out;
    // Only '*' flips this, so the alternation carries on across digits and fixed characters. For
    // the first observation "****-@" may give "BACE-001".
    bool consonant = true;
    for (char c : mask)
    {
        if (c == '*')
        {
            const char* letters = consonant ? Consonants : Vowels;
            out += letters[quorin::RandomNumber() % static_cast<int>(std::strlen(letters))];
            consonant = !consonant;
        }
        else if (c == '#')
            out += static_cast<char>('1' + quorin::RandomNumber() % 9);
        else if (c == '@')
        {
            char number[16];
            // Index 998 gives "999" and index 999 gives "001000".
            std::snprintf(number, sizeof number, observation + 1 < 1000 ? "%03d" : "%06d", observation + 1);
            out += number;
        }
        else
            out += c;
    }
    return out;
}

std::string RandomSentence() { return Sentences[quorin::RandomNumber() % static_cast<int>(std::size(Sentences))]; }

// Fills only the member of the answer that fits the question's type; StoreAnswer reads the same
// member back. Allowances matter only for types 1 and 5 and may be null.
GeneratedAnswer GenerateRandomAnswer(const SurveyDocument& doc, int q, int i, const GeneratorSettings& s,
                                     Allowances* allowances)
{
    const QuestionRecord& question = doc.Question(q);
    GeneratedAnswer a;
    switch (question.Type)
    {
    case 1:
    case 5:
        // A category is stored in one byte, hence the limit of 255.
        a.categories[0] = static_cast<unsigned char>(
            DrawCategory(std::min(question.NbModalites, 255), s.mode == RandomAnswers && s.noAnswers, allowances));
        break;
    case 2:
    case 3:
        for (int slot = 0; slot < std::min(question.MaxReponses, 255); slot++)
        {
            const auto c = static_cast<unsigned char>(Draw(1, std::min(question.NbModalites, 255)));
            // The first repeated category ends the list, so the number of answers varies and no
            // category appears twice. Draws of 3, 1, 3 leave 3 and 1, with zeros after them. The
            // first slot has nothing to repeat, so it is always filled.
            if (std::find(a.categories.begin(), a.categories.begin() + slot, c) != a.categories.begin() + slot)
                break;
            a.categories[At(slot)] = c;
        }
        break;
    case 4:
        // The range 20 to 100 applies only when both bounds are missing. With a single one
        // missing, RandomNumber puts in its own default for it.
        a.number = question.MinNombre == Undefined && question.MaxNombre == Undefined
                       ? RandomNumber(20, 100, question.TypeNombre)
                       : RandomNumber(question.MinNombre, question.MaxNombre, question.TypeNombre);
        break;
    case 8:
        a.date = question.MinDate == 0 && question.MaxDate == 0
                     ? RandomNumber(DateOf("24/06/1952"), DateOf("24/12/1988"), 3)
                     : RandomNumber(question.MinDate, question.MaxDate, 3);
        break;
    case 6: a.text = RandomSentence(); break;
    case 7: a.text = ExpandTextMask(Mask(question, s), i); break;
    default: break;
    }
    return a;
}

Allowances ReadAllowances(const std::string& text, int categories)
{
    Allowances items;
    std::size_t start = 0;
    // The test includes the end of the text, where find simply returns no match. Blank items are
    // skipped, so "30;70;" gives two numbers and not three.
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string item = text.substr(start, end - start);
        if (item.find_first_not_of(" \t") != std::string::npos)
            items.push_back(ParseNumberText(item.c_str()));
        start = end + 1;
    }
    double sum = 0;
    for (double v : items)
        sum += v;
    // A wrong number of items yields no allowances at all, which leaves the draws free. The test
    // on the sum also protects the division below.
    if (static_cast<int>(items.size()) != categories || sum <= 0)
        return {};
    // Counts and percentages are thus treated alike: "1;3" becomes 25 and 75.
    for (double& v : items)
        v = v * 100.0 / sum;
    return items;
}

bool GenerateAnswers(SurveyDocument& doc, const GeneratorSettings& s)
{
    // Mode 4 is refused here, as it belongs to RandomizeValues.
    if (s.count <= 0 || s.mode < RandomAnswers || s.mode > IdenticalAnswers)
        return false;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    // The copied observation is taken before the existing ones may go.
    std::vector<unsigned char> model;
    std::vector<std::string> modelTexts;
    if (s.mode == IdenticalAnswers)
    {
        // With -1 as the question the whole record is used, recordSize bytes from the pointer.
        // Mode 3 cannot go on without a last observation.
        const unsigned char* last = doc.observationCount > 0 ? GetAnswerField(doc, -1, doc.observationCount - 1) : nullptr;
        if (last == nullptr)
            return false;
        model.assign(last, last + doc.recordSize);
        modelTexts = TextsOf(doc, doc.observationCount - 1);
    }
    std::string records;
    std::string texts;
    int first = 0;
    if (!s.deleteExisting && doc.observationCount > 0)
    {
        std::string file;
        // Existing records are taken from the answers file as one block after its header. A file
        // shorter than the observation count requires stops the work before anything is written.
        const std::size_t bytes = At(doc.observationCount) * At(doc.recordSize);
        if (!ReadWholeFile(doc.answersFileName, file) || file.size() < At(answer_layout::HeaderSize) + bytes)
            return false;
        records = file.substr(At(answer_layout::HeaderSize), bytes);
        if (doc.textQuestionCount > 0 && PathExists(doc.openAnswersFileName) && !LoadOpenAnswers(doc, texts))
            return false;
        // New observations are numbered after the kept ones: with 120 of them, '@' in the first
        // new one gives 121.
        first = doc.observationCount;
    }
    if (doc.textQuestionCount == 0)
        texts.clear();
    OpenWaitDialog(0, s.count);
    SetWaitText(FrenchText("Calcul en cours..."));
    int made = 0;
    std::vector<unsigned char> record;
    for (; made < s.count; made++)
    {
        std::string observationTexts;
        MakeObservation(doc, s, first + made, model, modelTexts, record, observationTexts);
        if (GeneratorServices().afterObservation)
            GeneratorServices().afterObservation(made);
        // Leaving before the appends drops the observation just made, and made is not increased,
        // so it still equals the number of records added. Those made earlier are written all the
        // same.
        if (CheckEscapePressed() != 0)
            break;
        records.append(reinterpret_cast<const char*>(record.data()), record.size());
        texts += observationTexts;
        (void)StepWaitDialog(made + 1, s.count);
    }
    CloseWaitDialog();
    if (!WriteNewAnswerSet(doc, records, first + made, texts))
        return false;
    // The files have been replaced, so the document must be reloaded before the computed variables
    // are worked out for the new records.
    ReopenSurvey(doc);
    (void)UpdateComputedVariables(doc, true);
    return true;
}

// Rebuilds each observation from its present record and texts, changing only question q. The whole
// set is rewritten, so the other answers have to be carried over too.
bool RandomizeValues(SurveyDocument& doc, const GeneratorSettings& s)
{
    const int q = s.question;
    if (q < 0 || q >= doc.QuestionCount() || doc.observationCount <= 0)
        return false;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    const QuestionRecord& question = doc.Question(q);
    // Stays empty for other types, without a format, or when the quota text does not fit;
    // DrawCategory then draws freely. It is shared by all observations, so each draw reduces what
    // the later ones can get.
    Allowances allowances;
    if ((question.Type == 1 || question.Type == 5) && !s.format.empty())
        allowances = ReadAllowances(s.format, question.NbModalites);
    std::string records;
    std::string texts;
    for (int i = 0; i < doc.observationCount; i++)
    {
        const unsigned char* source = GetAnswerField(doc, -1, i);
        std::vector<unsigned char> record(At(doc.recordSize), 0);
        if (source != nullptr)
            std::memcpy(record.data(), source, At(doc.recordSize));
        // Texts of the other open questions are fetched as well, because the new text stream
        // replaces the old one entirely.
        std::vector<std::string> observationTexts = TextsOf(doc, i);
        const GeneratedAnswer a = GenerateRandomAnswer(doc, q, i, s, &allowances);
        if (question.Type == 6)
            observationTexts[At(q)] = a.text;
        else
            StoreAnswer(question, a, record.data() + question.fieldOffset);
        records.append(reinterpret_cast<const char*>(record.data()), record.size());
        // Must keep the same layout as in MakeObservation: a separator after each open answer, the
        // last one turned into the end mark.
        std::string joined;
        for (int k = 0; k < doc.QuestionCount(); k++)
            if (doc.Question(k).Type == 6)
                joined += observationTexts[At(k)] + "\r\n|";
        if (!joined.empty())
            joined.back() = '*';
        texts += joined;
    }
    if (!WriteNewAnswerSet(doc, records, doc.observationCount, texts))
        return false;
    ReopenSurvey(doc);
    return true;
}

} // namespace quorin::tools
