// The adapter's side of the sheets' page writers: result pages of a served
// study, and the temporary results sheet of a query.
#include "web/study/StudyAdapter.h"

#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/profiles/Profile.h"
#include "study/profiles/Report.h"
#include "study/Study.h"
#include "web/study/StudyFiles.h"

namespace
{

// The name a query's temporary sheet takes; the list makes it unique.
const char* const AdapterTemporarySheetName = "_requete";

// Answers null for an empty name and for a study without a sheet list. A sheet that was found
// therefore implies that study.sheets exists, which DeleteTemporarySheet relies on when it uses
// the list unchecked.
Sheet* AdapterSheetNamed(const Study& study, const std::string& name)
{
    if (!study.sheets || name.empty())
        return nullptr;
    return study.sheets->FindByName(FromStdString(name));
}

// The picture names of a page carry the target file's stem, so the pages of
// two queries never share their pictures.
String AdapterPicturePrefix(const SheetPagesRequest& request)
{
    const std::string stem = StemOf(request.targetFile);
    return FromStdString(stem.empty() ? std::string("_page") : stem);
}

void AdapterTakeFiles(const Strings& files, std::vector<std::string>& into)
{
    for (int i = 0; i < files.GetCount(); ++i)
        into.push_back(ToStdString(files.GetAt(i)));
}

} // namespace

// Looks the sheet up by name and answers false, with out untouched, when there is none. Pages are
// appended to what out already holds.
bool StudyAdapter::WriteSheetPages(const SheetPagesRequest& request, SheetPagesMode mode, SheetPages& out)
{
    Sheet* sheet = AdapterSheetNamed(*study, request.sheet);
    if (sheet == nullptr)
        return false;
    const String prefix = AdapterPicturePrefix(request);
    const String query = FromStdString(request.formState);
    const int record = request.record;
    Strings files;
    String head;
    if (mode == SheetPagesApplet)
        out.pages.push_back(ToStdString(sheet->WriteAppletView(prefix, record, files)));
    else if (mode == SheetPagesPositioned)
    {
        // pageLimit counts from 1 and the page index from 0: a limit of 3 writes page 2, and zero
        // or a negative limit writes page 0.
        const int page = request.pageLimit > 0 ? request.pageLimit - 1 : 0;
        out.pages.push_back(
            ToStdString(sheet->WritePageHTML(prefix, record, page, false, true, false, query, false, head, files)));
    }
    else
    {
        // Every page alone; with separate files each carries its navigation.
        sheet->Recalculate(false);
        // Read after Recalculate, so that the loop runs on the recalculated sheet's count. A count
        // of 0 still gives one page.
        const int count = std::max(sheet->GetPageCount(), 1);
        const bool navigation = mode == SheetPagesSeparate;
        for (int page = 0; page < count; ++page)
        {
            // head is shared by the passes, so it is emptied to keep one page's text out of the
            // next. files is left to grow and is handed over once, after the last page.
            head.Clear();
            out.pages.push_back(ToStdString(
                sheet->WritePageHTML(prefix, record, page, true, false, false, query, !navigation, head, files)));
        }
    }
    AdapterTakeFiles(files, out.extraFiles);
    return !out.pages.empty();
}

std::string StudyAdapter::MakeTemporaryResultsSheet(const std::string& objects, const std::string& variables,
                                                    const std::string& style)
{
    if (!study->sheets)
        return {};
    Sheet* sheet = study->CreateSheet(1, 0, FromStdString(style), 0, FromStdString(variables),
                                      FromStdString(objects), true, false);
    if (sheet == nullptr)
        return {};
    // The name is set through the concrete list type, then read back from the list, because making
    // it unique may change it. The caller needs that final name for DeleteTemporarySheet.
    if (auto* list = dynamic_cast<SheetList*>(study->sheets.get()))
        list->SetUniqueName(sheet, AdapterTemporarySheetName);
    return ToStdString(study->sheets->GetName(sheet));
}

void StudyAdapter::DeleteTemporarySheet(const std::string& name)
{
    if (Sheet* sheet = AdapterSheetNamed(*study, name))
        study->sheets->RemoveSheet(sheet);
}

namespace
{

Report* AdapterReportAt(Study& study, int index)
{
    if (index < 0 || index >= study.reports.GetCount())
        return nullptr;
    return study.reports[index];
}

} // namespace

// Invalid views are dropped from the report itself before the names are read, so the call changes
// the report. A bad index or a study without sheets gives an empty list.
std::vector<std::string> StudyAdapter::GetReportSheets(int index)
{
    std::vector<std::string> names;
    Report* report = AdapterReportAt(*study, index);
    if (report == nullptr || !study->sheets)
        return names;
    report->RemoveInvalidViews();
    for (int i = 0; i < report->views.GetCount(); ++i)
        names.push_back(ToStdString(study->sheets->GetName(report->views[i])));
    return names;
}

// Makes each stratum the study's current profile in turn and calls write while it is in force, so
// write can work on that stratum's sample. With three strata, write gets 1, 2 and 3, and the first
// runs with no profile at all. No strata in the list still answers true, without a call.
bool StudyAdapter::ForEachReportStratum(int index,
                                        const std::function<void(int number, const std::string& description)>& write)
{
    Report* report = AdapterReportAt(*study, index);
    if (report == nullptr)
        return false;
    Profiles strata;
    if (!report->GetProfiles(strata))
        return false;
    Profile* former = study->currentProfile;
    for (int i = 0; i < strata.GetCount(); ++i)
    {
        study->SetCurrentProfile(i == 0 ? nullptr : strata[i]);
        write(i + 1, ToStdString(study->GetCurrentSampleTitle(false)));
    }
    // The former profile goes back before strata is emptied, so the study no longer points at the
    // last stratum by then.
    study->SetCurrentProfile(former);
    strata.RemoveAll();
    study->EnableSampleFilter(false);
    return true;
}
