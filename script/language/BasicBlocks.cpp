/*
 * Tracks the control blocks open during a script run and whether the code inside them is executed.
 * A new block takes its activity from the one below it, so whatever is nested in a skipped part
 * stays skipped. Tests then switch the active flag, and a loop's end either gives a jump target or
 * pops the loop. Jumping back builds a new loop object, which Enter() merges into the open one, so
 * Enter() must run before Step() reads count.
 */
#include "script/language/BasicBlocks.h"

#include "script/language/BasicErrors.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/BasicVariant.h"

#include <cstdint>

namespace
{

bool IsIntegerValue(const BasicVariant* value)
{
    return value != nullptr && value->IsInteger();
}

// Within the loop limit whatever the bounds: the counter wraps instead of
// overflowing.
int AddWrapping(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

BasicBlock::BasicBlock(BasicBlocks& stack, int startIndex, int startType)
    : active(stack.TopActive()), startIndex(startIndex), startType(startType)
{
    // Pushed only after active was read, else TopActive() would answer with this block's own flag.
    stack.Insert(0, this);
}

BasicBlock::~BasicBlock() = default;

void BasicBlock::Deactivate()
{
    active = false;
}

BasicBlocks::~BasicBlocks()
{
    RemoveAll();
}

bool BasicBlocks::TopActive() const
{
    return IsEmpty() || GetAt(0)->active;
}

int BasicBlocks::TopStartType() const
{
    return IsEmpty() ? 0 : GetAt(0)->startType;
}

bool BasicBlocks::Exit(int code)
{
    int innermost = -1;
    for (int i = 0; i < GetCount(); i++)
    {
        if (GetAt(i)->startType == code)
        {
            innermost = i;
            break;
        }
    }
    // Checked before activity, so an exit without its loop is reported even in a part that is not
    // executed.
    if (innermost < 0)
        return false;
    if (!GetAt(0)->active)
        return true;
    // Blocks nested in the loop go inactive with it, but none is popped, so their end codes still
    // find them.
    for (int i = 0; i <= innermost; i++)
        GetAt(i)->Deactivate();
    return true;
}

void BasicBlocks::Pop()
{
    if (IsEmpty())
        return;
    BasicBlock* top = GetAt(0);
    RemoveAt(0);
    delete top;
}

BasicIteration::BasicIteration(BasicBlocks& stack, int startIndex, int startType)
    : BasicBlock(stack, startIndex, startType)
{
}

BasicIteration* BasicIteration::Enter(BasicBlocks& stack, BasicIteration* loop)
{
    // The constructor has already pushed the new loop, so it must come off before Top() can show
    // an earlier entry.
    int index = stack.IndexOf(loop);
    if (index >= 0)
        stack.RemoveAt(index);
    BasicBlock* top = stack.Top();
    if (top != nullptr && top->startIndex == loop->startIndex && top->GetKind() == loop->GetKind())
    {
        auto* again = static_cast<BasicIteration*>(top);
        again->count++;
        // No longer on the stack, so it is freed here; callers must use the returned pointer.
        delete loop;
        return again;
    }
    loop->count = 0;
    stack.Insert(0, loop);
    return loop;
}

int BasicIteration::TestWhile(const BasicVariant* value)
{
    if (!active)
        return BasicErrorNone;
    if (!IsIntegerValue(value))
        return BasicErrorBooleanExpected;
    active = IntegerOf(*value) != 0;
    return BasicErrorNone;
}

int BasicIteration::TestUntil(const BasicVariant* value)
{
    if (!active)
        return BasicErrorNone;
    if (!IsIntegerValue(value))
        return BasicErrorBooleanExpected;
    active = IntegerOf(*value) == 0;
    return BasicErrorNone;
}

int BasicIteration::End(BasicBlocks& stack, int& jumpTarget)
{
    if (active)
    {
        // count is 0 in the first pass and grows with each re-entry: 9999 still jumps back, 10000
        // gives the error.
        if (count > MaximumCount)
            return BasicErrorTooManyIterations;
        jumpTarget = startIndex;
        return BasicErrorNone;
    }
    // Pop() deletes this object, so no member may be touched afterwards. jumpTarget keeps its old
    // value when the loop ends.
    if (stack.Top() == this)
        stack.Pop();
    return BasicErrorNone;
}

int BasicIteration::EndWhile(BasicBlocks& stack, int& jumpTarget, const BasicVariant* value)
{
    int code = TestWhile(value);
    return code != BasicErrorNone ? code : End(stack, jumpTarget);
}

int BasicIteration::EndUntil(BasicBlocks& stack, int& jumpTarget, const BasicVariant* value)
{
    int code = TestUntil(value);
    return code != BasicErrorNone ? code : End(stack, jumpTarget);
}

BasicStepIteration::BasicStepIteration(BasicBlocks& stack, int startIndex, int startType)
    : BasicIteration(stack, startIndex, startType)
{
}

int BasicStepIteration::Step(BasicVariables& table, const String& name, const BasicVariant* first,
                             const BasicVariant* last, const BasicVariant* step)
{
    // Stored even for a skipped loop, because Next() compares names before it looks at active.
    counterName = name;
    if (!active)
        return BasicErrorNone;
    if (!IsIntegerValue(first) || !IsIntegerValue(last) || (step != nullptr && !IsIntegerValue(step)))
        return BasicErrorIntegerExpected;
    int stepValue = step != nullptr ? IntegerOf(*step) : 1;
    int counter;
    // The first pass creates the counter; later ones read it back from the table, so a change made
    // by the body affects the next step.
    if (count == 0)
    {
        table.InsertFirst(new BasicVariable(name));
        createdCounter = true;
        counter = IntegerOf(*first);
    }
    else
    {
        BasicVariant current;
        int code = table.ReadValue(name, current);
        if (code != BasicErrorNone)
            return code;
        counter = AddWrapping(IntegerOf(current), stepValue);
    }
    BasicVariant stored;
    stored.SetInt(counter);
    int code = table.WriteValue(name, stored);
    if (code != BasicErrorNone)
        return code;
    int lastValue = IntegerOf(*last);
    // The last value is included, and the sign of the step picks the direction. From 1 to 3 by 1
    // the counter takes 1, 2 and 3; at 4 the test 3 >= 4 fails and the loop goes inactive.
    active = stepValue < 0 ? counter >= lastValue : lastValue >= counter;
    return BasicErrorNone;
}

int BasicStepIteration::Next(BasicBlocks& stack, int& jumpTarget, BasicVariables& table, const String& name)
{
    if (!name.IsEmpty() && name.Compare(counterName, false) != 0)
        return BasicErrorWrongNextVariable;
    // The counter goes once the loop is over, by its bounds or by Exit(). A loop skipped from the
    // start created none.
    if (!active && createdCounter)
    {
        BasicVariable* counter = table.FindVariable(counterName);
        if (counter != nullptr)
            table.RemoveVariable(counter);
        createdCounter = false;
    }
    return End(stack, jumpTarget);
}

BasicCondition::BasicCondition(BasicBlocks& stack, int startIndex, int startType)
    : BasicBlock(stack, startIndex, startType)
{
    if (active)
    {
        // The condition decides.
        done = false;
        active = false;
    }
    else
    {
        // Inside a part that is not executed no branch can ever run.
        done = true;
    }
}

// Setting done too keeps a later Else() from switching the block on again after Exit().
void BasicCondition::Deactivate()
{
    active = false;
    done = true;
}

int BasicCondition::Test(const BasicVariant* value)
{
    if (done)
        return BasicErrorNone;
    if (!IsIntegerValue(value))
        return BasicErrorBooleanExpected;
    // With 1 this branch runs and a later Else() stays off; with 0 a later test or Else() can
    // still run.
    done = active = IntegerOf(*value) != 0;
    return BasicErrorNone;
}

void BasicCondition::Else()
{
    active = !done;
}

BasicSelection::BasicSelection(BasicBlocks& stack, int startIndex, int startType)
    : BasicCondition(stack, startIndex, startType)
{
}

void BasicSelection::SetSelector(const Variant& value)
{
    selector.Assign(value);
}

int BasicSelection::TestCase(const BasicVariant* low, const BasicVariant* high)
{
    if (done)
        return BasicErrorNone;
    if (low == nullptr || high == nullptr)
        return BasicErrorCaseMismatch;
    bool match;
    // Bounds are included: 5 lies in 1 to 10 as integers, 2.5 in 2 to 3 as doubles. Numeric values
    // are tried before text, and a mix that fits no path is an error that leaves done and active
    // unchanged.
    if (selector.IsInteger() && low->IsInteger() && high->IsInteger())
    {
        int s = IntegerOf(selector);
        match = IntegerOf(*low) <= s && s <= IntegerOf(*high);
    }
    else if (selector.IsNumeric() && low->IsNumeric() && high->IsNumeric())
    {
        double s = selector.ToDouble();
        match = low->ToDouble() <= s && s <= high->ToDouble();
    }
    else if (selector.GetType() == Variant::TypeText && low->GetType() == Variant::TypeText &&
             high->GetType() == Variant::TypeText)
    {
        String s = selector.GetTextValue().ToUTF8();
        match = s.Compare(low->GetTextValue().ToUTF8(), false) >= 0 &&
                s.Compare(high->GetTextValue().ToUTF8(), false) <= 0;
    }
    else
        return BasicErrorCaseMismatch;
    done = active = match;
    return BasicErrorNone;
}

BasicSurvey::BasicSurvey(BasicBlocks& stack, int startIndex, int startType)
    : BasicBlock(stack, startIndex, startType)
{
}

int BasicSurvey::Open(BasicVariables& table, const BasicVariant& value)
{
    if (value.GetType() != Variant::TypeText)
        return BasicErrorTextExpected;
    int code = table.OpenSurvey(value.GetTextValue());
    opened = code == BasicErrorNone;
    return code;
}
