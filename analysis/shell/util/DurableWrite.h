#pragma once

#include <cstddef>
#include <string>

// The durable writer: the new content goes to a temporary file in the target's
// folder, is flushed to the disk and renamed over the target, and the folder is
// flushed, so a failure at any step leaves the old file byte for byte.
namespace quorin
{

// path is the system (UTF-8) path. An existing target keeps its permissions;
// a new one gets mode. False on any failure (the target is then unchanged).
[[nodiscard]] bool WriteFileDurably(const std::string& nativePath, const char* data, std::size_t size,
                                    unsigned mode = 0644);

} // namespace quorin
