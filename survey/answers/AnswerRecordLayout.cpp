/*
 * Turns answer values and the file header into fixed-position bytes and back, and works out field
 * widths, the structure signature and the record count from the file size. The header and numeric
 * field functions all go through the small load and store helpers at the end, which build values
 * by shifts, so the result does not depend on the machine's byte order. Nothing is kept between
 * calls, and buffer sizes are the caller's duty.
 */
#include "survey/answers/AnswerRecordLayout.h"
#include "core/WholeNumber.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace answer_layout
{

// The widths must match what LoadNumericField and StoreNumericField touch for the same kind:
// 16-bit integer, 32-bit integer, float, double.
int NumericFieldWidth(int numberKind)
{
    switch (numberKind)
    {
    case 1: return 2;
    case 2: return 4;
    case 3: return 4;
    case 4: return 8;
    default: return 0;
    }
}

int AnswerFieldWidth(int type, int maxAnswers, int numberKind, int codeLength)
{
    switch (type)
    {
    case LegacyClosed:
    case LegacyScale: return 1;
    case LegacyMultiple:
    // One byte per possible answer; a negative maximum counts as 0 so that it cannot shrink a sum
    // of widths.
    case LegacyOrdered: return maxAnswers > 0 ? maxAnswers : 0;
    case LegacyNumeric: return NumericFieldWidth(numberKind);
    case LegacyText: return 10;
    case LegacyCode: return codeLength > 0 ? codeLength : 0;
    case LegacyDate: return 8;
    default: return 0;
    }
}

int AppendSignatureBytes(std::string& signature, int type, int maxAnswers, int numberKind)
{
    switch (type)
    {
    case LegacyClosed:
    case LegacyScale: signature.push_back(1); return 1;
    case LegacyMultiple:
    case LegacyOrdered:
        signature.push_back(2);
        // Only the low byte goes in: 258 is written as 2.
        signature.push_back(static_cast<char>(maxAnswers & 0xFF));
        return 2;
    case LegacyNumeric:
        signature.push_back(4);
        signature.push_back(static_cast<char>(numberKind & 0xFF));
        return 2;
    case LegacyText:
    case LegacyCode:
    // The code length is not part of the signature, so two codes of different lengths give the
    // same byte.
    case LegacyDate: signature.push_back(static_cast<char>(type)); return 1;
    default: return 0;
    }
}

int StoredSignatureLength(const unsigned char* field)
{
    const void* zero = std::memchr(field, 0, SignatureFieldSize);
    return zero ? static_cast<int>(static_cast<const unsigned char*>(zero) - field) : SignatureFieldSize;
}

std::int64_t RecordCountOfSize(std::int64_t fileSize, int recordSize)
{
    // Guards the division and keeps the result from going negative. With records of 20 bytes, a
    // file of 370 has 50 after the header and gives 2.
    if (recordSize <= 0 || fileSize <= HeaderSize)
        return 0;
    return (fileSize - HeaderSize) / recordSize;
}

void FillAnswersHeader(unsigned char* header, const std::string& signature, std::int64_t count, int version)
{
    // Cleared before the copy so that a shorter signature leaves no tail of a longer one.
    std::memset(header, 0, SignatureFieldSize);
    // Without this bound a long signature would run into the count, which starts right after the
    // field.
    std::size_t n = signature.size() < SignatureFieldSize ? signature.size() : SignatureFieldSize;
    std::memcpy(header, signature.data(), n);
    // 32000 is written as it is; 32001 or a negative count becomes 0 instead of being cut to 16
    // bits.
    StoreUInt16(header + CountOffset,
                count >= 0 && count <= LargestHeaderCount ? static_cast<std::uint16_t>(count) : 0);
    StoreUInt16(header + ReservedZeroOffset, 0);
    StoreUInt16(header + VersionOffset, static_cast<std::uint16_t>(version & 0xFFFF));
}

int ReadHeaderCount(const unsigned char* header) { return LoadUInt16(header + CountOffset); }

std::uint16_t LoadUInt16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }
std::int16_t LoadInt16(const unsigned char* b) { return static_cast<std::int16_t>(LoadUInt16(b)); }

std::int32_t LoadInt32(const unsigned char* b)
{
    // Widened to unsigned before shifting, since a top byte of 0x80 or more would overflow a
    // signed int.
    std::uint32_t v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<std::int32_t>(v);
}

float LoadFloat(const unsigned char* b)
{
    std::uint32_t bits = static_cast<std::uint32_t>(LoadInt32(b));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double LoadDouble(const unsigned char* b)
{
    std::uint64_t bits = 0;
    // Starts at the highest byte, so b[0] ends up lowest.
    for (int i = 7; i >= 0; i--)
        bits = (bits << 8) | b[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void StoreUInt16(unsigned char* b, std::uint16_t v)
{
    b[0] = static_cast<unsigned char>(v & 0xFF);
    b[1] = static_cast<unsigned char>(v >> 8);
}

void StoreInt16(unsigned char* b, std::int16_t v) { StoreUInt16(b, static_cast<std::uint16_t>(v)); }

void StoreInt32(unsigned char* b, std::int32_t value)
{
    std::uint32_t v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; i++)
        b[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

void StoreFloat(unsigned char* b, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    StoreInt32(b, static_cast<std::int32_t>(bits));
}

void StoreDouble(unsigned char* b, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; i++)
        b[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}

double LoadNumericField(const unsigned char* field, int numberKind)
{
    // An unknown kind reads as missing without touching the field, in line with its width of 0.
    switch (numberKind)
    {
    case 1: return LoadInt16(field);
    case 2: return LoadInt32(field);
    case 3: return LoadFloat(field);
    case 4: return LoadDouble(field);
    default: return StoredMissing;
    }
}

void StoreNumericField(unsigned char* field, int numberKind, double value)
{
    switch (numberKind)
    {
    case 1:
        StoreInt16(field, WholeOr(value, static_cast<std::int16_t>(StoredMissing)));
        break;
    case 2:
        StoreInt32(field, WholeOr(value, static_cast<std::int32_t>(StoredMissing)));
        break;
    // NaN and infinities become the missing value; other values are rounded to float precision.
    case 3: StoreFloat(field, std::isfinite(value) ? static_cast<float>(value) : static_cast<float>(StoredMissing)); break;
    case 4: StoreDouble(field, std::isfinite(value) ? value : StoredMissing); break;
    default: break;
    }
}

bool StoresAsMissing(int numberKind, double value)
{
    // Eight bytes hold the widest form. The value makes a real round trip, so rounding counts:
    // 32767.0001 is missing as kind 3, where it rounds to 32767, but not as kind 4. An unknown
    // kind gives true.
    unsigned char field[8] = {};
    StoreNumericField(field, numberKind, value);
    return LoadNumericField(field, numberKind) == StoredMissing;
}

} // namespace answer_layout
