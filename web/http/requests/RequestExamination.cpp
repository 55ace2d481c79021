#include "web/http/HTTPRequest.h"

#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"
#include "core/io/PosixFiles.h"

// The examination of a complete request (queue 0): the site folder and file it
// names, what it may not reach, whether it is an upload, and the queue that
// serves it.

namespace
{

bool HasControlByte(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

void HTTPRequest::MoveTo(int nextQueue)
{
    queue = nextQueue;
    // Served inline, the caller runs the next step itself.
    if (!servedInline && !(staticHere && nextQueue == QueueStatic))
        server->Enqueue(*this, nextQueue);
}

void HTTPRequest::Examine()
{
    const ServerClock& clock = server->Clock();
    if (server->debugLog)
        WriteExaminationLog();
    response.Clear();

    auto refuse = [&](int code) {
        WriteError(code);
        workTime = clock.Milliseconds();
        Complete(false);
    };
    // Malformed or over the limits, or a path holding NUL or another control byte.
    if (refusal != 0)
        return refuse(refusal);
    if (path.empty() || path[0] != '/' || HasControlByte(path))
        return refuse(400);

    // Upload test.
    upload = method == "PUT" || (method == "POST" && GetParameterText("method") == "PUT");
    // The site folder is worked out in place: the static path copies no folder.
    std::string& folder = siteFolder;
    folder.clear();
    if (upload)
    {
        ReadUploadFields(uploadFields);
        if (uploadFields.where == "scripts")
            folder = server->studiesFolder;
        else if (uploadFields.where == "pages")
            folder = server->pagesFolder;
        else
            return refuse(400); // an upload into no folder of ours, never a GET in disguise
    }
    file.assign(path, 1);
    const bool generated = !upload && RouteOrdinaryRequest(folder);

    if (folder.empty())
        return refuse(400);
    folder = posix_files::Normalize(std::move(folder));
    file = file.empty() ? folder : posix_files::MakeAbsolute(folder, file);
    // The guard's look at a static file is the file handler's too: one look less.
    examinedLook.reset();
    if (!server->PathIsInside(folder, file, generated || upload ? nullptr : &examinedLook))
        return refuse(400);

    if (generated)
        return MoveTo(QueueGenerated);
    if (!upload)
        return MoveTo(QueueStatic);
    if (const int status = CheckUploadTarget(folder))
    {
        if (status == 401)
        {
            WriteAccountRefusal(std::string());
            workTime = clock.Milliseconds();
            return Complete(false);
        }
        return refuse(status);
    }
    // The password is verified where the upload is written, so that its
    // hash never holds up the examination of other requests.
    MoveTo(QueueUpload);
}

int HTTPRequest::CheckUploadTarget(const std::string& folder)
{
    // Without the NUL between fields and content nothing can be written.
    if (reading.request.body.find('\0') == std::string::npos)
        return 400;
    const std::string& ext = uploadFields.ext;
    if (!ext.empty())
    {
        const std::size_t dot = path.find_last_of('.');
        if (dot != std::string::npos)
            path = path.substr(0, dot + 1) + ext;
        file = posix_files::WithoutExtension(file) + "." + ext;
        // The extension comes from the request: it may not lead elsewhere.
        if (HasControlByte(ext) || ext.find('/') != std::string::npos || !server->PathIsInside(folder, file))
            return 400;
    }
    // The account writes only below its own folder: the first component of
    // the normalised path, links resolved, must be the account's name.
    if (file.size() <= folder.size() + 1)
        return 401;
    accountPath = file.substr(folder == "/" ? 0 : folder.size());
    const std::size_t slash = accountPath.find('/', 1);
    if (slash == std::string::npos)
        return 401;
    const std::string accountFolder = accountPath.substr(1, slash - 1);
    if (!EqualFolded(accountFolder, uploadFields.user) ||
        !server->PathIsInside(posix_files::MakeAbsolute(folder, accountFolder), file))
        return 401;
    return 0;
}

void HTTPRequest::ReadUploadFields(UploadFields& fields) const
{
    if (method == "POST")
    {
        fields.user = GetParameterText("user");
        fields.password = GetParameterText("password");
        fields.where = GetParameterText("where");
        fields.ext = GetParameterText("ext");
        fields.lang = GetParameterText("lang");
        fields.id = GetParameterText("id");
        fields.mail = GetParameterText("mail");
        fields.nq = static_cast<int>(ParseDecimal(GetParameterText("nq")));
        return;
    }
    // A PUT: the text before the first NUL of the body, cut at ":" (no ext).
    const std::string& body = reading.request.body;
    const std::string text = body.substr(0, body.find('\0'));
    std::string* targets[] = {&fields.user, &fields.password, &fields.where, &fields.lang, &fields.id, &fields.mail};
    std::size_t start = 0;
    for (std::size_t index = 0; index < 7 && start <= text.size(); ++index)
    {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string field = text.substr(start, end - start);
        if (index < 6)
            *targets[index] = field;
        else
            fields.nq = static_cast<int>(ParseDecimal(field));
        start = end + 1;
    }
}

bool HTTPRequest::RouteOrdinaryRequest(std::string& folder)
{
    const std::string_view ext = posix_files::ExtensionOf(file);
    if (!file.empty() && (ext.empty() || ext == "hyp" || ext == "que" || ext == "qvnx"))
    {
        folder = server->studiesFolder;
        const std::string study =
            folder.empty() ? std::string()
                           : posix_files::MakeAbsolute(folder, posix_files::WithoutExtension(file) + ".qvnx");
        if (!study.empty() && posix_files::Read(posix_files::ToOsPath(study)).kind == posix_files::Kind::File)
        {
            file = study;
            return true;
        }
        if (!ext.empty())
            return true;
        folder = server->pagesFolder;
        return false;
    }
    if (ext == "jar" || ext == "js" || file == "talvek.css" || file == "talvek.swf" || file == "playerProductInstall.swf")
        folder = server->modulesFolder;
    else if (ext == "swf" && file.compare(0, 10, "charts/swf") == 0)
        folder = server->programFolder;
    else
        folder = server->pagesFolder;
    return false;
}
