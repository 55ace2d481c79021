/*
 * Carries out the grammar's rules one at a time, as the parser recognises them, on the run state
 * of a Basic program. Reduce sorts a rule by its number: block rules go to Control even in a part
 * that is not executed, so that openings and ends stay paired, while statements and expressions
 * run only when the innermost block is active. The values array follows the symbols of the rule,
 * counted from 0, and a null entry is a symbol without a value. An expression hands its value back
 * through result, for a later rule to find among its own values. Each step answers 0 or an error
 * code.
 */
#include "script/runtime/BasicExecutor.h"

#include "script/runtime/Basic.h"
#include "script/language/BasicBlocks.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicOperators.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/BasicVariant.h"

namespace
{

// Rule numbers of the grammar (script/grammar/BasicGrammar.txt).
enum Rule : int
{
    // The order matters: Reduce tells block rules, statements and expressions apart by range
    // alone, so a change in the grammar must keep each group together and these numbers in step
    // with it.
    RuleIfThen = 4,
    RuleElse = 5,
    RuleElseIf = 6,
    RuleEndIf = 7,
    RuleEndSpaceIf = 8,
    RuleSelectCase = 9,
    RuleCase = 10,
    RuleCaseRange = 11,
    RuleCaseElse = 12,
    RuleEndSelect = 13,
    RuleEndSpaceSelect = 14,
    RuleDo = 15,
    RuleDoWhile = 16,
    RuleDoUntil = 17,
    RuleLoop = 18,
    RuleLoopWhile = 19,
    RuleLoopUntil = 20,
    RuleExitDo = 21,
    RuleFor = 22,
    RuleForStep = 23,
    RuleNext = 24,
    RuleNextName = 25,
    RuleExitFor = 26,
    RuleOnSurvey = 27,
    RuleEndOnSurvey = 28,
    RuleEndSpaceOnSurvey = 29,
    RuleAssign = 30,
    RuleAssignElement = 31,
    RuleCommand = 32,
    RuleCommandEmpty = 33,
    // Rules 34 to 38 are a command with one to five arguments. The count comes from the number:
    // rule 36 gives 36 - 34 + 1 = 3.
    RuleCommand1 = 34,
    RuleCommand5 = 38,
    RuleParentheses = 39,
    RuleNumber = 40,
    RuleString = 41,
    RuleDate = 42,
    RuleName = 43,
    RuleElement = 44,
    RuleMember = 45,
    RuleMember1 = 46,
    RuleMember2 = 47,
    RuleFalse = 48,
    RuleTrue = 49,
    RulePi = 50,
    RuleE = 51,
    RuleNonResponse = 52,
    RuleContaining = 53,
    RuleIn = 54,
    RuleLike = 55,
    RuleWith = 56,
    RuleWithWords = 57,
    RulePlus = 58,
    RuleMinus = 59,
    RuleNot = 60,
    // Rules 61 to 77 index InfixCodes, which must keep one entry for each: rule 66 gives index 5,
    // TokenPlus.
    RuleFirstInfix = 61,
    RuleLastInfix = 77,
    RuleFunction = 78,
    RuleFunctionEmpty = 79,
    RuleFunction1 = 80,
    RuleFunction5 = 84,
    RuleIfFunction = 85
};

// The operators of rules 61 to 77, in rule order.
constexpr int InfixCodes[] = {TokenPower,     TokenMultiply, TokenDivide,       TokenIntegerDivide,  TokenMod,
                              TokenPlus,      TokenMinus,    TokenAnd,          TokenOr,             TokenXor,
                              TokenEqual,     TokenNotEqual, TokenLessOrEqual,  TokenGreaterOrEqual, TokenLess,
                              TokenGreater,   TokenConcatenate};

// These helpers accept null, as a rule in a part that is not executed leaves no value, and the
// block rules still read their positions there.
const String& TextOf(const BasicVariant* value)
{
    static const String empty;
    return value ? value->GetTextValue() : empty;
}

bool IsInteger(const BasicVariant* value)
{
    return value != nullptr && value->IsInteger();
}

bool IsText(const BasicVariant* value)
{
    return value != nullptr && value->GetType() == Variant::TypeText;
}

// The shared empty value stands in for null, so that the table and the operators can take a
// reference. It must stay unchanged, hence const.
const BasicVariant& ValueOf(const BasicVariant* value)
{
    static const BasicVariant empty;
    return value ? *value : empty;
}

} // namespace

int BasicExecutor::Reduce(Basic& program, int rule, BasicVariant* const* values, const int* positions,
                          BasicVariant*& result)
{
    // Cleared first, so that statements, block rules and skipped expressions all hand back null.
    result = nullptr;
    if (rule <= 3)
        return BasicErrorNone;
    // Must come before the TopActive test: a skipped Si still has to open its block, or its end
    // would close the block around it.
    if (rule <= RuleEndSpaceOnSurvey)
        return Control(program, rule, values, positions);
    if (!program.blocks->TopActive())
        return BasicErrorNone; // a part that is not executed: no effect, no value
    if (rule <= RuleCommand5)
        return Statement(program, rule, values);
    return Expression(program, rule, values, result);
}

// Only checks, and pops nothing. With no block open it answers emptyError; with another kind of
// block innermost it answers that block's own kind as the error, just as Run does for a block left
// open. An end of Si met while a Do is innermost thus reports the Do.
int BasicExecutor::CloseBlock(Basic& program, int startType, int emptyError)
{
    BasicBlocks& blocks = *program.blocks;
    if (blocks.IsEmpty())
        return emptyError;
    if (blocks.TopStartType() != startType)
        return blocks.Top()->GetKind();
    return BasicErrorNone;
}

int BasicExecutor::Control(Basic& program, int rule, BasicVariant* const* values, const int* positions)
{
    BasicBlocks& blocks = *program.blocks;
    BasicVariables& table = *program.variables;
    // Taken before any rule below opens a block, so for the middle and end rules it is the block
    // they belong to. Each cast of it relies on the start type having been checked first.
    BasicBlock* top = blocks.Top();
    // A reference to the program's own field: a loop end that sets it sends the run back, and Run
    // goes on while it is 0 or more even when no current code is left.
    int& jump = program.jumpTarget;
    // The opening code of a block is the rule's own first token, so that a Si
    // function inside a loop's bounds cannot become the place the loop jumps to.
    int start = positions[0];
    switch (rule)
    {
    case RuleIfThen:
        return (new BasicCondition(blocks, start, TokenIf))->Test(values[1]);
    case RuleElse:
        if (blocks.TopStartType() != TokenIf)
            return BasicErrorEndIfWithoutIf;
        static_cast<BasicCondition*>(top)->Else();
        return BasicErrorNone;
    case RuleElseIf:
        if (blocks.TopStartType() != TokenIf)
            return BasicErrorEndIfWithoutIf;
        // The same Test as for Si, but on the block already open rather than on a new one.
        return static_cast<BasicCondition*>(top)->Test(values[1]);
    case RuleEndIf:
    case RuleEndSpaceIf:
        if (int code = CloseBlock(program, TokenIf, BasicErrorEndIfWithoutIf))
            return code;
        blocks.Pop();
        return BasicErrorNone;
    case RuleSelectCase: {
        // Asked before the new block is built, so that the answer is about the part around it. The
        // selector has no value in a part that is not executed.
        bool executing = blocks.TopActive();
        auto* selection = new BasicSelection(blocks, start, TokenSelect);
        if (executing)
            selection->SetSelector(ValueOf(values[2]));
        return BasicErrorNone;
    }
    case RuleCase:
    case RuleCaseRange:
        if (blocks.TopStartType() != TokenSelect)
            return BasicErrorSelectMissing;
        // A single value is tested as a range with equal ends: 5 becomes 5 to 5. A range takes its
        // ends from positions 1 and 3.
        return static_cast<BasicSelection*>(top)->TestCase(values[1], values[rule == RuleCase ? 1 : 3]);
    case RuleCaseElse:
        if (blocks.TopStartType() != TokenSelect)
            return BasicErrorSelectMissing;
        // The cast needs BasicSelection to stay derived from BasicCondition.
        static_cast<BasicCondition*>(top)->Else();
        return BasicErrorNone;
    case RuleEndSelect:
    case RuleEndSpaceSelect:
        if (int code = CloseBlock(program, TokenSelect, BasicErrorSelectMissing))
            return code;
        blocks.Pop();
        return BasicErrorNone;
    case RuleDo:
    case RuleDoWhile:
    case RuleDoUntil: {
        // A loop jumps back to its opening code, so this rule comes round again for a loop already
        // under way. Go on with the loop that Enter answers, not with the object just built.
        BasicIteration* loop = BasicIteration::Enter(blocks, new BasicIteration(blocks, start, TokenDo));
        if (rule == RuleDoWhile)
            return loop->TestWhile(values[2]);
        if (rule == RuleDoUntil)
            return loop->TestUntil(values[2]);
        return BasicErrorNone;
    }
    case RuleLoop:
    case RuleLoopWhile:
    case RuleLoopUntil: {
        if (int code = CloseBlock(program, TokenDo, BasicErrorLoopWithoutDo))
            return code;
        auto* loop = static_cast<BasicIteration*>(top);
        if (rule == RuleLoopWhile)
            return loop->EndWhile(blocks, jump, values[2]);
        if (rule == RuleLoopUntil)
            return loop->EndUntil(blocks, jump, values[2]);
        return loop->End(blocks, jump);
    }
    case RuleExitDo:
        // CloseBlock would not do here: an exit usually stands inside a Si, so the innermost block
        // is not the loop.
        return blocks.Exit(TokenDo) ? BasicErrorNone : BasicErrorExitDoWithoutDo;
    case RuleFor:
    case RuleForStep: {
        auto* loop = static_cast<BasicStepIteration*>(
            BasicIteration::Enter(blocks, new BasicStepIteration(blocks, start, TokenFor)));
        // Positions 1, 3, 5 and 7 hold the variable, the start, the end and the step; null tells
        // Step that no step was written.
        return loop->Step(table, TextOf(values[1]), values[3], values[5], rule == RuleForStep ? values[7] : nullptr);
    }
    case RuleNext:
    case RuleNextName: {
        if (int code = CloseBlock(program, TokenFor, BasicErrorNextWithoutFor))
            return code;
        // An empty name stands for a Next without a variable.
        String name = rule == RuleNextName ? TextOf(values[1]) : String();
        return static_cast<BasicStepIteration*>(top)->Next(blocks, jump, table, name);
    }
    case RuleExitFor:
        return blocks.Exit(TokenFor) ? BasicErrorNone : BasicErrorExitForWithoutFor;
    case RuleOnSurvey: {
        bool executing = blocks.TopActive();
        auto* survey = new BasicSurvey(blocks, start, TokenOnSurvey);
        // In a part that is not executed the block opens nothing, and its end
        // closes nothing, so that opening and closing stay paired.
        return executing ? survey->Open(table, ValueOf(values[1])) : BasicErrorNone;
    }
    case RuleEndOnSurvey:
    case RuleEndSpaceOnSurvey: {
        if (int code = CloseBlock(program, TokenOnSurvey, BasicErrorEndSurveyWithoutSurvey))
            return code;
        if (static_cast<BasicSurvey*>(top)->opened)
        {
            // A failed close stops the run with the block left in place.
            if (int code = table.CloseSurvey())
                return code;
        }
        blocks.Pop();
        return BasicErrorNone;
    }
    // Rules 4 to 29 each have a case above; this only catches a number added to the range without
    // one.
    default:
        return BasicErrorSyntax;
    }
}

int BasicExecutor::Statement(Basic& program, int rule, BasicVariant* const* values)
{
    BasicVariables& table = *program.variables;
    BasicVariant* unused = nullptr;
    switch (rule)
    {
    case RuleAssign:
        return table.WriteValue(TextOf(values[0]), ValueOf(values[2]));
    case RuleAssignElement:
        // For A(3) = 7 the name is at position 0, the index 3 at position 2 and the value 7 at
        // position 5, as the parentheses and the sign take positions too.
        if (!IsInteger(values[2]))
            return BasicErrorIntegerExpected;
        return table.WriteElement(TextOf(values[0]), IntegerOf(*values[2]), ValueOf(values[5]));
    case RuleCommand:
    case RuleCommandEmpty:
        return Call(program, true, values, 0, unused);
    default:
        // COMMAND ( e1 , e2 ... ): the expressions are at positions 2, 4, 6 ...
        return Call(program, true, values, rule - RuleCommand1 + 1, unused);
    }
}

// Looks the built-in up by name and exact argument count, so one name may have entries for several
// counts. An unknown name, a wrong count and an entry without a callback all give the same error.
int BasicExecutor::Call(Basic& program, bool command, BasicVariant* const* values, int argumentCount,
                        BasicVariant*& result)
{
    const BasicFunction* entry = program.FindFunction(TextOf(values[0]), argumentCount);
    if (entry == nullptr || entry->callback == nullptr)
        return BasicErrorArgumentCount;
    // Five slots, to match the largest command and function rules; a rule with more arguments
    // needs a larger array.
    BasicVariant* arguments[5] = {};
    // Argument i is at position 2 + 2 * i, past the name, the parenthesis and the commas: the
    // third is at 6. A missing value becomes an empty one, so the callback gets no null among its
    // arguments.
    for (int i = 0; i < argumentCount; i++)
        arguments[i] = values[2 + 2 * i] ? values[2 + 2 * i] : program.NewValue();
    // An entry marked as a command gets a null result when called as a statement, so its callback
    // must not count on one. A function called as a statement gets a value to write to, dropped
    // after the call.
    result = command && entry->isCommand ? nullptr : program.NewValue();
    int code = entry->callback(program, result, arguments, argumentCount);
    if (command)
        result = nullptr;
    return code;
}

// Picks the table's reader by the types of the arguments at positions 4 and 6. One argument may be
// an integer or a text; of two, the second must be a text, so ("a", 3) ends in the integer error.
int BasicExecutor::Member(Basic& program, int rule, BasicVariant* const* values, BasicVariant*& result)
{
    BasicVariables& table = *program.variables;
    const String& name = TextOf(values[0]);
    const String& member = TextOf(values[2]);
    result = program.NewValue();
    if (rule == RuleMember)
        return table.ReadMember(name, member, *result);
    if (rule == RuleMember1)
    {
        if (IsInteger(values[4]))
            return table.ReadMemberNumber(name, member, IntegerOf(*values[4]), *result);
        if (IsText(values[4]))
            return table.ReadMemberText(name, member, values[4]->GetTextValue(), *result);
        return BasicErrorIntegerExpected;
    }
    if (IsInteger(values[4]) && IsText(values[6]))
        return table.ReadMemberNumberText(name, member, IntegerOf(*values[4]), values[6]->GetTextValue(), *result);
    if (IsText(values[4]) && IsText(values[6]))
        return table.ReadMemberTextText(name, member, values[4]->GetTextValue(), values[6]->GetTextValue(),
                                        *result);
    return BasicErrorIntegerExpected;
}

int BasicExecutor::Expression(Basic& program, int rule, BasicVariant* const* values, BasicVariant*& result)
{
    BasicVariables& table = *program.variables;
    switch (rule)
    {
    case RuleParentheses:
        // Passes the same value on without a copy; literals below do likewise.
        result = values[1];
        return BasicErrorNone;
    case RuleNumber:
    case RuleString:
    case RuleDate:
        result = values[0];
        return BasicErrorNone;
    case RuleName:
        result = program.NewValue();
        return table.ReadValue(TextOf(values[0]), *result);
    case RuleElement:
        if (!IsInteger(values[2]))
            return BasicErrorIntegerExpected;
        result = program.NewValue();
        return table.ReadElement(TextOf(values[0]), IntegerOf(*values[2]), *result);
    case RuleMember:
    case RuleMember1:
    case RuleMember2:
        return Member(program, rule, values, result);
    case RuleFalse:
    case RuleTrue:
        result = program.NewValue();
        result->SetInt(rule == RuleTrue ? 1 : 0);
        return BasicErrorNone;
    case RulePi:
    case RuleE:
        result = program.NewValue();
        result->SetDouble(rule == RulePi ? 3.141592653589793 : 2.718281828459045);
        return BasicErrorNone;
    case RuleNonResponse:
        result = program.NewValue();
        // A non-response is simply a new value left empty.
        return BasicErrorNone;
    case RuleContaining:
    case RuleIn:
    case RuleLike:
    case RuleWith:
    case RuleWithWords: {
        // In rule order from RuleContaining: rule 55 gives index 2, TokenLike.
        constexpr int codes[] = {TokenContaining, TokenIn, TokenLike, TokenWith, TokenWithWords};
        result = program.NewValue();
        return ApplyInfixOperator(codes[rule - RuleContaining], ValueOf(values[0]), ValueOf(values[2]), *result);
    }
    case RulePlus:
    case RuleMinus:
    case RuleNot: {
        // In rule order from RulePlus: rule 59 gives index 1, TokenMinus. The operand follows the
        // sign, at position 1.
        constexpr int codes[] = {TokenPlus, TokenMinus, TokenNot};
        result = program.NewValue();
        return ApplyPrefixOperator(codes[rule - RulePlus], ValueOf(values[1]), *result);
    }
    case RuleFunction:
    case RuleFunctionEmpty:
        return Call(program, false, values, 0, result);
    case RuleIfFunction: {
        if (!IsInteger(values[2]))
            return BasicErrorBooleanExpected;
        // Both branches were already evaluated by earlier rules, so an error in the one not chosen
        // still counts. Any integer but 0 picks position 4, and 0 picks position 6.
        result = IntegerOf(*values[2]) != 0 ? values[4] : values[6];
        return BasicErrorNone;
    }
    default:
        if (rule >= RuleFirstInfix && rule <= RuleLastInfix)
        {
            result = program.NewValue();
            return ApplyInfixOperator(InfixCodes[rule - RuleFirstInfix], ValueOf(values[0]), ValueOf(values[2]),
                                      *result);
        }
        // As for commands, the number gives the count: rule 82 calls with three arguments.
        if (rule >= RuleFunction1 && rule <= RuleFunction5)
            return Call(program, false, values, rule - RuleFunction1 + 1, result);
        return BasicErrorSyntax;
    }
}
