// The pages step of a local export: the study's pages written by the sheets'
// page writers, framed as the study server frames its pages, then written
// into the export's folder with the pictures they show.
#include "web/publish/PublisherSession.h"

#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "sheets/writers/WebFormRequest.h"
#include "shell/settings/Setup.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Report.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "ui/sys/MessageBoxes.h"
#include "html/UrlCoding.h"
#include "web/study/PageWrapper.h"
#include "web/study/StudyAdapter.h"
#include "web/study/tables/ReportHtml.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{

// The sheet a local export writes when none is given: the study's first
// screen form in form mode, else its first view that is no form.
Sheet* LocalPagesDefaultSheet(const Study& study, bool forms)
{
    if (!study.sheets)
        return nullptr;
    for (int i = 0; i < study.sheets->GetCount(); ++i)
    {
        Sheet* sheet = study.sheets->GetAt(i);
        if (sheet != nullptr && (forms ? sheet->kind == 5 : !study.sheets->IsForm(sheet)))
            return sheet;
    }
    return nullptr;
}

void LocalPagesRemove(const File& file)
{
    std::error_code error;
    std::filesystem::remove(ToNativePath(file), error);
}

int LocalPagesReportIndex(const Study& study, const Report& report)
{
    for (int i = 0; i < study.reports.GetCount(); ++i)
        if (study.reports[i] == &report)
            return i;
    return -1;
}

} // namespace

String PublisherSession::WriteReportBody(Study& study, Report& report)
{
    const int index = LocalPagesReportIndex(study, report);
    if (index < 0)
        return String();
    // Every page of each view in the one home page; the picture names take
    // the page's name, which the export's folder keeps apart.
    SheetPagesRequest request;
    request.targetFile = ToNativePath(File(study.path.GetDirectory()) + "/" +
                                      (publisher.pageName.IsEmpty() ? String("page") : publisher.pageName) + ".htm");
    SheetPages written;
    StudyAdapter served(study);
    const std::string body = WriteReportHTML(served, index, request, written);
    for (const std::string& picture : written.extraFiles)
        pagePictures.emplace_back(FromStdString(picture));
    return FromStdString(body);
}

bool PublisherSession::WritePages(Study& study, Sheet* sheet, Report* report)
{
    pageTexts.RemoveAll();
    pageFiles.clear();
    pagePictures.clear();
    Sheet* written = report != nullptr ? nullptr : sheet != nullptr ? sheet : LocalPagesDefaultSheet(study, publisher.forms);
    if (report == nullptr && written == nullptr)
    {
        (void)ShowError(Literal("Aucune page à exporter : l'étude n'a pas de vue de ce genre."));
        return false;
    }
    const String prefix = publisher.pageName.IsEmpty() ? String("page") : publisher.pageName;
    String body;
    String head;
    Strings pictures;
    if (report != nullptr)
        body = WriteReportBody(study, *report);
    else if (publisher.forms)
    {
        // The form posts to the server script, which finds the survey by its names.
        WebFormRequest form;
        form.prefix = prefix;
        form.action = publisher.GetSetup().GetSetting("Publication", "Omvex") + "?survey=" +
                      FromStdString(UrlEncode(ToStdString(publisher.studyName))) + "&id=" +
                      FromStdString(UrlEncode(ToStdString(study.id)));
        form.sendText = study.GetSendButtonText();
        form.message1 = GetLanguageText(study.messages, study.GetSurvey());
        form.title = study.GetTitle();
        body = written->WriteWebForm(form, head, pictures);
    }
    else
    {
        written->Recalculate(false);
        const int count = std::max(written->GetPageCount(), 1);
        for (int page = 0; page < count; ++page)
        {
            String pageHead;
            body += written->WritePageHTML(prefix, -1, page, true, false, false, String(), true, pageHead, pictures);
            head += pageHead;
        }
    }
    if (body.IsEmpty())
    {
        (void)ShowError(Literal("Création de la page Web \"%s\" impossible.").Format1(publisher.homePage.GetName()));
        return false;
    }
    const std::string bodyText = ToStdString(body);
    WrapParts parts;
    parts.body = bodyText;
    parts.headText = ToStdString(head);
    parts.styleLinks = StyleSheetLinks(nullptr, std::string());
    parts.title = ToStdString(study.GetTitle());
    pageTexts.AddString(FromStdString(WrapPage(parts)));
    pageFiles.push_back(publisher.homePage);
    for (int i = 0; i < pictures.GetCount(); ++i)
        pagePictures.emplace_back(pictures.GetAt(i));
    return true;
}

bool PublisherSession::PrepareFolders()
{
    return !publisher.local || publisher.CreateLocalFolder();
}

bool PublisherSession::SendApplet()
{
    return publisher.presentation != 2 || publisher.UploadApplet(waitDialog);
}

bool PublisherSession::SendPages()
{
    // The page files are made for this write alone (they are created
    // exclusively) and removed once copied.
    for (const File& file : pageFiles)
        LocalPagesRemove(file);
    bool sent = publisher.WriteAndUploadPages(pageTexts, pageFiles, waitDialog);
    for (const File& picture : pagePictures)
        sent = sent && publisher.UploadPage(picture, waitDialog);
    for (const File& file : pageFiles)
        LocalPagesRemove(file);
    return sent;
}
