// The "office" query: the pages an office add-in asks for, as the text of
// the sheets' HTML pages, or as pictures (EMF, PNG) whose addresses are the text.
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "study/exports/SheetExportRequest.h"
#include "study/StudyServices.h"
#include "study/Study.h"
#include "html/ParameterList.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/pages/FormPage.h"
#include "web/study/tables/ReportHtml.h"
#include "web/study/tables/SheetHtml.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace
{

// (first, last) pairs numbered from 1, last included.
using OfficeRangeList = std::vector<std::pair<int, int>>;

// Numbers from 1 to last, separated by ";", "," or blanks, each alone or as
// a range "a-b"; anything else in a part makes the part count for nothing.
OfficeRangeList OfficeRanges(const std::string& text, int last)
{
    OfficeRangeList ranges;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t end = text.find_first_of(";, ", at);
        const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // Searched from the second character, so the dash of "-5" stays in the first number and
        // the part is refused. "3-" is refused too, its second number being empty.
        const std::size_t dash = part.find('-', 1);
        const std::string first = part.substr(0, dash);
        const std::string second = dash == std::string::npos ? first : part.substr(dash + 1);
        const auto digits = [](const std::string& s) {
            // Nine digits at most keep std::stoi within a 32-bit int. The empty parts left by two
            // separators in a row, as in "1, 2", fail here as well.
            return !s.empty() && s.size() <= 9 &&
                   std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        };
        if (!digits(first) || !digits(second))
            continue;
        // Ranges are cut to 1..last: with last 10, "0-3" gives (1, 3), "8-20" gives (8, 10), and
        // "12" gives 12 to 10 and is dropped. The order asked and repeated numbers are kept.
        const int from = std::max(std::stoi(first), 1);
        const int to = std::min(std::stoi(second), last);
        if (from <= to)
            ranges.emplace_back(from, to);
    }
    return ranges;
}

// Puts the whole sample back and removes a temporary sheet, however the
// export ends.
class OfficeExportCleanup
{
public:
    OfficeExportCleanup(ServedStudy& study, Study& document) : study(study), document(document) {}
    OfficeExportCleanup(const OfficeExportCleanup&) = delete;
    OfficeExportCleanup& operator=(const OfficeExportCleanup&) = delete;
    ~OfficeExportCleanup()
    {
        (void)study.SelectSample(std::string());
        document.ClearTemporaryProfile();
        if (!temporarySheet.empty())
            study.DeleteTemporarySheet(temporarySheet);
    }

    // Empty as long as there is no sheet to remove; OfficeExport sets it when it makes one.
    std::string temporarySheet;

private:
    ServedStudy& study;
    Study& document;
};

// The pages drawn as pictures of the answer form (EMF or PNG), working files
// of the study: the text is their addresses, one a line.
std::string OfficeSheetPictures(Server& server, Study& document, const std::string& name, int record,
                                const OfficeRangeList& pages, int form)
{
    Sheet* sheet = document.sheets->FindByName(FromStdString(name));
    if (sheet == nullptr)
        return {};
    SheetExportRequest export_;
    export_.kind = form == AnswerEmf ? 6 : 7;
    export_.baseFile = FromStdString(server.NewStudyWorkFile(form == AnswerEmf ? "emf" : "png"));
    export_.prefix = "_";
    export_.observation = record;
    std::vector<int> wanted;
    // Ranges count pages from 1, the export from 0: "2-3" becomes 1 and 2.
    for (const auto& [first, last] : pages)
        for (int page = first; page <= last; ++page)
            wanted.push_back(page - 1);
    // With no page asked, the loop below still runs once, with page -1.
    if (wanted.empty())
        wanted.push_back(-1);
    std::string text;
    for (const int page : wanted)
    {
        export_.page = page;
        // New lists for each page, so that the addresses of one export are not added again after
        // the next. One export may give several files.
        Strings captions, files;
        document.sheets->WriteExport(*sheet, export_, captions, files);
        for (int i = 0; i < files.GetCount(); ++i)
            text += FileURL(ToStdString(files.GetAt(i))) + "\r\n";
    }
    return text;
}

// The sheet's text for the record (from 0, -1 none): every page in one
// document, or the pages asked each as the record's positioned page.
std::string OfficeSheetText(Server& server, const std::string& sheet, int record, const OfficeRangeList& pages,
                            int form)
{
    if (form == AnswerEmf || form == AnswerPng)
        return OfficeSheetPictures(server, *server.study->GetStudyDocument(), sheet, record, pages, form);
    SheetPagesRequest base;
    base.sheet = sheet;
    base.record = record;
    // One working file name, made once and shared by the copies below.
    base.targetFile = server.NewStudyWorkFile("htm");
    SheetPages out;
    if (pages.empty())
        return WriteSheetHTML(*server.study, base, out);
    std::string text;
    for (const auto& [first, last] : pages)
        for (int page = first; page <= last; ++page)
        {
            // A copy for each page, so the page settings do not stay in base. Here the page goes
            // in as asked, from 1, unlike in the pictures' export.
            SheetPagesRequest one = base;
            one.pageMode = 1;
            one.pageLimit = page;
            text += WriteSheetHTML(*server.study, one, out);
        }
    return text;
}

} // namespace

std::string Server::OfficeExport()
{
    Study* document = study->GetStudyDocument();
    // Pictures when the form asks for them; the add-in takes the answer as
    // plain text whatever the form.
    const int form = answerForm == AnswerEmf || answerForm == AnswerPng ? answerForm : AnswerHtml;
    answerForm = AnswerText;
    if (document == nullptr || !document->sheets || !document->database)
        return {};
    // Set up before the first selection, so that each return below, empty answers included, puts
    // the sample back.
    OfficeExportCleanup cleanup(*study, *document);
    // When the named sample cannot be selected, the export covers the whole sample.
    if (!study->SelectNamedSample(sample, request->GetParameterText("samplename")))
        (void)study->SelectSample(std::string());
    const std::string mode = request->GetParameterText("mode");
    if (EqualFolded(mode, "results"))
    {
        const std::string objects = request->GetParameterText("objects");
        const std::string variables = request->GetParameterText("variables");
        std::string name;
        // One assignment gives the name to the cleanup as well, so the temporary sheet is removed
        // even if it is not found below.
        if (!objects.empty() || !variables.empty())
            cleanup.temporarySheet = name =
                study->MakeTemporaryResultsSheet(objects, variables, request->GetParameterText("xstyle"));
        else
            name = study->FindResultsSheet(request->GetParameterText("view"));
        Sheet* sheet = name.empty() ? nullptr : document->sheets->FindByName(FromStdString(name));
        if (sheet == nullptr)
            return {};
        // A sheet that counts no pages still accepts page 1.
        const OfficeRangeList pages =
            OfficeRanges(request->GetParameterText("pages"), std::max(sheet->GetPageCount(), 1));
        // The request counts records from 1: record 5 is passed as 4, and 0 as -1, no record.
        return OfficeSheetText(*this, name, ParameterInteger(*request, "record") - 1, pages, form);
    }
    if (EqualFolded(mode, "consult"))
    {
        Sheet* sheet = FindFormSheet(*document, request->GetParameterText("form"));
        if (sheet == nullptr)
            return {};
        const std::string name = FormSheetName(*document, *sheet);
        const int count = document->database->GetRecordCount();
        OfficeRangeList records;
        // The key goes first, then a single record number within range, then the list. A key that
        // finds no record falls through to the other two.
        const int keyed = context.key.empty() ? -1 : study->FindRecordByKey(context.key);
        const int record = ParameterInteger(*request, "record");
        if (keyed >= 0)
            records.emplace_back(keyed + 1, keyed + 1);
        else if (record >= 1 && record <= count)
            records.emplace_back(record, record);
        else
            records = OfficeRanges(request->GetParameterText("records"), count);
        // A list with nothing usable means all the records; a study without records leaves no
        // range and gives an empty text.
        if (records.empty() && count > 0)
            records.emplace_back(1, count);
        const OfficeRangeList pages =
            OfficeRanges(request->GetParameterText("pages"), std::max(sheet->GetPageCount(), 1));
        std::string text;
        for (const auto& [first, last] : records)
            for (int r = first; r <= last; ++r)
                text += OfficeSheetText(*this, name, r - 1, pages, form);
        return text;
    }
    if (EqualFolded(mode, "report"))
    {
        SheetPagesRequest pages;
        pages.targetFile = NewStudyWorkFile("htm");
        SheetPages written;
        return WriteReportHTML(*study, ParameterInteger(*request, "report"), pages, written);
    }
    return {};
}
