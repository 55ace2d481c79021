#pragma once

#include "core/text/String.h"

// The program settings that result cards read besides ResultSettings: the
// length and percentage texts of the property pages and the defaults of
// the tables. The shell's settings install the real one as
// Service<ResultsSetup> at start-up; tests install doubles.
class ResultsSetup
{
public:
    virtual ~ResultsSetup() = default;

    // A length in tenths of a millimetre as centimetres followed by " cm".
    virtual String FormatLength(int length) const = 0;
    // The length of a text in centimetres, "mm" or "m", in tenths of a millimetre.
    virtual int ParseLength(const String& text) const = 0;
    // The number followed by "%"; decimals -1: the settings' percentage decimals.
    virtual String FormatPercent(double value, int decimals) const = 0;
    // The number before the first "%", 0 when none.
    virtual double ParsePercent(const String& text) const = 0;
    // The settings' decimals of percentages and of numbers.
    virtual int GetPercentDecimals() const = 0;
    virtual int GetValueDecimals() const = 0;
    // Category labels longer than this are long labels in tables.
    virtual int GetLabelLengthLimit() const { return 40; }
    // "LongeurMaximum": the longest category label that compound and group
    // tables, their charts and legends show.
    virtual int GetLabelMaximumLength() const { return 1000; }
    // "Total100p100": the total percentage of observations is shown only when it is 100.
    virtual bool ShowsTotalOnlyAt100() const { return false; }

    // Group cards.
    // "MaxVariablesGroupe": a group card of more variables computes nothing.
    virtual int GetMaxGroupVariables() const { return 100; }
    // "LongeurVariables": the longest question caption that group tables and
    // legends show.
    virtual int GetMaxCaptionLength() const { return 50; }
};
