/*
 * Splits a stream of bytes into records of fields and turns UTF-8 text into the current code page.
 * A reader first scans its stream to find the coding, then rewinds it. Next takes bytes through
 * Get and Peek, which load blocks with Fill, and hands each finished field to Close for
 * conversion. The position is shared between before, buffer and at; ReadAgainUnquoted changes all
 * three to put bytes back, so they must stay consistent.
 */
#include "analysis/document/exchange/delimited/DelimitedRecords.h"

#include "core/text/CodePages.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quorin
{

namespace
{

constexpr std::size_t DelimitedReadBytes = 640000;

// Continuation bytes have the bits 10xxxxxx, 0x80 to 0xBF.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at p (at most left bytes), 0 when
// there is none: no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t Utf8SequenceAt(const unsigned char* p, std::size_t left)
{
    const unsigned char c = p[0];
    std::size_t length = 0;
    // The allowed range of the second byte, narrowed below for four lead bytes: E0 and F0 start
    // higher to shut out overlong forms, ED stops at 9F before the surrogates, F4 stops at 8F to
    // end at U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
    {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    }
    // The length is compared with left before p[1] is read. A plain byte below 0x80 also gives 0,
    // so callers deal with those first.
    if (length == 0 || left < length || p[1] < low || p[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; i++)
        if (!IsContinuationByte(p[i]))
            return 0;
    return length;
}

// Expects a length of 2 to 4 as found by Utf8SequenceAt. The lead byte gives its low bits and each
// further byte six more: C3 A9 gives 3 shifted by 6, or 0x29, which is U+00E9.
std::uint32_t Utf8PointAt(const unsigned char* p, std::size_t length)
{
    std::uint32_t point = length == 2 ? (p[0] & 0x1Fu) : length == 3 ? (p[0] & 0x0Fu) : (p[0] & 0x07u);
    for (std::size_t i = 1; i < length; i++)
        point = point << 6 | (p[i] & 0x3Fu);
    return point;
}

// The byte of the current code page for the code point, -1 when it has none.
int CodePageByte(std::uint32_t point)
{
    if (point < 0x80)
        return static_cast<int>(point);
    const std::uint16_t* table = GetCodePageTable();
    for (int b = 0x80; b < 0x100; b++)
        if (table[b] == point)
            return b;
    return -1;
}

// A0 is a no-break space in 8-bit text, but in UTF-8 it can be the tail of a character (C3 A0 is
// U+00E0), so there it must not be cut off.
bool IsDelimitedBlank(char c, bool utf8) { return c == ' ' || c == '\r' || c == '\n' || (!utf8 && c == '\xA0'); }

} // namespace

// A file that cannot be opened skips the read loop and comes back as 8-bit with no mark.
DelimitedCoding DetectDelimitedCoding(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return DetectDelimitedCoding(in);
}

// Reads until the coding is settled: a byte order mark or one invalid sequence ends the scan at
// once, otherwise it goes to the end of the stream. Pure ASCII is reported as not UTF-8, since it
// needs no conversion.
DelimitedCoding DetectDelimitedCoding(std::istream& in)
{
    DelimitedCoding coding;
    std::string block(DelimitedReadBytes, '\0');
    std::string carried;
    bool first = true, high = false;
    while (in)
    {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::string bytes = carried + block.substr(0, static_cast<std::size_t>(in.gcount()));
        carried.clear();
        if (first && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        {
            coding.utf8 = true;
            coding.bomBytes = 3;
            return coding;
        }
        first = false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        // A short read puts the stream in a failed state. When the size is an exact multiple of
        // the block, one more pass reads nothing and judges the carried bytes.
        const bool last = !in;
        for (std::size_t i = 0; i < bytes.size();)
        {
            if (p[i] < 0x80)
            {
                i++;
                continue;
            }
            const std::size_t length = Utf8SequenceAt(p + i, bytes.size() - i);
            // A sequence has at most four bytes, so only the last three of a block can be the
            // start of a cut one. E2 82 at the end is carried and completed by an AC opening the
            // next block.
            if (length == 0 && !last && bytes.size() - i < 4)
            {
                // A sequence cut by the end of the block: read on.
                carried = bytes.substr(i);
                break;
            }
            if (length == 0)
                return coding;
            high = true;
            i += length;
        }
    }
    coding.utf8 = high;
    return coding;
}

std::string Utf8ToCodePage(std::string_view utf8, std::set<std::uint32_t>& unheld)
{
    std::string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();)
    {
        const std::size_t length = p[i] < 0x80 ? 0 : Utf8SequenceAt(p + i, utf8.size() - i);
        // Plain bytes and bytes that form no valid sequence are copied as they are.
        if (length == 0)
        {
            out += static_cast<char>(p[i++]);
            continue;
        }
        const std::uint32_t point = Utf8PointAt(p + i, length);
        const int byte = CodePageByte(point);
        if (byte < 0)
        {
            unheld.insert(point);
            out += '?';
        }
        else
            out += static_cast<char>(byte);
        i += length;
    }
    return out;
}

// The set gives the points in ascending order, each once; short ones are padded to four digits.
std::string CodePointList(const std::set<std::uint32_t>& points)
{
    std::string text;
    for (std::uint32_t point : points)
    {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

DelimitedRecordReader::DelimitedRecordReader(std::unique_ptr<std::istream> source, char fieldSeparator,
                                             char recordSeparator)
    : in(std::move(source)), fieldSeparator(fieldSeparator), recordSeparator(recordSeparator)
{
    // Noted before the scan, which can leave the stream in its end state even when the file opened
    // well.
    open = static_cast<bool>(*in);
    coding = DetectDelimitedCoding(*in);
    // The end state must be cleared first, or the seek back to the start would fail.
    in->clear();
    in->seekg(0);
}

DelimitedRecordReader::DelimitedRecordReader(const std::string& path, char fieldSeparator, char recordSeparator)
    : DelimitedRecordReader(std::make_unique<std::ifstream>(path, std::ios::binary), fieldSeparator, recordSeparator)
{
}

DelimitedRecordReader DelimitedRecordReader::OfBytes(const std::string& bytes, char fieldSeparator, char recordSeparator)
{
    return DelimitedRecordReader(std::make_unique<std::istringstream>(bytes, std::ios::binary), fieldSeparator,
                                 recordSeparator);
}

bool DelimitedRecordReader::Fill()
{
    // The block about to be replaced is counted while its size is still known; BytesRead depends
    // on it.
    before += buffer.size();
    buffer.resize(DelimitedReadBytes);
    in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.resize(static_cast<std::size_t>(in->gcount()));
    at = 0;
    // Only the first block can hold the byte order mark, which is stepped over but still counted
    // as read.
    if (!started)
    {
        started = true;
        at = coding.bomBytes;
    }
    return at < buffer.size();
}

bool DelimitedRecordReader::Get(char& c)
{
    if (at >= buffer.size() && !Fill())
        return false;
    c = buffer[at++];
    return true;
}

// May load a new block, after which the byte last taken by Get is no longer in buffer; callers
// keep their own copy.
bool DelimitedRecordReader::Peek(char& c)
{
    if (at >= buffer.size() && !Fill())
        return false;
    c = buffer[at];
    return true;
}

// CR LF is one line end, and so are the line feeds that follow a record
// separator (the empty lines they make are skipped anyway).
void DelimitedRecordReader::EndLine(char c)
{
    char next = 0;
    // A plain step is enough, as Peek has left the byte in buffer. Nothing is taken after a line
    // feed, so LF LF is two lines and CR LF one.
    if (c != '\n' && Peek(next) && next == '\n')
        at++;
}

// Converts the whole field at once, because a character may span several bytes. Unheld characters
// add up over all the records read.
void DelimitedRecordReader::Close(std::vector<std::string>& fields, std::string& field)
{
    fields.push_back(coding.utf8 ? Utf8ToCodePage(field, unheld) : field);
    field.clear();
}

// Quotes are not looked at, so a line break inside a quoted field counts as a line. Stops early at
// the end of the input.
void DelimitedRecordReader::SkipLines(int count)
{
    char c = 0;
    for (int line = 0; line < count && Get(c);)
        if (EndsLine(c))
        {
            EndLine(c);
            line++;
        }
}

// A quote that opened a field but does not close it (text after the closing
// quote, or none before the file ends) was part of the text: the field is
// read again without quoting, the separators and line ends it took in
// back in the input.
void DelimitedRecordReader::ReadAgainUnquoted(std::string& field, const std::string& raw)
{
    // The position after the bytes put back is kept: at 120 with 5 bytes in raw, before becomes
    // 115 and BytesRead goes back to 115.
    const std::size_t position = before + std::min(at, buffer.size());
    buffer = raw + buffer.substr(std::min(at, buffer.size()));
    before = position > raw.size() ? position - raw.size() : 0;
    at = 0;
    // The field begins with its quote again, and being no longer empty it cannot open quoting a
    // second time. So "ab"c,d gives the fields "ab"c and d.
    field = "\"";
}

bool DelimitedRecordReader::Next(std::vector<std::string>& fields)
{
    fields.clear();
    std::string field;
    // The quoted field's bytes after its opening quote, as they were read.
    std::string raw;
    // The field is a quoted one; its closing quote is not met yet; the line
    // holds a separator, a quote or a character.
    bool quoted = false, inQuotes = false, any = false;
    char c = 0;
    // Goes round again only when the input ended inside quotes and its bytes were put back to be
    // read as plain text.
    for (;;)
    {
        while (Get(c))
        {
            if (inQuotes)
            {
                char next = 0;
                const bool more = Peek(next);
                // Kept before the cases below, so that raw also holds the quote that turns out not
                // to close the field.
                raw += c;
                if (c != '"')
                    field += c;
                else if (more && next == '"')
                {
                    at++;
                    raw += '"';
                    field += '"';
                }
                else if (!more || next == fieldSeparator || EndsLine(next))
                    inQuotes = false;
                else
                {
                    ReadAgainUnquoted(field, raw);
                    inQuotes = quoted = false;
                }
                continue;
            }
            // Applies until the first record is returned; blanks that begin a later line are kept
            // as text.
            if (!any && IsDelimitedBlank(c, coding.utf8) && c != recordSeparator && fields.empty() && !sawRecord)
                continue;
            // A quote opens quoting only as the first character of a field; in 5"2 it is text.
            if (c == '"' && field.empty())
            {
                inQuotes = quoted = any = true;
                raw.clear();
                continue;
            }
            if (c == fieldSeparator)
            {
                Close(fields, field);
                quoted = false;
                any = true;
                continue;
            }
            if (EndsLine(c))
            {
                EndLine(c);
                // An empty line is passed over, but a line with just a field separator has set any
                // and gives two empty fields.
                if (!any)
                    continue;
                Close(fields, field);
                sawRecord = endedWithLine = true;
                return true;
            }
            field += c;
            any = true;
        }
        if (!inQuotes)
            break;
        ReadAgainUnquoted(field, raw);
        inQuotes = quoted = false;
    }
    endedWithLine = false;
    if (!any)
        return false;
    // Blanks inside quotes belong to the value, so only an unquoted last field is trimmed.
    if (!quoted)
        while (!field.empty() && IsDelimitedBlank(field.back(), coding.utf8))
            field.pop_back();
    Close(fields, field);
    // With a comma as separator, a file ending in a,b, gives a and b; a quoted empty last field
    // stays.
    if (fields.size() > 1 && fields.back().empty() && !quoted)
        fields.pop_back();
    sawRecord = true;
    // Blanks alone at the end of the file are no record, while a lone pair of quotes is one with
    // an empty field.
    return fields.size() > 1 || !fields.front().empty() || quoted;
}

} // namespace quorin
