/*
 * Turns a delimited text file into the questions and observations of a database. Open indexes the
 * usable lines by offset and length, and ReadFields and ReadRecord then fetch single lines through
 * that index, so Open must come first. ImportTextSurvey drives the import: it groups the columns
 * into fields, settles a type for each from the data or from a model, creates the questions and
 * then stores the values. Without a model the records are read twice, once to guess the types and
 * once to fill the questions.
 */
#include "dialogs/ImportText.h"

#include "core/io/FileSystem.h"
#include "core/text/Variant.h"
#include "survey/DBase.h"
#include "survey/NewQuestion.h"
#include "survey/Survey.h"

#include <fstream>
#include <memory>

namespace {

constexpr std::int64_t ImportTextLongestLine = 32768;

// A separator code as the options write it: bytes above 127 as negative numbers.
char ImportTextSeparator(int code, char fallback)
{
    // The cast restores the byte from either sign: 233 and -23 give the same character. Code 0,
    // which is also what a missing option token yields, selects the fallback.
    return code == 0 ? fallback : static_cast<char>(code);
}

String ImportTextTrimmed(const std::string& text)
{
    String value(text.c_str());
    value.Trim();
    // Tabs, CR and LF go as blanks do.
    while (!value.IsEmpty() && (value.Right(1) == "\r" || value.Right(1) == "\n" || value.Right(1) == "\t"))
    {
        value = value.Left(value.GetLength() - 1);
        // Removing a tab or line end can uncover blanks, and these can hide another one: "x",
        // blank, tab, blank, CR is down to "x" after two rounds.
        value.Trim();
    }
    while (!value.IsEmpty() && (value.Left(1) == "\r" || value.Left(1) == "\n" || value.Left(1) == "\t"))
    {
        value = value.Right(value.GetLength() - 1);
        value.Trim();
    }
    return value;
}

// One field of the import: a run of columns of the same name.
struct ImportTextField
{
    String name;
    String label;
    // Column indexes from 0, both inclusive; they are equal for a field of a single column.
    int first = 0;
    int last = 0;
    NewQuestion question;
    TypeCandidates candidates;
    // The largest number of distinct tokens found in one record, at least 1; it becomes the
    // question's number of positions.
    int answers = 1;
};

} // namespace

bool ImportText::Open(const String& path, const String& options)
{
    nativePath = ToNativePath(path);
    std::ifstream file(nativePath, std::ios::binary);
    if (!file)
        return false;
    if (!options.IsEmpty())
    {
        StringTokens tokens(options.GetText(), ' ');
        auto number = [&tokens](int i) { return i < tokens.GetCount() ? Variant(tokens.GetAt(i)).ToInt() : 0; };
        firstLine = std::max(1, number(0));
        namesLine = number(1) != 0;
        labelsLine = number(2) != 0;
        fieldSeparator = ImportTextSeparator(number(3), '\t');
        recordSeparator = ImportTextSeparator(number(4), '\n');
        missingCharacters = tokens.GetCount() > 5 ? tokens.GetAt(5) : String();
    }
    lines.clear();
    std::int64_t start = 0;
    std::string line;
    while (std::getline(file, line, recordSeparator))
    {
        // Offsets are byte positions, which holds because the file is opened in binary mode; a
        // skipped line still moves start on. With LF as separator, a 3-byte line, an empty line
        // and another 3-byte line start at 0, 4 and 5, and the pairs (0, 3) and (5, 3) are kept.
        const auto length = static_cast<std::int64_t>(line.size());
        if (length > 0 && length < ImportTextLongestLine)
            lines.emplace_back(start, length);
        start += length + 1;
    }
    // Detection reads through the lines index, so it has to wait until the index is filled.
    if (options.IsEmpty())
        DetectFormat();
    return true;
}

std::string ImportText::ReadLine(int index)
{
    // An index outside the file gives an empty string, which SplitLine turns into one empty token.
    if (index < 0 || index >= static_cast<int>(lines.size()))
        return std::string();
    std::ifstream file(nativePath, std::ios::binary);
    std::string line(static_cast<size_t>(lines[static_cast<size_t>(index)].second), '\0');
    file.seekg(lines[static_cast<size_t>(index)].first);
    if (!file.read(line.data(), static_cast<std::streamsize>(line.size())))
        return std::string();
    return line;
}

std::vector<std::string> ImportText::SplitLine(const std::string& line) const
{
    std::vector<std::string> tokens;
    size_t from = 0;
    for (;;)
    {
        // Each separator cuts, so n separators give n + 1 tokens: "a;;b" cut at ";" gives "a", an
        // empty token and "b". Empty tokens must stay, or later values would slip into the wrong
        // column.
        const size_t at = line.find(fieldSeparator, from);
        tokens.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return tokens;
        from = at + 1;
    }
}

void ImportText::DetectFormat()
{
    const std::string header = ReadLine(0);
    // The order decides when several candidates occur: "a;b,c" is cut at the semicolon into "a"
    // and "b,c". A blank is the last resort, as it can also stand inside a name.
    if (header.find('\t') != std::string::npos)
        fieldSeparator = '\t';
    else if (header.find(';') != std::string::npos)
        fieldSeparator = ';';
    else if (header.find(',') != std::string::npos)
        fieldSeparator = ',';
    else
        fieldSeparator = ' ';
    const std::vector<std::string> names = SplitLine(header);
    // Two signs show that the first line is data and not names: a numeric token in it, or a token
    // that comes back in the same column further down. Either one only turns namesLine off.
    for (const std::string& name : names)
        if (Variant(String(name.c_str())).IsNumeric())
            namesLine = false;
    for (int i = 1; namesLine && i < static_cast<int>(lines.size()); i++)
    {
        const std::vector<std::string> tokens = SplitLine(ReadLine(i));
        for (size_t t = 0; t < tokens.size() && t < names.size(); t++)
            if (tokens[t] == names[t])
                namesLine = false;
    }
}

int ImportText::ReadFields(Strings& names, Strings& labels)
{
    // firstLine counts from 1 and over the indexed lines, so skipped lines do not count towards
    // it.
    const int first = firstLine - 1;
    if (namesLine)
        for (const std::string& token : SplitLine(ReadLine(first)))
            names.AddString(ImportTextTrimmed(token));
    else
    {
        // Without a names line this is the first line after the skipped ones, and its number of
        // tokens sets the number of columns.
        const std::vector<std::string> tokens = SplitLine(ReadLine(first));
        for (size_t i = 0; i < tokens.size(); i++)
            names.AddString(String("Variable") + Variant(static_cast<int>(i) + 1).ToString());
    }
    if (labelsLine)
        for (const std::string& token : SplitLine(ReadLine(first + (namesLine ? 1 : 0))))
            labels.AddString(ImportTextTrimmed(token));
    // With firstLine 1, a names line and a labels line, data is 2, so 10 indexed lines hold 8
    // records. The maximum covers a firstLine beyond the end of the file.
    const int data = first + (namesLine ? 1 : 0) + (labelsLine ? 1 : 0);
    return std::max(0, static_cast<int>(lines.size()) - data);
}

void ImportText::ReadRecord(int n, Strings& values)
{
    const int line = firstLine - 1 + (namesLine ? 1 : 0) + (labelsLine ? 1 : 0) + n;
    if (n < 0 || line >= static_cast<int>(lines.size()))
        return;
    for (const std::string& token : SplitLine(ReadLine(line)))
    {
        // Only a token of exactly one character can be a mark: with "-" as the missing character,
        // "-" is emptied and "-5" is kept.
        const bool missing = token.size() == 1 && missingCharacters.FindChar(token[0]) >= 0;
        values.Add(missing ? "" : token.c_str());
    }
}

String ImportText::GetOptions() const
{
    // Must write the tokens in the order in which Open reads them. The default members give "1 1 0
    // 9 10 -"; the separators go out as numbers, since a blank used as separator would otherwise
    // be lost among the blanks between tokens.
    String options = Variant(firstLine).ToString() + " " + (namesLine ? "1" : "0") + " " + (labelsLine ? "1" : "0");
    options += " " + Variant(static_cast<int>(static_cast<signed char>(fieldSeparator))).ToString();
    options += " " + Variant(static_cast<int>(static_cast<signed char>(recordSeparator))).ToString();
    if (!missingCharacters.IsEmpty())
        options += " " + missingCharacters;
    return options;
}

namespace {

std::vector<std::unique_ptr<ImportTextField>> ImportTextFields(const Strings& names, const Strings& labels)
{
    std::vector<std::unique_ptr<ImportTextField>> fields;
    for (int i = 0; i < names.GetCount(); i++)
    {
        const String name = names.GetAt(i);
        // Only the field before is compared, without regard to case or accents: the columns Sport,
        // sport, Age, Sport give three fields, covering columns 0 to 1, 2 and 3.
        if (!fields.empty() && fields.back()->name.ToLowerNoAccents() == name.ToLowerNoAccents())
        {
            fields.back()->last = i;
            continue;
        }
        auto field = std::make_unique<ImportTextField>();
        field->name = name;
        // A merged field keeps the name and label of its first column; the name stands in where
        // the labels line is too short.
        field->label = i < labels.GetCount() ? labels.GetAt(i) : name;
        field->first = field->last = i;
        field->question.Reset(nullptr);
        fields.push_back(std::move(field));
    }
    return fields;
}

// The field's columns of a record, trimmed and joined with " ; ".
String ImportTextFieldValue(const ImportTextField& field, const Strings& record)
{
    String value;
    for (int column = field.first; column <= field.last; column++)
    {
        if (column > field.first)
            value += " ; ";
        // A record may have fewer tokens than the names line; its absent columns add no text.
        if (column < record.GetCount())
            value += ImportTextTrimmed(record.GetAt(column).GetText());
    }
    return value;
}

} // namespace

namespace {

// The evidence of every record settles the type, as for computed values.
void DecideImportTextType(ImportTextField& field)
{
    NewQuestion& made = field.question;
    made.dateEvidence = field.candidates.date;
    // Numeric evidence is capped at 2, so a count of 5 is passed on as 2.
    made.numberEvidence = field.candidates.numeric >= 2 ? 2 : field.candidates.numeric;
    made.closedEvidence = field.candidates.closed;
    made.codeEvidence = field.candidates.code;
    made.SetPositions(field.answers);
    made.DecideType(nullptr);
}

void ImportTextTakeModel(ImportTextField& field, const Survey& model)
{
    NewQuestion& made = field.question;
    const Question* former = model.FindQuestion(field.name);
    if (!former)
    {
        made.SetType(TypeNumeric);
        return;
    }
    made.SetType(former->GetType());
    // Categories and positions are taken over for closed questions only; for the others the type
    // is enough.
    if (former->IsClosed())
    {
        made.SetModalities(former->GetModalities());
        made.SetPositions(former->GetPositions());
    }
}

} // namespace

bool ImportTextSurvey(DBase& database, const Survey* model)
{
    ImportText engine;
    if (!engine.Open(database.GetSource(), database.GetParameters()))
        return false;
    Strings names;
    Strings labels;
    const int records = engine.ReadFields(names, labels);
    std::vector<std::unique_ptr<ImportTextField>> fields = ImportTextFields(names, labels);
    if (fields.empty())
        return false;
    if (model)
        for (auto& field : fields)
            ImportTextTakeModel(*field, *model);
    // The types are guessed over every record before any question is made.
    for (int n = 0; n < records && !model; n++)
    {
        Strings record;
        engine.ReadRecord(n, record);
        for (auto& field : fields)
        {
            const String value = ImportTextFieldValue(*field, record);
            if (value.IsEmpty())
                continue;
            field->question.GuessTypeFromValue(value, field->candidates);
            field->answers = std::max(field->answers, SplitDistinctTokens(value).GetCount());
        }
    }
    // The old content goes only after the file has been opened and its fields found, so the
    // failures above leave the database as it was.
    database.Clear();
    for (auto& field : fields)
    {
        NewQuestion& made = field->question;
        if (!model)
            DecideImportTextType(*field);
        Question* question = made.CreateQuestion(database);
        question->SetNameText(field->name);
        question->SetLabel(field->label);
        // Appended in field order to the cleared database, so that question f belongs to
        // fields[f]; the value loop below relies on this.
        database.InsertQuestion(question, database.GetQuestionCount());
    }
    database.SetRecordCount(records);
    for (int n = 0; n < records; n++)
    {
        Strings record;
        engine.ReadRecord(n, record);
        for (size_t f = 0; f < fields.size(); f++)
        {
            const String value = ImportTextFieldValue(*fields[f], record);
            if (!value.IsEmpty())
                database.GetQuestion(static_cast<int>(f))->SetValueText(n, value, -1);
        }
    }
    return true;
}
