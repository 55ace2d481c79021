/*
 * Sends the active text view to the printer by way of a temporary file in the survey's folder. The
 * name is claimed first by an exclusive create, the text is then written into that file through a
 * second open, and the printer is handed only the path. If printing fails the user may save a
 * copy, which has to happen before the file is unlinked. The name counter is shared by the whole
 * run, so names keep rising from one print to the next.
 */
#include "analysis/tabulation/export/TextViewPrinting.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/listing/TextPrinting.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "core/Service.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quorin
{

namespace
{

// Enough names for any folder; a folder that refuses them all is a fault.
constexpr int PrintFileAttempts = 10000;

// Loops because write may take only part of the text, retries when a signal interrupts it, and
// treats a zero count as failure so the loop cannot spin. Success also needs the fsync, not just
// the writes.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

bool WriteExisting(const std::string& path, const std::string& text)
{
    // No O_CREAT: the file must already have been made by CreatePrintFile, and O_NOFOLLOW refuses
    // a symbolic link standing in its place.
    const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text);
    // close comes first in the test so the descriptor is released even when the write failed.
    return ::close(fd) == 0 && written;
}

void ReportPrintFileFailure(const std::string& path)
{
    MessageBuffer() = FillPlaceholders(FrenchText("Impossible d'écrire le fichier '#'."), {path});
    (void)ShowMessage(0, 1);
}

} // namespace

bool IsPrintedAsText(ViewKind kind)
{
    return kind == ViewKind::Listing || kind == ViewKind::GeneralisedTable || kind == ViewKind::TextPanel ||
           kind == ViewKind::Classification || kind == ViewKind::TextWorkshop || kind == ViewKind::LexicalResults;
}

int& PrintFileCounter()
{
    static int counter = 0;
    return counter;
}

std::string CreatePrintFile(const std::string& folder)
{
    std::string base = folder;
    for (char& c : base)
        if (c == '\\')
            c = '/';
    if (!base.empty() && base.back() != '/')
        base.push_back('/');
    for (int attempt = 0; attempt < PrintFileAttempts; ++attempt)
    {
        char name[32];
        std::snprintf(name, sizeof name, "QVNTMP%d.TXT", ++PrintFileCounter());
        const std::string path = base + name;
        const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0)
            return ::close(fd) == 0 ? path : std::string();
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail for the next names alike.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool PrintTextListingFile(const std::string& path) { return PrintTextListing(nullptr, path); }

std::string PrintTextView(const std::string& text, const TextFilePrinter& print)
{
    const std::string folder = FolderOf(EngineSurvey().surveyFileName);
    const std::string path = CreatePrintFile(folder);
    if (path.empty() || !WriteExisting(path, text))
    {
        if (!path.empty())
            (void)::unlink(NativePath(path).c_str());
        ReportPrintFileFailure(path.empty() ? folder : path);
        return {};
    }
    if (!print(path))
        if (TextFileTargets* targets = Service<TextFileTargets>::Find())
            targets->SaveTextFileAs(path);
    (void)::unlink(NativePath(path).c_str());
    // The path is returned after the unlink; being non-empty, it tells the caller that a file was
    // made and written.
    return path;
}

int PrintActiveTextView()
{
    if (!IsPrintedAsText(GetActiveView()))
        return 0;
    const std::string text = GetActiveViewText();
    return !text.empty() && !PrintTextView(text).empty() ? 1 : 0;
}

} // namespace quorin
