#include "analysis/document/exchange/spss/SpssImport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/PassWait.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/exchange/ImportReport.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/exchange/NewSurveyPlacement.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/data/SpssFile.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "core/WholeNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace quorin
{

namespace
{

constexpr double SpssImportMissing = 32767.0;
constexpr std::size_t SpssImportBufferBytes = 10000000;
constexpr std::size_t SpssCategoryRoom = 10000;

std::string SpssTrimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string SpssTrimBoth(const std::string& text)
{
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::string();
    std::size_t end = text.find_last_not_of(' ');
    return text.substr(start, end - start + 1);
}

std::string SpssCutText(const std::string& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

bool IsSpssDateFormat(int code)
{
    static const int dates[] = {20, 22, 23, 24, 26, 27, 28, 29, 30, 38, 39};
    return std::find(std::begin(dates), std::end(dates), code) != std::end(dates);
}

// How the file's value becomes an answer, per variable.
struct SpssImportColumn
{
    const platform::SpssVariable* variable = nullptr;
    int question = 0;
    bool dateQuestion = false;
    bool timeQuestion = false;
    bool fractions = false; // a value read was not whole
    bool labelsLeft = false; // too many value labels for categories: numeric without them
    int datesChanged = 0;    // real dates or times the storage cannot hold as they were
};

// User-missing by the variable's declaration; the range's bounds are missing
// too, as the file format means them.
bool SpssDeclaredMissing(const platform::SpssMissing& missing, double x)
{
    const auto& v = missing.values;
    switch (missing.kind)
    {
    case 1: return x == v[0];
    case 2: return x == v[0] || x == v[1];
    case 3: return x == v[0] || x == v[1] || x == v[2];
    case -2: return v[0] <= x && x <= v[1];
    case -3: return (v[0] <= x && x <= v[1]) || x == v[2];
    default: return false;
    }
}

bool IsSpssMissingValue(const SpssImportColumn& column, double x)
{
    const SpssExchangeState& state = TheSpssExchange();
    if (x > state.highest || x < state.lowest)
        return true;
    // This program's export writes missing dates and times as the missing
    // value without declaring it; elsewhere only a declared value is missing.
    if (column.dateQuestion && x == state.missingValue)
        return true;
    return SpssDeclaredMissing(column.variable->missing, x);
}

std::string SpssQuestionName(const platform::SpssVariable& v, const std::string& label, int index, int options)
{
    std::string name;
    bool byName = options & spss_import::ByName;
    bool byLabel = options & spss_import::ByLabel;
    if (byName && byLabel)
        name = v.name + " (" + label + ")";
    else if (byLabel)
        name = label;
    else if (byName)
        name = v.name;
    else
    {
        char text[16];
        std::snprintf(text, sizeof text, "V%03d", index + 1);
        name = text;
    }
    return SpssCutText(name, 40);
}

// The questionnaire separates categories by ';' and has no escape for it: a
// ';' inside a label becomes ',' so that the label stays one category.
std::string SpssCategoryLabel(const std::string& label)
{
    std::string text = SpssCutText(label, 511);
    std::replace(text.begin(), text.end(), ';', ',');
    return text;
}

void SpssMakeCategories(QuestionRecord& q, const platform::SpssVariable& v, int options)
{
    std::string list;
    q.NbModalites = 0;
    for (const auto& [value, label] : v.numberLabels)
    {
        if (((options & spss_import::IgnoreZeroLabel) && value == 0) || !HasNonBlankChar(label))
            continue;
        std::string text = SpssCategoryLabel(label);
        if (list.size() + text.size() + 3 >= SpssCategoryRoom || q.NbModalites + 1 >= ModalityArraySize)
            break;
        list += text + " ; ";
        q.NbModalites++;
        q.Ponderations[static_cast<std::size_t>(q.NbModalites)] = value;
    }
    if (!list.empty())
        list.pop_back();
    q.Modalites.Set(list.c_str());
}

void SpssDecideNumericType(QuestionRecord& q, SpssImportColumn& column, int options)
{
    const platform::SpssVariable& v = *column.variable;
    int labels = static_cast<int>(v.numberLabels.size());
    bool anyNotMissing = false;
    for (const auto& entry : v.numberLabels)
        anyNotMissing = anyNotMissing || !IsSpssMissingValue(column, entry.first);
    // Past 255 labels no closed question holds them: the values stay numbers
    // (a text of the labels would lose the values without one).
    column.labelsLeft = labels >= 256;
    if (labels >= 2 && labels < 256 && anyNotMissing && !(options & spss_import::NoClosedFromLabels))
    {
        q.Type = options & spss_import::ClosedAsScale ? 5 : 1;
        SpssMakeCategories(q, v, options);
    }
    else if (IsSpssDateFormat(v.format) || v.format == platform::SpssFormatTime)
    {
        q.Type = 8;
        column.dateQuestion = true;
        column.timeQuestion = v.format == platform::SpssFormatTime;
        q.Format.Set(column.timeQuestion ? "hh:nn" : "jj/mm/aaaa");
    }
    else
    {
        // A format's decimals say how a value is shown, not what it holds:
        // every number is read into decimal storage, and the questions whose
        // values are all whole become integer ones after the import.
        q.Type = 4;
        q.TypeNombre = GetDefaultNumericFormat();
        if (v.decimals > 0)
            q.NbDecimales = v.decimals;
    }
}

void SpssMakeCodeQuestion(QuestionRecord& q, const platform::SpssVariable& v)
{
    q.Type = 7;
    q.NbCarCode = 255;
    if (v.textLabels.empty())
        return;
    std::string instruction = LoadScreenString(15158); // "Labels SPSS : " in the screen language
    for (std::size_t k = 0; k < v.textLabels.size(); k++)
    {
        const std::string& label = v.textLabels[k].second;
        if (instruction.size() + label.size() + 1 > 255)
            break;
        instruction += label;
        if (k + 1 < v.textLabels.size())
            instruction += " / ";
    }
    q.Consigne.Set(SpssCutText(instruction, 511).c_str());
    q.Attributs |= 128;
}

std::unique_ptr<QuestionRecord> SpssMakeQuestion(SpssImportColumn& column, int index, int options)
{
    const platform::SpssVariable& v = *column.variable;
    auto q = InitQuestion();
    std::string label = SpssTrimRight(v.label);
    if (label.empty())
        label = v.name;
    q->Libelle.Set(SpssCutText(label, 511).c_str());
    q->Variable.Set(SpssQuestionName(v, SpssCutText(label, 511), index, options).c_str());
    if (v.width >= 255)
        q->Type = 6;
    else if (v.width > 0)
        SpssMakeCodeQuestion(*q, v);
    else
        SpssDecideNumericType(*q, column, options);
    return q;
}

std::string SpssLabelOf(const std::vector<std::pair<double, std::string>>& labels, double value)
{
    for (const auto& entry : labels)
        if (entry.first == value)
            return entry.second;
    return std::string();
}

std::string SpssTextLabelOf(const std::vector<std::pair<std::string, std::string>>& labels, const std::string& value)
{
    for (const auto& entry : labels)
        if (entry.first == value || SpssTrimRight(entry.first) == SpssTrimRight(value))
            return entry.second;
    return std::string();
}

// The open-answers file admits no '*', '|' nor bytes 1 to 9 inside a text.
std::string SpssOpenText(std::string text)
{
    for (char& c : text)
    {
        if (c == '*' || c == '|')
            c = ' ';
        else if (c >= 1 && c <= 9)
            c = '_';
    }
    return SpssTrimBoth(text);
}

// The closed answer's category, a new category for an unnamed value while
// there is room.
int SpssClosedCategory(QuestionRecord& q, double value, int options)
{
    if (value == SpssImportMissing || ((options & spss_import::IgnoreZeroLabel) && value == 0))
        return 0;
    for (int k = 1; k <= q.NbModalites && k < ModalityArraySize; k++)
        if (q.Ponderations[static_cast<std::size_t>(k)] == value)
            return k;
    char text[64];
    std::snprintf(text, sizeof text, " %g ;", value);
    std::string list = q.Modalites.Get();
    if (q.NbModalites >= 50 || list.size() + std::strlen(text) + 3 >= SpssCategoryRoom)
        return 0;
    list += text;
    q.Modalites.Set(list.c_str());
    q.NbModalites++;
    q.Ponderations[static_cast<std::size_t>(q.NbModalites)] = value;
    return q.NbModalites;
}

// The stored day number of a real date or time; kept false when the
// storage changes it (days since 1900, 0 being no answer, a time within a day).
double SpssDayNumber(const SpssImportColumn& column, double value, bool& kept)
{
    int day = 0, month = 0, year = 0, days = 0, hours = 0, minutes = 0;
    double seconds = 0;
    kept = false;
    if (!platform::SplitSpssDate(value, day, month, year) ||
        !platform::SplitSpssTime(value, days, hours, minutes, seconds))
        return 0.0;
    kept = column.timeQuestion ? days == 0 : year >= 1900;
    DateParts parts;
    parts.day = column.timeQuestion ? 1 : day;
    parts.month = column.timeQuestion ? 1 : month;
    parts.year = column.timeQuestion ? 1900 : year;
    parts.hours = hours;
    parts.minutes = minutes;
    parts.seconds = WholeOr(seconds, 0);
    double result = 0;
    if (!MakeDateValue(parts, &result))
        result = 0.0;
    kept = kept && result != 0.0;
    return result;
}

// The value of a numeric cell, 32767 when it is missing.
double SpssCellValue(const SpssImportColumn& column, const platform::SpssValue& cell)
{
    if (column.variable->width != 0 || cell.systemMissing || IsSpssMissingValue(column, cell.number))
        return SpssImportMissing;
    return cell.number;
}

void SpssMakeNumeric(QuestionRecord& q)
{
    q.Type = 4;
    q.TypeNombre = GetDefaultNumericFormat();
    q.NbModalites = 0;
    q.Modalites.Set("");
    std::fill(q.Ponderations.begin(), q.Ponderations.end(), 32767.0);
}

// A first pass over the cases gives the closed questions the categories of
// their values that no label names, in the order they come; a question whose
// values would not all find a category becomes numeric, so that no value is
// lost. False when the file cannot be read.
bool SpssPlanClosedQuestions(SurveyDocument& doc, std::vector<SpssImportColumn>& columns, const std::string& source,
                             int options, long limit, std::vector<std::string>& report)
{
    std::vector<std::size_t> closed;
    for (std::size_t i = 0; i < columns.size(); i++)
        if (doc.Question(columns[i].question).Type == 1 || doc.Question(columns[i].question).Type == 5)
            closed.push_back(i);
    if (closed.empty())
        return true;
    std::vector<int> labelled(closed.size());
    std::vector<char> overflow(closed.size(), 0);
    for (std::size_t k = 0; k < closed.size(); k++)
        labelled[k] = doc.Question(columns[closed[k]].question).NbModalites;
    platform::SpssReader reader;
    bool ok = reader.Read(
        source, [](const platform::SpssDictionary&) { return true; },
        [&](long, const std::vector<platform::SpssValue>& values) {
            for (std::size_t k = 0; k < closed.size(); k++)
            {
                const SpssImportColumn& column = columns[closed[k]];
                double value = SpssCellValue(column, values[closed[k]]);
                if (overflow[k] || value == SpssImportMissing || ((options & spss_import::IgnoreZeroLabel) && value == 0))
                    continue;
                overflow[k] = SpssClosedCategory(doc.Question(column.question), value, options) == 0;
            }
            return true;
        },
        limit);
    if (!ok)
        return false;
    for (std::size_t k = 0; k < closed.size(); k++)
    {
        QuestionRecord& q = doc.Question(columns[closed[k]].question);
        if (overflow[k])
        {
            SpssMakeNumeric(q);
            report.push_back(FillPlaceholders("# : trop de valeurs sans label, la question est num\xE9rique",
                                              {q.Variable.Get()}));
        }
        else if (q.NbModalites > labelled[k])
            report.push_back(FillPlaceholders("# : les valeurs sans label sont ajout\xE9" "es en fin de modalit\xE9s",
                                              {q.Variable.Get()}));
    }
    return true;
}

struct SpssImportPass
{
    SurveyDocument& doc;
    std::vector<SpssImportColumn>& columns;
    int options = 0;
    std::size_t perBlock = 1;
    std::vector<unsigned char> block = {};
    std::size_t inBlock = 0;
    std::string texts = {};
    FileReplacement answers = {};
    FileReplacement openAnswers = {};
    long written = 0;
    // Per question, the real values read as no answer (equal to the marker).
    std::map<int, int> markers = {};
    int lastText = -1;
    bool failed = false;

    bool Flush()
    {
        bool ok = answers.Write(block.data(), inBlock * static_cast<std::size_t>(doc.recordSize));
        if (doc.textQuestionCount > 0)
            ok = openAnswers.Write(texts.data(), texts.size()) && ok;
        std::fill(block.begin(), block.end(), 0);
        inBlock = 0;
        texts.clear();
        return ok;
    }

    void WriteField(SpssImportColumn& column, const platform::SpssValue& cell, unsigned char* record)
    {
        QuestionRecord& q = doc.Question(column.question);
        const platform::SpssVariable& v = *column.variable;
        unsigned char* field = record + q.fieldOffset;
        double value = SpssCellValue(column, cell);
        // A real value: neither system-missing nor one the file declares missing.
        const bool real = v.width == 0 && !cell.systemMissing && !IsSpssMissingValue(column, cell.number);
        std::string text;
        if (v.width == 0)
        {
            if (value != SpssImportMissing)
                text = SpssLabelOf(v.numberLabels, value);
        }
        else
            text = SpssCutText(cell.text, 1000);
        switch (q.Type)
        {
        case 1:
        case 5: field[0] = static_cast<unsigned char>(SpssClosedCategory(q, value, options)); break;
        case 4:
            // A real value that the marker of no answer would swallow is counted, to be said.
            if (real && answer_layout::StoresAsMissing(q.TypeNombre, value))
                markers[column.question]++;
            answer_layout::StoreNumericField(field, q.TypeNombre, value);
            column.fractions = column.fractions || (value != SpssImportMissing && std::floor(value) != value);
            break;
        case 6:
            texts += SpssOpenText(text);
            texts += column.question == lastText ? '*' : '|';
            break;
        case 7:
        {
            if (!(options & spss_import::NoClosedFromLabels))
            {
                std::string label = SpssTextLabelOf(v.textLabels, text);
                if (!label.empty())
                    text = label;
            }
            text = SpssTrimRight(text);
            std::size_t room = static_cast<std::size_t>(std::max(0, std::min(254, q.fieldWidth - 1)));
            std::memcpy(field, text.data(), std::min(room, text.size()));
            break;
        }
        case 8:
        {
            bool kept = true;
            answer_layout::StoreDouble(field, value == SpssImportMissing ? 0.0 : SpssDayNumber(column, value, kept));
            column.datesChanged += kept ? 0 : 1;
            break;
        }
        default: break;
        }
    }

    bool OnCase(const std::vector<platform::SpssValue>& values)
    {
        unsigned char* record = block.data() + inBlock * static_cast<std::size_t>(doc.recordSize);
        for (SpssImportColumn& column : columns)
            WriteField(column, values[static_cast<std::size_t>(column.question)], record);
        written++;
        if (++inBlock == perBlock && !Flush())
        {
            failed = true;
            return false;
        }
        return true;
    }
};

void SpssResetSurvey(SurveyDocument& doc)
{
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
    ReleaseObservationArrays(doc);
    FreeQuestions(doc);
    doc.observationCount = 0;
    doc.surveyFileName.clear();
    doc.answersFileName.clear();
    doc.openAnswersFileName.clear();
}

void SpssShowDamaged()
{
    ShowShellMessage(13127,
                     "L'ouverture du fichier SPSS ne s'est pas d\xE9roul\xE9" "e correctement. Le fichier est sans "
                     "doute endommag\xE9.",
                     {});
}

// A portable file: its lines of 80 characters, once joined, carry the mark
// after the 200 characters of its title and the 256 of its character table.
bool IsSpssPortableFile(const std::string& source)
{
    std::ifstream in(source, std::ios::binary);
    std::string joined;
    for (char c = 0; joined.size() < 464 && in.get(c);)
        if (c != '\r' && c != '\n')
            joined.push_back(c);
    return joined.size() == 464 && joined.compare(456, 8, "SPSSPORT") == 0;
}

// A data file (.sav) begins with its record type, "$FL2" ("$FL3" when its
// data are compressed by blocks); anything else, such as an SPSS/PC+
// system file (.sys), is not one the import reads, damaged or not. A file
// that cannot be read at all is left to the reader's own report.
bool IsOtherThanSpssData(const std::string& source)
{
    std::ifstream in(source, std::ios::binary);
    char mark[4] = {};
    if (!in.read(mark, 4))
        return false;
    return std::memcmp(mark, "$FL2", 4) != 0 && std::memcmp(mark, "$FL3", 4) != 0;
}

// Builds the questions from the dictionary, then writes every case through
// temporary files; nothing of the new survey exists until all is written,
// and then it is placed whole or not at all.
int SpssImportInto(SurveyDocument& doc, const platform::SpssDictionary& dictionary, const std::string& source,
                   const std::string& target)
{
    const SpssExchangeState& state = TheSpssExchange();
    const int options = state.importOptions;
    std::vector<SpssImportColumn> columns(dictionary.variables.size());
    SpssResetSurvey(doc);
    std::string fileName = std::filesystem::path(source).filename().string();
    doc.questionnaire.Commentaire.Set(
        FillPlaceholders(PaperText("Données importées depuis le fichier SPSS '#'"), {fileName}).substr(0, 511).c_str());
    doc.questionnaire.Titre.Set(SpssCutText(SpssTrimRight(dictionary.fileLabel), 511).c_str());
    for (std::size_t i = 0; i < columns.size(); i++)
    {
        columns[i].variable = &dictionary.variables[i];
        columns[i].question = static_cast<int>(i);
        auto q = SpssMakeQuestion(columns[i], static_cast<int>(i), options);
        q->index = static_cast<int>(i);
        doc.questions.push_back(std::move(q));
        // The mask kind that reading the questionnaire derives from the
        // format: the new survey shows its times as times from the start.
        doc.runtime.emplace_back();
        doc.runtime.back().dateFormatKind = columns[i].timeQuestion ? 3 : columns[i].dateQuestion ? 1 : 0;
    }
    long limit = 0;
    if (options & spss_import::TestOnly)
        limit = state.testCount;
    const bool reading = !((options & spss_import::TestOnly) && limit <= 0);
    if (reading && !SpssPlanClosedQuestions(doc, columns, source, options, limit, TheSpssExchange().importReport))
    {
        SpssShowDamaged();
        return 0;
    }
    NameImportedSurvey(doc, target);

    SpssImportPass pass{doc, columns};
    pass.options = options;
    pass.perBlock = std::max<std::size_t>(1, SpssImportBufferBytes / static_cast<std::size_t>(std::max(1, doc.recordSize)));
    pass.block.assign(pass.perBlock * static_cast<std::size_t>(doc.recordSize), 0);
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6)
            pass.lastText = q;
    std::array<unsigned char, answer_layout::HeaderSize> header = {};
    answer_layout::FillAnswersHeader(header.data(), doc.signature, 0, doc.version);
    bool ok = pass.answers.Open(doc.answersFileName) && pass.answers.Write(header.data(), header.size());
    ok = ok && (doc.textQuestionCount == 0 || pass.openAnswers.Open(doc.openAnswersFileName));
    platform::SpssReader reader;
    if (ok && reading)
    {
        // The wait dialog over the file's cases (when the file gives their count).
        PassWait progress("Importation des donn\xE9" "es SPSS...");
        const int total =
            static_cast<int>(std::max(0L, limit > 0 ? std::min(limit, dictionary.caseCount) : dictionary.caseCount));
        ok = reader.Read(
                 source, [](const platform::SpssDictionary&) { return true; },
                 [&](long index, const std::vector<platform::SpssValue>& values) {
                     progress.Step(static_cast<int>(index), total);
                     return pass.OnCase(values);
                 },
                 limit) &&
             !pass.failed;
    }
    ok = ok && pass.Flush();
    if (!ok)
    {
        if (!reader.LastError().empty())
            SpssShowDamaged();
        return 0;
    }
    doc.observationCount = static_cast<int>(pass.written);
    // Numbers whose format shows no decimals but that are not whole keep
    // their decimals; the user is told, since the file showed them rounded.
    for (const SpssImportColumn& column : columns)
    {
        const std::string name = doc.Question(column.question).Variable.Get();
        std::vector<std::string>& report = TheSpssExchange().importReport;
        if (column.fractions && column.variable->decimals == 0)
            report.push_back(FillPlaceholders("# : valeurs d\xE9" "cimales conserv\xE9" "es (format sans d\xE9" "cimale)",
                                              {name}));
        if (column.labelsLeft)
            report.push_back(FillPlaceholders("# : plus de 255 \xE9tiquettes de valeurs, question num\xE9rique "
                                              "sans ses \xE9tiquettes",
                                              {name}));
        if (column.datesChanged > 0)
            report.push_back(FillPlaceholders(
                "# : # valeur(s) chang\xE9" "e(s) (date avant 1900 ramen\xE9" "e en 1900, 1er janvier 1900 ou "
                "00:00:00 lu comme non-r\xE9ponse, jours d'une dur\xE9" "e de 24 h ou plus perdus)",
                {name, std::to_string(column.datesChanged)}));
    }
    doc.modified = false;
    ShowValuesReadAsMissing(doc, pass.markers);
    return PlaceNewSurvey(doc, doc.textQuestionCount > 0 ? &pass.openAnswers : nullptr, pass.answers) ? 1 : 0;
}

void ShowSpssImportReport(const std::vector<std::string>& report)
{
    if (report.empty())
        return;
    std::string text;
    for (const std::string& line : report)
        text += (text.empty() ? "" : "\r\n") + line;
    ShowShellMessage(0, "Importation SPSS :\r\n#", {text});
}

} // namespace

int HasNonBlankChar(const std::string& text)
{
    return text.find_first_not_of(' ') != std::string::npos ? 1 : 0;
}

void ApplySpssImportOptions(bool byName, bool byLabel, bool closedFromLabels, bool ignoreZero, bool scale,
                            bool testOnly, const std::string& testCountEdit)
{
    int options = 0;
    options |= byName ? spss_import::ByName : 0;
    options |= byLabel ? spss_import::ByLabel : 0;
    options |= closedFromLabels ? 0 : spss_import::NoClosedFromLabels;
    options |= ignoreZero ? spss_import::IgnoreZeroLabel : 0;
    options |= scale ? spss_import::ClosedAsScale : 0;
    if (testOnly)
    {
        options |= spss_import::TestOnly;
        long count = std::strtol(testCountEdit.c_str(), nullptr, 10);
        TheSpssExchange().testCount = count < 0 ? 0 : static_cast<int>(count);
    }
    TheSpssExchange().importOptions = options;
}

int ImportSpssFile(SurveyDocument& doc, const std::string& source, const std::string& target)
{
    TheSpssExchange().importReport.clear();
    if (!LoadSpssLibrary())
        return 0;
    if (IsSpssPortableFile(source))
    {
        ShowShellMessage(0,
                         "Les fichiers portables SPSS (.por) ne sont pas lus : seuls les fichiers de donn\xE9" "es "
                         "SPSS (.sav) le sont. Enregistrez le fichier au format .sav dans le programme qui l'a "
                         "produit.",
                         {});
        UnloadSpssLibrary();
        return 0;
    }
    if (IsOtherThanSpssData(source))
    {
        ShowShellMessage(0,
                         "Le fichier '#' n'est pas un fichier de donn\xE9" "es SPSS (.sav) : seuls ceux-l\xE0 sont lus. "
                         "Les fichiers syst\xE8me SPSS/PC+ (.sys) et les fichiers portables (.por) ne le sont pas ; "
                         "enregistrez le fichier au format .sav dans le programme qui l'a produit.",
                         {std::filesystem::path(source).filename().string()});
        UnloadSpssLibrary();
        return 0;
    }
    platform::SpssDictionary dictionary;
    if (!platform::ReadSpssDictionary(source, dictionary))
    {
        SpssShowDamaged();
        UnloadSpssLibrary();
        return 0;
    }
    // Files of another survey of that name are not overwritten.
    for (const char* extension : {".que", ".rep", ".ouv"})
        if (PathExists(WithExtension(target, extension)))
        {
            ShowShellMessage(0, "Le fichier '#' existe d\xE9j\xE0.", {WithExtension(target, extension)});
            UnloadSpssLibrary();
            return 0;
        }
    int done = SpssImportInto(doc, dictionary, source, target);
    ClearExchangeMarks(doc);
    UnloadSpssLibrary();
    if (!done)
    {
        SpssResetSurvey(doc);
        return 0;
    }
    PrepareObservations(doc);
    NarrowWholeNumberQuestions(doc);
    DropDefaultCategoryValues(doc);
    SilentMode() = false;
    doc.modified = true;
    RefreshSurveyState(doc);
    if (doc.modified && !SaveSurvey(doc))
        return 0;
    ShowSpssImportReport(TheSpssExchange().importReport);
    return 1;
}

} // namespace quorin
