/*
 * Decodes and encodes URL texts in two stages: UrlDecode resolves the coded bytes and then
 * converts UTF-8 to the code page, while UrlEncode converts to UTF-8 first and codes the bytes
 * after. A text of ASCII bytes alone skips the conversion, which has nothing to change in it.
 */
#include "html/UrlCoding.h"

#include "core/text/HexDigits.h"
#include "core/text/String.h"

namespace
{

// The two characters read as a hexadecimal number, as far as they are digits.
unsigned char HexByte(char high, char low)
{
    // "4G" gives 4, and "G1" gives 0, which UrlDecode then adds as a NUL byte.
    const int h = HexDigitValue(high);
    if (h < 0)
        return 0;
    const int l = HexDigitValue(low);
    return static_cast<unsigned char>(l < 0 ? h : h * 16 + l);
}

// The code-page conversions stop at a zero byte; a decoded NUL must survive
// them so that the path check can see and refuse it.
std::string ConvertSegments(const std::string& text, bool toUtf8)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (;;)
    {
        // "a", NUL, "b" is converted as the two pieces "a" and "b", with the NUL put back between
        // them.
        const std::size_t zero = text.find('\0', start);
        const std::size_t end = zero == std::string::npos ? text.size() : zero;
        if (end > start)
        {
            String piece = String::FromBytes(text.data() + start, static_cast<int>(end - start));
            String converted = toUtf8 ? piece.ToUTF8() : piece.FromUTF8();
            result.append(converted.GetText(), static_cast<std::size_t>(converted.GetLength()));
        }
        if (zero == std::string::npos)
            break;
        result.push_back('\0');
        start = zero + 1;
    }
    return result;
}

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::string UrlDecode(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The run up to the next coded byte goes in whole: most of a form's bytes.
        std::size_t end = i;
        while (end < text.size() && text[end] != '+' && text[end] != '%')
            ++end;
        bytes.append(text.data() + i, end - i);
        i = end;
        if (i == text.size())
            break;
        const char c = text[i];
        if (c == '+')
        {
            bytes.push_back(' ');
            continue;
        }
        // A "%" with fewer than two characters after it stays as it is, and what follows is read
        // on its own.
        if (i + 2 >= text.size())
        {
            bytes.push_back(c);
            continue;
        }
        const unsigned char decoded = HexByte(text[i + 1], text[i + 2]);
        i += 2;
        // "%0D%0A" and "%0D" both give one CR LF, since the decoded LF is dropped; "%0A" alone
        // gives nothing.
        if (decoded == '\r')
            bytes.append("\r\n");
        else if (decoded != '\n')
            bytes.push_back(static_cast<char>(decoded));
    }
    return IsAscii(bytes) ? bytes : ConvertSegments(bytes, false);
}

std::string UrlEncode(std::string_view text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string source(text);
    if (!IsAscii(source))
        source = ConvertSegments(source, true);
    std::string result;
    // Room for the longest case, three bytes for each source byte.
    result.reserve(source.size() * 3);
    for (unsigned char c : source)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*')
            result.push_back(static_cast<char>(c));
        else if (c == ' ')
            result.push_back('+');
        else
        {
            // In a Western code page the byte E9 becomes C3 A9 in UTF-8 and leaves as "%C3%A9". As
            // c is unsigned, c >> 4 stays within 0 to 15.
            result.push_back('%');
            result.push_back(digits[c >> 4]);
            result.push_back(digits[c & 15]);
        }
    }
    return result;
}
