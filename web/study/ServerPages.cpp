/*
 * Turns written sheet bodies into whole pages for the served study: it finds the page template,
 * expands the request's key and aspxid in texts, and joins body, scripts, title, signature and
 * background picture. LoadPageTemplate and LoadSheetTemplate both get the template's text through
 * ReadTemplate. WrapPage takes the template from context.pageTemplate, so a sheet's own template
 * has to be loaded before its page is wrapped. The methods share the server's current study,
 * request and context; a null study is allowed except in CopyBackground, which WrapPage calls
 * after checking for one.
 */
#include "web/study/Server.h"

#include "core/Service.h"
#include "core/text/StdString.h"
#include "objects/StudyObjects.h"
#include "objects/fields/Expand.h"
#include "study/Study.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryTable.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{

// A file that cannot be opened gives an empty text, so callers cannot tell it from an empty file.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsBelow(const std::string& folder, const std::string& path)
{
    std::error_code error;
    // Both paths are made canonical before they are compared, so that ".." and symbolic links are
    // resolved; weakly_canonical also accepts a path whose last parts do not exist.
    const std::string base = std::filesystem::weakly_canonical(folder, error).string();
    if (error || base.empty())
        return false;
    const std::string resolved = std::filesystem::weakly_canonical(path, error).string();
    // The character after the base must be a slash: with the base "/srv/a", "/srv/a/p.png" passes,
    // while "/srv/ab/p.png" and "/srv/a" itself do not.
    return !error && resolved.size() > base.size() && resolved.compare(0, base.size(), base) == 0
           && resolved[base.size()] == '/';
}

// "[key]" and "[aspxid]" replaced by values.
void ReplaceField(std::string& text, const std::string& field, const std::string& value)
{
    // The search resumes after the inserted value, so a value that itself contains the field is
    // not expanded again and cannot keep the loop running for ever.
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

// The picture copied into the pages folder unless the copy there is already
// it: written beside the target and renamed over it, so that a browser asking
// for the picture meanwhile, or a page of another respondent copying it at the
// same moment, never meets a cut file.
void CopyPictureIfChanged(const std::string& source, const std::string& target)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto sourceTime = fs::last_write_time(source, error);
    if (error)
        return;
    const auto sourceSize = fs::file_size(source, error);
    if (error)
        return;
    std::error_code targetError;
    const auto targetTime = fs::last_write_time(target, targetError);
    // A copy no older than its source and of the same size is kept. The second look at targetError
    // catches a size that could not be read after the time was.
    if (!targetError && targetTime >= sourceTime && fs::file_size(target, targetError) == sourceSize && !targetError)
        return;
    static std::atomic<unsigned> copies{0};
    // Process id and counter keep simultaneous copies apart: the third copy made by process 812
    // for logo.png goes to "logo.png.~812-3". Being in the target's folder, it can be renamed
    // without crossing file systems.
    const std::string temporary = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(++copies);
    if (fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error))
        fs::rename(temporary, target, error);
    if (error)
        fs::remove(temporary, error);
}

} // namespace

std::string Server::StudyPagesFolder() const
{
    return study == nullptr ? pagesFolder : ::StudyPagesFolder(study->GetFile(), studiesFolder, pagesFolder);
}

std::string Server::StudyPagesFile(const std::string& name) const { return StudyPagesFolder() + "/" + name; }

std::string Server::NewStudyWorkFile(const std::string& extension) const
{
    return StudyPagesFile(NewStudyWorkFileName(study != nullptr ? study->GetName() : std::string(), extension));
}

std::string Server::GetServerURL() const { return ::GetServerURL(hostName, port); }

std::string Server::ExpandRequestFields(const std::string& text) const
{
    // With a study document the full field expansion runs, with -1 as the record; without one, the
    // two request fields are replaced as plain text.
    if (study != nullptr && study->GetStudyDocument() != nullptr)
        return ExpandRequestFields(text, -1);
    std::string expanded = text;
    if (request != nullptr)
    {
        ReplaceField(expanded, "[key]", request->GetParameterText("key"));
        ReplaceField(expanded, "[aspxid]", request->GetParameterText("aspxid"));
    }
    return expanded;
}

std::string Server::ExpandRequestFields(const std::string& text, int record) const
{
    Study* document = study != nullptr ? study->GetStudyDocument() : nullptr;
    if (document == nullptr)
    {
        std::string expanded = text;
        if (request != nullptr)
        {
            ReplaceField(expanded, "[key]", request->GetParameterText("key"));
            ReplaceField(expanded, "[aspxid]", request->GetParameterText("aspxid"));
        }
        return expanded;
    }
    Strings extras;
    // Names and values alternate in this list, so a missing request still adds an empty value
    // after each name to keep the pairs in step.
    extras.Add("key");
    extras.AddString(FromStdString(request != nullptr ? request->GetParameterText("key") : std::string()));
    extras.Add("aspxid");
    extras.AddString(FromStdString(request != nullptr ? request->GetParameterText("aspxid") : std::string()));
    const Expand expand(FromStdString(text), extras);
    StudyObjectServices services(*document);
    String result;
    if (!expand.ExpandFields(&services, nullptr, nullptr, record, 0, result, false))
        return text;
    return ToStdString(result);
}

std::string Server::LoadPageTemplate(int forQuery)
{
    // The request's model wins: if it cannot be read the result is empty, and the study's own
    // model is not tried.
    if (!context.model.empty())
        return ReadTemplate(context.model, true);
    if (forQuery != QueryTableQuery && study != nullptr && !study->GetModel().empty())
        return ReadTemplate(study->GetModel(), false);
    return {};
}

std::string Server::ReadTemplate(const std::string& name, bool fromRequest)
{
    if (study == nullptr || name.empty())
        return {};
    std::string path;
    if (fromRequest)
    {
        // A request names a plain file of the study's folders only.
        path = FindRequestFile({FolderOf(study->GetFile()), StudyPagesFolder(), pagesFolder + "/_modeles"}, name);
    }
    else
    {
        std::error_code error;
        path = study->ResolvePath(name);
        // A name that does not resolve to a regular file is looked for again by its last part
        // alone, in the pages folders.
        if (path.empty() || !std::filesystem::is_regular_file(path, error))
            path = FindRequestFile({StudyPagesFolder(), pagesFolder + "/_modeles"}, LeafOf(name));
    }
    return path.empty() ? std::string() : ReadWholeFile(path);
}

void Server::LoadSheetTemplate(const StudySheet& sheet)
{
    // A sheet that names a template replaces the one in the context, even by an empty text when
    // the file is not found; a sheet that names none leaves it as it was.
    if (!sheet.skinTemplate.empty())
        context.pageTemplate = ReadTemplate(sheet.skinTemplate, false);
}

std::string Server::CopyBackground(const StudySheet& sheet)
{
    const std::string source = study->ResolvePath(sheet.backgroundPicture);
    const std::string name = LeafOf(source.empty() ? sheet.backgroundPicture : source);
    const std::string studyFolder = FolderOf(study->GetFile());
    std::vector<std::string> allowed = {studyFolder, studyFolder + "/multimedia"};
    allowed.insert(allowed.end(), mediaFolders.begin(), mediaFolders.end());
    bool permitted = false;
    // An unresolved picture has an empty source, which lies below no folder, so nothing is copied
    // for it.
    for (const std::string& folder : allowed)
        permitted = permitted || (!folder.empty() && IsBelow(folder, source));
    std::error_code error;
    if (permitted && SafeLeafName(name) && std::filesystem::is_regular_file(source, error))
    {
        std::filesystem::create_directories(StudyPagesFolder(), error);
        CopyPictureIfChanged(source, StudyPagesFile(name));
    }
    // The attribute stays whatever happened: the browser then shows no picture.
    return FileURL(name);
}

std::string Server::WrapPage(const StudySheet* sheet, const std::string& body, int form, const std::string& headText,
                             const std::string& styleLinks)
{
    WrapParts parts;
    parts.body = body;
    parts.answerForm = form;
    parts.headText = headText;
    parts.styleLinks = styleLinks;
    parts.scriptLinks = ScriptLinks(scriptFiles);
    parts.pageTemplate = context.pageTemplate;
    parts.sheet = sheet;
    {
        std::shared_lock<std::shared_mutex> guard(languageLock, std::defer_lock);
        // A thread must not lock a shared_mutex it already holds, so the lock is taken just where
        // the query does not hold the language yet. The block releases it before the study is read
        // and a picture copied.
        if (!HoldsLanguage())
            guard.lock();
        if (const QueryTranslations* translations = Service<QueryTranslations>::Find())
            parts.direction = translations->GetPageDirection();
    }
    if (study != nullptr)
    {
        parts.title = study->GetTitle();
        if (context.signature)
            parts.signature = ToPageCharset(study->GetSignature(GetQueryLanguage(context.lang, LoadedLanguage())));
        // The picture counts only for a sheet without a colour of its own (a negative value) and a
        // page without a template.
        if (sheet != nullptr && sheet->backgroundColour < 0 && !sheet->backgroundPicture.empty()
            && parts.pageTemplate.empty())
            parts.backgroundName = CopyBackground(*sheet);
    }
    return ::WrapPage(parts);
}

void Server::WrapPages(const StudySheet* sheet, std::vector<std::string>& bodies, int form,
                       const std::string& headText, const std::string& styleLinks)
{
    for (std::string& body : bodies)
        body = WrapPage(sheet, body, form, headText, styleLinks);
}
