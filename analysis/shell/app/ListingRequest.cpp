/*
 * Builds the text and path of a listing request and keeps the file that the request is about to
 * replace. A KeptFile must be created before the request is written, since its constructor reads
 * the old content, and must outlive the request's use, since its destructor puts that content
 * back.
 */
#include "analysis/shell/app/ListingRequest.h"

#include "core/io/DurableFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorin
{

std::string ListingRequestText(const std::vector<int>& selection, bool profileActive, int observationCount,
                               const std::function<bool(int observation)>& isSelected)
{
    // Selection {4, 7, 9} with a profile that holds observations 1 and 3 of 3 gives "4", "7, 9"
    // and "101" on three lines, the last without CR LF.
    std::string text = std::to_string(selection.empty() ? 0 : selection.front()) + "\r\n";
    if (selection.size() > 1)
    {
        for (std::size_t i = 1; i < selection.size(); ++i)
            text += (i > 1 ? ", " : "") + std::to_string(selection[i]);
        text += "\r\n";
    }
    if (profileActive)
        for (int observation = 1; observation <= observationCount; ++observation)
            text += isSelected && isSelected(observation) ? '1' : '0';
    return text;
}

std::string ListingRequestPath(const std::string& questionnaire)
{
    return std::filesystem::path(questionnaire).replace_extension(".log").string();
}

KeptFile::KeptFile(std::string kept) : path(std::move(kept))
{
    std::ifstream in(path, std::ios::binary);
    if (in)
        content = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

KeptFile::~KeptFile()
{
    std::error_code error;
    // No content means no file was there, so the request is removed; an empty file has content ""
    // and is written back empty.
    if (!content)
    {
        std::filesystem::remove(path, error);
        return;
    }
    (void)WriteNativeFileDurably(path, content->data(), content->size());
}

} // namespace quorin
