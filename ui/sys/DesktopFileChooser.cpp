/*
 * Asks a file question through the platform's open or save dialog. Choose copies the question into
 * the dialog's structure, runs the dialog and hands back the path left in the buffer.
 */
#include "ui/sys/DesktopFileChooser.h"

#include <string>
#include <vector>

#include "core/text/StdString.h"
#include "platform/controls/dialogs/FileDialog.h"

namespace
{

// Room for a long path: the dialog refuses rather than cut a longer one.
constexpr platform::DWORD PathBufferSize = 4096;

} // namespace

bool DesktopFileChooser::Choose(const FileQuestion& question, File* chosen)
{
    if (!chosen)
        return false;
    std::vector<char> buffer(PathBufferSize, '\0');
    std::string proposed = ToStdString(question.proposedName);
    // One byte stays free for the closing zero, so up to 4095 bytes fit. A longer proposal is left
    // out entirely rather than cut.
    if (proposed.size() < buffer.size())
        proposed.copy(buffer.data(), proposed.size());
    // These copies must live until the dialog returns, since the structure only points into them.
    // Empty ones are passed as null.
    std::string filter = ToStdString(question.filter);
    std::string title = ToStdString(question.title);
    std::string folder = ToStdString(question.initialFolder);
    std::string extension = ToStdString(question.defaultExtension);

    platform::OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = PathBufferSize;
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // The questions keep the current folder themselves.
    ofn.Flags = platform::OFN_NOCHANGEDIR | platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST;
    if (question.fileMustExist)
        ofn.Flags |= platform::OFN_FILEMUSTEXIST;
    if (question.overwritePrompt)
        ofn.Flags |= platform::OFN_OVERWRITEPROMPT;
    bool ok = question.save ? platform::GetSaveFileName(&ofn) : platform::GetOpenFileName(&ofn);
    // On cancel or failure, the caller's file is left untouched.
    if (!ok)
        return false;
    *chosen = File(buffer.data());
    return true;
}
