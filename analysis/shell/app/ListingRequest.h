#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The request file of the listing companion: "<survey>.log" beside the
// questionnaire (the companion reads that name).
namespace quorin
{

// The request's text: the first question number ("0" for an empty
// selection), CR LF; the other numbers joined by ", " and CR LF when there
// are more; then, with an active profile, one '1' or '0' per observation.
std::string ListingRequestText(const std::vector<int>& selection, bool profileActive, int observationCount,
                               const std::function<bool(int observation)>& isSelected);
// The request file's path: the questionnaire's with the extension ".log".
std::string ListingRequestPath(const std::string& questionnaire);

// Keeps a file that is about to be replaced by a request of the same name,
// and puts it back byte for byte when the request is done with.
class KeptFile
{
public:
    explicit KeptFile(std::string path);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

private:
    std::string path;
    std::optional<std::string> content; // what was there before, when a file was
};

} // namespace quorin
