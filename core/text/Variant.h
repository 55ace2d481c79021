#pragma once

#include "core/text/String.h"

#include <cstdint>

// A tagged value: empty, integer, real or text. Only the member named by the
// type is meaningful. A Variant never holds the missing value as a real:
// storing it makes the value empty.
class Variant
{
public:
    enum Type : std::int32_t { TypeEmpty = 0, TypeInteger = 1, TypeReal = 2, TypeText = 3 };

    Variant();
    Variant(unsigned char flag); // integer 0..255
    Variant(int value);
    Variant(double value);
    Variant(const char* text);
    Variant(const String& text);
    Variant(const Variant& other);
    // Virtual so that a derived value deleted through a Variant pointer is
    // destroyed whole.
    virtual ~Variant();

    Variant& operator=(const Variant& other);

    void SetBool(unsigned char flag);
    void SetInt(int value);
    void SetDouble(double value);
    void SetText(const char* text);
    void SetString(const String& text);
    void Assign(const Variant& other);

    Type GetType() const { return type; }
    bool IsEmpty() const { return type == TypeEmpty; }
    // The raw members; meaningful only for the matching type.
    int GetIntValue() const { return integer; }
    double GetRealValue() const { return real; }
    const String& GetTextValue() const { return text; }

    // Same type and equal values; two empty values are not equal.
    bool Equals(const Variant& other) const;

    // Integer in decimal, real as FormatNumber(value, -1, false, false), text as
    // it is, empty as "".
    virtual String ToString() const;
    // ToString through the virtual slot.
    String GetString() const { return ToString(); }
    // A number through one printf-style numeric conversion
    // (%[flags][width][.precision][l](d|i|u|x|X|o|f|F|e|E|g|G)) with literal text
    // around it; a format with anything else gives ToString(). Text is returned
    // as it is, empty as "".
    String Format(const char* printfFormat) const;

    double ToDouble() const;
    bool IsNumeric() const;
    bool IsInteger() const;
    int ToInt() const;
    // For a text, the integer read with a scanf-style format of one integer
    // conversion (%d, %i, %u, %x, %X, %o with an optional width) and literal
    // text; 0 when the text does not match or the format is not of that kind.
    // Other types: ToInt().
    int ScanInt(const char* scanFormat) const;

private:
    Type type;
    std::int32_t integer;
    double real;
    String text;
};
