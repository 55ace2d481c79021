#pragma once

#include "core/MissingValue.h"
#include "core/containers/Array.h"

#include <cstdint>
#include <memory>

class ResultsCellVariables;
class ResultsFormat;
class ResultsFormats;
class StatisticF;
class Vector;
class VariableObject;

// What the highlighting rules of a one-variable card read of one row, shared
// by its table and its chart feeders.
struct VariableRowFigures
{
    int category = 0;
    double value = MissingValue;    // the row value: the count, or the percentage
    double previous = MissingValue; // the previous row's value
    double count = MissingValue;
    double percentage = MissingValue;
    int marker = 0;
};

// The first of the rules that the row matches, in the table's lookup order.
const ResultsFormat* FindVariableRowFormat(const ResultsFormats& formats, const StatisticF& categories,
                                           const VariableRowFigures& row, ResultsCellVariables* variables);
// The representation marker of every category, only when a rule of mode 0
// or 1 asks for them: the values against the reference (the counts when
// values is null; against the mean count when the reference is empty).
void ComputeVariableRowMarkers(const ResultsFormats& formats, const StatisticF& categories, const Vector* values,
                               const Vector& reference, Array<std::int8_t>& markers);
// The cell variable table of the card's conditions; null without a rule of mode 8.
std::unique_ptr<ResultsCellVariables> MakeVariableRowVariables(const VariableObject& card,
                                                               const StatisticF& categories);
