#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The records of a delimited text file, split into their fields. The
// program's own files end a record with the record separator (CR) and hold
// 8-bit text; R's write.csv and the spreadsheets end their lines with LF or
// CR LF, quote their texts and names, and write UTF-8. Both are read here:
// a field that starts with a quote runs to its closing quote ("" inside is
// one quote, separators and line breaks inside are kept), and a UTF-8 file
// is converted to the current code page. A quote that does not close its
// field (text follows it, or the file ends first) is text, as it was.
namespace quorin
{

// UTF-8: the file starts with its byte order mark (bomBytes 3), or every
// byte above 127 in it belongs to a valid UTF-8 sequence and there is one.
struct DelimitedCoding
{
    bool utf8 = false;
    std::size_t bomBytes = 0;
};
DelimitedCoding DetectDelimitedCoding(const std::string& path);
DelimitedCoding DetectDelimitedCoding(std::istream& in);

// The UTF-8 text in the current code page; a character the code page cannot
// hold becomes '?' and its code point goes into unheld.
std::string Utf8ToCodePage(std::string_view utf8, std::set<std::uint32_t>& unheld);
// "U+4E2D, U+1F600": the code points as the import report names them.
std::string CodePointList(const std::set<std::uint32_t>& points);

class DelimitedRecordReader
{
public:
    DelimitedRecordReader(const std::string& path, char fieldSeparator, char recordSeparator);
    // The same over bytes already read (a file's preview).
    static DelimitedRecordReader OfBytes(const std::string& bytes, char fieldSeparator, char recordSeparator);
    bool IsOpen() const { return open; }

    // The next record that holds anything (empty lines are skipped). Blanks
    // at the file's start are dropped; at its end, the blanks after the last
    // field and a field separator ending the file go.
    bool Next(std::vector<std::string>& fields);
    // Passes over the first count lines, empty ones included.
    void SkipLines(int count);
    // The characters of a UTF-8 file that the code page could not hold.
    const std::set<std::uint32_t>& Unheld() const { return unheld; }
    bool IsUtf8() const { return coding.utf8; }
    // The last record returned ended with a line end (not with the file).
    bool EndedWithLine() const { return endedWithLine; }
    // The bytes of the file passed so far (what a wait dialog counts).
    std::size_t BytesRead() const { return before + at; }

private:
    DelimitedRecordReader(std::unique_ptr<std::istream> source, char fieldSeparator, char recordSeparator);
    bool Get(char& c);
    bool Peek(char& c);
    bool Fill();
    bool EndsLine(char c) const { return c == recordSeparator || c == '\n'; }
    void EndLine(char c);
    void Close(std::vector<std::string>& fields, std::string& field);
    void ReadAgainUnquoted(std::string& field, const std::string& raw);

    std::unique_ptr<std::istream> in;
    bool open = false;
    char fieldSeparator;
    char recordSeparator;
    DelimitedCoding coding;
    std::set<std::uint32_t> unheld;
    std::string buffer;
    std::size_t at = 0;
    // The bytes of the blocks read before the one in buffer.
    std::size_t before = 0;
    bool started = false;
    // A record was returned: blanks are no longer at the file's start.
    bool sawRecord = false;
    bool endedWithLine = false;
};

} // namespace quorin
