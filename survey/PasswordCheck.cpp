/*
 * Makes and checks the stored form of a survey password. A new password is cut to its significant
 * length and hashed by the platform. A check first asks whether the stored value is a hash, and
 * otherwise compares it with the two older forms, one of which needs the base-36 encoder.
 */
#include "survey/PasswordCheck.h"

#include "platform/sys/PasswordHash.h"

#include <cstdint>

namespace survey_password
{

namespace
{

constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

std::string_view Significant(std::string_view typed) { return typed.substr(0, SignificantLength); }

} // namespace

std::string EncodePassword(std::string_view password)
{
    std::string out;
    for (std::size_t at = 0; at < password.size(); at += 4)
    {
        std::uint32_t value = 0;
        // For "abc" the value is 0x636261 = 6513249, and the remainders 21, 23, 21, 31 and 3 of
        // the repeated division below give LNLV3.
        for (std::size_t k = 0; k < 4 && at + k < password.size(); k++)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(password[at + k])) << (8 * k);
        if (!out.empty())
            out += '-';
        // The body runs at least once, so a group of zero bytes still writes the digit 0.
        do
        {
            out += Digits[value % 36];
            value /= 36;
        } while (value != 0);
    }
    return out;
}

std::string DecodePassword(std::string_view encoded)
{
    std::string out;
    std::size_t at = 0;
    while (at <= encoded.size() && !encoded.empty())
    {
        std::size_t end = encoded.find('-', at);
        if (end == std::string_view::npos)
            end = encoded.size();
        std::uint64_t value = 0;
        std::uint64_t scale = 1;
        // The limit admits seven digits, enough for any 32-bit value: 36^6 = 2176782336 is still
        // below it and 36^7 is above. Further digits of the group are ignored, and the sum fits
        // easily in 64 bits.
        for (std::size_t i = at; i < end && scale <= 0xFFFFFFFFull; i++)
        {
            int digit = DigitValue(encoded[i]);
            if (digit < 0)
                return "";
            value += static_cast<std::uint64_t>(digit) * scale;
            scale *= 36;
        }
        for (int k = 0; k < 4 && value != 0; k++)
        {
            out += static_cast<char>(value & 0xFF);
            value >>= 8;
        }
        at = end + 1;
    }
    return out;
}

std::string MakeStoredPassword(std::string_view typed)
{
    if (typed.empty())
        return "";
    return platform::HashPassword(Significant(typed));
}

bool IsOlderStoredForm(std::string_view stored) { return !stored.empty() && !platform::IsPasswordHash(stored); }

bool MatchesStoredPassword(std::string_view stored, std::string_view typed)
{
    // The whole text is tried before the shortened one, so a hash made from more than nine
    // characters matches too.
    if (platform::IsPasswordHash(stored))
        return platform::VerifyPassword(stored, typed) ||
               (typed.size() > SignificantLength && platform::VerifyPassword(stored, Significant(typed)));
    // Older files: the grouped form of this program, then the clear text
    // of the main program.
    bool grouped = platform::ConstantTimeEquals(stored, EncodePassword(typed)) ||
                   platform::ConstantTimeEquals(stored, EncodePassword(Significant(typed)));
    return grouped || platform::ConstantTimeEquals(stored, typed);
}

} // namespace survey_password
