/*
 * Reads bytes, lines and marked fields from files and strings through streams that wrap one
 * another. FileInputStream and BufferInputStream are the sources; BufferedInputStream puts a
 * read-ahead buffer before a source, and Refill replaces it once it is used up. The line and field
 * readers scan that buffer in place with PeekReadAhead and Consume and collect text in a
 * LineBuilder, while PushBackInputStream serves returned bytes before the read-ahead. Wrapped
 * streams and source strings are held by pointer and must outlive their readers.
 */
#include "core/io/InputStream.h"

#include "core/io/DebugLog.h"
#include "core/io/IoSettings.h"
#include "core/text/Variant.h"

#include <climits>
#include <cstring>

namespace
{
constexpr int FirstLineSize = 255;

// File sizes and positions are 64-bit but the streams count in int: 3 GiB left in a file is
// reported as INT_MAX.
int ClampToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Collects bytes into the caller's string, growing its buffer by doubling.
class LineBuilder
{
public:
    explicit LineBuilder(String& line) : line(line)
    {
        // Starts with the room the string already has, so a string reused for many lines keeps the
        // size it grew to.
        int size = line.GetCapacity() - 1 > FirstLineSize ? line.GetCapacity() - 1 : FirstLineSize;
        buffer = line.GetBuffer(size);
        this->size = size;
    }
    void Append(const char* bytes, int n)
    {
        if (n <= 0)
            return;
        if (static_cast<long long>(count) + n > size)
            Grow(static_cast<long long>(count) + n);
        std::memcpy(buffer + count, bytes, static_cast<size_t>(n));
        count += n;
    }
    // The buffer doubles until it holds the wanted count.
    void Grow(long long wanted)
    {
        // From 255, a wanted count of 600 gives 510, then 1020; 64 bits keep the doubling from
        // overflowing.
        long long grown = size;
        while (grown < wanted)
            grown *= 2;
        size = grown > INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(grown);
        buffer = line.GetBuffer(size);
    }
    int Finish()
    {
        line.SetLength(count);
        return count;
    }

private:
    String& line;
    char* buffer;
    int size;
    int count = 0;
};
}

// FileInputStream

FileInputStream::~FileInputStream()
{
    handle.Close();
}

bool FileInputStream::Open(const String& path)
{
    return handle.OpenRead(path, 1);
}

int FileInputStream::Available()
{
    if (handle.HasFailed())
        return 0;
    return ClampToInt(handle.GetSize() - handle.GetPosition());
}

void FileInputStream::Close()
{
    handle.Close();
}

int FileInputStream::Read(void* buffer, int n)
{
    return handle.Read(buffer, n);
}

void FileInputStream::Reset()
{
    handle.Seek(0);
}

int FileInputStream::Skip(int n)
{
    if (n <= 0 || handle.HasFailed())
        return 0;
    std::int64_t from = handle.GetPosition();
    std::int64_t to = handle.Seek(from + n);
    if (to < 0)
        return 0;
    return ClampToInt(to - from);
}

// BufferInputStream

BufferInputStream::BufferInputStream(const String& source) : source(&source) {}

int BufferInputStream::Available()
{
    // The length is read at each call, so the stream follows a source that is refilled, as
    // BufferedInputStream does with readAhead.
    return source->GetLength() - position;
}

void BufferInputStream::Close() {}

int BufferInputStream::Read(void* buffer, int n)
{
    int count = n < Available() ? n : Available();
    if (count <= 0)
        return 0;
    std::memcpy(buffer, source->GetText() + position, static_cast<size_t>(count));
    position += count;
    return count;
}

void BufferInputStream::Reset()
{
    position = 0;
}

int BufferInputStream::Skip(int n)
{
    int count = n < Available() ? n : Available();
    if (count <= 0)
        return 0;
    position += count;
    return count;
}

void BufferInputStream::SetPosition(int newPosition)
{
    if (newPosition < 0)
        newPosition = 0;
    if (newPosition > source->GetLength())
        newPosition = source->GetLength();
    position = newPosition;
}

// FilterInputStream

FilterInputStream::FilterInputStream(InputStream& stream) : stream(&stream) {}

int FilterInputStream::Available()
{
    return stream->Available();
}

void FilterInputStream::Close()
{
    stream->Close();
}

int FilterInputStream::Read(void* buffer, int n)
{
    return stream->Read(buffer, n);
}

void FilterInputStream::Reset()
{
    stream->Reset();
}

int FilterInputStream::Skip(int n)
{
    return stream->Skip(n);
}

// BufferedInputStream

BufferedInputStream::BufferedInputStream(InputStream& stream)
    : FilterInputStream(stream), readAheadReader(readAhead)
{
}

int BufferedInputStream::Available()
{
    return ClampToInt(static_cast<long long>(stream->Available()) + readAheadReader.Available());
}

void BufferedInputStream::Close()
{
    stream->Close();
}

// Returns fewer than n bytes only when Refill gets nothing more. With 10 bytes left in the
// read-ahead and n 25, it copies 10, refills and takes the other 15 from the new block, going
// round again if that is shorter.
int BufferedInputStream::Read(void* buffer, int n)
{
    if (n <= 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    int done = 0;
    for (;;)
    {
        done += readAheadReader.Read(out + done, n - done);
        if (done == n)
            return n;
        int got = Refill();
        if (got <= 0)
            return done;
    }
}

void BufferedInputStream::Reset()
{
    stream->Reset();
    readAhead.Clear();
    readAheadReader.Reset();
}

int BufferedInputStream::Skip(int n)
{
    if (n <= 0)
        return 0;
    int skipped = readAheadReader.Skip(n);
    if (skipped < n)
        skipped += stream->Skip(n - skipped);
    return skipped;
}

// Overwrites the read-ahead, so it may run only when all of it has been consumed, as Read and
// PeekReadAhead make sure. Pointers from an earlier PeekReadAhead are stale afterwards.
int BufferedInputStream::Refill()
{
    // The buffer grows with what is read: a short input, or the end of one,
    // never costs a whole block.
    int limit = GetWriteBufferSize();
    int block = nextBlock < limit ? nextBlock : limit;
    if (block < 1)
        block = 1;
    // A source that knows it holds less (a string, a small file) gets a buffer
    // of its size.
    int available = stream->Available();
    if (available > 0 && available < block)
        block = available;
    char* space = readAhead.GetBuffer(block);
    int got = stream->Read(space, block);
    readAhead.SetLength(got > 0 ? got : 0);
    readAheadReader.Reset();
    // The block grows only after a full read of nextBlock bytes; one cut down to what is available
    // leaves it alone. With a limit of 65536, 16384 becomes 32768, and 40000 becomes 65536 because
    // doubling would pass the limit.
    if (got == block && block == nextBlock && nextBlock < limit)
        nextBlock = nextBlock > limit / 2 ? limit : 2 * nextBlock;
    return got;
}

// Shows the unread bytes without copying them and refills only when none are left; 0 means the end
// or a failed read. Without a Consume afterwards the same bytes come again.
int BufferedInputStream::PeekReadAhead(const char*& bytes)
{
    if (readAheadReader.Available() <= 0)
        Refill();
    bytes = readAhead.GetText() + readAheadReader.GetPosition();
    return readAheadReader.Available();
}

void BufferedInputStream::Consume(int n)
{
    readAheadReader.SetPosition(readAheadReader.GetPosition() + n);
}

// PushBackInputStream

PushBackInputStream::PushBackInputStream(InputStream& stream)
    : BufferedInputStream(stream), pushedBackReader(pushedBack)
{
}

int PushBackInputStream::Available()
{
    return ClampToInt(static_cast<long long>(BufferedInputStream::Available()) + pushedBackReader.Available());
}

void PushBackInputStream::Close()
{
    BufferedInputStream::Close();
}

int PushBackInputStream::Read(void* buffer, int n)
{
    if (n <= 0)
        return 0;
    int done = pushedBackReader.Read(buffer, n);
    if (done < n)
        done += BufferedInputStream::Read(static_cast<char*>(buffer) + done, n - done);
    return done;
}

void PushBackInputStream::Reset()
{
    BufferedInputStream::Reset();
    pushedBack.Clear();
    pushedBackReader.Reset();
}

int PushBackInputStream::Skip(int n)
{
    if (n <= 0)
        return 0;
    int skipped = pushedBackReader.Skip(n);
    if (skipped < n)
        skipped += BufferedInputStream::Skip(n - skipped);
    return skipped;
}

// Replaces whatever was pushed back before, unread bytes included; PushBackInFront is the one that
// keeps them.
void PushBackInputStream::PushBack(const char* bytes, int n)
{
    if (n <= 0)
    {
        pushedBack.Clear();
    }
    else
    {
        // Reuses the buffer; bytes may point into it.
        String copy = String::FromBytes(bytes, n);
        std::memcpy(pushedBack.GetBuffer(n), copy.GetText(), static_cast<size_t>(n));
    }
    pushedBackReader.Reset();
}

void PushBackInputStream::PushBackInFront(const char* bytes, int n)
{
    if (n <= 0)
        return;
    int position = pushedBackReader.GetPosition();
    // The usual case: the byte just read from the push-back buffer goes back.
    if (n == 1 && position > 0 && pushedBack[position - 1] == bytes[0])
    {
        // With abc pushed back and its a already read, putting a back moves the position from 1 to
        // 0 and copies nothing.
        pushedBackReader.SetPosition(position - 1);
        return;
    }
    if (pushedBackReader.Available() <= 0)
    {
        PushBack(bytes, n);
        return;
    }
    // Drops the part already read: abc at position 2 with xy put in front becomes xyc.
    String combined = ConcatBytes(bytes, n, pushedBack.GetText() + position, pushedBack.GetLength() - position);
    pushedBack = combined;
    pushedBackReader.Reset();
}

// TextInputStream

TextInputStream::TextInputStream(InputStream& stream) : BufferedInputStream(stream) {}

// Returns false only when the input is over and gave no more text. The input a, LF, LF, b yields
// a, an empty line and b, then false.
bool TextInputStream::ReadLine(String& line)
{
    LineBuilder builder(line);
    bool ended = false;
    const char* bytes;
    int available;
    while (!ended && (available = PeekReadAhead(bytes)) > 0)
    {
        int n = 0;
        while (n < available && bytes[n] != '\n' && bytes[n] != '\r')
            n++;
        builder.Append(bytes, n);
        if (n == available)
        {
            Consume(n);
            continue;
        }
        ended = true;
        // Noted before the next peek, which may refill the buffer that bytes points into.
        bool carriageReturn = bytes[n] == '\r';
        Consume(n + 1);
        // CR LF is one line end, even across two blocks; a lone CR is one too.
        if (carriageReturn && PeekReadAhead(bytes) > 0 && bytes[0] == '\n')
            Consume(1);
    }
    // Finish stands first because it must run in both cases: it sets the string's length.
    return builder.Finish() > 0 || ended;
}

// MarkInputStream

MarkInputStream::MarkInputStream(InputStream& stream) : BufferedInputStream(stream) {}

// Works like ReadLine with mark as the end, but a zero byte is dropped and logged and the field
// goes on: ab, a zero byte, c and the mark give abc. A last field without its mark still counts if
// it has text.
bool MarkInputStream::ReadUntil(String& field, char mark)
{
    LineBuilder builder(field);
    bool ended = false;
    const char* bytes;
    int available;
    while (!ended && (available = PeekReadAhead(bytes)) > 0)
    {
        int n = 0;
        while (n < available && bytes[n] != mark && bytes[n] != '\0')
            n++;
        builder.Append(bytes, n);
        if (n == available)
        {
            Consume(n);
            continue;
        }
        Consume(n + 1);
        // bytes[n] can still be read, as Consume only moves the position. Testing the mark first
        // lets a zero byte serve as the mark.
        if (bytes[n] == mark)
            ended = true;
        else
            WriteDebugLog(Variant(Literal("NULL dans le fichier des réponses textes")));
    }
    return builder.Finish() > 0 || ended;
}

// An empty field and the end of the input both give an empty string; ReadUntil tells them apart.
String MarkInputStream::ReadField(char mark)
{
    String field;
    if (!ReadUntil(field, mark))
        field.Clear();
    return field;
}

// Appends the file to what bytes already holds. After a read error it returns false, and what was
// appended before stays.
bool ReadFileBytes(const String& path, String& bytes)
{
    FileInputStream input;
    if (!input.Open(path))
        return false;
    FileHandle& handle = input.GetHandle();
    // A file of known size goes into one buffer of that size; what cannot be
    // sized (a pipe) or what grew meanwhile is appended block by block.
    const int start = bytes.GetLength();
    const long long size = handle.GetSize();
    if (size > 0 && size < static_cast<long long>(INT_MAX) - 1 - start)
    {
        char* buffer = bytes.GetBuffer(start + static_cast<int>(size));
        const std::size_t got = handle.ReadBlock(buffer + start, static_cast<std::size_t>(size));
        bytes.SetLength(start + static_cast<int>(got));
    }
    char block[65536];
    int count = 0;
    while ((count = input.Read(block, static_cast<int>(sizeof block))) > 0)
        bytes.AppendBytes(block, count);
    // Taken before Close, which clears the flag.
    const bool failed = handle.HasFailed();
    input.Close();
    return !failed;
}
