/*
 * Writes an export file through the caller's function, then redirects the request to it or answers
 * with an error page.
 */
#include "web/study/exports/ExportFile.h"

#include "core/io/FileSystem.h"
#include "core/io/OutputStream.h"
#include "core/text/StdString.h"
#include "web/study/Server.h"
#include "web/study/StudyFiles.h"
#include "web/http/HTTPRequest.h"

#include <filesystem>

bool WriteExportFile(const std::string& path, const std::function<void(OutputStream&)>& write)
{
    std::error_code error;
    // The result is not tested here: without the folder, Create fails and gives the false.
    std::filesystem::create_directories(FolderOf(path), error);
    FileOutputStream file;
    if (!file.Create(FromNativePath(path.c_str())))
        return false;
    {
        // The inner block destroys the buffer while the file is still open.
        BufferedOutputStream buffered(file);
        write(buffered);
    }
    file.Close();
    return std::filesystem::is_regular_file(path, error);
}

std::string Server::AnswerWrittenFile(bool written, const std::string& path)
{
    if (!written)
        return WriteMessagePage("Le fichier n'a pas pu \xEAtre cr\xE9\xE9", 500);
    request->Redirect(FileURL(path));
    return "*";
}
