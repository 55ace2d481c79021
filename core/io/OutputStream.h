#pragma once

#include "core/io/FileHandle.h"
#include "core/text/String.h"

// The output streams: a stream on a file, one that appends to a String, and
// filters stacked on another stream. A filter never owns the stream it wraps.
// Every line these classes write ends with CR LF. Writes report the count
// written: a failed file writes nothing from then on and returns 0.
class OutputStream
{
public:
    virtual ~OutputStream() = default;
    virtual int Write(const void* bytes, int n) = 0;
};

class FileOutputStream : public OutputStream
{
public:
    FileOutputStream() = default;
    ~FileOutputStream() override;

    // Write access, no sharing, created or truncated (FileHandle::Create).
    [[nodiscard]] bool Create(const String& path);
    // Opened or created, no sharing, positioned at the end of the file.
    [[nodiscard]] bool OpenAppend(const String& path);
    void Close();

    int Write(const void* bytes, int n) override;

    FileHandle& GetHandle() { return handle; }

private:
    FileHandle handle;
};

// Appends to a String that the caller keeps alive; the constructor empties it.
class BufferOutputStream final : public OutputStream
{
public:
    explicit BufferOutputStream(String& target);

    int Write(const void* bytes, int n) override;
    // The string the writes append to.
    String& GetTarget() const { return *target; }

private:
    String* target;
};

class FilterOutputStream : public OutputStream
{
public:
    explicit FilterOutputStream(OutputStream& stream);

    int Write(const void* bytes, int n) override;

protected:
    OutputStream* stream;
};

// Collects small writes and passes them on in blocks of the process-wide block
// size (GetWriteBufferSize), so that a line or XML writer over a file does not
// make a system call per fragment. Flushes when destroyed. After a block could
// not be written whole, writes return 0.
class BufferedOutputStream : public FilterOutputStream
{
public:
    explicit BufferedOutputStream(OutputStream& stream);
    ~BufferedOutputStream() override;
    BufferedOutputStream(const BufferedOutputStream&) = delete;
    BufferedOutputStream& operator=(const BufferedOutputStream&) = delete;

    int Write(const void* bytes, int n) override;
    // Passes on what is collected; false when the wrapped stream took less.
    [[nodiscard]] bool Flush();
    bool HasFailed() const { return failed; }

private:
    String buffer;
    int used = 0;
    bool failed = false;
};

class TextOutputStream : public FilterOutputStream
{
public:
    explicit TextOutputStream(OutputStream& stream);

    // The text, then CR LF.
    void WriteLine(const char* text);
    // Every byte of the string, zero bytes included, then CR LF.
    void WriteStringLine(const String& text);
};

class MarkOutputStream : public FilterOutputStream
{
public:
    explicit MarkOutputStream(OutputStream& stream);

    // Every byte of the string, then the mark byte.
    void WriteField(const String& text, char mark);
};

// Comma-separated values in UTF-8 for spreadsheet programs.
class CSVOutputStream : public TextOutputStream
{
public:
    // Writes the UTF-8 byte-order mark at once.
    CSVOutputStream(OutputStream& stream, char separator);
    // A line not ended is lost.
    ~CSVOutputStream() override = default;

    void AddField(const String& value);
    // The line in UTF-8, then CR LF; the line starts again empty.
    void EndLine();

private:
    char separator;
    String line;
};
