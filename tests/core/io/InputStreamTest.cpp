/*
 * Checks the input streams alone and stacked: a source reads from memory or a file, and a wrapper
 * over it adds read-ahead, pushed-back bytes, lines or marked fields. The test asks the outermost
 * stream, which pulls its data from the source below. ReadFileBytes, which appends a whole file to
 * a String, is tested on its own. The block size and the debug log path are shared by the whole
 * process, so tests that change them set them again before ending.
 */
#include "core/io/InputStream.h"

#include "core/io/DebugLog.h"
#include "core/io/IoSettings.h"
#include "core/text/StdString.h"
#include "tests/core/io/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace
{
// The length is passed along, so zero bytes inside the text survive; a plain C string would end at
// the first one.
String Bytes(const std::string& bytes)
{
    return String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
}

// Sets the process-wide block size for one test.
class BlockSize
{
public:
    explicit BlockSize(int bytes) { SetWriteBufferSize(bytes); }
    // Sets the default, not the value found before, so two of these must not be nested.
    ~BlockSize() { SetWriteBufferSize(DefaultWriteBufferSize); }
};

std::vector<std::string> ReadAllLines(const std::string& data, int blockSize, bool& lastResult)
{
    BlockSize block(blockSize);
    String source = Bytes(data);
    BufferInputStream input(source);
    TextInputStream lines(input);
    std::vector<std::string> out;
    // Starts filled, so that an empty line after the loop proves that the ReadLine that failed
    // also cleared it.
    String line("left over");
    while (lines.ReadLine(line))
        out.push_back(ToStdString(line));
    lastResult = line.IsEmpty();
    return out;
}
}

// CR followed by LF is one ending, but any other CR stands alone: in "a\r\r\nb" the first CR ends
// a, and the pair ends an empty line. An ending at the very end of the data adds no further line,
// and a zero byte is ordinary text.
TEST(InputStreamTest, ReadLineEndsLinesAtCrLfLfAndLoneCr)
{
    struct Case
    {
        std::string data;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb\r", {"a", "", "b"}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
        {"", {}},
        {std::string(300, 'z') + "\n", {std::string(300, 'z')}},
    };
    // Tiny blocks put the CR and the LF of a pair in different blocks.
    for (int blockSize : {1, 2, 3, DefaultWriteBufferSize})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "block " << blockSize << " data " << c.data.substr(0, 12));
            bool emptyAtEnd = false;
            EXPECT_EQ(ReadAllLines(c.data, blockSize, emptyAtEnd), c.lines);
            EXPECT_TRUE(emptyAtEnd);
        }
    }
}

// Only the mark ends a field here, so CR LF comes back as text. The zero byte is dropped, giving
// "yz", and one line goes to the log. The last field needs no closing mark; after it ReadUntil
// fails and empties the field, while ReadField returns an empty one.
TEST(InputStreamTest, MarkedFieldsDropZeroBytesIntoTheDebugLog)
{
    ScratchFolder folder;
    SetDebugLogPath(String((folder / "debug.log").c_str()));
    String source = Bytes(std::string("x|y\0z|\r\n|w", 10));
    BufferInputStream input(source);
    MarkInputStream fields(input);
    String field;
    ASSERT_TRUE(fields.ReadUntil(field, '|'));
    EXPECT_EQ(ToStdString(field), "x");
    ASSERT_TRUE(fields.ReadUntil(field, '|'));
    EXPECT_EQ(ToStdString(field), "yz");
    EXPECT_EQ(ToStdString(fields.ReadField('|')), "\r\n");
    EXPECT_EQ(ToStdString(fields.ReadField('|')), "w");
    EXPECT_FALSE(fields.ReadUntil(field, '|'));
    EXPECT_TRUE(field.IsEmpty());
    EXPECT_EQ(ToStdString(fields.ReadField('|')), "");
    SetDebugLogPath(String());
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "debug.log"),
              ToStdString(Literal("NULL dans le fichier des réponses textes")) + "\r\n");
}

TEST(InputStreamTest, PushedBackBytesComeFirst)
{
    String source("cdef");
    BufferInputStream input(source);
    PushBackInputStream stream(input);
    stream.PushBack("ab", 2);
    EXPECT_EQ(stream.Available(), 6);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");

    // The second PushBack replaces the first: x is lost, and the read returns y and the three
    // bytes left in the source.
    stream.PushBack("x", 1);
    stream.PushBack("y", 1);
    EXPECT_EQ(stream.Read(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "ydef");

    stream.PushBack("zz", 2);
    EXPECT_EQ(stream.Skip(3), 2);
    stream.Reset();
    EXPECT_EQ(stream.Available(), 4);
    EXPECT_EQ(stream.Read(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
}

TEST(InputStreamTest, BufferedFileStream)
{
    ScratchFolder folder;
    std::string path = folder.Write("ten.txt", "0123456789");
    FileInputStream file;
    ASSERT_TRUE(file.Open(String(path.c_str())));
    BufferedInputStream buffered(file);
    char buffer[16] = {};
    EXPECT_EQ(buffered.Read(buffer, 4), 4);
    EXPECT_EQ(buffered.Available(), 6) << "0 left in the file, 6 in the read-ahead buffer";
    EXPECT_EQ(file.Available(), 0);
    EXPECT_EQ(buffered.Skip(2), 2);
    EXPECT_EQ(buffered.Read(buffer, 16), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(buffered.Read(buffer, 16), 0);
    buffered.Reset();
    EXPECT_EQ(buffered.Available(), 10);
    EXPECT_EQ(buffered.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "012");
}

TEST(InputStreamTest, FileStreamSkipAndFailures)
{
    ScratchFolder folder;
    std::string path = folder.Write("ten.txt", "0123456789");
    FileInputStream file;
    ASSERT_TRUE(file.Open(String(path.c_str())));
    // The file stream moves its position unchecked, to 15 of 10, whereas BufferInputStream stops
    // at its end and returns the number really skipped.
    EXPECT_EQ(file.Skip(15), 15);
    EXPECT_EQ(file.Available(), -5) << "a skip past the end is allowed";
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0);
    file.Reset();
    EXPECT_EQ(file.Read(&c, 1), 1);
    EXPECT_EQ(c, '0');
    file.Close();

    // A stream whose Open failed behaves like an empty one, so a wrapper over it ends at once.
    FileInputStream missing;
    EXPECT_FALSE(missing.Open(String((folder / "none").c_str())));
    EXPECT_EQ(missing.Read(&c, 1), 0);
    EXPECT_EQ(missing.Available(), 0);
    TextInputStream lines(missing);
    String line;
    EXPECT_FALSE(lines.ReadLine(line));
}

TEST(InputStreamTest, BufferStreamBounds)
{
    String empty;
    BufferInputStream none(empty);
    char buffer[4];
    EXPECT_EQ(none.Read(buffer, 4), 0);
    EXPECT_EQ(none.Available(), 0);
    EXPECT_EQ(none.Skip(3), 0);

    String source("abc");
    BufferInputStream input(source);
    EXPECT_EQ(input.Skip(2), 2);
    EXPECT_EQ(input.Skip(5), 1);
    EXPECT_EQ(input.Read(buffer, 4), 0);
    input.Reset();
    EXPECT_EQ(input.Read(buffer, 4), 3);
}

namespace
{
// A source that does not know its size (as a socket or a pipe) and records
// how much each read asked for.
class RecordingSource : public InputStream
{
public:
    explicit RecordingSource(std::size_t size) : size(size) {}
    int Available() override { return 0; }
    void Close() override {}
    // Leaves the caller's buffer untouched, since only the amounts matter here. The count given
    // never exceeds what is left, so the unsigned difference cannot wrap below zero.
    int Read(void*, int n) override
    {
        requests.push_back(n);
        int given = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), size - at));
        at += static_cast<std::size_t>(given);
        return given;
    }
    void Reset() override { at = 0; }
    int Skip(int) override { return 0; }

    std::size_t size;
    std::size_t at = 0;
    std::vector<int> requests;
};
} // namespace

// A block that comes back full makes the next request larger: 4096 bytes fill the first, so the
// second asks for 8192 though nothing is left, while 229 bytes never get past 4096. The largest
// source reaches the limit from GetWriteBufferSize.
TEST(InputStreamTest, BufferGrowsWithWhatIsRead)
{
    struct Case
    {
        std::size_t size;
        int largestRequest;
    } cases[] = {{0, 4096}, {229, 4096}, {4096, 8192}, {5000, 8192}, {3 * 1024 * 1024, GetWriteBufferSize()}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        RecordingSource source(c.size);
        BufferedInputStream buffered(source);
        std::vector<char> out(c.size + 10);
        EXPECT_EQ(buffered.Read(out.data(), static_cast<int>(out.size())), static_cast<int>(c.size));
        // Reading again at the end asks for a small block, never a large one.
        EXPECT_EQ(buffered.Read(out.data(), 1), 0);
        EXPECT_EQ(*std::max_element(source.requests.begin(), source.requests.end()), c.largestRequest);
        ASSERT_FALSE(source.requests.empty());
        EXPECT_LE(source.requests.front(), 4096);
    }
}

TEST(InputStreamTest, ReadFileBytesAppendsTheWholeFileAcrossBlocks)
{
    ScratchFolder folder;
    std::string data(2 * 65536 + 5, 'a');
    // Digits scattered through the text make a lost, repeated or swapped block show up as a
    // difference.
    for (std::size_t i = 0; i < data.size(); i += 4097)
        data[i] = static_cast<char>('0' + i % 10);
    data[70000] = '\0';
    const std::string path = folder.Write("whole.bin", data);
    String bytes("head:");
    ASSERT_TRUE(ReadFileBytes(path.c_str(), bytes));
    EXPECT_EQ(ToStdString(bytes), "head:" + data);

    String untouched("kept");
    EXPECT_FALSE(ReadFileBytes((folder / "missing.bin").c_str(), untouched));
    EXPECT_EQ(ToStdString(untouched), "kept");
    // A folder is a failure, not an empty file.
    String folderBytes;
    EXPECT_FALSE(ReadFileBytes((folder / "").c_str(), folderBytes));
}

TEST(InputStreamTest, ReadFileBytesSizesItsBufferOnceFromTheFileSize)
{
    ScratchFolder folder;
    struct Case
    {
        const char* head;
        std::size_t size;
    };
    const Case cases[] = {{"", 3 * 65536 + 5}, {"head:", 65536}, {"", 40}};
    // The capacity counts one byte past the text: "head:" and 65536 bytes must give a length of
    // 65541 and a capacity of 65542.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        std::string data(c.size, 'x');
        data[c.size / 2] = '\0';
        const std::string path = folder.Write("sized.bin", data);
        String bytes(c.head);
        ASSERT_TRUE(ReadFileBytes(path.c_str(), bytes));
        EXPECT_EQ(ToStdString(bytes), c.head + data);
        // One buffer of the final size, not a doubled one.
        EXPECT_EQ(bytes.GetCapacity(), bytes.GetLength() + 1);
    }
    String empty("kept");
    ASSERT_TRUE(ReadFileBytes(folder.Write("empty.bin", "").c_str(), empty));
    EXPECT_EQ(ToStdString(empty), "kept");
}

TEST(InputStreamTest, ReadFileBytesReadsAPipeWhoseSizeIsUnknown)
{
    ScratchFolder folder;
    const std::string path = folder / "pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string data(2 * 65536 + 7, 'p');
    data[65536] = 'q';
    // Opening a pipe blocks until its other end is opened too, so the writing needs a thread of
    // its own.
    std::thread writer([&] { std::ofstream(path, std::ios::binary) << data; });
    String bytes("head:");
    // The result is kept and asserted only after the join: a failed ASSERT leaves the function,
    // and destroying a thread not yet joined ends the program.
    const bool read = ReadFileBytes(path.c_str(), bytes);
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(ToStdString(bytes), "head:" + data);
}
