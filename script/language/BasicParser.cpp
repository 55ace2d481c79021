/*
 * Runs a script one line at a time with a table-driven shift-reduce parser. Step pulls tokens from
 * NextToken, shifts them with their values onto three parallel stacks and calls
 * BasicExecutor::Reduce for each rule, so the line is executed while it is being parsed. NextToken
 * closes each line by answering TokenEndOfLine and then TokenNone, and it is also where a pending
 * jump takes effect. The position in the codes, the last token and the jump target are members, so
 * they carry over from one Step to the next.
 */
#include "script/language/BasicParser.h"

#include "core/text/Variant.h"
#include "script/language/BasicBlocks.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicExecutor.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/BasicVariant.h"
#include "script/BasicGrammarTables.inc"

#include <algorithm>

namespace
{

int TerminalOf(int code)
{
    // A code outside the table gives -1, which Step treats as a syntax error instead of indexing
    // with it.
    if (code < 0 || code > BasicTables::MaxTokenCode)
        return -1;
    return BasicTables::TerminalOfCode[code];
}

} // namespace

int Basic::NextToken(BasicVariant*& value, int& codeIndex)
{
    value = nullptr;
    codeIndex = -1;
    // The call after a line end answers TokenNone, the end of input for this line. Clearing
    // lastToken lets the following call start the next line.
    if (lastToken == TokenEndOfLine)
    {
        lastToken = TokenNone;
        return TokenNone;
    }
    // A jump is taken between lines: the position moves and a line end is answered in place of a
    // code. If the jump was set after the line's own end was read, the test above still finishes
    // that line first, and the next Step sees an empty line before the target is reached.
    if (jumpTarget >= 0)
    {
        current = jumpTarget;
        jumpTarget = -1;
        lastToken = TokenEndOfLine;
        return TokenEndOfLine;
    }
    // Past the last code a line end is made up, so a last line without one still closes properly.
    // Its codeIndex stays -1.
    if (current < 0)
    {
        lastToken = TokenEndOfLine;
        return TokenEndOfLine;
    }
    codeIndex = current;
    const BasicCode* code = GetAt(current);
    int type = code->type;
    lastToken = type;
    switch (type)
    {
    case TokenNumber:
        value = NewValue();
        value->SetDouble(Variant(code->text).ToDouble());
        break;
    case TokenString:
    case TokenDate:
    case TokenName:
    case TokenMember:
    case TokenFunction:
    case TokenCommand:
        value = NewValue();
        value->SetString(code->text);
        break;
    case TokenElseIf:
        // The condition that follows is computed only while no branch was taken.
        if (blocks->TopStartType() == TokenIf)
            static_cast<BasicCondition*>(blocks->Top())->Else();
        break;
    case TokenCase:
        // The check also protects the cast: Top() is treated as a BasicCondition only when the
        // innermost block was opened by Select.
        if (blocks->TopStartType() == TokenSelect)
            static_cast<BasicCondition*>(blocks->Top())->Else();
        break;
    default:
        break;
    }
    // -1 marks the end of the codes and is what the test on current above looks for.
    current = current + 1 < GetCount() ? current + 1 : -1;
    return type;
}

int Basic::Step()
{
    // clear() keeps the capacity, so the reserve below does its work on the first Step only. The
    // stacks are emptied before ReleaseValues, so no entry still points to a value of the previous
    // line.
    stateStack.clear();
    valueStack.clear();
    positionStack.clear();
    if (stateStack.capacity() < static_cast<size_t>(BasicParserStackStart))
    {
        stateStack.reserve(BasicParserStackStart);
        valueStack.reserve(BasicParserStackStart);
        positionStack.reserve(BasicParserStackStart);
    }
    ReleaseValues();

    // Pushes one entry; false when the stacks would pass their limit.
    auto push = [this](int state, BasicVariant* value, int position) {
        if (static_cast<int>(stateStack.size()) >= BasicParserStackLimit)
            return false;
        if (stateStack.size() == stateStack.capacity())
        {
            // Doubling from 200 gives 400, 800 and so on to 6400, then 10000 rather than 12800.
            // The three stacks must keep the same size, because one index addresses all of them.
            size_t room = std::min<size_t>(stateStack.capacity() * 2, BasicParserStackLimit);
            stateStack.reserve(room);
            valueStack.reserve(room);
            positionStack.reserve(room);
        }
        stateStack.push_back(static_cast<short>(state));
        valueStack.push_back(value);
        positionStack.push_back(position);
        return true;
    };

    // State 0 is the bottom entry. Reductions leave it in place, so stateStack.back() has an entry
    // to read.
    push(0, nullptr, -1);
    bool haveToken = false;
    int terminal = 0;
    BasicVariant* tokenValue = nullptr;
    int tokenPosition = -1;
    for (;;)
    {
        int state = stateStack.back();
        // A state with a default rule reduces without reading a token. This matters because
        // NextToken has effects of its own, such as taking a jump or calling Else().
        int rule = BasicTables::DefaultReduce[state];
        if (rule == 0)
        {
            if (!haveToken)
            {
                terminal = TerminalOf(NextToken(tokenValue, tokenPosition));
                haveToken = true;
            }
            // Action codes: 0 is an error, a positive value n shifts to state n - 1, and a
            // negative value -n reduces by rule n. So 8 shifts to state 7 and -5 reduces by rule
            // 5. AcceptAction has to be tested before the sign.
            int action = terminal < 0 ? 0 : BasicTables::Action[state][terminal];
            if (action == BasicTables::AcceptAction)
                return 0;
            if (action == 0)
            {
                SetError(BasicErrorSyntax);
                return 1;
            }
            if (action > 0)
            {
                if (!push(action - 1, tokenValue, tokenPosition))
                {
                    SetError(BasicErrorOutOfMemory);
                    return 2;
                }
                // Only a shift uses up the token; after a reduction the same lookahead is tried
                // again in the new state.
                haveToken = false;
                continue;
            }
            rule = -action;
        }
        int length = BasicTables::RuleLength[rule];
        // With 5 entries and a rule of length 3, base is 2: Reduce receives entries 2 to 4, and
        // the goto is then looked up from the state at index 1. An empty rule has base equal to
        // the size and hands over no entries.
        size_t base = valueStack.size() - static_cast<size_t>(length);
        BasicVariant* result = nullptr;
        int code = BasicExecutor::Reduce(*this, rule, valueStack.data() + base, positionStack.data() + base, result);
        if (SetError(code))
            return 1;
        // Read before the stacks shrink: the reduced symbol takes the code position of its first
        // part, or -1 when the rule is empty.
        int position = length > 0 ? positionStack[base] : -1;
        stateStack.resize(base);
        valueStack.resize(base);
        positionStack.resize(base);
        int next = BasicTables::Goto[stateStack.back()][BasicTables::RuleLhs[rule]];
        if (next < 0 || !push(next, result, position))
        {
            SetError(next < 0 ? BasicErrorSyntax : BasicErrorOutOfMemory);
            return next < 0 ? 1 : 2;
        }
    }
}
