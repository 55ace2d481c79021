#pragma once

#include "core/text/String.h"

#include <cstdint>

// Reads the reply of an HTTP exchange as its bytes come: the head up to its
// first CR LF CR LF, then the body, decoded when it is sent in chunks and cut
// at its Content-Length when it has one. Bounded: a head above MaxHeadBytes or
// a malformed chunk ends the body.
class HttpReplyDecoder
{
public:
    static constexpr int MaxHeadBytes = 65536;

    // Adds received bytes; the decoded body bytes are appended to body.
    void Feed(const char* bytes, int count, String& body);
    // The peer closed: a head never completed is handed out as body.
    void Finish(String& body);

    bool HasHead() const { return headDone; }
    // True once the body is known to be complete (length reached, last chunk,
    // or an error): the caller can stop reading.
    bool IsComplete() const { return complete; }
    bool HasFailed() const { return failed; }
    // The integer after the first blank of the status line; -1 before the head.
    int GetStatus() const { return status; }
    const String& GetHead() const { return head; }
    // The value of a header line (name compared without case), or empty.
    String GetHeader(const char* name) const;

private:
    enum class ChunkState { Size, Data, DataEnd, Trailer, Done };

    void ParseHead();
    void FeedBody(const char* bytes, int count, String& body);
    void FeedChunked(const char* bytes, int count, String& body);

    String head;
    bool headDone = false;
    bool complete = false;
    bool failed = false;
    int status = -1;
    bool chunked = false;
    std::int64_t remaining = -1; // Content-Length left, -1 when none
    ChunkState chunkState = ChunkState::Size;
    String line;
    std::int64_t chunkLeft = 0;
};
