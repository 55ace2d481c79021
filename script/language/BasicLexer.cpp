/*
 * Turns script text into the program's list of codes. Compile walks the text once from left to
 * right: quoted strings, closed dates and bracketed names are taken first, then whatever
 * ClassifyCharacter gives a code, and the rest is gathered into words and looked up. InsertThen is
 * a separate pass over the finished list, so it has to run after Compile, which starts by emptying
 * that list. Both hold the script lock while they change the list.
 */
#include "script/language/BasicLexer.h"

#include "core/text/Variant.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/ScriptLock.h"

#include <mutex>

namespace
{

bool IsWordCharacter(const String& text, int position)
{
    // Positions outside the text also give -1, so a loop built on this must test its bound first
    // or it would not stop at the end.
    return ClassifyCharacter(text, position) == -1;
}

// The text between an opening character at p and its closer found anywhere
// later; -1 when there is no closer.
int FindCloser(const String& text, int p, char closer)
{
    return text.FindChar(closer, p + 1);
}

} // namespace

int ClassifyCharacter(const String& text, int position)
{
    if (position < 0 || position >= text.GetLength())
        return -1;
    char c = text[position];
    char next = position + 1 < text.GetLength() ? text[position + 1] : '\0';
    switch (c)
    {
    case ' ':
        return 32;
    case '\t':
        return 9;
    case '\n':
        return TokenEndOfLine;
    case '\r':
        // A CR is a line end only together with the LF after it; alone it counts as a word
        // character.
        return next == '\n' ? TokenEndOfLine : -1;
    case '.':
        // A point before a digit belongs to the word, so 3.14 stays one number, while x.Name is
        // split at the point.
        return next >= '0' && next <= '9' ? -1 : TokenDot;
    case ':':
        return TokenColon;
    case ',':
        return TokenComma;
    case '"':
        return 34;
    case '(':
        return TokenLeftParenthesis;
    case ')':
        return TokenRightParenthesis;
    case '^':
        return TokenPower;
    case '*':
        return TokenMultiply;
    case '/':
        return TokenDivide;
    case '\\':
        return TokenIntegerDivide;
    case '+':
        return TokenPlus;
    case '-':
        return TokenMinus;
    case '&':
        return TokenConcatenate;
    case '=':
        return TokenEqual;
    case '<':
        return next == '>' ? TokenNotEqual : next == '=' ? TokenLessOrEqual : TokenLess;
    case '>':
        return next == '=' ? TokenGreaterOrEqual : TokenGreater;
    default:
        return -1;
    }
}

void Basic::Compile(const String& source)
{
    // The mutex is recursive, so a caller that already holds the script lock can still compile.
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    RemoveAll();
    const int length = source.GetLength();
    int p = 0;
    while (p < length)
    {
        char c = source[p];
        if (c == '"')
        {
            String content;
            int q = p + 1;
            while (q < length && source[q] != '"')
            {
                // Only a backslash directly before a quote is an escape: a\"b is stored as a"b.
                // Other backslashes are kept as text.
                if (source[q] == '\\' && q + 1 < length && source[q + 1] == '"')
                {
                    content += '"';
                    q += 2;
                    continue;
                }
                content += source[q++];
            }
            Add(new BasicCode(TokenString, content));
            // A string with no closing quote runs to the end of the text, line ends included.
            p = q < length ? q + 1 : length;
            continue;
        }
        if (c == '#')
        {
            int close = FindCloser(source, p, '#');
            // Without a second # the character falls through and starts a word, since
            // ClassifyCharacter has no code for it; an unclosed [ does the same.
            if (close >= 0)
            {
                Add(new BasicCode(TokenDate, source.Substring(p + 1, close - p - 1)));
                p = close + 1;
                continue;
            }
        }
        if (c == '[')
        {
            int close = FindCloser(source, p, ']');
            if (close >= 0)
            {
                String name = source.Substring(p + 1, close - p - 1);
                p = close + 1;
                int start = p;
                // Word characters that touch the closing bracket join the name: [Q 1]_a gives the
                // name Q 1_a. No keyword lookup is made on this path, so [If] is a plain name.
                while (p < length && IsWordCharacter(source, p))
                    p++;
                name += source.Substring(start, p - start);
                Add(new BasicCode(TokenName, name));
                continue;
            }
        }
        int kind = ClassifyCharacter(source, p);
        if (kind != -1)
        {
            // Two characters are consumed for CR LF, <>, <= and >=. A lone LF is also
            // TokenEndOfLine but is one wide, hence the test on c.
            int width = (kind == TokenEndOfLine && c == '\r') || kind == TokenNotEqual ||
                                kind == TokenLessOrEqual || kind == TokenGreaterOrEqual
                            ? 2
                            : 1;
            // Blanks and tabs leave no code; their only effect is to end the word before them.
            if (kind != 32 && kind != 9)
                Add(new BasicCode(kind, source.Substring(p, width)));
            p += width;
            continue;
        }
        // The character at p is known to be a word character here, so the word is never empty and
        // the outer loop always advances.
        int start = p;
        while (p < length && IsWordCharacter(source, p))
            p++;
        String word = source.Substring(start, p - start);
        // The order of these tests decides the code: a keyword wins even after a point, a member
        // wins over a built-in of the same name, and a plain name is what remains. Keywords and
        // built-ins are stored under their table's first name, not as typed.
        if (const BasicKeyword* keyword = FindKeyword(word))
            Add(new BasicCode(keyword->type, keyword->text));
        else if (start > 0 && source[start - 1] == '.')
            Add(new BasicCode(TokenMember, word));
        else if (const BasicFunction* function = FindFunction(word, -1))
            Add(new BasicCode(function->isCommand ? TokenCommand : TokenFunction, function->text));
        else if (Variant(word).IsNumeric())
            Add(new BasicCode(TokenNumber, word));
        else
            Add(new BasicCode(TokenName, word));
    }
}

// Gives an If or ElseIf line that has no Then one just before its line end. `pending` is set from
// the condition's keyword until a Then or a line end is met.
void Basic::InsertThen()
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    bool pending = false;
    for (int i = 0; i < GetCount(); i++)
    {
        int type = GetAt(i)->type;
        if (type == TokenIf || type == TokenElseIf)
            pending = true;
        else if (pending && type == TokenThen)
            pending = false;
        else if (pending && type == TokenEndOfLine)
        {
            pending = false;
            // A line end that is the last code has nothing after it, and no Then is added there.
            if (i == GetCount() - 1)
                continue;
            // With If at 0, a condition at 1 and the line end at 2, Then goes in at 2 and the line
            // end moves to 3. The extra i++ steps onto it, so the loop goes on with the code after
            // it.
            Insert(i, new BasicCode(TokenThen, GetKeywordName(TokenThen)));
            i++;
        }
    }
}
