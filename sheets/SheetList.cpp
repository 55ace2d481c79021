/*
 * Keeps the sheets of a study in one ordered list that owns them, finds them by name, identifier,
 * kind or position, and saves and restores them. The rest of the program works with plain
 * pointers, which last until the sheet is removed or the list is emptied. The active view and
 * active form are such pointers too, so they are cleared before their sheet goes. The XML
 * containers and the keyed section "Vues" are read by making new sheets and adding them, whereas
 * the string form refills the sheets already in the list, one after the other.
 */
#include "sheets/SheetList.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "objects/Object.h"
#include "objects/media/Media.h"
#include "objects/results/formats/TableCellFormats.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/StudySettings.h"

#include <algorithm>

namespace
{

bool SheetListInRange(const Sheet& sheet, int first, int last)
{
    return sheet.kind >= first && sheet.kind <= last;
}

// A negative kind accepts each sheet, which gives the searches their "any kind".
bool SheetListOfKind(const Sheet& sheet, int kind)
{
    return kind < 0 || sheet.kind == kind;
}

// The caption that names a sheet of a study without a name.
String SheetListKindCaption(int kind)
{
    static const char* const captions[6] = {"Feuille", "Tableau de bord", "Graphe",
                                            "Arbre",   "Formulaire papier", "Formulaire écran"};
    // A kind outside 0 to 5 falls back to the first caption instead of reading past the table.
    return kind >= 0 && kind < 6 ? Literal(captions[kind]) : Literal("Feuille");
}

String SheetListNumbered(const String& caption, int number)
{
    return caption + " " + Literal("n°") + Variant(number).ToString();
}

// Names are trimmed of blanks, tabs and line ends.
String SheetListTrimmed(const String& name)
{
    // Trim works in place, so it is given a copy and the caller's name stays as it was.
    String text = name;
    text.Trim();
    return text;
}

} // namespace

SheetList::SheetList() = default;

SheetList::SheetList(Study* owner) : study(owner) {}

SheetList::~SheetList() = default;

// The vector holds pointers to the sheets, so the address returned stays good when later additions
// make the vector grow.
Sheet* SheetList::Add(std::unique_ptr<Sheet> sheet)
{
    sheets.push_back(std::move(sheet));
    return sheets.back().get();
}

void SheetList::DeleteAll()
{
    // Neither pointer owns its sheet; both would dangle once the list is cleared.
    activeView = activeForm = nullptr;
    sheets.clear();
}

int SheetList::GetCount() const
{
    return static_cast<int>(sheets.size());
}

Sheet* SheetList::GetAt(int index) const
{
    // An index out of range gives null, so GetAt(0) on an empty list is a valid call.
    return index >= 0 && index < GetCount() ? sheets[static_cast<std::size_t>(index)].get() : nullptr;
}

Sheet* SheetList::FindByName(const String& name) const
{
    for (const auto& sheet : sheets)
        if (sheet->GetNameText().Equals(name, false))
            return sheet.get();
    return nullptr;
}

// Only addresses are compared and the argument is not dereferenced.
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
        MarkObjectsModified(*sheet, samplesOnly);
}

// A null sheet means the whole list: the mark is then set on each sheet.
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

void SheetList::ForgetViewPlace(Sheet& sheet)
{
    // The mark of a sheet never shown (an empty rectangle is a maximised window).
    sheet.viewRect = {-1, -1, -1, -1};
}

void SheetList::CollectWebFiles(Strings& files, std::int64_t& total) const
{
    for (const auto& sheet : sheets)
        sheet->AddActionFiles(files, total);
}

Sheet* SheetList::FindById(int kind, const String& identifier) const
{
    for (const auto& sheet : sheets)
        if (SheetListOfKind(*sheet, kind) && sheet->identifier.Equals(identifier, true))
            return sheet.get();
    return nullptr;
}

Sheet* SheetList::FindByIdInRange(int first, int last, const String& identifier) const
{
    for (const auto& sheet : sheets)
        if (SheetListInRange(*sheet, first, last) && sheet->identifier.Equals(identifier, true))
            return sheet.get();
    return nullptr;
}

Sheet* SheetList::FindByName(int kind, const String& name, const Sheet* skip) const
{
    for (const auto& sheet : sheets)
    {
        if (sheet.get() == skip || !SheetListOfKind(*sheet, kind))
            continue;
        // Empty entries are skipped, so a language without a text does not match an empty name.
        for (const String* entry : sheet->names)
            if (!entry->IsEmpty() && entry->Equals(name, false))
                return sheet.get();
    }
    return nullptr;
}

// A result is no proof of a match: the fallback is the first sheet of the list, which may be of
// another kind.
Sheet* SheetList::FindByCaption(int kind, const String& text) const
{
    const String wanted = text.ToLowerNoAccents();
    for (const auto& sheet : sheets)
        if (sheet->kind == kind && sheet->GetName().ToLowerNoAccents().Find(wanted, true) >= 0)
            return sheet.get();
    return GetAt(0);
}

bool SheetList::AnyFromOnlineForms() const
{
    return std::any_of(sheets.begin(), sheets.end(), [](const auto& s) { return s->fromOnlineForms; });
}

Sheet* SheetList::NextOfSameCategory(Sheet* sheet) const
{
    const int count = GetCount();
    int index = 0;
    while (index < count && GetAt(index) != sheet)
        ++index;
    // A null sheet, or one that is not in the list, is given back unchanged. Past this point the
    // index is valid and the sheet can be read.
    if (!sheet || index == count)
        return sheet;
    // The steps go once round the list and stop before the sheet itself: from index 2 of 4 they
    // try 3, 0 and 1.
    for (int step = 1; step < count; ++step)
    {
        Sheet* next = GetAt((index + step) % count);
        if (next->IsForm() == sheet->IsForm())
            return next;
    }
    return sheet;
}

// The position counts only the sheets in the kind range, and GetOfType with the same range turns
// it back into the sheet. A null sheet gives -1.
int SheetList::IndexOfType(int first, int last, const Sheet* sheet) const
{
    int position = 0;
    for (const auto& each : sheets)
    {
        if (!SheetListInRange(*each, first, last))
            continue;
        if (each.get() == sheet)
            return position;
        ++position;
    }
    return -1;
}

Sheet* SheetList::FindShown(bool forms, bool shown) const
{
    for (const auto& sheet : sheets)
        if (sheet->IsForm() == forms && (sheet->view != nullptr) == shown)
            return sheet.get();
    return nullptr;
}

Strings SheetList::GetFolders(int kind) const
{
    Strings folders;
    for (const auto& sheet : sheets)
    {
        if (sheet->kind != kind || sheet->folder.IsEmpty())
            continue;
        int place = 0;
        // Stops at the first folder that does not sort before the new one, which keeps the list
        // sorted as it grows.
        while (place < folders.GetCount() && folders[place]->Compare(sheet->folder, false) < 0)
            ++place;
        // Names that differ only in case both stay, next to each other; a
        // name listed already (exactly) is not listed again.
        bool listed = false;
        // Folders equal but for case stand together from this place on, so only that run is
        // searched for an exact match.
        for (int i = place; i < folders.GetCount() && folders[i]->Compare(sheet->folder, false) == 0; ++i)
            listed = listed || folders[i]->Equals(sheet->folder, true);
        if (!listed)
            folders.InsertCopy(place, sheet->folder);
    }
    return folders;
}

int SheetList::CountOfType(int first, int last) const
{
    return static_cast<int>(
        std::count_if(sheets.begin(), sheets.end(), [&](const auto& s) { return SheetListInRange(*s, first, last); }));
}

Sheet* SheetList::GetOfType(int first, int last, int n) const
{
    // The && lowers n only for sheets in the range. With kinds 4, 0, 5, the range 4 to 5 and n =
    // 1, the first sheet brings n to 0, the second is not counted and the third is returned. An n
    // that is negative or too large gives null.
    for (const auto& sheet : sheets)
        if (SheetListInRange(*sheet, first, last) && n-- == 0)
            return sheet.get();
    return nullptr;
}

void SheetList::SetUniqueName(Sheet* sheet, const String& name)
{
    String text = SheetListTrimmed(name);
    // The count includes the sheet itself once it is in the list, so a third graph becomes "Graphe
    // n°3". A sheet without a study gets one less, which starts those numbers at 0.
    if (text.IsEmpty())
        text = SheetListNumbered(SheetListKindCaption(sheet->kind),
                                 CountOfType(sheet->kind, sheet->kind) - (sheet->GetStudy() ? 0 : 1));
    // The sheet is left out of the search, or its own present name would count as taken. Each new
    // candidate is tested again until one is free.
    while (FindByName(sheet->kind, text, sheet))
        text = NextNumberedName(text);
    SetLanguageText(sheet->names, text);
}

void SheetList::SetUniqueStyleName(Sheet* sheet, const String& name)
{
    String text = SheetListTrimmed(name);
    if (text.IsEmpty())
        text = SheetListNumbered(Literal("Style"), CountOfType(sheet->kind, sheet->kind) - (sheet->GetStudy() ? 0 : 1));
    while (FindByName(sheet->kind, text, sheet))
        text = NextNumberedName(text);
    // The entries are fitted before one is indexed. A language index outside them leaves the names
    // as they are.
    FitLanguageTexts(sheet->names);
    const int language = GetStudySettings().GetLanguageIndex();
    if (language >= 0 && language < sheet->names.GetCount())
        *sheet->names[language] = text;
}

void SheetList::WriteXML(XMLPropertyWriter& writer, bool asStyle, bool forms) const
{
    writer.BeginElement(forms ? "forms" : "views");
    for (const auto& sheet : sheets)
        if (sheet->IsForm() == forms)
            sheet->WriteXML(writer, asStyle, false, sheet.get() == activeView || sheet.get() == activeForm);
    writer.EndElement();
}

// Reads either container. The kind of the sheet read, not the container's name, decides whether a
// selected sheet becomes the active view or the active form.
bool SheetList::ReadListXML(XMLPropertyReader& reader)
{
    const String element = reader.GetStartName();
    if (element.Compare("views", false) != 0 && element.Compare("forms", false) != 0)
        return false;
    if (!reader.EnterElement(element))
        return false;
    std::unique_ptr<Sheet> fresh;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // Adding a sheet to the list leaves fresh empty, so another is made here. After a node
        // that gave no sheet, the unused one serves again.
        if (!fresh)
            fresh = std::make_unique<Sheet>(study);
        unsigned char select = 0;
        if (fresh->ReadXML(reader, &select))
        {
            Sheet* added = Add(std::move(fresh));
            if (select)
                (added->IsForm() ? activeForm : activeView) = added;
        }
        reader.SkipElement();
    }
    return true;
}

void SheetList::WriteProperties(PropertyOutputStream& stream, bool asStyle) const
{
    stream.BeginSection("Vues");
    // The active sheets are stored as positions among the views and among the forms, with -1 for
    // none. With kinds 0, 4, 1 and the last sheet active, the view number is 1, not 2.
    stream.WriteNumbers("Actif", {IndexOfType(0, 3, activeView), IndexOfType(4, 5, activeForm)});
    for (const auto& sheet : sheets)
        sheet->WriteProperties(stream, asStyle, false);
    stream.EndSection();
}

bool SheetList::ReadListProperties(PropertyInputStream& stream)
{
    if (!stream.IsSection("Vues"))
        return false;
    const ScopedBusyCursor busy;
    // Without an "Actif" line both numbers stay -1, and the active sheets are left alone.
    int view = -1;
    int form = -1;
    while (!stream.NextLine())
    {
        if (stream.HasValue())
        {
            (void)stream.GetNumbers("Actif", {view, form});
            continue;
        }
        auto sheet = std::make_unique<Sheet>(study);
        if (sheet->ReadProperties(stream))
            Add(std::move(sheet));
        else
            stream.SkipSection();
    }
    // The numbers can be turned into sheets only now, since they refer to sheets read by the loop
    // above. A number beyond the count is ignored.
    if (view >= 0 && view < CountOfType(0, 3))
        activeView = GetOfType(0, 3, view);
    if (form >= 0 && form < CountOfType(4, 5))
        activeForm = GetOfType(4, 5, form);
    return true;
}

void SheetList::WriteAllToString(String& out) const
{
    BufferOutputStream buffer(out);
    XMLPropertyWriter writer(buffer, false);
    writer.BeginElement("sheets");
    for (const auto& sheet : sheets)
        sheet->WriteXML(writer, false, false, false);
    writer.EndElement();
}

// Sheets are matched by position, not by name, and keep their addresses, so pointers to them
// remain good. True means that each sheet of the list was read; on false, some may already have
// been changed.
bool SheetList::ReadAllFromString(const String& text)
{
    BufferInputStream input(text);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() == 0)
        return false;
    while (reader.ReadNode() && !reader.EnterElement("sheets"))
        ;
    std::size_t index = 0;
    while (index < sheets.size() && !reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        Sheet& sheet = *sheets[index];
        // The sheet binds again, by name, to the study's new survey.
        sheet.Rebind();
        sheet.Reset();
        // The index moves on only after a successful read, so a node that is not a sheet is
        // skipped and the same sheet is prepared again for the next one.
        if (sheet.ReadXML(reader, nullptr))
            ++index;
        reader.SkipElement();
    }
    return index == sheets.size();
}

void SheetList::WriteProperties(PropertyOutputStream& stream) const
{
    WriteProperties(stream, false);
}

bool SheetList::ReadProperties(PropertyInputStream& stream)
{
    return ReadListProperties(stream);
}

// Writes two containers, views first, whereas ReadXML takes one container per call.
void SheetList::WriteXML(XMLPropertyWriter& writer) const
{
    WriteXML(writer, false, false);
    WriteXML(writer, false, true);
}

bool SheetList::ReadXML(XMLPropertyReader& reader)
{
    return ReadListXML(reader);
}

Sheet* SheetList::GetStartSheet() const
{
    if (activeView)
        return activeView;
    if (activeForm)
        return activeForm;
    return GetAt(0);
}

int SheetList::GetKind(const Sheet* sheet) const
{
    return sheet ? sheet->kind : 0;
}

void SheetList::RemoveSheet(Sheet* sheet)
{
    auto found = std::find_if(sheets.begin(), sheets.end(), [sheet](const auto& s) { return s.get() == sheet; });
    if (found == sheets.end())
        return;
    // Both pointers are checked before the erase, which destroys the sheet.
    if (activeView == sheet)
        activeView = nullptr;
    if (activeForm == sheet)
        activeForm = nullptr;
    sheets.erase(found);
}

void SheetList::MoveSheets(const std::vector<Sheet*>& order)
{
    std::vector<std::size_t> places;
    std::vector<std::unique_ptr<Sheet>> taken;
    // With the list A, B, C, D and the order D, B, the places found are 3 and 1; sorted to 1 and
    // 3, they receive D and B, giving A, D, C, B. A sheet named twice is moved once, because its
    // slot is already empty, and the test on places keeps a null entry from matching such a slot.
    for (Sheet* wanted : order)
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].get() == wanted && std::find(places.begin(), places.end(), i) == places.end())
            {
                places.push_back(i);
                taken.push_back(std::move(sheets[i]));
                break;
            }
    std::sort(places.begin(), places.end());
    for (std::size_t k = 0; k < places.size(); ++k)
        sheets[places[k]] = std::move(taken[k]);
}

Sheet* SheetList::AppendSheet(int kind)
{
    if (kind < 0 || kind > 5)
        return nullptr;
    // The sheet joins the list before its kind is set, so it is already counted there during
    // SetKind.
    Sheet* sheet = Add(std::make_unique<Sheet>(study));
    sheet->SetKind(kind, String());
    return sheet;
}

// The model may belong to this same list: adding the copy does not move the sheets themselves. A
// null result comes from a kind outside 0 to 5.
Sheet* SheetList::AppendCopy(Sheet& model, const String& name)
{
    Sheet* sheet = AppendSheet(model.GetKind());
    if (sheet)
        sheet->Duplicate(model, name);
    return sheet;
}

void SheetList::SetKind(Sheet& sheet, int kind)
{
    sheet.SetKind(kind, String());
}

std::unique_ptr<StudySheets> SheetPartsFactory::MakeSheets(Study& study)
{
    return std::make_unique<SheetList>(&study);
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
    // Being static, the factory outlives this call, as the installed pointer requires; further
    // calls install the same one.
    static SheetPartsFactory factory;
    Service<StudyPartsFactory>::Install(&factory);
}
