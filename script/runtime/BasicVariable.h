#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"
#include "core/text/Variant.h"
#include "script/runtime/BasicVariant.h"

// A named script variable, plain or array. The virtual operations are the ones
// the executor calls; survey-bound variables override them in this order. Each
// answers 0 or a script error code and writes its result into `out`.
class BasicVariable
{
public:
    // A plain variable.
    explicit BasicVariable(const String& name);
    // An array variable (isArray true): elements numbered from 1, created empty.
    BasicVariable(const String& name, bool isArray);
    BasicVariable(const BasicVariable&) = delete;
    BasicVariable& operator=(const BasicVariable&) = delete;
    virtual ~BasicVariable();

    [[nodiscard]] virtual int GetMemberTextText(const String& member, const String& t, const String& p,
                                                BasicVariant& out);
    [[nodiscard]] virtual int GetMemberNumberText(const String& member, int n, const String& p,
                                                  BasicVariant& out);
    [[nodiscard]] virtual int GetMemberText(const String& member, const String& t, BasicVariant& out);
    [[nodiscard]] virtual int GetMemberNumber(const String& member, int n, BasicVariant& out);
    [[nodiscard]] virtual int GetMember(const String& member, BasicVariant& out);
    [[nodiscard]] virtual int GetElement(int n, BasicVariant& out);
    [[nodiscard]] virtual int GetValue(BasicVariant& out);
    virtual bool IsPlain() const;
    [[nodiscard]] virtual int SetElement(int n, const BasicVariant& value);
    [[nodiscard]] virtual int SetValue(const BasicVariant& value);

    bool IsArray() const { return elements != nullptr; }
    int GetElementCount() const { return elements ? elements->GetCount() : 0; }

    String name;
    BasicVariant value;
    // Owned elements of an array variable; null for a plain one.
    ArrayList<Variant>* elements = nullptr;
};

// The variable table of one run. Names are found through the virtual
// FindVariable so that a derived table can bind them to survey data.
class BasicVariables : public ArrayList<BasicVariable>
{
public:
    BasicVariables() = default;
    BasicVariables(const BasicVariables&) = delete;
    BasicVariables& operator=(const BasicVariables&) = delete;
    // Deletes the variables it holds.
    ~BasicVariables() override;

    // Start and end of an AvecEnquête block; the plain table does nothing.
    [[nodiscard]] virtual int OpenSurvey(const String& path);
    [[nodiscard]] virtual int CloseSurvey();
    // The first variable whose name equals the text, case and accents ignored.
    virtual BasicVariable* FindVariable(const String& name);

    // Reads and writes by name; an unknown name gets a new variable first.
    [[nodiscard]] int ReadValue(const String& name, BasicVariant& out);
    [[nodiscard]] int ReadElement(const String& name, int n, BasicVariant& out);
    [[nodiscard]] int WriteValue(const String& name, const BasicVariant& value);
    [[nodiscard]] int WriteElement(const String& name, int n, const BasicVariant& value);

    // Members; an unknown name answers 7 and creates nothing.
    [[nodiscard]] int ReadMember(const String& name, const String& member, BasicVariant& out);
    [[nodiscard]] int ReadMemberNumber(const String& name, const String& member, int n, BasicVariant& out);
    [[nodiscard]] int ReadMemberText(const String& name, const String& member, const String& t,
                                     BasicVariant& out);
    [[nodiscard]] int ReadMemberNumberText(const String& name, const String& member, int n, const String& p,
                                           BasicVariant& out);
    [[nodiscard]] int ReadMemberTextText(const String& name, const String& member, const String& t,
                                         const String& p, BasicVariant& out);

    // The value of "_V_" (made empty when missing); false when it cannot be read.
    static bool GetResult(BasicVariables& table, Variant& out);

    // Removes the variable from the table and deletes it.
    void RemoveVariable(BasicVariable* variable);
    // Puts a variable at the front (position 0), hiding any of the same name.
    void InsertFirst(BasicVariable* variable);

private:
    BasicVariable* FindOrAdd(const String& name, bool isArray);
};
