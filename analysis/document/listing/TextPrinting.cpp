/*
 * Prints plain text files through the rich edit printing. PrintTextFile and PrintTextListing
 * supply font, tab stops and owner to PrintTextThroughRichEdit, which reads the file and loads the
 * kept printer. PrintWrittenText starts one step earlier: the caller's function fills a temporary
 * file, which is printed and then removed.
 */
#include "analysis/document/listing/TextPrinting.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/listing/KeptPrinter.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "core/io/FileSystem.h"
#include "ui/sys/RichTextPrinter.h"

#include <cstdio>

namespace quorin
{

bool PrintTextThroughRichEdit(const std::string& path, const std::string& title, const std::string& face, int size,
                              int tabCount, const int* tabPositions, platform::HWND owner, RichTextPrintResult* result)
{
    std::string text;
    if (!ReadWholeFile(path, text))
    {
        // The caller's result is reset, so it does not keep the values of an earlier print.
        if (result)
            *result = RichTextPrintResult{};
        return true;
    }
    // The text ends at its first zero byte, as it does in the control.
    // The printer and paper the results print on, with its setup's properties.
    const platform::PrintSettings kept = LoadChosenPrinter();
    return PrintRichText(String(text.c_str()), String(title.c_str()), String(face.c_str()), size, tabCount,
                         tabPositions, owner, result, &kept);
}

bool PrintTextFile(const std::string& path, const char* face, int size, RichTextPrintResult* result)
{
    constexpr int TextFileTabPixels = 50;
    // Negated, 50 asks for a stop every 50 pixels, so no array of positions is needed.
    return PrintTextThroughRichEdit(path, "", face, size, -TextFileTabPixels, nullptr, GetDialogOwner(), result);
}

bool PrintTextListing(platform::HWND owner, const std::string& path, RichTextPrintResult* result)
{
    constexpr int ListingTabPixels = 50;
    return PrintTextThroughRichEdit(path, "", "Courier New", 13, -ListingTabPixels, nullptr,
                                    owner != nullptr ? owner : GetDialogOwner(), result);
}

bool PrintWrittenText(const std::string& name, const std::function<bool(const std::string& path)>& write)
{
    const std::string folder = GetRunTempFolder().GetText();
    if (folder.empty())
        return false;
    const std::string path = folder + "/" + name;
    // A failed write skips the print, but the removal below still runs, so a partly written file
    // is removed too.
    const bool printed = write(path) && PrintTextFile(path);
    (void)std::remove(path.c_str());
    return printed;
}

} // namespace quorin
