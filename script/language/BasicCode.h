#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"

#include <cstdint>

// One token of a compiled script: its token code and its text (the canonical
// name of a keyword or built-in, the content of a string or date, a name).
class BasicCode
{
public:
    BasicCode() = default;
    BasicCode(std::int32_t type, const String& text) : type(type), text(text) {}
    virtual ~BasicCode();

    std::int32_t type = 0;
    String text;
    // The name in the other language for keyword and built-in entries; empty
    // for the codes the lexer makes.
    String text2;
};

// A list of codes that owns them.
class BasicCodes : public ArrayList<BasicCode>
{
public:
    BasicCodes() = default;
    BasicCodes(const BasicCodes&) = delete;
    BasicCodes& operator=(const BasicCodes&) = delete;
    ~BasicCodes() override;
};
