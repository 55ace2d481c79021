#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"
#include "core/text/Variant.h"

// The value of every script expression and variable: a Variant with an array
// mark (a text of elements joined by "|") and an optional second form of the
// value (the code(s) of a survey answer whose value is its label).
// Assign copies the Variant part only; the flags move where an operation says so.
class BasicVariant : public Variant
{
public:
    BasicVariant() = default;

    // Reals while a run has 0 or more decimals: that many decimals, the local
    // decimal point, grouping as the settings say; everything else as Variant.
    String ToString() const override;

    void SetAlternate(int code);
    // The codes in decimal joined by " ; ".
    void SetAlternateList(const Array<int>& codes);
    String GetAlternate() const { return alternate; }

    bool arrayMark = false;
    bool hasAlternate = false;
    String alternate;
};

// The integer of a value that Variant::IsInteger accepts. Whole reals at the
// two ends of the 32-bit range are read exactly (Variant::ToInt rounds
// through a helper that gives 0 there); anything else as Variant::ToInt.
int IntegerOf(const Variant& value);
