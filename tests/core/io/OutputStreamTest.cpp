/*
 * Drives the output streams against in-memory strings, scratch files and a recording sink, and
 * compares the exact bytes that arrive. The streams are stacked: a text, mark, CSV or buffered
 * stream is built on another stream and passes its bytes down. Where a stream acts on destruction,
 * an inner block ends its life before the result is examined.
 */
#include "core/io/OutputStream.h"

#include "core/io/IoSettings.h"
#include "core/text/StdString.h"

#include "tests/core/io/ScratchFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The result includes the byte order mark and the line end, since each call builds a new CSV
// stream.
std::string CsvLine(char separator, const std::vector<String>& fields)
{
    String out;
    {
        BufferOutputStream buffer(out);
        CSVOutputStream csv(buffer, separator);
        for (const String& field : fields)
            csv.AddField(field);
        csv.EndLine();
    }
    return ToStdString(out);
}
}

TEST(OutputStreamTest, CsvQuotingAndByteOrderMark)
{
    const std::string bom = "\xEF\xBB\xBF";
    struct Case
    {
        char separator;
        std::vector<String> fields;
        // Quotes are expected around an empty field and around fields with a semicolon, a comma, a
        // quote, a line break or a space at either end. A quote inside is doubled, so say "hi"
        // becomes "say ""hi""". The comma in "a,b" calls for quotes although the separator there
        // is a semicolon. The last row expects é as its two UTF-8 bytes.
        std::string line;
    } cases[] = {
        {';', {"a", "", "b;c", "say \"hi\"", " x"}, "a;\"\";\"b;c\";\"say \"\"hi\"\"\";\" x\""},
        {',', {"1,5", "2"}, "\"1,5\",2"},
        {'\t', {"in\tner", "\tedge"}, "in\tner\t\"\tedge\""},
        {';', {"", "x"}, "\"\";x"},
        {';', {"a,b", "line\nbreak", "end "}, "\"a,b\";\"line\nbreak\";\"end \""},
        {';', {Literal("é")}, "\xC3\xA9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CsvLine(c.separator, c.fields), bom + c.line + "\r\n");
    }
}

TEST(OutputStreamTest, CsvLineNotEndedIsLost)
{
    String out;
    {
        BufferOutputStream buffer(out);
        CSVOutputStream csv(buffer, ';');
        csv.AddField("one");
        csv.EndLine();
        // A field waits in the CSV stream until EndLine, and destruction does not write it out.
        csv.AddField("lost");
    }
    EXPECT_EQ(ToStdString(out), "\xEF\xBB\xBFone\r\n");
}

TEST(OutputStreamTest, TextAndMarkStreams)
{
    String out("old content");
    BufferOutputStream buffer(out);
    EXPECT_TRUE(out.IsEmpty()) << "the constructor empties the target";
    EXPECT_EQ(buffer.Write("ab", 2), 2);
    buffer.Write("c", 1);
    buffer.Write("d", 1);
    EXPECT_EQ(ToStdString(out), "abcd");

    TextOutputStream text(buffer);
    text.WriteLine("line");
    text.WriteStringLine(String::FromBytes("z\0z", 3));
    MarkOutputStream marks(buffer);
    marks.WriteField("f1", '|');
    marks.WriteField("", '|');
    // The length is given because the text holds a zero byte, which would otherwise end the
    // literal: 4 + 6 + 5 + 3 + 1 = 19 bytes.
    EXPECT_EQ(ToStdString(out), std::string("abcdline\r\nz\0z\r\nf1||", 19));
}

TEST(OutputStreamTest, FileStreamsCreateAndAppend)
{
    ScratchFolder folder;
    String missing((folder / "new.txt").c_str());
    {
        FileOutputStream file;
        ASSERT_TRUE(file.OpenAppend(missing));
        EXPECT_EQ(file.Write("abc", 3), 3);
    }
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "new.txt"), "abc");

    String ten(folder.Write("ten.txt", "0123456789").c_str());
    {
        FileOutputStream file;
        ASSERT_TRUE(file.OpenAppend(ten));
        // Appending starts at the end of the ten existing bytes, so the position is 10 before
        // anything is written.
        EXPECT_EQ(file.GetHandle().GetPosition(), 10);
        file.Write("X", 1);
    }
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "ten.txt"), "0123456789X");

    {
        FileOutputStream file;
        ASSERT_TRUE(file.Create(ten));
        file.Write("new", 3);
    }
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "ten.txt"), "new");

    FileOutputStream failed;
    EXPECT_FALSE(failed.Create(String((folder / "no/such/file").c_str())));
    EXPECT_EQ(failed.Write("x", 1), 0);
}

namespace
{
// Records the size of every write it is given.
class CountingStream : public OutputStream
{
public:
    int Write(const void* bytes, int n) override
    {
        // The size and the bytes are recorded even when the write is refused; returning 0 is how
        // the refusal is reported.
        sizes.push_back(n);
        data.append(static_cast<const char*>(bytes), static_cast<size_t>(n));
        return refuse ? 0 : n;
    }
    std::vector<int> sizes;
    std::string data;
    bool refuse = false;
};
}

TEST(OutputStreamTest, BufferedStreamPassesBlocksOn)
{
    // The size is a setting shared by the whole program, so it is set before the buffered stream
    // is built and put back at the end.
    SetWriteBufferSize(8);
    CountingStream sink;
    {
        BufferedOutputStream buffered(sink);
        TextOutputStream text(buffered);
        text.WriteLine("abc");
        EXPECT_TRUE(sink.sizes.empty()) << "5 bytes are kept";
        // The two lines make 5 + 5 = 10 bytes: a block of 8 goes on and 2 stay behind. The next
        // write is larger than the block, so those 2 are sent first to keep the order, then its 10
        // bytes directly.
        text.WriteLine("def");
        EXPECT_EQ(sink.sizes, std::vector<int>({8})) << "a full block goes on";
        EXPECT_EQ(buffered.Write("0123456789", 10), 10);
        EXPECT_EQ(sink.sizes, std::vector<int>({8, 2, 10})) << "a large write passes straight through";
        EXPECT_EQ(buffered.Write("tail", 4), 4);
        EXPECT_TRUE(buffered.Flush());
        // No flush follows; these 3 bytes reach the sink when the stream is destroyed at the end
        // of the block.
        EXPECT_EQ(buffered.Write("end", 3), 3);
    }
    // Zero selects the default size again, as the last check confirms.
    SetWriteBufferSize(0);
    EXPECT_EQ(sink.sizes, std::vector<int>({8, 2, 10, 4, 3}));
    EXPECT_EQ(sink.data, "abc\r\ndef\r\n0123456789tailend");
    EXPECT_EQ(GetWriteBufferSize(), DefaultWriteBufferSize);
}

TEST(OutputStreamTest, BufferedStreamReportsAFailedBlock)
{
    CountingStream sink;
    sink.refuse = true;
    BufferedOutputStream buffered(sink);
    // The bytes are merely kept at this point, so the write succeeds. The refusal surfaces in
    // Flush, and from then on writes return 0.
    EXPECT_EQ(buffered.Write("abc", 3), 3);
    EXPECT_FALSE(buffered.Flush());
    EXPECT_TRUE(buffered.HasFailed());
    EXPECT_EQ(buffered.Write("d", 1), 0);
}
