#pragma once

class Basic;
class BasicVariant;

// What each rule of the grammar does when the parser reduces it: expressions
// are computed, assignments and calls made, blocks opened and closed.
class BasicExecutor
{
public:
    // values and positions hold, per symbol of the rule, its value (or null)
    // and the code place of its first token (or -1). Answers 0 or an error code.
    static int Reduce(Basic& program, int rule, BasicVariant* const* values, const int* positions,
                      BasicVariant*& result);

private:
    static int Control(Basic& program, int rule, BasicVariant* const* values, const int* positions);
    static int Statement(Basic& program, int rule, BasicVariant* const* values);
    static int Expression(Basic& program, int rule, BasicVariant* const* values, BasicVariant*& result);
    static int Member(Basic& program, int rule, BasicVariant* const* values, BasicVariant*& result);
    static int Call(Basic& program, bool command, BasicVariant* const* values, int argumentCount,
                    BasicVariant*& result);
    static int CloseBlock(Basic& program, int startType, int emptyError);
};
