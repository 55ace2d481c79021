#include "sheets/SheetList.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "objects/media/Media.h"
#include "objects/results/TableCellFormats.h"
#include "sheets/Sheet.h"

#include <algorithm>

namespace
{

// The kinds whose content follows the samples: the result cards and relations.
constexpr unsigned SampleKinds = KindVariableCard | KindTreeNode | KindGroupCard | KindCompoundTable |
                                 KindCharacteristics | KindRelation;

} // namespace

Sheet* SheetList::Add(std::unique_ptr<Sheet> sheet)
{
    sheets.push_back(std::move(sheet));
    return sheets.back().get();
}

void SheetList::DeleteAll()
{
    sheets.clear();
}

int SheetList::GetCount() const
{
    return static_cast<int>(sheets.size());
}

Sheet* SheetList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? sheets[static_cast<std::size_t>(index)].get() : nullptr;
}

Sheet* SheetList::FindByName(const String& name) const
{
    for (const auto& sheet : sheets)
        if (sheet->GetNameText().Equals(name, false))
            return sheet.get();
    return nullptr;
}

bool SheetList::Contains(const Sheet* sheet) const
{
    return std::any_of(sheets.begin(), sheets.end(), [sheet](const auto& s) { return s.get() == sheet; });
}

String SheetList::GetName(const Sheet* sheet) const
{
    return sheet ? sheet->GetNameText() : String();
}

bool SheetList::IsForm(const Sheet* sheet) const
{
    return sheet && sheet->IsForm();
}

void SheetList::Invalidate(bool samplesOnly)
{
    for (const auto& sheet : sheets)
        for (const auto& object : sheet->GetObjects())
            if (!samplesOnly || (object->GetKind() & SampleKinds))
                object->MarkModified();
}

void SheetList::SetModified(Sheet* sheet, bool modified)
{
    if (sheet)
    {
        sheet->modified = modified;
        return;
    }
    for (const auto& each : sheets)
        each->modified = modified;
}

void SheetList::CollectFiles(Strings& files, std::int64_t& total) const
{
    for (const auto& sheet : sheets)
        sheet->ListUsedFiles(files, total);
}

std::unique_ptr<StudySheets> SheetPartsFactory::MakeSheets(Study&)
{
    return std::make_unique<SheetList>();
}

std::unique_ptr<StudyMedias> SheetPartsFactory::MakeMedias(Study&)
{
    return std::make_unique<Medias>();
}

std::unique_ptr<StudyCellFormats> SheetPartsFactory::MakeCellFormats(Study&)
{
    return std::make_unique<TableCellFormats>();
}

void InstallSheetPartsFactory()
{
    static SheetPartsFactory factory;
    Service<StudyPartsFactory>::Install(&factory);
}
