#pragma once

#include "study/StudyServices.h"

#include <memory>
#include <vector>

class Sheet;
class Study;

// The sheets of one study, in the order of the study's explorer; it owns
// them. Views (kinds 0 to 3) and forms (4 and 5) share the list, with one
// active view and one active form. Kind ranges are [first, last]. The same
// list holds the program's style sheets (SheetStyles), which have no study.
class SheetList : public StudySheets
{
public:
    // Out of line: the owned sheets are an incomplete type here.
    SheetList();
    // The study whose sheets the readers make; null for style sheets.
    explicit SheetList(Study* owner);
    ~SheetList() override;

    // Takes the sheet; gives it back as a plain pointer.
    Sheet* Add(std::unique_ptr<Sheet> sheet);

    void DeleteAll() override;
    int GetCount() const override;
    Sheet* GetAt(int index) const override;
    Sheet* FindByName(const String& name) const override;
    bool Contains(const Sheet* sheet) const override;
    String GetName(const Sheet* sheet) const override;
    bool IsForm(const Sheet* sheet) const override;
    void Invalidate(bool samplesOnly) override;
    void SetModified(Sheet* sheet, bool modified) override;
    void CollectFiles(Strings& files, std::int64_t& total) const override;

    // Queries (kind -1: any kind).
    Sheet* FindById(int kind, const String& identifier) const;
    Sheet* FindByIdInRange(int first, int last, const String& identifier) const;
    // One of the name entries (any language, or the neutral one) equal to the
    // name, case and accents ignored; the skipped sheet is passed over.
    Sheet* FindByName(int kind, const String& name, const Sheet* skip) const;
    // The first sheet of the kind whose name contains the text (case and
    // accents ignored); else the list's first sheet, null for an empty list.
    Sheet* FindByCaption(int kind, const String& text) const;
    bool AnyFromOnlineForms() const;
    // The next sheet round the list that is a form exactly when the given one
    // is; the given one when there is none.
    Sheet* NextOfSameCategory(Sheet* sheet) const;
    int IndexOfType(int first, int last, const Sheet* sheet) const;
    Sheet* FindShown(bool forms, bool shown) const;
    // The distinct non-empty folders of the kind, sorted case and accents ignored.
    Strings GetFolders(int kind) const;
    int CountOfType(int first, int last) const;
    Sheet* GetOfType(int first, int last, int n) const;
    // Names a sheet of the list uniquely among the sheets of its kind; an
    // empty name gives the kind's caption with a number.
    void SetUniqueName(Sheet* sheet, const String& name);
    // The same with the caption "Style", in the current language's entry only.
    void SetUniqueStyleName(Sheet* sheet, const String& name);

    // The list in both syntaxes: the container "views" or "forms", and the
    // keyed section "Vues".
    void WriteXML(XMLPropertyWriter& writer, bool asStyle, bool forms) const;
    bool ReadListXML(XMLPropertyReader& reader);
    void WriteProperties(PropertyOutputStream& stream, bool asStyle) const;
    bool ReadListProperties(PropertyInputStream& stream);
    // Every sheet as XML in one string, and back into the same sheets.
    void WriteAllToString(String& out) const;
    bool ReadAllFromString(const String& text);

    // StudySheets: the study file and the lists' copies.
    void WriteProperties(PropertyOutputStream& stream) const override;
    bool ReadProperties(PropertyInputStream& stream) override;
    void WriteXML(XMLPropertyWriter& writer) const override;
    bool ReadXML(XMLPropertyReader& reader) override;
    void ToXMLText(String& out) const override { WriteAllToString(out); }
    bool FromXMLText(const String& text) override { return ReadAllFromString(text); }
    Sheet* GetStartSheet() const override;
    Sheet* GetCurrentViewSheet() const override { return activeView; }
    Sheet* GetCurrentFormSheet() const override { return activeForm; }
    int GetKind(const Sheet* sheet) const override;
    void RemoveSheet(Sheet* sheet) override;
    // The listed sheets take, in the given order, the places in the list that
    // they hold among them; the other sheets keep theirs. Sheets not in the
    // list are passed over.
    void MoveSheets(const std::vector<Sheet*>& order);
    // A new sheet of the study with the kind, its default name and the
    // settings of the program's first style sheet of the kind.
    Sheet* AppendSheet(int kind) override;
    void SetKind(Sheet& sheet, int kind) override;
    // New sheets' questions and objects, through the sheet's own insertions
    // (SheetInsertions.cpp); hidden questions are placed too.
    void AddObjects(Sheet& sheet, const std::vector<Question*>& questions) override;
    void AddQuestions(Sheet& sheet, const std::vector<Question*>& questions, bool grouping) override;
    void AddObjectsXML(Sheet& sheet, const String& xml) override;
    // The rest of a new sheet's making, and the survey's changes reaching
    // every sheet (SheetListServices.cpp).
    void AddGroupObject(Sheet& sheet, const std::vector<Question*>& questions) override;
    void MakeRootNode(Sheet& sheet) override;
    void FinishNewSheet(Sheet& sheet, bool layOut) override;
    void RefreshObjects(Sheet& sheet) override;
    void ForgetViewPlace(Sheet& sheet) override;
    void RenameVariable(const String& oldName, const String& newName) override;
    void ChangeModalities(Question& question, const Strings& newLabels) override;
    // The style, settings and form steps of a new sheet, the translations
    // and the style numbers (SheetListMaking.cpp). A style number is the
    // index (from 0) among the program's style sheets of the kind.
    void ApplyStyle(Sheet& sheet, int styleNumber, int optionBits) override;
    void ReadSettingsXML(Sheet& sheet, const String& xml) override;
    void ReadFormDescription(Sheet& sheet) override;
    int FindStyleNumber(int kind, const String& name) const override;
    void AddTranslatableTexts(std::vector<Strings>& lists) const override;
    void ApplyTranslations(const std::vector<Strings>& lists) override;
    // The study's page "Détail du groupe" (made when absent), emptied, given
    // a card for each of the questions that the survey knows and shown; null
    // without a study.
    Sheet* ShowGroupDetail(const Strings& questions) override;
    void CollectWebFiles(Strings& files, std::int64_t& total) const override;
    // A new sheet of the model's kind made a copy of it (Sheet::Duplicate).
    Sheet* AppendCopy(Sheet& model, const String& name) override;
    // The exports by observation: the request's kind chooses the sheets'
    // writer (SheetListExports.cpp).
    void WriteExport(Sheet& sheet, const SheetExportRequest& request, Strings& names, Strings& values) override;
    void WriteListExport(const std::vector<Sheet*>& list, const SheetExportRequest& request, Strings& names,
                         Strings& values) override;

    Sheet* activeView = nullptr;
    Sheet* activeForm = nullptr;

protected:
    Study* study = nullptr;

private:
    std::vector<std::unique_ptr<Sheet>> sheets;
};

// Makes the sheet list of each new study. The media list and the cell
// formats belong to other subsystems: this factory leaves them to theirs
// (null), as a study without them expects.
class SheetPartsFactory : public StudyPartsFactory
{
public:
    std::unique_ptr<StudySheets> MakeSheets(Study& study) override;
    std::unique_ptr<StudyMedias> MakeMedias(Study& study) override;
    std::unique_ptr<StudyCellFormats> MakeCellFormats(Study& study) override;
};

// Installs one process-wide SheetPartsFactory as Service<StudyPartsFactory>.
void InstallSheetPartsFactory();
