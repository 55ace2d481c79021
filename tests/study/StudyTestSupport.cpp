/*
 * Doubles and helpers that let the study tests run without the program's real settings, sheet list
 * or printer. StudyEnvironment installs its own services and puts the earlier ones back when
 * destroyed, so a study should live within its lifetime. FakeSheets lists sheets by pointer, owns
 * in read those it made itself, and notes exports, renames and placed questions as texts that
 * tests can compare. Other helpers build a five-record database, cut the header off written bytes
 * and prepare an empty folder.
 */
#include "tests/study/StudyTestSupport.h"

#include "study/exports/SheetExportRequest.h"
#include "html/HtmlCharset.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "script/study/QuorinBasic.h"
#include "script/study/StudyScriptHooks.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace studytest
{

String FakeStudySettings::GetLanguageCode(int index) const
{
    if (index < 0 || index >= GetLanguageCount())
        return String();
    return String(codes[static_cast<size_t>(index)].c_str());
}

// An empty text from FormatNumber stays empty, so no lone percent sign appears.
String FakeStudySettings::FormatPercent(double value, int decimals) const
{
    String text = FormatNumber(value, decimals, true, false);
    return text.IsEmpty() ? text : text + "%";
}

String FakeStudySettings::MakeRelativePath(const String& path, const String& baseFolder) const
{
    if (baseFolder.IsEmpty())
        return path;
    String folder = baseFolder;
    // The slash keeps a neighbour out: with /etudes/a as base, /etudes/ab/logo.png must not count
    // as inside. An empty base has already returned, so there is a last character to read.
    if (folder[folder.GetLength() - 1] != '/')
        folder += "/";
    if (path.Left(folder.GetLength()) == folder)
        return path.MidToEnd(folder.GetLength());
    return path;
}

String FakeStudySettings::FindMediaFile(const String& path, const String& baseFolder) const
{
    // A rooted path comes back without a look at the disk, while another path gives an empty text
    // unless the file exists under the base folder.
    if (!path.IsEmpty() && path[0] == '/')
        return path;
    File inBase = File(path).MakeAbsolute(File(baseFolder));
    return inBase.Exists() ? String(inBase) : String();
}

Sheet* FakeSheets::FindByName(const String& name) const
{
    for (Sheet* sheet : sheets)
        if (sheet->name.Compare(name, false) == 0)
            return sheet;
    return nullptr;
}

bool FakeSheets::Contains(const Sheet* sheet) const
{
    for (const Sheet* own : sheets)
        if (own == sheet)
            return true;
    return false;
}

// Nothing but the names is written, so a sheet's kind and marks do not come back on reading.
void FakeSheets::WriteProperties(PropertyOutputStream& stream) const
{
    stream.BeginSection("Vues");
    for (const Sheet* sheet : sheets)
        stream.WriteString("Feuille", sheet->name);
    stream.EndSection();
}

// Returns false without reading when the stream is at another section. The sheets read are added
// after those already in the list, and NextLine ends the loop by returning true.
bool FakeSheets::ReadProperties(PropertyInputStream& stream)
{
    if (!stream.IsSection("Vues"))
        return false;
    while (!stream.NextLine())
    {
        String name;
        if (stream.GetString("Feuille", name))
        {
            // read owns the sheet and sheets gets its address, which stays valid when read grows,
            // because the vector moves the unique pointers and not the sheets.
            read.push_back(std::make_unique<Sheet>(name.GetText(), false));
            sheets.push_back(read.back().get());
        }
    }
    return true;
}

void FakeSheets::WriteXML(XMLPropertyWriter& writer) const
{
    writer.BeginElement("views");
    for (const Sheet* sheet : sheets)
        writer.WriteText("feuille", sheet->name);
    writer.EndElement();
}

bool FakeSheets::ReadXML(XMLPropertyReader& reader)
{
    if (!reader.EnterElement("views"))
        return false;
    // The closing of the element is checked both before and after a node is read, so the loop
    // stops wherever it is met.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String name;
        if (reader.GetText("feuille", name))
        {
            read.push_back(std::make_unique<Sheet>(name.GetText(), false));
            sheets.push_back(read.back().get());
        }
        reader.SkipElement();
    }
    return true;
}

void FakeSheets::RenameVariable(const String& oldName, const String& newName)
{
    renames.push_back(ToStdString(oldName) + ">" + ToStdString(newName));
}

void FakeSheets::ToXMLText(String& out) const
{
    for (const Sheet* sheet : sheets)
        out += sheet->name + ";";
}

bool FakeSheets::FromXMLText(const String& text)
{
    // The real list reads its sheets anew; the double keeps its own and
    // records the text it was given back.
    rebound.push_back(ToStdString(text));
    return true;
}

// Column i of a row goes to lists[i]. A row of two texts with three lists adds to the first two
// and leaves the third as it was.
void FakeSheets::AddTranslatableTexts(std::vector<Strings>& lists) const
{
    for (const std::vector<std::string>& row : texts)
        for (size_t i = 0; i < lists.size() && i < row.size(); i++)
            lists[i].Add(row[i].c_str());
}

void FakeSheets::SetKind(Sheet& sheet, int kind)
{
    sheet.kind = kind;
    sheet.form = kind >= 4;
}

void FakeSheets::RemoveSheet(Sheet* sheet)
{
    // The pointer leaves the list before the sheet is destroyed. A sheet lent by a test is not in
    // read, so it is taken off the list but not deleted.
    std::erase(sheets, sheet);
    std::erase_if(read, [sheet](const std::unique_ptr<Sheet>& owned) { return owned.get() == sheet; });
}

// Numbers count from 1: with the styles 2:A and 2:B, kind 2 and name B give 2. An unknown style
// gives 1, the same number as the first.
int FakeSheets::FindStyleNumber(int kind, const String& name) const
{
    const std::string key = std::to_string(kind) + ":" + ToStdString(name);
    for (std::size_t i = 0; i < styles.size(); i++)
        if (styles[i] == key)
            return static_cast<int>(i) + 1;
    return 1;
}

namespace
{

std::string DescribeExportRequest(const SheetExportRequest& r)
{
    std::string base = ToStdString(r.baseFile);
    // Keeps the file name alone, so the expected texts do not depend on the test's folder. Without
    // a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    base = base.substr(base.find_last_of('/') + 1);
    std::string text = std::to_string(r.kind) + "|";
    for (bool on : r.switches)
        text += on ? "1" : "0";
    return text + "|" + base + "|" + ToStdString(r.prefix) + "|" + ToStdString(r.title) + "|" + std::to_string(r.observation) +
           "|" + std::to_string(r.page);
}

} // namespace

void FakeSheets::WriteExport(Sheet& sheet, const SheetExportRequest& request, Strings& names, Strings& values)
{
    const std::string text = ToStdString(sheet.name) + ":" + DescribeExportRequest(request);
    exports.push_back(text);
    charsets.push_back(ToStdString(GetHtmlCharset()));
    names.AddString(String(text.c_str()));
    values.AddString(request.baseFile);
}

// The whole list makes one entry, such as list,A,B: followed by the request, and not one per
// sheet.
void FakeSheets::WriteListExport(const std::vector<Sheet*>& list, const SheetExportRequest& request, Strings& names,
                                 Strings& values)
{
    std::string text = "list";
    for (const Sheet* sheet : list)
        text += "," + ToStdString(sheet->name);
    text += ":" + DescribeExportRequest(request);
    exports.push_back(text);
    names.AddString(String(text.c_str()));
    values.AddString(request.baseFile);
}

Sheet* FakeSheets::AppendSheet(int kind)
{
    read.push_back(std::make_unique<Sheet>("Nouvelle", kind >= 4));
    read.back()->kind = kind;
    sheets.push_back(read.back().get());
    return sheets.back();
}

void FakeSheets::AddObjects(Sheet&, const std::vector<Question*>& questions)
{
    for (const Question* question : questions)
        placed.push_back("object:" + ToStdString(question->GetName(false)));
}

void FakeSheets::AddQuestions(Sheet&, const std::vector<Question*>& questions, bool grouping)
{
    for (const Question* question : questions)
        placed.push_back("question:" + ToStdString(question->GetName(false)) + (grouping ? "+group" : ""));
}

// Notes one entry for the questions together, as in group:Q1*Q2, where AddObjects notes one for
// each question.
void FakeSheets::AddGroupObject(Sheet&, const std::vector<Question*>& questions)
{
    std::string names;
    for (const Question* question : questions)
        names += (names.empty() ? "" : "*") + ToStdString(question->GetName(false));
    placed.push_back("group:" + names);
}

// A null sheet stands for the whole list.
void FakeSheets::SetModified(Sheet* sheet, bool modified)
{
    if (sheet)
        sheet->modified = modified;
    else
        for (Sheet* own : sheets)
            own->modified = modified;
}

FakeSheets& Sheets(Study& study)
{
    // The cast is unchecked: it holds for a study whose sheet list was made by the factory of a
    // StudyEnvironment.
    return *static_cast<FakeSheets*>(study.sheets.get());
}

bool FakePrinter::PrintSheet(Sheet& sheet, int, int, bool continuation)
{
    printed.push_back(ToStdString(sheet.name));
    continuations.push_back(continuation);
    // The sheet is recorded first, so the refused one counts too: with cancelAt 2 the second call
    // returns false and the others true. With 0 nothing is refused.
    return cancelAt == 0 || static_cast<int>(printed.size()) != cancelAt;
}

StudyEnvironment::StudyEnvironment()
    : previousSettings(Service<StudySettings>::Install(&settings)),
      previousParts(Service<StudyPartsFactory>::Install(&parts)),
      previousPrinter(Service<SheetPrinter>::Install(&printer))
{
    QuorinBasic::InitializeTables();
    Service<ScriptHooks>::Install(&GetStudyScriptHooks());
    SetDecimalChars('.', '.');
}

StudyEnvironment::~StudyEnvironment()
{
    // The installed addresses are those of members about to be destroyed, so the earlier services
    // must be back before that.
    Service<StudySettings>::Install(previousSettings);
    Service<StudyPartsFactory>::Install(previousParts);
    Service<SheetPrinter>::Install(previousPrinter);
}

std::unique_ptr<DBase> MakeDatabase(const String& questionnairePath)
{
    auto database = std::make_unique<DBase>(File(questionnairePath), "test");
    database->SetDatabaseFile(File(questionnairePath));
    database->SetRecordCount(5);
    Question* q1 = AddQuestion(*database, TypeClosed, "Q1", "a;b;c");
    Question* q2 = AddQuestion(*database, TypeClosed, "Q2", "a;b");
    Question* age = AddQuestion(*database, TypeNumeric, "Age");
    // One value per record, in record order. The samples tests rest on them: Q1 = 1 finds records
    // 0 and 1, and Q1 = 2 finds record 2.
    SetCodes(*q1, {1, 1, 2, 3, 0});
    SetCodes(*q2, {1, 2, 2, 1, 1});
    SetNumbers(*age, {20, 35, 32767, 50, 17});
    return database;
}

std::string KeyedBody(const String& bytes)
{
    std::string all = ToStdString(bytes);
    // The first line is skipped with its two end characters; bytes without a line end come back
    // whole.
    size_t end = all.find("\r\n");
    return end == std::string::npos ? all : all.substr(end + 2);
}

std::string XMLBody(const String& bytes)
{
    std::string all = ToStdString(bytes);
    size_t end = all.find("?>\r\n");
    return end == std::string::npos ? all : all.substr(end + 4);
}

std::string TestFolder(const char* name)
{
    // ctest runs every test in a process of its own, in parallel: each test
    // empties and fills a folder of its own.
    std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / name;
    // Outside a running test there is no test info, and the folder then ends with the bare name.
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        folder /= std::string(test->test_suite_name()) + "." + test->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

namespace
{

// The destructor notes the closing, so a finished wait leaves its open, text and close steps in
// order. The window writes into the recorder's own list by reference and must not outlive it.
class RecordedWindow : public CopyWaitWindow
{
public:
    explicit RecordedWindow(std::vector<std::string>& steps) : steps(steps) {}
    ~RecordedWindow() override { steps.push_back("close"); }
    void SetText(const String& text) override { steps.push_back("text:" + ToStdString(text.ToUTF8())); }

private:
    std::vector<std::string>& steps;
};

} // namespace

RecordedCopyWait::RecordedCopyWait() : installed(this) {}

std::unique_ptr<CopyWaitWindow> RecordedCopyWait::Open(const String& title)
{
    steps.push_back("open:" + ToStdString(title.ToUTF8()));
    return std::make_unique<RecordedWindow>(steps);
}

} // namespace studytest
