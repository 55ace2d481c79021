/*
 * Moves written bytes down a chain of streams until they reach a file or a String. The text, mark
 * and CSV writers shape lines and fields and hand them to the stream beneath, while the buffered
 * one gathers small pieces until the next would exceed the block size. The wrapped stream must
 * outlive its filter, as the buffered one still writes to it on destruction.
 */
#include "core/io/OutputStream.h"

#include "core/io/IoSettings.h"

#include <cstring>

// FileOutputStream

FileOutputStream::~FileOutputStream()
{
    handle.Close();
}

bool FileOutputStream::Create(const String& path)
{
    return handle.Create(path, 1);
}

bool FileOutputStream::OpenAppend(const String& path)
{
    if (!handle.OpenReadWrite(path, 1))
        return false;
    // Seek answers with the position reached, so anything but the old size counts as a failure.
    std::int64_t size = handle.GetSize();
    return handle.Seek(size) == size;
}

void FileOutputStream::Close()
{
    handle.Close();
}

int FileOutputStream::Write(const void* bytes, int n)
{
    return handle.Write(bytes, n);
}

// BufferOutputStream

BufferOutputStream::BufferOutputStream(String& target) : target(&target)
{
    target.Clear();
}

int BufferOutputStream::Write(const void* bytes, int n)
{
    if (n <= 0)
        return 0;
    target->AppendBytes(static_cast<const char*>(bytes), n);
    return n;
}

// FilterOutputStream

FilterOutputStream::FilterOutputStream(OutputStream& stream) : stream(&stream) {}

int FilterOutputStream::Write(const void* bytes, int n)
{
    return stream->Write(bytes, n);
}

// BufferedOutputStream

BufferedOutputStream::BufferedOutputStream(OutputStream& stream) : FilterOutputStream(stream) {}

// The result is lost here, so a caller that must know whether the last bytes went out calls Flush
// beforehand.
BufferedOutputStream::~BufferedOutputStream()
{
    (void)Flush();
}

int BufferedOutputStream::Write(const void* bytes, int n)
{
    if (failed || n <= 0)
        return 0;
    int block = GetWriteBufferSize();
    // The sum is taken in 64 bits because two ints could overflow. With a block of 1000, 900 bytes
    // used and 200 more coming, the 900 go out first and the 200 start the buffer afresh.
    if (static_cast<long long>(used) + n > block && !Flush())
        return 0;
    if (n >= block)
    {
        // A large write goes straight through once the collected bytes are out.
        int written = stream->Write(bytes, n);
        if (written != n)
            failed = true;
        return written;
    }
    if (buffer.GetLength() < block)
        buffer.GetBuffer(block);
    std::memcpy(buffer.GetBuffer(buffer.GetLength()) + used, bytes, static_cast<size_t>(n));
    used += n;
    return n;
}

bool BufferedOutputStream::Flush()
{
    if (failed)
        return false;
    if (used == 0)
        return true;
    int written = stream->Write(buffer.GetText(), used);
    if (written != used)
        failed = true;
    // Cleared even after a short write: sending the block again would repeat the part already
    // taken.
    used = 0;
    return !failed;
}

// TextOutputStream

TextOutputStream::TextOutputStream(OutputStream& stream) : FilterOutputStream(stream) {}

void TextOutputStream::WriteLine(const char* text)
{
    if (text && *text)
        Write(text, static_cast<int>(std::strlen(text)));
    Write("\r\n", 2);
}

void TextOutputStream::WriteStringLine(const String& text)
{
    if (text.GetLength() > 0)
        Write(text.GetText(), text.GetLength());
    Write("\r\n", 2);
}

// MarkOutputStream

MarkOutputStream::MarkOutputStream(OutputStream& stream) : FilterOutputStream(stream) {}

void MarkOutputStream::WriteField(const String& text, char mark)
{
    if (text.GetLength() > 0)
        Write(text.GetText(), text.GetLength());
    Write(&mark, 1);
}

// CSVOutputStream

CSVOutputStream::CSVOutputStream(OutputStream& stream, char separator)
    : TextOutputStream(stream), separator(separator)
{
    Write("\xEF\xBB\xBF", 3);
}

void CSVOutputStream::AddField(const String& value)
{
    if (!line.IsEmpty())
        line.AppendChar(separator);
    String field = value;
    field.Replace("\"", "\"\"", true);
    int n = field.GetLength();
    // An empty field is written as two quotes, which also leaves the line non-empty, so the next
    // field gets its separator. Testing n == 0 first keeps field[0] from being read on an empty
    // string.
    bool quote = n == 0 || field.FindAnyOf("\r\n,;\"") >= 0 || IsWhiteSpace(field[0]) || IsWhiteSpace(field[n - 1]);
    if (quote)
        line.AppendChar('"');
    line.AppendString(field);
    if (quote)
        line.AppendChar('"');
}

void CSVOutputStream::EndLine()
{
    WriteStringLine(line.ToUTF8());
    line.Clear();
}
