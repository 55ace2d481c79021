#pragma once

#include "core/Service.h"
#include "study/online/CopyWaitWindows.h"

#include "tests/support/SurveyAnswers.h"

#include "core/text/Strings.h"
#include "core/text/StdString.h"
#include "study/StudyServices.h"
#include "study/StudySettings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DBase;
class PropertyInputStream;
class PropertyOutputStream;
class XMLPropertyReader;
class XMLPropertyWriter;
class Question;
class Survey;

// A page as the study sees it; the sheets layer defines the real one.
class Sheet
{
public:
    Sheet(const char* name, bool form) : name(name), form(form) {}
    String name;
    bool form;
    bool modified = false;
    int kind = 0;
};

namespace studytest
{

// The program's settings as a test sets them: the languages FR EN DE PO ES,
// the interface in French, two value decimals, one percent decimal.
class FakeStudySettings : public StudySettings
{
public:
    int GetLanguageCount() const override { return static_cast<int>(codes.size()); }
    String GetLanguageCode(int index) const override;
    int GetLanguageIndex() const override { return current; }
    String GetCurrentLanguageCode() const override { return GetLanguageCode(current); }
    bool UsesDefaultLanguage() const override { return useDefault; }
    int GetDefaultLanguageIndex() const override { return defaultIndex; }
    void SelectLanguages(const String& code) override { selected.push_back(ToStdString(code)); }
    void SetSurveyTextLanguage(const String& code) override { surveyTextLanguage = ToStdString(code); }
    int GetValueDecimals() const override { return 2; }
    int GetPercentDecimals() const override { return 1; }
    bool GetThousandsSeparator() const override { return false; }
    String FormatPercent(double value, int decimals) const override;
    bool UsesXMLFormat() const override { return xmlFormat; }
    // Relative to the base folder when the path lies in it; else unchanged.
    String MakeRelativePath(const String& path, const String& baseFolder) const override;
    // A rooted path kept; else the base folder's file when it exists.
    String FindMediaFile(const String& path, const String& baseFolder) const override;
    // The data files a test placed, by name.
    String FindLanguageFile(const String& name) const override
    {
        const auto found = languageFiles.find(ToStdString(name));
        return found == languageFiles.end() ? String() : String(found->second.c_str());
    }

    std::vector<std::string> codes = {"FR", "EN", "DE", "PO", "ES"};
    int current = 0;
    bool useDefault = false;
    int defaultIndex = -1;
    bool xmlFormat = false;
    std::vector<std::string> selected;
    std::string surveyTextLanguage;
    std::map<std::string, std::string> languageFiles;
};

// Sheets held by name; the study owns the list, the test the sheets.
class FakeSheets : public StudySheets
{
public:
    void DeleteAll() override { sheets.clear(); }
    int GetCount() const override { return static_cast<int>(sheets.size()); }
    Sheet* GetAt(int index) const override { return sheets[static_cast<size_t>(index)]; }
    Sheet* FindByName(const String& name) const override;
    bool Contains(const Sheet* sheet) const override;
    String GetName(const Sheet* sheet) const override { return sheet->name; }
    bool IsForm(const Sheet* sheet) const override { return sheet->form; }
    void Invalidate(bool samplesOnly) override { samplesOnly ? samplesInvalidated++ : allInvalidated++; }
    void SetModified(Sheet* sheet, bool modified) override;
    void CollectFiles(Strings&, std::int64_t&) const override {}
    void CollectWebFiles(Strings& files, std::int64_t&) const override
    {
        for (const std::string& file : webFiles)
            files.AddString(String(file.c_str()));
    }
    // Section "Vues" and element "views": one "Feuille" per sheet name.
    void WriteProperties(PropertyOutputStream& stream) const override;
    bool ReadProperties(PropertyInputStream& stream) override;
    void WriteXML(XMLPropertyWriter& writer) const override;
    bool ReadXML(XMLPropertyReader& reader) override;
    void RenameVariable(const String& oldName, const String& newName) override;
    void ToXMLText(String& out) const override;
    bool FromXMLText(const String& text) override;
    void AddTranslatableTexts(std::vector<Strings>& lists) const override;
    // Making sheets: each placing step is recorded as "object:Q1",
    // "question:Q1" (with "+group" when grouped) or "group:Q1*Q2".
    Sheet* AppendSheet(int kind) override;
    int GetKind(const Sheet* sheet) const override { return sheet->kind; }
    void AddObjects(Sheet&, const std::vector<Question*>& questions) override;
    void AddQuestions(Sheet&, const std::vector<Question*>& questions, bool grouping) override;
    void AddGroupObject(Sheet&, const std::vector<Question*>& questions) override;
    void RefreshObjects(Sheet&) override { refreshed++; }
    void ApplyTranslations(const std::vector<Strings>& lists) override { translations = lists; }
    // Stages and exports.
    Sheet* GetCurrentViewSheet() const override { return currentView; }
    Sheet* GetCurrentFormSheet() const override { return currentForm; }
    void SetKind(Sheet& sheet, int kind) override;
    void RemoveSheet(Sheet* sheet) override;
    int FindStyleNumber(int kind, const String& name) const override;
    // Each write is recorded as "kind|switches|base|prefix|title|observation|page"
    // (the base without its folder) and adds one entry named after it.
    void WriteExport(Sheet& sheet, const SheetExportRequest& request, Strings& names, Strings& values) override;
    void WriteListExport(const std::vector<Sheet*>& list, const SheetExportRequest& request, Strings& names,
                         Strings& values) override;

    std::vector<Sheet*> sheets;
    // The sheets that reading made.
    std::vector<std::unique_ptr<Sheet>> read;
    std::vector<std::string> renames;
    std::vector<std::string> rebound;
    std::vector<std::string> placed;
    int refreshed = 0;
    Sheet* currentView = nullptr;
    Sheet* currentForm = nullptr;
    // Style names by number for FindStyleNumber, as "kind:name".
    std::vector<std::string> styles;
    std::vector<std::string> exports;
    // The files the sheets' actions open as web pages.
    std::vector<std::string> webFiles;
    // The HTML character set in force at each write.
    std::vector<std::string> charsets;
    // Rows of translatable texts, one entry per language.
    std::vector<std::vector<std::string>> texts;
    int samplesInvalidated = 0;
    int allInvalidated = 0;
    std::vector<Strings> translations;
};

// Gives every new study a FakeSheets (reachable through Sheets()).
class FakeParts : public StudyPartsFactory
{
public:
    std::unique_ptr<StudySheets> MakeSheets(Study&) override { return std::make_unique<FakeSheets>(); }
    std::unique_ptr<StudyMedias> MakeMedias(Study&) override { return std::make_unique<StudyMedias>(); }
    std::unique_ptr<StudyCellFormats> MakeCellFormats(Study&) override { return nullptr; }
};

FakeSheets& Sheets(Study& study);

// Records each printed sheet; the user cancels during the print numbered cancelAt (from 1).
class FakePrinter : public SheetPrinter
{
public:
    bool PrintSheet(Sheet& sheet, int firstPage, int lastPage, bool continuation) override;
    void ResetPageCounter() override { resets++; }

    std::vector<std::string> printed;
    std::vector<bool> continuations;
    int cancelAt = 0;
    int resets = 0;
};

// The settings, script hooks, parts and printer installed for one test, with
// '.' as the decimal point.
class StudyEnvironment
{
public:
    StudyEnvironment();
    ~StudyEnvironment();

    FakeStudySettings settings;
    FakeParts parts;
    FakePrinter printer;

private:
    StudySettings* previousSettings;
    StudyPartsFactory* previousParts;
    SheetPrinter* previousPrinter;
};

// A question of the given type appended to the survey.

// A database of five records: Q1 closed "a;b;c" 1 1 2 3 0, Q2 closed "a;b"
// 1 2 2 1 1, Age numeric 20 35 missing 50 17.
std::unique_ptr<DBase> MakeDatabase(const String& questionnairePath);

// The texts written by a keyed writer after its version line.
std::string KeyedBody(const String& bytes);
// The texts written by an XML writer after its declaration.
std::string XMLBody(const String& bytes);

// A folder under the build's test output, emptied first.
std::string TestFolder(const char* name);

// The copy wait windows opened while it lives, as "open:title", "text:line"
// and "close" steps (UTF-8).
class RecordedCopyWait : public CopyWaitWindows
{
public:
    RecordedCopyWait();
    std::unique_ptr<CopyWaitWindow> Open(const String& title) override;

    std::vector<std::string> steps;

private:
    ScopedService<CopyWaitWindows> installed;
};

} // namespace studytest
