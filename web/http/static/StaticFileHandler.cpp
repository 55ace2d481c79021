#include "web/http/HTTPRequest.h"

#include "web/http/static/ContentTypes.h"
#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"
#include "web/http/HttpDate.h"
#include "core/io/PosixFiles.h"

// The handler of static files (queue 1): the file and its head fields come
// from the server's cache of open files; the connection sends the body.

void HTTPRequest::SendFile()
{
    workTime = server->Clock().Milliseconds();
    // Taken by the examination just before, for this file: used once.
    const std::optional<FileLook> look = std::move(examinedLook);
    examinedLook.reset();
    // A file of the site is looked at once, by the cache; a hidden one is never loaded.
    std::string folderStorage, fileStorage;
    const std::string& osFile = posix_files::OsForm(file, fileStorage);
    const bool hidden = posix_files::HasHiddenComponent(posix_files::OsForm(siteFolder, folderStorage), osFile);
    StaticFileCache::Found found = StaticFileCache::Found::Nothing;
    std::shared_ptr<const CachedFile> cached;
    posix_files::Attributes attributes;
    if (hidden)
        attributes = posix_files::Read(osFile);
    else
    {
        cached = server->FileCache().Open(osFile, ContentTypeOf(posix_files::ExtensionOf(file)), &found,
                                          look ? &*look : nullptr);
        attributes.kind = found == StaticFileCache::Found::Nothing  ? posix_files::Kind::Missing
                          : found == StaticFileCache::Found::Folder ? posix_files::Kind::Folder
                                                                    : posix_files::Kind::File;
    }
    if (attributes.kind == posix_files::Kind::Missing)
    {
        WriteError(404);
        return Complete(false);
    }
    if (hidden)
    {
        WriteError(403);
        return Complete(false);
    }
    if (attributes.kind == posix_files::Kind::Folder)
    {
        for (const char* name : {"index.htm", "default.htm"})
        {
            const std::string candidate = file + "/" + name;
            const posix_files::Attributes found = posix_files::Read(posix_files::ToOsPath(candidate));
            if (found.kind == posix_files::Kind::File)
            {
                file = candidate;
                attributes = found;
                break;
            }
        }
        if (attributes.kind == posix_files::Kind::Folder)
        {
            WriteError(403);
            return Complete(false);
        }
        if (!server->PathIsInside(siteFolder, file))
        {
            WriteError(400);
            return Complete(false);
        }
        cached = server->FileCache().Open(posix_files::ToOsPath(file), ContentTypeOf(posix_files::ExtensionOf(file)));
    }
    if (cached == nullptr)
    {
        WriteError(503);
        return Complete(false);
    }
    // A form posted to a static page gets the page, as a GET would.
    if (WriteFileHead(*cached) && (method == "GET" || method == "POST"))
        writer.FileBody(std::move(cached));
    Complete(false);
}

bool HTTPRequest::WriteFileHead(const CachedFile& cached)
{
    const int fileStatus = server->StaticFileStatus(*this);
    // An error's page is never "not modified": its status would be lost.
    const std::string* condition = fileStatus == 200 ? reading.request.head.FindHeader("If-Modified-Since") : nullptr;
    if (condition != nullptr)
    {
        std::int64_t since = 0;
        if (GmtToUnix(ParseHttpDate(*condition), since) && cached.Modified() <= since)
        {
            WriteStatusLine(304);
            EndHead();
            return false;
        }
    }
    WriteStatusLine(fileStatus);
    // The head fields of the file come with it from the cache.
    writer.Text(cached.HeadFields());
    EndHead();
    return true;
}
