/*
 * Builds and checks 16-character references: the check takes the even places back, rebuilds the
 * reference from them and compares, so both share one checksum rule.
 */
#include "web/study/StudyReference.h"

#include <cstdint>

std::string ExtendStudyReference(const std::string& eight)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : eight)
    {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    // Eight "0" give a = 385, b = 1736 and checksum 113770881, hence "0108080007070301".
    std::uint32_t checksum = b * 65536 + a;
    std::string reference;
    for (std::size_t i = 0; reference.size() < 16; ++i)
    {
        reference += i < eight.size() ? eight[i] : '0';
        reference += static_cast<char>('0' + checksum % 10);
        checksum /= 10;
    }
    return reference;
}

bool IsStudyReference(const std::string& text)
{
    if (text.size() != 16)
        return false;
    std::string eight;
    for (std::size_t i = 0; i < text.size(); i += 2)
        eight += text[i];
    return ExtendStudyReference(eight) == text;
}
