/*
 * Turns a compiled program back into script text. ToText() walks the codes once, indenting each
 * line by the blocks open before it and taking spelling and spacing from the keyword and function
 * tables. Names go through QuoteScriptName(), which adds brackets where a bare name would read as
 * something else.
 */
#include "script/language/BasicFormatter.h"

#include "script/language/BasicTokens.h"
#include "script/runtime/ScriptLock.h"

#include <mutex>

namespace
{

constexpr int Indentation = 4;

bool Dedents(int type)
{
    return type == TokenElse || type == TokenElseIf || type == TokenCase || type == TokenLoop ||
           type == TokenNext || type == TokenEnd || type == TokenEndIf || type == TokenEndSelect ||
           type == TokenEndOnSurvey;
}

bool Indents(int type)
{
    return type == TokenIf || type == TokenElse || type == TokenElseIf || type == TokenSelect ||
           type == TokenDo || type == TokenFor || type == TokenCase || type == TokenOnSurvey;
}

void AppendQuoted(String& out, const String& text)
{
    out += '"';
    for (int i = 0; i < text.GetLength(); i++)
    {
        if (text[i] == '"')
            out += '\\';
        out += text[i];
    }
    out += '"';
}

} // namespace

String Basic::ToText(const BasicCode* stopCode) const
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    String out;
    String indentation;
    bool lineStart = true;
    for (const BasicCode* code : *this)
    {
        if (code == stopCode)
            break;
        const int type = code->type;
        if (lineStart)
        {
            // Only a line's first code changes the depth. Else does both: inside an If at depth 0
            // it drops from 4 to 0, is written there, then raises the next line to 4. An unmatched
            // end at depth 0 changes nothing.
            if (Dedents(type) && !indentation.IsEmpty())
                indentation.SetLength(indentation.GetLength() - Indentation);
            out += indentation;
        }
        const BasicKeyword* entry = nullptr;
        if (type >= TokenMember)
        {
            entry = FindKeyword(code->text);
            if (entry == nullptr)
                entry = FindFunction(code->text, -1);
        }
        if (type == TokenString || type == TokenDate)
            AppendQuoted(out, code->text);
        else
        {
            // Bit 1 asks for a space before the word, bit 2 for one after; 3 gives both.
            int spacing = entry ? entry->spacing : 0;
            if (spacing & 1)
                out += ' ';
            if (type == TokenName)
                out += QuoteScriptName(code->text);
            else if (entry)
                out += entry->text;
            else
                out += code->text;
            if (spacing & 2)
                out += ' ';
        }
        if (lineStart && Indents(type))
            indentation += String(' ', Indentation);
        lineStart = type == TokenEndOfLine;
    }
    return out;
}

String QuoteScriptName(const String& name)
{
    if (name.IsEmpty())
        return name;
    bool plain = true;
    for (int i = 0; i < name.GetLength() && plain; i++)
    {
        // Letters are tested after folding, digits and signs as they stand. A blank is neither, so
        // "a b" becomes "[a b]".
        unsigned char c = static_cast<unsigned char>(name[i]);
        unsigned char folded = FoldChar(c);
        plain = (folded >= 'a' && folded <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    }
    if (plain)
    {
        Basic base;
        if (Basic::FindKeyword(name) == nullptr && base.FindFunction(name, -1) == nullptr)
            return name;
    }
    return "[" + name + "]";
}
