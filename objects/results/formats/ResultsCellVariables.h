#pragma once

#include "script/study/QuorinBasicVariables.h"

// One of the four cell variables of cell conditions: a value and a number
// (the row or column position), read as the value with the number attached
// as its code.
class ResultsCellVariable : public BasicVariable
{
public:
    explicit ResultsCellVariable(const String& name) : BasicVariable(name) {}

    [[nodiscard]] int GetValue(BasicVariant& out) override;
    void SetNumber(const Variant& value) { number = value; }
    const Variant& GetNumber() const { return number; }

private:
    Variant number;
};

// The four shared variables, one each in the process: cell, count, row, column.
// They are set and read under the script lock (ScriptLock), which every
// condition run holds, so the server's page worker and the interface never
// evaluate cell conditions at the same time.
ResultsCellVariable& CellValueVariable();
ResultsCellVariable& CellCountVariable();
ResultsCellVariable& CellRowVariable();
ResultsCellVariable& CellColumnVariable();

// Sets the four variables for one cell; the caller holds the script lock.
void SetCellVariables(const Variant& value, double count, int row, const String& rowLabel, int column,
                      const String& columnLabel);

// The study's variable table of a card's cell conditions, where the names of
// the four cell variables find the shared ones when the study has no
// variable of that name. The shared variables are never owned by the table.
class ResultsCellVariables : public QuorinBasicVariables
{
public:
    ResultsCellVariables(Survey* survey, Statistics* statistics, const Samples* samples, int record);
    ~ResultsCellVariables() override;

    BasicVariable* FindVariable(const String& name) override;
    // The shared variables are let go before the table drops its own.
    void Reset(Question* question, int record) override;
    // Starts another record, the shared variables left alive.
    void ResetRecord(int record);

private:
    void DetachShared();
};
