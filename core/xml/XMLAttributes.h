#pragma once

#include "core/containers/Array.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"

// The ordered attributes of one start tag: the names are the Strings base, the
// values a parallel list of owned Variants. Names need not be unique; a lookup
// finds the first. The getters leave their destination unchanged when the
// attribute is missing or of the wrong kind, so callers set defaults first.
class XMLAttributes : public Strings
{
public:
    XMLAttributes() = default;
    XMLAttributes(const XMLAttributes& other);
    XMLAttributes& operator=(const XMLAttributes& other);
    ~XMLAttributes() override;

    void AddBool(const String& name, unsigned char flag);
    void AddInt(const String& name, int value);
    // The missing value gives an empty value.
    void AddDouble(const String& name, double value);
    void AddText(const String& name, const char* value);
    void AddString(const String& name, const String& value);
    void AddVariant(const String& name, const Variant& value);

    // Case- and accent-insensitive; null when absent.
    const Variant* Find(const String& name) const;
    void GetBool(const String& name, unsigned char& flag) const;
    void GetInt(const String& name, int& value) const;
    void GetDouble(const String& name, double& value) const;
    void GetString(const String& name, String& value) const;
    // At most size - 1 bytes, then a zero byte; the buffer ends with a zero at size - 1.
    void GetText(const String& name, char* buffer, int size) const;

    const String& GetName(int index) const { return *(*this)[index]; }
    const Variant& GetValue(int index) const { return *values[index]; }

    void Clear();
    void Assign(const XMLAttributes& other);

private:
    ArrayList<Variant> values;
};
