/*
 * Writes sheets to files, by observation, page or stratum, and builds the text list of what was
 * written. Each export method of Study makes one ObservationExportRun, calls Write for each
 * combination it needs, then ends with Finish or FinishList. The run carries what the calls share:
 * the base file, the kind and switches asked for, three parallel lists and, if the setting calls
 * for it, a UTF-8 character set held until the list is made. The methods that go through strata
 * also change the study's current profile and put it back before they end.
 */
#include "study/Study.h"

#include "core/ServerMode.h"
#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/text/Variant.h"
#include "stats/hooks/Sample.h"
#include "survey/files/DBase.h"
#include "study/exports/SheetExportRequest.h"
#include "study/exports/StudyExportSettings.h"
#include "html/HtmlCharset.h"
#include "ui/texts/StringID.h"

#include <optional>

namespace
{

// The outputs in the order they are written, with their list label and the
// suffix of their base file name.
struct ObservationExportVariant
{
    int kind;
    bool switches[3];
    const char* label;
    const char* suffix;
};

// The suffix keeps the HTML outputs of one base apart: "s" gives "s", "simg", "syes" and
// "syesimg". An empty label makes a list entry without the "label=" part.
const ObservationExportVariant observationExportVariants[] = {
    {5, {false, false, false}, "textes", ""},     {1, {true, false, false}, "html", ""},
    {1, {true, false, true}, "htmlimg", "img"},   {1, {false, true, false}, "htmlyes", "yes"},
    {1, {false, true, true}, "htmlyesimg", "yesimg"}, {6, {false, false, false}, "", ""},
    {7, {false, false, false}, "", ""},
};

bool IsExportedForm(const StudySheets* sheets, const Sheet& sheet)
{
    return sheets && sheets->IsForm(&sheet);
}

// One export: its base file, the HTML character set it changed, and the
// three lists its writers fill.
class ObservationExportRun
{
public:
    ObservationExportRun(Study& study, int kind, const bool switches[3]) : study(study), kind(kind)
    {
        // A null array counts as three false switches.
        for (int i = 0; i < 3; i++)
            asked[i] = switches ? switches[i] : false;
        base = MakeBaseFile();
        if (Service<StudyExportSettings>::Get().UsesOfficeUTF8())
            charset.emplace("UTF-8");
    }

    // Writes every wanted output of one sheet, or (sheet null) of the list.
    void Write(Sheet* sheet, const std::vector<Sheet*>* list, const String& prefix, const String& title,
               int observation, int page)
    {
        // Without sheets the lists stay empty, and so does the text made from them.
        if (!study.sheets)
            return;
        for (const ObservationExportVariant& variant : observationExportVariants)
        {
            if (!Study::IsExportKindWanted(variant.kind, kind, variant.switches, asked))
                continue;
            SheetExportRequest request;
            request.kind = variant.kind;
            for (int i = 0; i < 3; i++)
                request.switches[i] = variant.switches[i];
            request.baseFile = base + variant.suffix;
            request.prefix = prefix;
            request.title = title;
            request.observation = observation;
            request.page = page;
            // One of sheet and list must be given: the list is dereferenced as soon as the sheet
            // is null.
            if (sheet)
                study.sheets->WriteExport(*sheet, request, names, values);
            else
                study.sheets->WriteListExport(*list, request, names, values);
            // However many names the writer has just added, each gets this output's label; without
            // this the lists would no longer match by index.
            Study::PadList(String(variant.label), labels, names);
        }
    }

    // The character set back, the list text made, and outside server mode
    // the office copy of it.
    void Finish(int officeMode, String& list)
    {
        FinishList(list);
        // The answer is dropped because SaveToOffice shows its own error message, and the exported
        // files are already written by then.
        if (!IsServerMode())
            (void)study.SaveToOffice(base + ".txt", list, officeMode);
    }

    // The character set back and the list text made, without the office copy.
    void FinishList(String& list)
    {
        charset.reset();
        // The run's names go in as the values and its values as the extras, which gives
        // "label=name;value".
        list = Study::JoinExportEntries(labels, names, values);
    }

    // Files written under that base instead of the run's temporary folder.
    void SetBase(const String& file) { base = file; }
    // Counts the entries reported by the writers, not the calls to Write.
    int CountWritten() const { return names.GetCount(); }

private:
    String MakeBaseFile() const
    {
        // Server runs get a unique name in the shared cache folder; elsewhere the study's name is
        // enough in the run's own folder.
        if (IsServerMode())
            return Service<StudyExportSettings>::Get().GetServerCacheFolder(study) + "/" + File::MakeUniqueName("_");
        return GetRunTempFolder() + "/" + study.GetName();
    }

    Study& study;
    // The kind asked for; -1 leaves the choice to the Office setting.
    int kind;
    bool asked[3] = {false, false, false};
    String base;
    // The export's own character set for this thread, until the list is made.
    std::optional<ScopedHtmlCharset> charset;
    // Entry i of the three lists belongs to the same output; labels is brought up to the length of
    // names after each writer call.
    Strings labels;
    Strings names;
    Strings values;
};

String ObservationPrefix(int number)
{
    return Variant(number).ToString() + "_";
}

// In the secondary language, as the pages it heads.
String ObservationTitle(int number)
{
    return String(StringID2(IDS_STUDY_OBSERVATION_NUMBER)) + " " + Variant(number).ToString() + " | ";
}

// Every page of the ranges (numbered from 1), or the whole sheet (-1).
std::vector<int> ExportedPages(const Study::ExportRanges& pages)
{
    std::vector<int> list;
    // Ranges include both ends and the result counts from 0: {2, 4} gives 1, 2, 3, and a start of
    // 0 is raised to 1. Overlapping ranges repeat their pages.
    for (const auto& [first, last] : pages)
        for (int page = std::max(first, 1); page <= last; page++)
            list.push_back(page - 1);
    // Tests the ranges and not the result, so ranges that hold no page export nothing rather than
    // the whole sheet.
    if (pages.empty())
        list.push_back(-1);
    return list;
}

} // namespace

void Study::ExportObservations(Sheet& sheet, bool withSamples, const ExportRanges& observations,
                               const ExportRanges& pages, int kind, const bool switches[3], String& list)
{
    ObservationExportRun run(*this, kind, switches);
    // Stays as constructed when samples are not asked for, yet Accepts is still called on it
    // below.
    Samples samples;
    if (withSamples)
        GetActiveSamples(samples);
    // Without a database no observation is written, but the list is still finished.
    const int records = database ? database->GetRecordCount() : 0;
    const std::vector<int> pageList = ExportedPages(pages);
    // Observations are numbered from 1 and records from 0: the range {0, 3} over two records
    // writes numbers 1 and 2, with prefixes "1_" and "2_", from records 0 and 1.
    for (const auto& [first, last] : observations)
        for (int number = std::max(first, 1); number <= last && number <= records; number++)
        {
            if (!samples.Accepts(number - 1))
                continue;
            for (int page : pageList)
                run.Write(&sheet, nullptr, ObservationPrefix(number), ObservationTitle(number), number - 1, page);
        }
    run.Finish(1, list);
}

void Study::ExportObservation(Sheet& sheet, int observation, int kind, const bool switches[3], String& list)
{
    ObservationExportRun run(*this, kind, switches);
    run.Write(&sheet, nullptr, String(), String(), observation, -1);
    run.Finish(IsExportedForm(sheets.get(), sheet) ? 1 : 0, list);
}

void Study::ExportObservationPages(Sheet& sheet, int observation, const ExportRanges& pages, int kind,
                                   const bool switches[3], String& list)
{
    ObservationExportRun run(*this, kind, switches);
    // The observation is counted from 0 here, so 4 gets the prefix "5_". The calls differ only by
    // their page.
    for (int page : ExportedPages(pages))
        run.Write(&sheet, nullptr, ObservationPrefix(observation + 1), ObservationTitle(observation + 1),
                  observation, page);
    run.Finish(IsExportedForm(sheets.get(), sheet) ? 1 : 0, list);
}

void Study::ExportSheetList(const std::vector<Sheet*>& list, int kind, const bool switches[3], String& out)
{
    ObservationExportRun run(*this, kind, switches);
    // A single sheet goes through the writer for one sheet, several through the list writer. An
    // empty list writes nothing but still reaches Finish.
    if (list.size() == 1)
        run.Write(list.front(), nullptr, String(), String(), -1, -1);
    else if (!list.empty())
        run.Write(nullptr, &list, String(), String(), -1, -1);
    run.Finish(0, out);
}

bool Study::ExportReportPages(Report& report, const String& folder, String& list)
{
    // These switches match only the "html" output, so the Office setting has no say here.
    const bool page[3] = {true, false, false};
    ObservationExportRun run(*this, 1, page);
    // Must come before the first Write, which builds its file names from the base.
    run.SetBase(folder + "/" + GetName());
    std::vector<Sheet*> views;
    for (int i = 0; i < report.views.GetCount(); i++)
        views.push_back(report.views[i]);
    Profiles strata;
    if (!report.GetProfiles(strata))
        run.Write(nullptr, &views, String(), String(), -1, -1);
    else
    {
        Profile* former = currentProfile;
        for (int i = 0; i < strata.GetCount(); i++)
        {
            // The first entry is replaced by a null profile but still takes a number: it is
            // written under "1_", the next under "2_". The profile must be set before the title is
            // asked for, as the title describes the current sample.
            SetCurrentProfile(i == 0 ? nullptr : strata[i]);
            run.Write(nullptr, &views, ObservationPrefix(i + 1), GetCurrentSampleTitle(false) + " | ", -1, -1);
        }
        // Put back before the strata are emptied, so that the study no longer points to one of
        // them.
        SetCurrentProfile(former);
        strata.RemoveAll();
        EnableSampleFilter(false);
    }
    run.FinishList(list);
    // Success means that at least one entry was written, whatever the number of strata.
    return run.CountWritten() > 0;
}

void Study::ExportReport(Report& report, int kind, const bool switches[3], String& list)
{
    std::vector<Sheet*> views;
    for (int i = 0; i < report.views.GetCount(); i++)
        views.push_back(report.views[i]);
    Profiles strata;
    // Without strata the report is exported as a plain list of sheets, where a single view goes
    // through the writer for one sheet.
    if (!report.GetProfiles(strata))
    {
        ExportSheetList(views, kind, switches, list);
        return;
    }
    ObservationExportRun run(*this, kind, switches);
    Profile* former = currentProfile;
    for (int i = 0; i < strata.GetCount(); i++)
    {
        // As in ExportReportPages, the first pass runs with no current profile.
        SetCurrentProfile(i == 0 ? nullptr : strata[i]);
        run.Write(nullptr, &views, ObservationPrefix(i + 1), GetCurrentSampleTitle(false) + " | ", -1, -1);
    }
    SetCurrentProfile(former);
    strata.RemoveAll();
    EnableSampleFilter(false);
    run.Finish(0, list);
}
