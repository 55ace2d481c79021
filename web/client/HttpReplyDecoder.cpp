/*
 * Turns the raw bytes of one HTTP reply into a status, a head and a decoded body, whatever the
 * sizes of the reads that bring them. Feed gathers bytes in head until the blank line, ParseHead
 * then settles how the body is delimited, and later bytes go to FeedBody or FeedChunked. The chunk
 * state, the partial line and the counters live in the object, so a chunk may be split at any
 * byte. Without a length or chunks, the body runs until the caller reports the close through
 * Finish. An object serves one reply, as nothing resets it.
 */
#include "web/client/HttpReplyDecoder.h"

#include "core/text/HexDigits.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr int MaxChunkLine = 4096;

// The chunk size at the start of a size line (extensions after ';' ignored);
// -1 when the line does not start with a hexadecimal number or it is too big.
std::int64_t ParseChunkSize(const String& line)
{
    std::int64_t value = 0;
    int digits = 0;
    for (int i = 0; i < line.GetLength(); i++, digits++)
    {
        int d = HexDigitValue(line[i]);
        if (d < 0)
            break;
        // "1A;x" gives 1, then 1 * 16 + 10 = 26, and stops at the semicolon.
        value = value * 16 + d;
        // Tested after each digit, so value cannot overflow: 7FFFFFFF passes and 80000000 gives
        // -1.
        if (value > 0x7FFFFFFF)
            return -1;
    }
    return digits ? value : -1;
}

bool StartsWithNoCase(const String& text, int at, const char* name)
{
    for (int i = 0; name[i]; i++)
    {
        if (at + i >= text.GetLength() || LowerChar(static_cast<unsigned char>(text[at + i])) !=
                                               LowerChar(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

} // namespace

// The search starts after the first CR LF, so the status line is not taken for a header; of
// several lines with the same name, the first wins.
String HttpReplyDecoder::GetHeader(const char* name) const
{
    int at = head.FindText("\r\n");
    int nameLength = static_cast<int>(std::strlen(name));
    while (at >= 0)
    {
        at += 2;
        int end = head.FindText("\r\n", at);
        if (end < 0)
            end = head.GetLength();
        if (StartsWithNoCase(head, at, name) && at + nameLength < end && head[at + nameLength] == ':')
        {
            String value = head.Mid(at + nameLength + 1, end - at - nameLength - 1);
            value.Trim();
            return value;
        }
        at = end < head.GetLength() ? end : -1;
    }
    return String();
}

void HttpReplyDecoder::ParseHead()
{
    int blank = head.FindChar(' ');
    status = blank < 0 ? 0 : std::atoi(head.GetText() + blank + 1);
    chunked = GetHeader("Transfer-Encoding").Find("chunked", false) >= 0;
    String length = GetHeader("Content-Length");
    if (!chunked && !length.IsEmpty())
    {
        char* end = nullptr;
        long long value = std::strtoll(length.GetText(), &end, 10);
        // A negative length, or one followed by other text, is ignored: remaining stays -1 and the
        // body runs to the close.
        if (value >= 0 && end && *end == 0)
            remaining = value;
    }
    // With a length of 0 no body byte will come to set this later.
    if (remaining == 0)
        complete = true;
}

void HttpReplyDecoder::Feed(const char* bytes, int count, String& body)
{
    if (complete || count <= 0)
        return;
    if (headDone)
    {
        FeedBody(bytes, count, body);
        return;
    }
    int before = head.GetLength();
    head.AppendBytes(bytes, count);
    // Search again from a little before the new bytes: the mark may straddle two reads.
    int from = before > 3 ? before - 3 : 0;
    int mark = head.FindText("\r\n\r\n", from);
    if (mark < 0)
    {
        if (head.GetLength() > MaxHeadBytes)
        {
            // Not an HTTP head: the bytes are the body, as for a reply without one.
            headDone = true;
            // chunked and remaining still have their initial values, so later bytes are appended
            // unchanged.
            body.AppendBytes(head.GetText(), head.GetLength());
            head.Clear();
            status = 0;
        }
        return;
    }
    String rest = head.MidToEnd(mark + 4);
    // The head keeps the CR LF of its last line; rest had to be taken before this cut.
    head = head.Left(mark + 2);
    headDone = true;
    ParseHead();
    if (rest.GetLength())
        FeedBody(rest.GetText(), rest.GetLength(), body);
}

void HttpReplyDecoder::Finish(String& body)
{
    if (!headDone)
    {
        body.AppendBytes(head.GetText(), head.GetLength());
        head.Clear();
        headDone = true;
    }
    complete = true;
}

void HttpReplyDecoder::FeedBody(const char* bytes, int count, String& body)
{
    if (chunked)
    {
        FeedChunked(bytes, count, body);
        return;
    }
    if (remaining >= 0)
    {
        // Bytes beyond the length are dropped: with 10 left and 25 received, 10 are appended and
        // the body is complete.
        if (count > remaining)
            count = static_cast<int>(remaining);
        remaining -= count;
        if (remaining == 0)
            complete = true;
    }
    body.AppendBytes(bytes, count);
}

void HttpReplyDecoder::FeedChunked(const char* bytes, int count, String& body)
{
    for (int i = 0; i < count && !complete;)
    {
        if (chunkState == ChunkState::Data)
        {
            // With 5 bytes left in the chunk and 3 in hand, all 3 are taken and the next Feed goes
            // on with chunkLeft at 2.
            int take = static_cast<int>(chunkLeft < count - i ? chunkLeft : count - i);
            body.AppendBytes(bytes + i, take);
            i += take;
            chunkLeft -= take;
            if (chunkLeft == 0)
                chunkState = ChunkState::DataEnd;
            continue;
        }
        char c = bytes[i++];
        // Size lines, the line end after a chunk's data and the trailer are gathered here. Every
        // CR is dropped, so a bare LF ends a line too.
        if (c != '\n')
        {
            if (c != '\r')
                line.AppendChar(c);
            if (line.GetLength() > MaxChunkLine)
            {
                failed = complete = true;
            }
            continue;
        }
        // A whole line.
        switch (chunkState)
        {
        case ChunkState::Size:
            chunkLeft = ParseChunkSize(line);
            // A size of 0 marks the last chunk, after which only the trailer is read.
            if (chunkLeft < 0)
                failed = complete = true;
            else
                chunkState = chunkLeft ? ChunkState::Data : ChunkState::Trailer;
            break;
        case ChunkState::DataEnd:
            // Text between the data and its line end means that the announced size was wrong.
            if (!line.IsEmpty())
                failed = complete = true;
            chunkState = ChunkState::Size;
            break;
        case ChunkState::Trailer:
            // Trailer headers are read and thrown away until the empty line.
            if (line.IsEmpty())
            {
                chunkState = ChunkState::Done;
                complete = true;
            }
            break;
        default:
            break;
        }
        line.Clear();
    }
}
