#pragma once

#include "core/text/Strings.h"

#include <cstdint>
#include <memory>
#include <vector>

// What a study owns or calls that lies above it (sheets, media, printing,
// result cells, URL reading). The layers above implement these interfaces
// and each program installs the factory and services at start-up
// (core/Service.h); tests install doubles.

class PropertyInputStream;
class PropertyOutputStream;
class XMLPropertyReader;
class XMLPropertyWriter;
class Question;
class ResultCell; // a cell of a result table (objects)
class Sheet;      // one page of a study (sheets)
class Study;
struct SheetExportRequest;

// The sheets of one study, owned by it.
class StudySheets
{
public:
    virtual ~StudySheets() = default;
    virtual void DeleteAll() = 0;
    virtual int GetCount() const = 0;
    virtual Sheet* GetAt(int index) const = 0;
    // Compared ignoring case and accents; null when none.
    virtual Sheet* FindByName(const String& name) const = 0;
    virtual bool Contains(const Sheet* sheet) const = 0;
    virtual String GetName(const Sheet* sheet) const = 0;
    // Printed forms and screen forms.
    virtual bool IsForm(const Sheet* sheet) const = 0;
    // Marks objects for recomputation: with samplesOnly, those that depend on samples.
    virtual void Invalidate(bool samplesOnly) = 0;
    // The modified flag of one sheet, or (null) cleared on every sheet.
    virtual void SetModified(Sheet* sheet, bool modified) = 0;
    // Adds the existing files the sheets use that are not listed yet.
    virtual void CollectFiles(Strings& files, std::int64_t& total) const = 0;
    // Adds the files the sheets' objects open as web pages (their actions),
    // which a publication sends beside the pages.
    virtual void CollectWebFiles(Strings& /*files*/, std::int64_t& /*total*/) const {}

    // The study files: the keyed section "Vues" (the sheets, the current view
    // and form), and the XML elements "views" and "forms". The readers are
    // called on every section or element that the study does not know and
    // return true when it was theirs (then they have read it whole).
    virtual void WriteProperties(PropertyOutputStream&) const {}
    virtual bool ReadProperties(PropertyInputStream&) { return false; }
    virtual void WriteXML(XMLPropertyWriter&) const {}
    virtual bool ReadXML(XMLPropertyReader&) { return false; }
    // Older study files: the forms' transactions option (kinds 4 and 5).
    virtual void SetFormTransactions(bool) {}

    // Survey changes: every object that names the question names the new name.
    virtual void RenameVariable(const String& /*oldName*/, const String& /*newName*/) {}
    // The whole list as XML text and back (a new survey binds by name).
    virtual void ToXMLText(String&) const {}
    virtual bool FromXMLText(const String&) { return false; }
    // Before the question takes its new categories: each sheet's own update.
    virtual void ChangeModalities(Question&, const Strings& /*newLabels*/) {}

    // The sheet an opened study shows first: the current view, else the
    // current form, else the first sheet; null when there is none.
    virtual Sheet* GetStartSheet() const { return GetCount() > 0 ? GetAt(0) : nullptr; }

    // Making a sheet, step by step (Study::CreateSheet holds the order).
    // Kinds: 0 page, 1 tables, 2 graph, 3 tree, 4 printed form, 5 screen form.
    // A new sheet of the kind with a default name, appended; null when none
    // can be made.
    virtual Sheet* AppendSheet(int /*kind*/) { return nullptr; }
    virtual int GetKind(const Sheet*) const { return 0; }
    // The style sheet of that number among the program's style sheets of the
    // kind (else number 1, else 0), every setting group but the first and
    // the third; then, when not 0, bits 0 and 1 of the options on the
    // default result and group cards.
    virtual void ApplyStyle(Sheet&, int /*styleNumber*/, int /*optionBits*/) {}
    // The sheet's settings from an XML text (with its declaration).
    virtual void ReadSettingsXML(Sheet&, const String& /*xml*/) {}
    // A form: every top element of the questionnaire's form description.
    virtual void ReadFormDescription(Sheet&) {}
    // A tree: its root node.
    virtual void MakeRootNode(Sheet&) {}
    // The questions as one object each (pages and graphs), as questions
    // (gathered by group on forms or with the grouping option), or all as
    // one object.
    virtual void AddObjects(Sheet&, const std::vector<Question*>&) {}
    virtual void AddQuestions(Sheet&, const std::vector<Question*>&, bool /*grouping*/) {}
    virtual void AddGroupObject(Sheet&, const std::vector<Question*>&) {}
    // Every top element of the XML text as an object.
    virtual void AddObjectsXML(Sheet&, const String& /*xml*/) {}
    // Entry objects reloaded from their questions (forms), recalculation,
    // every object selected, and with layOut the objects arranged.
    virtual void FinishNewSheet(Sheet&, bool /*layOut*/) {}
    // Every object marked for a new layout.
    virtual void RefreshObjects(Sheet&) {}
    // The sheet's remembered window place forgotten: its next view opens at
    // the default place.
    virtual void ForgetViewPlace(Sheet&) {}

    // Exports: appends every translatable text, one entry per language list.
    virtual void AddTranslatableTexts(std::vector<Strings>& /*lists*/) const {}

    // On-line collection: the texts of an imported translation table, one
    // list per language of the program (the first language's list is the
    // key), taken by every text whose first-language text is listed.
    virtual void ApplyTranslations(const std::vector<Strings>& /*lists*/) {}
    // Work stages, document commands and exports by observation.
    // The remembered current view and current form (null when none).
    virtual Sheet* GetCurrentViewSheet() const { return nullptr; }
    virtual Sheet* GetCurrentFormSheet() const { return nullptr; }
    // The sheet takes the kind with the default style of that kind.
    virtual void SetKind(Sheet&, int /*kind*/) {}
    // Takes the sheet out of the list and deletes it.
    virtual void RemoveSheet(Sheet*) {}
    // A copy of the model appended (content, kind, a new identifier, the
    // name made unique among the sheets of its kind); null when none is made.
    virtual Sheet* AppendCopy(Sheet& /*model*/, const String& /*name*/) { return nullptr; }
    // The page "Détail du groupe" (made when absent), emptied, filled with
    // the questions the survey knows and opened; null when none is made.
    virtual Sheet* ShowGroupDetail(const Strings& /*questions*/) { return nullptr; }
    // The number (as ApplyStyle takes it) of the program's style sheet of
    // the kind with that name; 1 when none has it.
    virtual int FindStyleNumber(int /*kind*/, const String& /*name*/) const { return 1; }
    // The sheet writers: each written file appends one name and one value
    // (its path) to the lists; a file that cannot be written adds nothing.
    virtual void WriteExport(Sheet&, const SheetExportRequest&, Strings& /*names*/, Strings& /*values*/) {}
    // Several sheets written as a whole by the list's own writers.
    virtual void WriteListExport(const std::vector<Sheet*>&, const SheetExportRequest&, Strings& /*names*/,
                                 Strings& /*values*/)
    {
    }
};

// The study's media list, owned by it.
class StudyMedias
{
public:
    virtual ~StudyMedias() = default;
};

// The conditional cell formats of a study or of an object.
class StudyCellFormats
{
public:
    virtual ~StudyCellFormats() = default;
    virtual bool IsEmpty() const = 0;
    // The style text of the first format that applies; false when none does.
    virtual bool FindStyle(const ResultCell& cell, int context, int rows, String& style) const = 0;

    // The study files: "FormatsTableur" and "spreadsheetformats". The
    // readers return true when the line or element was theirs.
    virtual void WriteProperties(PropertyOutputStream&) const {}
    virtual bool ReadProperties(PropertyInputStream&) { return false; }
    virtual void WriteXML(XMLPropertyWriter&) const {}
    virtual bool ReadXML(XMLPropertyReader&) { return false; }
};

// Makes the parts above for each new study.
class StudyPartsFactory
{
public:
    virtual ~StudyPartsFactory() = default;
    virtual std::unique_ptr<StudySheets> MakeSheets(Study& study) = 0;
    virtual std::unique_ptr<StudyMedias> MakeMedias(Study& study) = 0;
    virtual std::unique_ptr<StudyCellFormats> MakeCellFormats(Study& study) = 0;
};

// Printing of sheets with one page counter across a report.
class SheetPrinter
{
public:
    virtual ~SheetPrinter() = default;
    // Pages first to last (-1, -1: all), continuing the running job and page
    // counter when asked; false when the user cancelled.
    [[nodiscard]] virtual bool PrintSheet(Sheet& sheet, int firstPage, int lastPage, bool continuation) = 0;
    // Ends the running numbering (the counter back to -1).
    virtual void ResetPageCounter() = 0;
};

// Reading addresses (FTP, HTTP, HTTPS, files); the web layer installs it at
// start-up. With none installed nothing is fetched.
class UrlReader
{
public:
    virtual ~UrlReader() = default;
    // The whole resource as text; false when it cannot be had.
    [[nodiscard]] virtual bool ReadURL(const String& address, String& out) = 0;
};
