#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"
#include "core/text/Variant.h"

class BasicBlocks;
class BasicVariables;
class BasicVariant;

// The block kinds; also the error codes of a block left open.
enum BasicBlockKind : int
{
    BasicBlockIteration = 17,
    BasicBlockStepIteration = 18,
    BasicBlockCondition = 19,
    BasicBlockSelection = 20,
    BasicBlockSurvey = 21
};

// One open control block of a run. The start code is given by its place in the
// program's code list and its token code.
class BasicBlock
{
public:
    // Takes the activity of the stack's top and pushes itself on the stack.
    BasicBlock(BasicBlocks& stack, int startIndex, int startType);
    BasicBlock(const BasicBlock&) = delete;
    BasicBlock& operator=(const BasicBlock&) = delete;
    virtual ~BasicBlock();

    virtual void Deactivate();
    virtual int GetKind() const = 0;

    bool active = false;
    int startIndex = -1;
    int startType = 0;
};

// The stack of open blocks; the top is position 0. Owns its blocks.
class BasicBlocks : public ArrayList<BasicBlock>
{
public:
    BasicBlocks() = default;
    ~BasicBlocks() override;

    BasicBlock* Top() const { return IsEmpty() ? nullptr : GetAt(0); }
    // True when the stack is empty or its top block is active.
    bool TopActive() const;
    // Token code of the top block's start code, 0 when empty.
    int TopStartType() const;
    // Sortir Faire (300) or Sortir Pour (301): false when no block of the stack
    // was opened by that code.
    bool Exit(int code);
    void Pop();
};

// Faire ... Boucle.
class BasicIteration : public BasicBlock
{
public:
    BasicIteration(BasicBlocks& stack, int startIndex, int startType);
    int GetKind() const override { return BasicBlockIteration; }

    // The new loop (already pushed by its constructor) replaces itself by the
    // loop of the same start code when that is the top (a re-entry after a jump
    // back), whose count grows; otherwise it stays with count 0. Answers the
    // loop in force, which the stack owns.
    static BasicIteration* Enter(BasicBlocks& stack, BasicIteration* loop);
    [[nodiscard]] int TestWhile(const BasicVariant* value);
    [[nodiscard]] int TestUntil(const BasicVariant* value);
    // The loop's end: jumps back while active, else pops it.
    [[nodiscard]] int End(BasicBlocks& stack, int& jumpTarget);
    [[nodiscard]] int EndWhile(BasicBlocks& stack, int& jumpTarget, const BasicVariant* value);
    [[nodiscard]] int EndUntil(BasicBlocks& stack, int& jumpTarget, const BasicVariant* value);

    // The number of passes after which a loop stops with error 4.
    static constexpr int MaximumCount = 9999;
    int count = 0;
};

// Pour ... Suivant.
class BasicStepIteration : public BasicIteration
{
public:
    BasicStepIteration(BasicBlocks& stack, int startIndex, int startType);
    int GetKind() const override { return BasicBlockStepIteration; }

    // step null: no ParPasDe.
    [[nodiscard]] int Step(BasicVariables& table, const String& name, const BasicVariant* first,
                           const BasicVariant* last, const BasicVariant* step);
    [[nodiscard]] int Next(BasicBlocks& stack, int& jumpTarget, BasicVariables& table, const String& name);

    String counterName;
    // Whether this loop put its counter in the table (so it removes it at the end).
    bool createdCounter = false;
};

// Si ... SinonSi ... Sinon ... FinSi.
class BasicCondition : public BasicBlock
{
public:
    BasicCondition(BasicBlocks& stack, int startIndex, int startType);
    int GetKind() const override { return BasicBlockCondition; }
    void Deactivate() override;

    [[nodiscard]] int Test(const BasicVariant* value);
    void Else();

    bool done = false;
};

// Selon Cas ... Cas ... FinSelon.
class BasicSelection : public BasicCondition
{
public:
    BasicSelection(BasicBlocks& stack, int startIndex, int startType);
    int GetKind() const override { return BasicBlockSelection; }

    void SetSelector(const Variant& value);
    [[nodiscard]] int TestCase(const BasicVariant* low, const BasicVariant* high);

    Variant selector;
};

// AvecEnquête ... FinAvecEnquête.
class BasicSurvey : public BasicBlock
{
public:
    BasicSurvey(BasicBlocks& stack, int startIndex, int startType);
    int GetKind() const override { return BasicBlockSurvey; }

    [[nodiscard]] int Open(BasicVariables& table, const BasicVariant& value);

    // Whether the table's OpenSurvey was called with success, so that the
    // matching end closes exactly what was opened.
    bool opened = false;
};
