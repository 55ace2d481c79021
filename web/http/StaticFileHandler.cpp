/*
 * Answers a request for a static file: looks up its path, refuses what may not be served, swaps a
 * folder for its index page, then writes head and content. Every way out passes through one
 * Complete(false), once the error or the reply is written.
 */
#include "web/http/HTTPRequest.h"

#include "web/http/ContentTypes.h"
#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"
#include "web/http/HttpDate.h"
#include "web/http/SiteFiles.h"

// The handler of static files (queue 1).

void HTTPRequest::SendFile()
{
    workTime = server->Clock().Milliseconds();
    site_files::Attributes attributes = site_files::Read(site_files::ToOsPath(file));
    if (attributes.kind == site_files::Kind::Missing)
    {
        WriteError(404);
        return Complete(false);
    }
    if (site_files::HasHiddenComponent(site_files::ToOsPath(siteFolder), site_files::ToOsPath(file)))
    {
        WriteError(403);
        return Complete(false);
    }
    if (attributes.kind == site_files::Kind::Folder)
    {
        // index.htm wins over default.htm; a folder with neither stays a folder and gets 403.
        for (const char* name : {"index.htm", "default.htm"})
        {
            const std::string candidate = file + "/" + name;
            const site_files::Attributes found = site_files::Read(site_files::ToOsPath(candidate));
            if (found.kind == site_files::Kind::File)
            {
                file = candidate;
                attributes = found;
                break;
            }
        }
        if (attributes.kind == site_files::Kind::Folder)
        {
            WriteError(403);
            return Complete(false);
        }
        // The examination checked the folder's path only; the page added to it may be a link
        // leading elsewhere.
        if (!server->PathIsInside(siteFolder, file))
        {
            WriteError(400);
            return Complete(false);
        }
    }
    const int fd = site_files::OpenForReading(site_files::ToOsPath(file), attributes);
    if (fd < 0)
    {
        WriteError(503);
        return Complete(false);
    }
    // A form posted to a static page gets the page, as a GET would.
    if (WriteFileHead(attributes.size, attributes.modified) && (method == "GET" || method == "POST") &&
        !site_files::AppendOpenFile(fd, reply))
    {
        // A read error must not pass for the whole file.
        reply.clear();
        WriteError(503);
    }
    // Reached after a 304 or a HEAD too, where the file was opened but not read.
    site_files::CloseFile(fd);
    Complete(false);
}

bool HTTPRequest::WriteFileHead(std::int64_t size, std::int64_t modified)
{
    if (HasHeader("If-Modified-Since"))
    {
        std::int64_t since = 0;
        // A date that does not convert is ignored. Equal times count as unchanged: modified 1000
        // against since 1000 gives 304, 1001 gives 200.
        if (GmtToUnix(ParseHttpDate(*reading.head.FindHeader("If-Modified-Since")), since) && modified <= since)
        {
            WriteStatusLine(304);
            EndHead();
            return false;
        }
    }
    WriteStatusLine(200);
    // For a folder, file is by now its index page, so the type is that page's.
    const std::string type = ContentTypeOf(site_files::Extension(file));
    if (!type.empty())
        WriteContentType(type);
    WriteHeader("Content-length", std::to_string(size));
    WriteDateHeader("Last-Modified", modified);
    EndHead();
    return true;
}
