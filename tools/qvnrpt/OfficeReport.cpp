/*
 * Builds one RTF document from a list of files and hands it to the caller's opener.
 * CopyListToOffice reads the list, BuildOfficeReport goes through its lines in order, and each
 * usable entry is appended to one growing string as escaped text or as a hexadecimal picture.
 * Entries that cannot be used are skipped without an error, so the document may hold less than the
 * list. The list, its paths and the text files are taken as Windows-1252; only the paths are
 * turned into UTF-8, for opening the files.
 */
#include "tools/qvnrpt/OfficeReport.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace
{

// The Windows-1252 letters 0x80 to 0x9F; the rest of the upper half is Latin-1.
const char16_t reportCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

std::string ReportPathToUtf8(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes)
    {
        // Three ranges: ASCII as it is, 0x80 to 0x9F through the table, the rest unchanged as
        // Latin-1. Byte 0x80 gives 0x20AC, written as E2 82 AC; 0xE9 gives C3 A9.
        const unsigned code = c < 0x80 ? c : c < 0xA0 ? reportCp1252High[c - 0x80] : c;
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

bool ReadReportFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file is a success with no bytes; false means only that the file could not be
    // opened.
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    const std::string end(suffix);
    if (text.size() < end.size())
        return false;
    // Only the text is lowered, so the suffix must be given in lower case. The cast matters
    // because tolower is undefined for negative values.
    for (std::size_t i = 0; i < end.size(); i++)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

// Text in the document's code page: RTF's specials escaped, the upper half as \'hh.
void AppendRtfText(std::string& rtf, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); i++)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // These three characters are RTF syntax; unescaped, they would open or close groups or
        // start a control word.
        if (c == '\\' || c == '{' || c == '}')
        {
            rtf += '\\';
            rtf += static_cast<char>(c);
        }
        else if (c == '\r')
            continue;
        else if (c == '\n')
            rtf += "\\par\n";
        else if (c == '\t')
            rtf += "\\tab ";
        else if (c >= 0x80)
        {
            char hex[8];
            // Byte 0xE9 becomes \'e9, which the reader decodes with the code page named in the
            // document header. Control bytes other than tab and line feed are dropped.
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            rtf += hex;
        }
        else if (c >= 0x20)
            rtf += static_cast<char>(c);
    }
}

// The caller must make sure that four bytes exist from this position; the same holds for the
// little-endian reader. PNG stores its numbers in this order, EMF in the other.
std::uint32_t ReadBigEndian32(const std::string& bytes, std::size_t at)
{
    return (std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24) |
           (std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           std::uint32_t(static_cast<unsigned char>(bytes[at + 3]));
}

std::int32_t ReadLittleEndian32(const std::string& bytes, std::size_t at)
{
    return static_cast<std::int32_t>(std::uint32_t(static_cast<unsigned char>(bytes[at])) |
                                     (std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 8) |
                                     (std::uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 16) |
                                     (std::uint32_t(static_cast<unsigned char>(bytes[at + 3])) << 24));
}

// A picture group, or nothing when the file is not a PNG or EMF picture.
void AppendRtfPicture(std::string& rtf, const std::string& bytes, bool png)
{
    long width = 0;
    long height = 0;
    if (png)
    {
        // The 24 bytes are the signature, the first chunk's length and type, then width and height
        // at 16 and 20. The comparison starts at 1 because the signature's first byte is not a
        // letter.
        if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
            return;
        width = static_cast<long>(ReadBigEndian32(bytes, 16));
        height = static_cast<long>(ReadBigEndian32(bytes, 20));
    }
    else
    {
        // An EMF file opens with a record of type 1 and carries its mark at 40, a space and then
        // "EMF", hence the 44 bytes needed.
        if (bytes.size() < 44 || ReadLittleEndian32(bytes, 0) != 1 || bytes.compare(41, 3, "EMF") != 0)
            return;
        // The header holds the bounds as left, top, right, bottom from offset 8: a left of 10 and
        // a right of 210 give a width of 200.
        width = ReadLittleEndian32(bytes, 16) - ReadLittleEndian32(bytes, 8);
        height = ReadLittleEndian32(bytes, 20) - ReadLittleEndian32(bytes, 12);
    }
    rtf += png ? "{\\pict\\pngblip" : "{\\pict\\emfblip";
    rtf += "\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) + "\n";
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); i++)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The high half of the byte goes first: 0x4F is written "4f".
        rtf += digits[c >> 4];
        rtf += digits[c & 15];
        // Breaks the line after every 64 bytes, or 128 digits; RTF readers ignore line breaks
        // inside picture data.
        if (i % 64 == 63)
            rtf += '\n';
    }
    rtf += "}\\par\n";
}

void AppendRtfEntry(std::string& rtf, const std::string& line)
{
    // The path follows the last semicolon, so the fields before it may contain semicolons, but the
    // path may not. A line without one is skipped.
    const std::size_t semicolon = line.rfind(';');
    if (semicolon == std::string::npos)
        return;
    const std::string path = ReportPathToUtf8(line.substr(semicolon + 1));
    const bool text = EndsWithNoCase(path, ".txt");
    const bool png = EndsWithNoCase(path, ".png");
    const bool emf = EndsWithNoCase(path, ".emf");
    std::string bytes;
    // The type is decided by the extension before the file is opened, so other files are not read
    // at all.
    if (!(text || png || emf) || !ReadReportFile(path, bytes))
        return;
    if (text)
    {
        AppendRtfText(rtf, bytes);
        rtf += "\\par\n";
    }
    else
        AppendRtfPicture(rtf, bytes, png);
}

} // namespace

std::string BuildOfficeReport(const std::string& listText)
{
    // The declared code page must stay in step with the \'hh escapes of AppendRtfText. Font sizes
    // are in half points, so fs20 is 10 points.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n";
    std::istringstream lines(listText);
    std::string line;
    while (std::getline(lines, line))
    {
        // getline leaves the carriage return of a Windows line ending; kept, it would become part
        // of the path and defeat the extension test.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        AppendRtfEntry(rtf, line);
    }
    rtf += "}\n";
    return rtf;
}

// Returns 0 when the document was opened, 1 when the list could not be read or the document not
// written, and 3 when the opener refused it. An existing document of the same name is overwritten.
int CopyListToOffice(const std::string& listFile, const std::string& study, int mode,
                     const std::function<bool(const std::string& document)>& open)
{
    (void)study;
    (void)mode;
    std::string list;
    if (!ReadReportFile(listFile, list))
        return 1;
    const std::size_t slash = listFile.rfind('/');
    const std::size_t dot = listFile.rfind('.');
    // The dot must come after the last slash, or a dotted folder name would be cut: "a.b/list"
    // becomes "a.b/list.rtf".
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? listFile.substr(0, dot)
                                 : listFile;
    const std::string document = stem + ".rtf";
    {
        // The inner block closes the stream before the opener is called, so that another program
        // finds a complete file.
        std::ofstream out(document, std::ios::binary | std::ios::trunc);
        if (!out)
            return 1;
        out << BuildOfficeReport(list);
        // Flushed explicitly, because an error at closing in the destructor, such as a full disk,
        // would go unnoticed.
        if (!out.flush())
            return 1;
    }
    return open(document) ? 0 : 3;
}
