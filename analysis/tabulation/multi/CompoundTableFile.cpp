/*
 * Turns the shared set of compound tables into one byte string and back, and keeps that set
 * matched to the open survey. Writing appends the fields in a fixed order; reading takes them in
 * the same order through a bounds-checked cursor, because a record carries no length of its own.
 * The tables read are built aside and handed to the set only once all of them have been accepted.
 * EnsureCompoundTables compares the survey name stored in the set with the open one to decide on a
 * load, while loading and saving both work on the set returned by CompoundTables().
 */
#include "analysis/tabulation/multi/CompoundTableFile.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/selection/FilterRecordBytes.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstring>

namespace quorin
{

namespace
{

using answer_layout::LoadInt32;
using answer_layout::StoreInt32;

void PutInt(std::string& out, std::int32_t value)
{
    unsigned char bytes[4];
    StoreInt32(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// A text cut to the field; a text that fills it has no terminating zero.
void PutText(std::string& out, const std::string& text)
{
    // Cutting before padding makes each field exactly 256 bytes: "Age" becomes 3 letters and 253
    // zeros.
    std::string field = text.substr(0, CompoundTextBytes);
    field.resize(CompoundTextBytes, '\0');
    out += field;
}

void PutLine(std::string& out, const CompoundLine& line)
{
    PutInt(out, static_cast<std::int32_t>(line.kind));
    PutInt(out, static_cast<std::int32_t>(line.bold));
    PutText(out, line.title);
    switch (line.kind)
    {
    case LineCategory:
        PutInt(out, line.question);
        PutInt(out, line.category);
        break;
    case LineStratum: PutInt(out, line.stratum); break;
    case LineProfile: out += WriteFilterRecordBytes(line.profile); break;
    case LineCumulated:
    {
        // The count written is the capped one, so it agrees with the number of values after it and
        // stays within the limit ReadLine accepts.
        const std::size_t n = std::min(line.questions.size(), static_cast<std::size_t>(MaximumCumulatedQuestions));
        PutInt(out, static_cast<std::int32_t>(n));
        for (std::size_t i = 0; i < n; i++)
            PutInt(out, line.questions[i]);
        break;
    }
    case LineOtherSurvey: PutText(out, line.otherSurvey); break;
    case LineFixedValues:
    {
        const std::size_t n = std::min(line.values.size(), static_cast<std::size_t>(MaximumFixedValues));
        PutInt(out, static_cast<std::int32_t>(n));
        for (std::size_t i = 0; i < n; i++)
            PutInt(out, line.values[i]);
        break;
    }
    // Kinds 1, 4, 5 and 6 carry nothing beyond kind, bold and title.
    default: break;
    }
}

// Reads forward through the bytes; every read past the end fails and the
// reader stays failed.
class FieldReader
{
public:
    FieldReader(const unsigned char* bytes, std::size_t size) : bytes(bytes), size(size) {}

    bool Int(std::int32_t& value)
    {
        if (!Take(4))
            return false;
        // Take has already moved the position past the number, so it starts 4 bytes back.
        value = LoadInt32(bytes + position - 4);
        return true;
    }
    bool Text(std::string& text)
    {
        if (!Take(CompoundTextBytes))
            return false;
        const unsigned char* field = bytes + position - CompoundTextBytes;
        const void* zero = std::memchr(field, 0, CompoundTextBytes);
        const std::size_t length =
            zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - field) : CompoundTextBytes;
        text.assign(reinterpret_cast<const char*>(field), length);
        return true;
    }
    const unsigned char* Block(std::size_t count)
    {
        return Take(count) ? bytes + position - count : nullptr;
    }

private:
    bool Take(std::size_t count)
    {
        // position never exceeds size, so this subtraction cannot wrap, whereas position + count
        // could overflow. With size 10 and position 8, a read of 4 fails because 2 < 4, and the
        // flag then refuses even a read of 1.
        if (failed || size - position < count)
        {
            failed = true;
            return false;
        }
        position += count;
        return true;
    }

    const unsigned char* bytes;
    std::size_t size;
    std::size_t position = 0;
    bool failed = false;
};

// An index outside the questionnaire becomes -1 instead of making the file damaged: with 20
// questions, 19 is kept and 20 gives -1.
int KnownQuestion(std::int32_t q, int questionCount) { return q >= 0 && q < questionCount ? q : -1; }

// A questionCount of -1 marks the numbers as plain values, kept as read; otherwise each one is a
// question index checked by KnownQuestion. A count of 0 is accepted and gives an empty list.
bool ReadCountedInts(FieldReader& in, int limit, std::vector<int>& out, int questionCount)
{
    std::int32_t n = 0;
    if (!in.Int(n) || n < 0 || n > limit)
        return false;
    out.clear();
    for (std::int32_t i = 0; i < n; i++)
    {
        std::int32_t v = 0;
        if (!in.Int(v))
            return false;
        out.push_back(questionCount >= 0 ? KnownQuestion(v, questionCount) : v);
    }
    return true;
}

bool ReadLine(FieldReader& in, int questionCount, CompoundLine& line)
{
    std::int32_t kind = 0;
    std::int32_t bold = 0;
    // The conditions run left to right, which is also the order of the fields in the file. On
    // failure the line may be half filled, which is harmless because the caller drops the whole
    // table list.
    if (!in.Int(kind) || kind < 0 || kind >= static_cast<std::int32_t>(CompoundLineKindCount) || !in.Int(bold) ||
        !in.Text(line.title))
        return false;
    line.kind = static_cast<std::uint32_t>(kind);
    line.bold = static_cast<std::uint32_t>(bold);
    switch (line.kind)
    {
    case LineCategory:
    {
        std::int32_t question = 0;
        if (!in.Int(question) || !in.Int(line.category))
            return false;
        line.question = KnownQuestion(question, questionCount);
        return true;
    }
    case LineStratum: return in.Int(line.stratum);
    case LineProfile:
    {
        const unsigned char* block = in.Block(FilterRecordBytes);
        if (!block || !ReadFilterRecordBytes(block, FilterRecordBytes, line.profile))
            return false;
        // Conditions on questions past the end lose their question but stay in the profile;
        // negative indexes are kept as read.
        for (FilterCondition& condition : line.profile.conditions)
            if (condition.Variable >= questionCount)
                condition.Variable = -1;
        return true;
    }
    case LineCumulated: return ReadCountedInts(in, MaximumCumulatedQuestions, line.questions, questionCount);
    case LineOtherSurvey: return in.Text(line.otherSurvey);
    case LineFixedValues: return ReadCountedInts(in, MaximumFixedValues, line.values, -1);
    default: return true;
    }
}

bool ReadTable(FieldReader& in, int questionCount, CompoundTable& table)
{
    std::int32_t column = 0;
    std::int32_t lines = 0;
    // The line count is checked before the resize below, so a corrupt number cannot ask for more
    // than 1000 lines.
    if (!in.Int(column) || !in.Int(lines) || lines < 1 || lines > MaximumCompoundLines || !in.Text(table.name))
        return false;
    table.columnQuestion = KnownQuestion(column, questionCount);
    table.lines.resize(static_cast<std::size_t>(lines));
    for (CompoundLine& line : table.lines)
        if (!ReadLine(in, questionCount, line))
            return false;
    return true;
}

void ShowDamagedMessage()
{
    // Static, so the characters passed to the message stay valid after this function returns,
    // until the next call.
    static std::string text;
    text = FrenchText("Le fichier des tableaux composés est endommagé.");
    ShowShellMessage(0, text.c_str(), {}, MessageIcon::Warning);
}

} // namespace

std::string WriteCompoundTableBytes(const CompoundTableSet& set)
{
    std::string out;
    const std::size_t n = std::min(set.tables.size(), static_cast<std::size_t>(MaximumCompoundTables));
    PutInt(out, CompoundFileMark);
    PutInt(out, static_cast<std::int32_t>(n));
    for (std::size_t t = 0; t < n; t++)
    {
        const CompoundTable& table = set.tables[t];
        PutInt(out, table.columnQuestion);
        PutInt(out, static_cast<std::int32_t>(table.lines.size()));
        PutText(out, table.name);
        for (const CompoundLine& line : table.lines)
            PutLine(out, line);
    }
    return out;
}

CompoundFileRead ReadCompoundTableBytes(const unsigned char* bytes, std::size_t size, int questionCount,
                                        CompoundTableSet& set)
{
    FieldReader in(bytes, size);
    std::int32_t mark = 0;
    std::int32_t count = 0;
    if (!in.Int(mark) || mark != CompoundFileMark || !in.Int(count) || count < 0 || count > MaximumCompoundTables)
        return CompoundFileRead::Damaged;
    // The count is at most 100 here. A local list keeps set untouched when a later table proves
    // damaged.
    std::vector<CompoundTable> tables(static_cast<std::size_t>(count));
    for (CompoundTable& table : tables)
        if (!ReadTable(in, questionCount, table))
            return CompoundFileRead::Damaged;
    set.tables = std::move(tables);
    set.current = set.tables.empty() ? -1 : 0;
    set.currentLine = 0;
    return CompoundFileRead::Read;
}

std::string CompoundTableFilePath(const std::string& questionnairePath)
{
    return WithExtension(questionnairePath, ".tc");
}

int LoadCompoundTables(const std::string& path)
{
    CompoundTableSet& set = CompoundTables();
    // Emptied before the file is looked at, so a missing, unreadable or damaged file cannot leave
    // the previous survey's tables in place.
    set.tables.clear();
    set.current = -1;
    set.currentLine = 0;
    std::string bytes;
    if (!PathExists(path) || !ReadWholeFile(path, bytes))
        return 0;
    const CompoundFileRead read = ReadCompoundTableBytes(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                         bytes.size(), EngineSurvey().QuestionCount(), set);
    if (read == CompoundFileRead::Damaged)
    {
        ShowDamagedMessage();
        return 0;
    }
    return 1;
}

bool SaveCompoundTables(const std::string& path)
{
    if (ReplaceFileDurably(path, WriteCompoundTableBytes(CompoundTables())))
        return true;
    static std::string text;
    text = FrenchText("Le fichier # n'a pas pu être enregistré.");
    ShowShellMessage(0, text.c_str(), {path}, MessageIcon::Warning);
    return false;
}

bool EnsureCompoundTables()
{
    CompoundTableSet& set = CompoundTables();
    const std::string& survey = EngineSurvey().surveyFileName;
    // The name is recorded before the load, so the set belongs to this survey even when there is
    // no file. A set that is still empty is read again at the next call, which picks up a file
    // that has appeared since.
    if (set.survey != survey)
    {
        set.survey = survey;
        (void)LoadCompoundTables(CompoundTableFilePath(survey));
    }
    else if (set.tables.empty())
        (void)LoadCompoundTables(CompoundTableFilePath(survey));
    return !set.tables.empty();
}

} // namespace quorin
