#pragma once

#include "core/io/FileHandle.h"
#include "core/text/String.h"

// The input streams: a stream on a file, one on the bytes of a String, and
// filters stacked on another stream. A filter never owns the stream it wraps:
// the caller builds the stack, deletes the filters, then closes the source.
// Errors show only as short reads: a failed file reads as the end of its data.
class InputStream
{
public:
    virtual ~InputStream() = default;
    // Bytes that can still be read.
    virtual int Available() = 0;
    virtual void Close() = 0;
    // Bytes copied, from 0 to n; fewer than n only at the end of the data.
    virtual int Read(void* buffer, int n) = 0;
    // Back to the start of the data.
    virtual void Reset() = 0;
    // Bytes passed over.
    virtual int Skip(int n) = 0;
};

class FileInputStream : public InputStream
{
public:
    FileInputStream() = default;
    ~FileInputStream() override;

    // Shared reading; an exclusive holder is waited for up to about 4 s.
    [[nodiscard]] bool Open(const String& path);

    // May be negative after a Skip past the end; 0 once the handle failed.
    int Available() override;
    void Close() override;
    int Read(void* buffer, int n) override;
    void Reset() override;
    int Skip(int n) override;

    FileHandle& GetHandle() { return handle; }

private:
    FileHandle handle;
};

// Appends the whole of a file to bytes (shared reading, as FileInputStream);
// false when it cannot be opened or a read fails part-way.
[[nodiscard]] bool ReadFileBytes(const String& path, String& bytes);

// Reads the bytes of a String that the caller keeps alive and unchanged.
class BufferInputStream : public InputStream
{
public:
    explicit BufferInputStream(const String& source);

    int Available() override;
    void Close() override;
    int Read(void* buffer, int n) override;
    void Reset() override;
    int Skip(int n) override;

    int GetPosition() const { return position; }
    // Clamped to 0..length.
    void SetPosition(int newPosition);

private:
    const String* source;
    int position = 0;
};

class FilterInputStream : public InputStream
{
public:
    explicit FilterInputStream(InputStream& stream);

    int Available() override;
    void Close() override;
    int Read(void* buffer, int n) override;
    void Reset() override;
    int Skip(int n) override;

protected:
    InputStream* stream;
};

// Reads the wrapped stream in blocks of the process-wide block size
// (GetWriteBufferSize), so that byte-by-byte parsers cost no system call.
class BufferedInputStream : public FilterInputStream
{
public:
    explicit BufferedInputStream(InputStream& stream);
    BufferedInputStream(const BufferedInputStream&) = delete;
    BufferedInputStream& operator=(const BufferedInputStream&) = delete;

    int Available() override;
    void Close() override;
    int Read(void* buffer, int n) override;
    void Reset() override;
    int Skip(int n) override;

protected:
    // The unread bytes of the read-ahead buffer, refilled first when it is
    // empty; 0 at the end of the data. Consume takes n of them as read. The line
    // and field readers scan the buffer in place with these rather than make a
    // call per byte; what they return is what reading byte by byte gives.
    int PeekReadAhead(const char*& bytes);
    void Consume(int n);

private:
    // Reads the next block of the wrapped stream into the read-ahead buffer.
    int Refill();

    // Starts small and doubles while whole blocks keep coming, up to the
    // write-buffer size.
    static constexpr int FirstBlock = 4096;
    int nextBlock = FirstBlock;
    String readAhead;
    BufferInputStream readAheadReader;
};

class PushBackInputStream : public BufferedInputStream
{
public:
    explicit PushBackInputStream(InputStream& stream);

    int Available() override;
    void Close() override;
    int Read(void* buffer, int n) override;
    void Reset() override;
    int Skip(int n) override;

    // The next reads return these n bytes first; bytes pushed back before and
    // not yet read are dropped.
    void PushBack(const char* bytes, int n);

protected:
    // Puts n bytes in front of those pushed back and not yet read.
    void PushBackInFront(const char* bytes, int n);

private:
    String pushedBack;
    BufferInputStream pushedBackReader;
};

class TextInputStream : public BufferedInputStream
{
public:
    explicit TextInputStream(InputStream& stream);

    // One line without its end (LF, CR LF or a lone CR). True when a line end
    // was read or at least one byte; false at the end of the data.
    [[nodiscard]] bool ReadLine(String& line);
};

class MarkInputStream : public BufferedInputStream
{
public:
    explicit MarkInputStream(InputStream& stream);

    // The bytes up to the mark, without it; CR and LF are ordinary bytes. A zero
    // byte is dropped and noted in the debug log.
    [[nodiscard]] bool ReadUntil(String& field, char mark);
    // What ReadUntil reads; empty at the end of the data.
    String ReadField(char mark);
};
