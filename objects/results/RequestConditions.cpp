/*
 * Decides whether a condition's text is one expression made of names, literals, parentheses and
 * operators. The text is compiled and its codes are walked, not run.
 */
#include "objects/results/RequestConditions.h"

#include "script/runtime/Basic.h"
#include "script/language/BasicFormulas.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/ScriptLock.h"

#include <mutex>

namespace
{

bool IsAllowedToken(int type)
{
    // The default case accepts a whole range of token numbers, so a type added between TokenAnd
    // and TokenMod is accepted with it.
    switch (type)
    {
    case TokenName:
    case TokenNumber:
    case TokenString:
    case TokenLeftParenthesis:
    case TokenRightParenthesis:
        return true;
    default:
        // And, Or, Xor, Not; the six comparisons; + - ^ * / \ Mod.
        return type >= TokenAnd && type <= TokenMod;
    }
}

} // namespace

bool IsSafeRequestCondition(const String& text)
{
    std::lock_guard<std::recursive_mutex> hold(ScriptLock());
    if (!IsSingleExpression(text))
        return false;
    Basic program;
    program.Compile(text);
    int previous = TokenNone;
    for (const BasicCode* code : program)
    {
        if (!IsAllowedToken(code->type))
            return false;
        // A name directly before a parenthesis reads as a call or an index: Price(2) is refused,
        // (Price) * 2 passes.
        if (previous == TokenName && code->type == TokenLeftParenthesis)
            return false;
        previous = code->type;
    }
    return true;
}
