// The view's exports and series: the selection as an XML file opened with
// the system's program, and forms printed for a list of records.
#include "shell/view/sheetcmds/ViewSheetCommands.h"

#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/File.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "objects/Object.h"
#include "objects/drawn/Relation.h"
#include "sheets/Sheet.h"
#include "shell/app/DesktopServices.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "shell/view/ViewPrint.h"
#include "shell/view/sheetcmds/SheetCommandRules.h"
#include "survey/Survey.h"

namespace
{

constexpr const char* ExportRootElement = "talvek";

// A relation goes with the selection only when both its ends are selected.
bool ExportWritesObject(const Object& object)
{
    const auto* relation = dynamic_cast<const RelationObject*>(&object);
    if (!relation)
        return true;
    return relation->end1 && relation->end1->selected && relation->end2 && relation->end2->selected;
}

void ExportWriteSelection(Sheet& sheet, XMLPropertyWriter& writer)
{
    writer.BeginElement(String(ExportRootElement));
    if (!sheet.HasSelection())
        sheet.WriteXML(writer, false, false, false);
    else
    {
        ObjectList selected;
        sheet.CollectObjects(0, true, true, selected);
        for (Object* object : selected)
            if (ExportWritesObject(*object))
            {
                // Its style element first, then the object; relations number their ends among the selection.
                object->WriteXML(writer, true, true);
                object->WriteXML(writer, false, true);
            }
    }
    writer.EndElement();
}

} // namespace

void View::PrintForms(Sheet& form, const std::vector<int>& records, const std::vector<int>& pages)
{
    if (form.kind == 4 && form.scanner && !Service<FormPrintQuestions>::Get().CheckForm(form))
        return;
    const int recordCount = form.GetSurvey() ? form.GetSurvey()->GetRecordCount() : 0;
    (void)PrintFormSeries(records, pages, recordCount, form.GetPageCount(), [&form](int record, int page, bool direct) {
        PrintingStopped() = false;
        (void)PrintSheet(&form, record, page, direct);
        return !PrintingStopped();
    });
}

namespace viewcmd
{

void ExportSelectionXML(View& view, int)
{
    const File temporary = File::MakeTempFile();
    if (temporary.IsEmpty())
        return;
    const File target(temporary + ".xml");
    String text;
    {
        BufferOutputStream buffer(text);
        XMLPropertyWriter writer(buffer, true);
        ExportWriteSelection(*view.GetSheet(), writer);
    }
    if (!WriteFileDurably(target, text.GetText(), static_cast<std::size_t>(text.GetLength())))
        return;
    Service<PageOpener>::Get().Open(target);
}

} // namespace viewcmd
