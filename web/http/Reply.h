#pragma once

#include "web/http/static/StaticFileCache.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A reply as a handler builds it: the bytes written in memory (status line,
// head, and any body written by hand) and, for a static file, the file whose
// bytes follow them, sent from the file cache without a copy.
struct Reply
{
    int status = 0;
    std::string text;
    std::shared_ptr<const CachedFile> file;

    // Every byte to send: the text and the file body.
    std::size_t Size() const { return text.size() + (file != nullptr ? file->Size() : 0); }
    // Drops what was written, file body included.
    void Clear();
    // Adds the head fields that keep the connection after this reply (fields,
    // then the body's length when the head does not give it); false, the
    // reply unchanged, when its length cannot be told: a reply to HEAD
    // (headOnly) must give its length itself and carry no body.
    [[nodiscard]] bool KeepConnection(std::string_view fields, bool headOnly);
    // Moves the file body into text, for a peer that needs the bytes in
    // memory (TLS, a request served by hand); false when the file cannot be read.
    [[nodiscard]] bool Flatten();
};
