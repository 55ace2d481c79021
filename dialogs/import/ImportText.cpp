/*
 * Turns a database's data source into a survey. ImportText reads delimited text through an index
 * of line offsets built by Recount, which every later read goes through, so that index must be
 * rebuilt whenever the record separator changes. TextImporter puts one engine behind all the
 * tabular sources: Open picks the engine and LoadTable groups its columns into fields.
 * AnalyseTypes or TakeModel then settles the question types, and CreateSurvey reads the records
 * once more to fill the database. These passes share the current record, which GoToRecord
 * replaces. ImportTextSurvey runs the whole sequence, except for a fetched survey, which is opened
 * as a questionnaire and has no fields to choose.
 */
#include "dialogs/import/ImportText.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "core/text/Variant.h"
#include "dialogs/import/ImportSourceWizard.h"
#include "import/ImportDAO.h"
#include "import/ImportNetSurvey.h"
#include "shell/dialogs/WaitWindows.h"
#include "ui/texts/Translation.h"
#include "survey/files/DBase.h"
#include "survey/hooks/ProgressDialogs.h"
#include "survey/NewQuestion.h"
#include "survey/Survey.h"

#include <chrono>
#include <fstream>
#include <memory>

namespace {

constexpr std::int64_t ImportTextLongestLine = 32768;
constexpr std::streamsize ImportTextPreviewBytes = 32000;

// A separator code as the options write it: bytes above 127 as negative numbers.
char ImportTextSeparator(int code, char fallback)
{
    // The cast undoes the sign GetOptions writes: byte 167 is stored as -89 and comes back as the
    // same byte. Code 0 also stands for a token that was absent.
    return code == 0 ? fallback : static_cast<char>(code);
}

// Strips blanks and line-end characters from both ends, leaving those inside the text. Each
// removal is followed by another Trim because taking off a tab or CR may expose further blanks, as
// in "Age \t\r". The text ends at its first NUL byte, since it passes through c_str.
String ImportTextTrimmed(const std::string& text)
{
    String value(text.c_str());
    value.Trim();
    // Tabs, CR and LF go as blanks do.
    while (!value.IsEmpty() && (value.Right(1) == "\r" || value.Right(1) == "\n" || value.Right(1) == "\t"))
    {
        value = value.Left(value.GetLength() - 1);
        value.Trim();
    }
    while (!value.IsEmpty() && (value.Left(1) == "\r" || value.Left(1) == "\n" || value.Left(1) == "\t"))
    {
        value = value.Right(value.GetLength() - 1);
        value.Trim();
    }
    return value;
}

// The settings' search engine; an empty setting asks the usual one.
String ImportSearchEngine()
{
    const String engine = Service<ImportWebSettings>::Get().GetSearchEngine();
    return engine.IsEmpty() ? String(ImportNetSearch::DefaultEngine) : engine;
}

} // namespace

// What the importer knows of one field. Columns first to last, both included, are read together as
// one value. The candidates gather evidence during AnalyseTypes, and answers is the largest number
// of distinct tokens met in a single value, 1 until an analysis finds more.
struct TextImportField
{
    String name;
    String label;
    int first = 0;
    int last = 0;
    NewQuestion question;
    TypeCandidates candidates;
    int answers = 1;
};

bool ImportText::Open(const String& path, const String& options)
{
    nativePath = ToNativePath(path);
    std::ifstream file(nativePath, std::ios::binary);
    if (!file)
        return false;
    if (!options.IsEmpty())
    {
        StringTokens tokens(options.GetText(), ' ');
        // A token that is absent counts as 0, so short options give no names line, no labels line
        // and the default separators.
        auto number = [&tokens](int i) { return i < tokens.GetCount() ? Variant(tokens.GetAt(i)).ToInt() : 0; };
        // Lines are numbered from 1; an absent or lower number becomes 1, which keeps firstLine -
        // 1 a valid start for the index.
        firstLine = std::max(1, number(0));
        namesLine = number(1) != 0;
        labelsLine = number(2) != 0;
        fieldSeparator = ImportTextSeparator(number(3), '\t');
        recordSeparator = ImportTextSeparator(number(4), '\n');
        // Options without a sixth token mean no missing mark at all, not the default "-".
        // GetOptions relies on this when it leaves the token out.
        missingCharacters = tokens.GetCount() > 5 ? tokens.GetAt(5) : String();
    }
    Recount();
    if (options.IsEmpty())
        DetectFormat();
    return true;
}

void ImportText::Recount()
{
    lines.clear();
    // Binary mode keeps the byte counts equal to file positions, which ReadLine later seeks to.
    std::ifstream file(nativePath, std::ios::binary);
    std::int64_t start = 0;
    std::string line;
    while (file && std::getline(file, line, recordSeparator))
    {
        const auto length = static_cast<std::int64_t>(line.size());
        if (length > 0 && length < ImportTextLongestLine)
            lines.emplace_back(start, length);
        // Skipped lines still advance the position, plus one byte for the separator. In
        // "a;b\n\nc;d\n" the index holds (0,3) and (5,3): the empty line is dropped but its byte
        // is counted.
        start += length + 1;
    }
}

bool ImportText::Open(const String& source, const String& options, Strings& tables, String& error, bool& cancelled)
{
    cancelled = false;
    if (!Open(source, options))
    {
        // No reason is given when the file cannot be opened; the caller gets an empty error and
        // cancelled left false.
        error = String();
        return false;
    }
    tables.AddString(File(source).GetNameWithoutExtension());
    return true;
}

int ImportText::ReadFields(const String&, Strings& names, Strings& labels) { return ReadFields(names, labels); }

String ImportText::GetPreview() const
{
    std::ifstream file(nativePath, std::ios::binary);
    std::string start(static_cast<size_t>(ImportTextPreviewBytes), '\0');
    file.read(start.data(), ImportTextPreviewBytes);
    // A file shorter than the buffer fills only part of it, so the text is cut to the bytes really
    // read.
    start.resize(static_cast<size_t>(file.gcount()));
    return String(start.c_str());
}

// The index counts kept lines from 0. A line out of range, or one that can no longer be read in
// full, gives an empty string. The file is opened for each call, so no stream stays open between
// reads.
std::string ImportText::ReadLine(int index)
{
    if (index < 0 || index >= static_cast<int>(lines.size()))
        return std::string();
    std::ifstream file(nativePath, std::ios::binary);
    std::string line(static_cast<size_t>(lines[static_cast<size_t>(index)].second), '\0');
    file.seekg(lines[static_cast<size_t>(index)].first);
    if (!file.read(line.data(), static_cast<std::streamsize>(line.size())))
        return std::string();
    return line;
}

// Gives one token more than there are separators: "a;;b" gives "a", "" and "b", and an empty line
// gives one empty token. Empty tokens must stay, since a token's position is its column number.
// Quotes have no special meaning.
std::vector<std::string> ImportText::SplitLine(const std::string& line) const
{
    std::vector<std::string> tokens;
    size_t from = 0;
    for (;;)
    {
        const size_t at = line.find(fieldSeparator, from);
        tokens.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return tokens;
        from = at + 1;
    }
}

// Looks for tab, semicolon, comma, then falls back on the blank; the first one present in the
// first line wins, so "a;b,c" is cut into "a" and "b,c". The first line is then taken for data if
// one of its tokens is numeric or turns up again in the same column further down: "Sexe;Age" stays
// a names line, "H;34" does not.
void ImportText::DetectFormat()
{
    const std::string header = ReadLine(0);
    if (header.find('\t') != std::string::npos)
        fieldSeparator = '\t';
    else if (header.find(';') != std::string::npos)
        fieldSeparator = ';';
    else if (header.find(',') != std::string::npos)
        fieldSeparator = ',';
    else
        fieldSeparator = ' ';
    const std::vector<std::string> names = SplitLine(header);
    for (const std::string& name : names)
        if (Variant(String(name.c_str())).IsNumeric())
            namesLine = false;
    // The scan ends with the line where a repeat is found; when the names are real it reads the
    // whole file.
    for (int i = 1; namesLine && i < static_cast<int>(lines.size()); i++)
    {
        const std::vector<std::string> tokens = SplitLine(ReadLine(i));
        for (size_t t = 0; t < tokens.size() && t < names.size(); t++)
            if (tokens[t] == names[t])
                namesLine = false;
    }
}

// The layout is firstLine, then the optional names line, the optional labels line, and the data.
// With firstLine 3, both lines present and 12 kept lines, the data starts at index 4 and 8 records
// remain. ReadRecord computes the same start, so the two must change together.
int ImportText::ReadFields(Strings& names, Strings& labels)
{
    const int first = firstLine - 1;
    // A file without the first line has no field.
    if (first >= static_cast<int>(lines.size()))
        return 0;
    if (namesLine)
        for (const std::string& token : SplitLine(ReadLine(first)))
            names.AddString(ImportTextTrimmed(token));
    else
    {
        const std::vector<std::string> tokens = SplitLine(ReadLine(first));
        for (size_t i = 0; i < tokens.size(); i++)
            names.AddString(String("Variable") + Variant(static_cast<int>(i) + 1).ToString());
    }
    if (labelsLine)
        for (const std::string& token : SplitLine(ReadLine(first + (namesLine ? 1 : 0))))
            labels.AddString(ImportTextTrimmed(token));
    const int data = first + (namesLine ? 1 : 0) + (labelsLine ? 1 : 0);
    // A file that ends within its heading lines has no record rather than a negative count.
    return std::max(0, static_cast<int>(lines.size()) - data);
}

void ImportText::ReadRecord(int n, Strings& values)
{
    // Record 0 is the line after the headings, the same place ReadFields counts from.
    const int line = firstLine - 1 + (namesLine ? 1 : 0) + (labelsLine ? 1 : 0) + n;
    if (n < 0 || line >= static_cast<int>(lines.size()))
        return;
    for (const std::string& token : SplitLine(ReadLine(line)))
    {
        // Only a token made of exactly one missing character is emptied: with "-" as mark, "-"
        // becomes empty and "-5" is kept.
        const bool missing = token.size() == 1 && missingCharacters.FindChar(token[0]) >= 0;
        values.Add(missing ? "" : token.c_str());
    }
}

// Writes the tokens in the order Open reads them. The signed char cast makes bytes above 127
// negative whatever the platform's plain char is.
String ImportText::GetOptions() const
{
    String options = Variant(firstLine).ToString() + " " + (namesLine ? "1" : "0") + " " + (labelsLine ? "1" : "0");
    options += " " + Variant(static_cast<int>(static_cast<signed char>(fieldSeparator))).ToString();
    options += " " + Variant(static_cast<int>(static_cast<signed char>(recordSeparator))).ToString();
    if (!missingCharacters.IsEmpty())
        options += " " + missingCharacters;
    return options;
}

namespace {

// The evidence of every record settles the type, as for computed values.
void DecideImportTextType(TextImportField& field)
{
    NewQuestion& made = field.question;
    made.dateEvidence = field.candidates.date;
    // Numeric evidence is capped at 2, so five numeric hits weigh as much as two.
    made.numberEvidence = field.candidates.numeric >= 2 ? 2 : field.candidates.numeric;
    made.closedEvidence = field.candidates.closed;
    made.codeEvidence = field.candidates.code;
    made.SetPositions(field.answers);
    // Has to come last: the evidence and the number of positions set above are what the decision
    // is made from.
    made.DecideType(nullptr);
}

} // namespace

// The constructor and destructor are defined here because the header only declares
// TextImportField, and destroying the unique_ptr fields needs the complete type.
TextImporter::TextImporter() = default;
TextImporter::~TextImporter() = default;

// Chooses the engine and opens it. On failure an engine may remain set but unopened, which is why
// Open drops it. The error and the cancelled flag stay for GetError and WasCancelled.
bool TextImporter::OpenEngine(const DBase& database)
{
    const String source = database.GetSource();
    const String options = database.GetParameters();
    tables.RemoveAll();
    error = String();
    cancelled = false;
    if (source.IsEmpty())
        return false;
    if (database.IsWebSource())
    {
        if (database.IsWebSource("explore"))
            engine = std::make_unique<ImportNetExplore>(netWaitMaker);
        else if (database.IsWebSource("links"))
            engine = std::make_unique<ImportNetLinks>(netWaitMaker);
        else if (database.IsWebSource("search"))
            engine = std::make_unique<ImportNetSearch>(ImportSearchEngine(), netWaitMaker);
        else
            return false;
        return engine->Open(source, options, tables, error, cancelled);
    }
    if (source != "ODBC" && IsDatabaseFileSource(source))
    {
        engine = std::make_unique<ImportDAO>();
        // A cancel ends the attempt here; only a real failure goes on to the ODBC driver.
        if (engine->Open(source, options, tables, error, cancelled) || cancelled)
            return !cancelled;
        // The file's own ODBC driver is the other way in.
        tables.RemoveAll();
        // The second engine is kept apart until it has opened. If it fails too, the error reported
        // is the first reader's, and odbcError is dropped.
        auto odbc = std::make_unique<ImportODBC>(odbcChooser);
        String odbcError;
        if (odbc->Open(source, options, tables, odbcError, cancelled))
        {
            engine = std::move(odbc);
            error = String();
            return true;
        }
        return false;
    }
    if (source == "ODBC")
        engine = std::make_unique<ImportODBC>(odbcChooser);
    else
        engine = std::make_unique<ImportText>();
    return engine->Open(source, options, tables, error, cancelled);
}

// Forgets the former source's fields, choice and position first, so a failed opening leaves
// nothing of them behind. The first table is loaded at once.
bool TextImporter::Open(const DBase& database)
{
    fields.clear();
    selected.clear();
    records = 0;
    current = -1;
    if (!OpenEngine(database))
    {
        engine.reset();
        return false;
    }
    return tables.GetCount() > 0 && LoadTable(tables.GetAt(0));
}

bool TextImporter::LoadTable(const String& chosen)
{
    if (!engine)
        return false;
    // Fields, choice and current record belong to one table, so loading another starts them afresh
    // and any earlier indexes in selected are lost.
    table = chosen;
    Strings names;
    Strings labels;
    fields.clear();
    selected.clear();
    currentRecord.RemoveAll();
    records = engine->ReadFields(chosen, names, labels);
    for (int i = 0; i < names.GetCount(); i++)
    {
        const String name = names.GetAt(i);
        // Only neighbouring columns merge, compared without case or accents. "Loisir", "loisir",
        // "Age" give two fields, columns 0 to 1 and column 2, whereas "A", "B", "A" stay three.
        // The first column supplies the name and label.
        if (!fields.empty() && fields.back()->name.ToLowerNoAccents() == name.ToLowerNoAccents())
        {
            fields.back()->last = i;
            continue;
        }
        auto field = std::make_unique<TextImportField>();
        field->name = name;
        // A labels list shorter than the names leaves the remaining fields labelled with their
        // names.
        field->label = i < labels.GetCount() ? labels.GetAt(i) : name;
        field->first = field->last = i;
        field->question.Reset(nullptr);
        field->question.SetType(TypeNumeric);
        fields.push_back(std::move(field));
    }
    current = -1;
    // The first record is made current so that display values exist right after loading; without
    // records current stays -1.
    if (records > 0)
        GoToRecord(0);
    return !fields.empty();
}

// Joins the field's columns with " ; ", so "Ski" and "Golf" in two columns of the same name read
// as "Ski ; Golf", the several answers of one question. A record with fewer tokens than columns
// gives empty text for those it lacks.
String TextImporter::FieldValue(int field, const Strings& record) const
{
    const TextImportField& f = *fields[static_cast<size_t>(field)];
    String value;
    for (int column = f.first; column <= f.last; column++)
    {
        if (column > f.first)
            value += " ; ";
        if (column < record.GetCount())
            value += ImportTextTrimmed(record.GetAt(column).GetText());
    }
    return value;
}

// The field number is not checked, here or in the other accessors: it must be from 0 to
// GetFieldCount() - 1.
String TextImporter::GetFieldName(int field) const { return fields[static_cast<size_t>(field)]->name; }

void TextImporter::SetFieldName(int field, const String& name) { fields[static_cast<size_t>(field)]->name = name; }

String TextImporter::GetDisplayValue(int field) const
{
    if (current < 0)
        return String();
    String value = FieldValue(field, currentRecord);
    // The CR LF pair goes first so that one line break gives one blank, not two.
    value.Replace(String("\r\n"), String(" "), true);
    value.ReplaceChar('\n', ' ');
    value.ReplaceChar('\r', ' ');
    return value;
}

void TextImporter::GoToRecord(int n)
{
    // Emptied before reading because the text engine leaves the list untouched when the record
    // does not exist; the former record's values would otherwise remain.
    currentRecord.RemoveAll();
    current = n;
    if (engine)
        engine->ReadRecord(n, currentRecord);
}

unsigned TextImporter::GetFieldType(int field) const { return fields[static_cast<size_t>(field)]->question.GetType(); }

void TextImporter::SetFieldType(int field, unsigned type) { fields[static_cast<size_t>(field)]->question.SetType(type); }

Strings TextImporter::GetFieldCategories(int field) const
{
    return fields[static_cast<size_t>(field)]->question.GetModalities();
}

void TextImporter::SetFieldCategories(int field, const Strings& categories)
{
    fields[static_cast<size_t>(field)]->question.SetModalities(categories);
}

// Meaningful only after AnalyseTypes, which does the counting; until then it is false.
bool TextImporter::HasSeveralAnswers(int field) const { return fields[static_cast<size_t>(field)]->answers > 1; }

namespace {

constexpr std::int64_t QuickAnalysisMilliseconds = 4000;

// A steady clock never goes back or jumps when the system time is set, so the measured span is
// reliable.
std::int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A pass over the records shows its progress, without Cancel; a tool or a test
// without the program's dialogs runs it unseen.
std::unique_ptr<ProgressSteps> ImportProgress(const char* title, int records)
{
    // Without the service the result is null, so callers test the pointer before each Step. They
    // own the progress until the end of their scope.
    ProgressDialogs* dialogs = Service<ProgressDialogs>::Find();
    return dialogs ? dialogs->Open(InterfaceText(title), records, false) : nullptr;
}

} // namespace

// Gathers evidence over the records first and decides afterwards, since a late record may
// contradict the early ones. It covers only the selected fields, discards their earlier guesses
// and ends on record 0.
bool TextImporter::AnalyseTypes(bool quick)
{
    const std::function<std::int64_t()> now = clock ? clock : SteadyMilliseconds;
    const std::int64_t start = now();
    for (int index : selected)
    {
        TextImportField& field = *fields[static_cast<size_t>(index)];
        // Starting from nothing keeps a second analysis from adding its evidence to that of the
        // first.
        field.question.Reset(nullptr);
        field.candidates = TypeCandidates();
        field.answers = 1;
    }
    bool settled = true;
    bool stopped = false;
    const std::unique_ptr<ProgressSteps> progress = ImportProgress("Analyse des types", records);
    for (int n = 0; n < records; n++)
    {
        if (progress && progress->Step())
        {
            // Stopped from the dialog: the types stay as they were guessed so far.
            stopped = true;
            break;
        }
        // Only a slow start gives up: past the first fifth the end is near enough.
        if (quick && n < records / 5 && now() - start > QuickAnalysisMilliseconds)
        {
            // With 1000 records the time is checked only for records 0 to 199. With fewer than
            // five records the fifth is 0, so the quick analysis never gives up.
            settled = false;
            break;
        }
        GoToRecord(n);
        for (int index : selected)
        {
            TextImportField& field = *fields[static_cast<size_t>(index)];
            const String value = FieldValue(index, currentRecord);
            // An empty value is no evidence for or against a type.
            if (value.IsEmpty())
                continue;
            field.question.GuessTypeFromValue(value, field.candidates);
            field.answers = std::max(field.answers, SplitDistinctTokens(value).GetCount());
        }
    }
    for (int index : selected)
    {
        TextImportField& field = *fields[static_cast<size_t>(index)];
        if (stopped)
            continue;
        if (settled)
            DecideImportTextType(field);
        else
        {
            // A partial guess is discarded along with its categories, so the field does not keep a
            // type drawn from the first records alone.
            field.question.SetType(TypeNumeric);
            field.question.SetModalities(Strings());
        }
    }
    if (records > 0)
        GoToRecord(0);
    return settled;
}

// Covers every field, selected or not, and looks each one up by its current name, so a rename must
// come before this call. Categories and positions are taken only from closed questions; the others
// give their type alone.
void TextImporter::TakeModel(const Survey& model)
{
    for (auto& field : fields)
    {
        NewQuestion& made = field->question;
        const Question* former = model.FindQuestion(field->name);
        if (!former)
        {
            made.SetType(TypeNumeric);
            continue;
        }
        made.SetType(former->GetType());
        if (former->IsClosed())
        {
            made.SetModalities(former->GetModalities());
            made.SetPositions(former->GetPositions());
        }
    }
}

void TextImporter::CreateSurvey(DBase& database)
{
    // The database starts empty so that question q is the one made for selected[q]; the value loop
    // below depends on that match.
    database.Clear();
    for (int index : selected)
    {
        const TextImportField& field = *fields[static_cast<size_t>(index)];
        Question* question = field.question.CreateQuestion(database);
        question->SetNameText(field.name);
        question->SetLabel(field.label);
        database.InsertQuestion(question, database.GetQuestionCount());
    }
    // The observations are made before the values are written into them.
    database.SetRecordCount(records);
    const std::unique_ptr<ProgressSteps> progress = ImportProgress("Création de l'enquête", records);
    for (int n = 0; n < records; n++)
    {
        if (progress && progress->Step())
            break;
        GoToRecord(n);
        for (size_t q = 0; q < selected.size(); q++)
        {
            const String value = FieldValue(selected[q], currentRecord);
            // Empty values are not written, which leaves the observation without an answer.
            if (!value.IsEmpty())
                database.GetQuestion(static_cast<int>(q))->SetValueText(n, value, -1);
        }
    }
}

namespace {

// The fetched questionnaire read as the survey; the fetched files go when
// the engine closes.
bool ImportFetchedSurvey(DBase& database, bool* askCancelled, String* error)
{
    // A study keeps no password: importing again asks for it.
    if (NetSurveyLacksPassword(database.GetParameters()) && !AskNetSurveyLogin(database))
    {
        if (askCancelled)
            *askCancelled = true;
        return false;
    }
    ImportNetSurvey engine;
    Strings tables;
    String reason;
    bool cancelled = false;
    // Read only now, since asking for the login may have changed the options.
    const String options = database.GetParameters();
    bool read = false;
    {
        // The inner block closes the wait window as soon as the download ends, before the
        // questionnaire is read.
        WaitCopyDialog wait(InterfaceText("Téléchargement de l'enquête"));
        read = engine.Open(database.GetSource(), options, tables, reason, cancelled);
    }
    // The engine has used the password by now, so the stored options can lose it, before the
    // result is even looked at.
    database.SetSource(database.GetSource(), NetSurveyOptionsWithoutPassword(options));
    if (read)
    {
        // The database points at the fetched questionnaire only while it is being read; the empty
        // file put back afterwards keeps the study from being tied to a file that Close removes.
        database.SetDatabaseFile(File(engine.GetQuestionnaire()));
        read = database.Open(0, false, nullptr);
        database.SetDatabaseFile(File());
    }
    engine.Close();
    if (!read && error)
        *error = reason;
    return read;
}

} // namespace

bool ImportTextSurvey(DBase& database, const Survey* model, TextImportWizard* wizard, bool* cancelled, String* error)
{
    if (cancelled)
        *cancelled = false;
    if (database.IsWebSource("survey"))
        return ImportFetchedSurvey(database, cancelled, error);
    TextImporter importer;
    if (wizard)
    {
        // Both must be set before Open, which hands them to the engine it creates.
        importer.SetOdbcChooser(wizard->GetOdbcChooser());
        importer.SetNetWaitMaker(wizard->GetNetWaitMaker());
    }
    if (!importer.Open(database))
    {
        if (cancelled)
            *cancelled = importer.WasCancelled();
        if (error)
            *error = importer.GetError();
        return false;
    }
    // Every field is selected in file order as a starting point, which the wizard may change. It
    // comes after Open, because loading a table empties the selection.
    for (int i = 0; i < importer.GetFieldCount(); i++)
        importer.selected.push_back(i);
    // A model takes precedence over the wizard, whose field choice is then not asked for.
    if (model)
        importer.TakeModel(*model);
    else if (wizard)
    {
        if (!wizard->ChooseFields(importer))
        {
            if (cancelled)
                *cancelled = true;
            return false;
        }
    }
    else
        importer.AnalyseTypes();
    // The database is cleared only here, once the source has opened and the choices are finished.
    importer.CreateSurvey(database);
    return true;
}
