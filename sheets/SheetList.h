#pragma once

#include "study/StudyServices.h"

#include <memory>
#include <vector>

class Sheet;

// The sheets of one study, in the order of the study's explorer; it owns them.
class SheetList : public StudySheets
{
public:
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
