#pragma once

#include "core/text/Strings.h"
#include "script/runtime/BasicVariable.h"

class Question;
class StatisticFd;
class QuorinBasicVariables;
class Survey;

// A question seen as a script variable: reading gives the answer of the
// table's current record, writing records a pending value, members describe
// the answer or the whole survey (QuorinBasicMembers.cpp).
class QuorinBasicVariable : public BasicVariable
{
public:
    // The default (no name, no question, no table) serves lists of member names.
    QuorinBasicVariable();
    QuorinBasicVariable(const String& name, Question* question, QuorinBasicVariables* table);

    [[nodiscard]] int GetMemberTextText(const String& member, const String& t, const String& p,
                                        BasicVariant& out) override;
    [[nodiscard]] int GetMemberNumberText(const String& member, int n, const String& p,
                                          BasicVariant& out) override;
    [[nodiscard]] int GetMemberText(const String& member, const String& t, BasicVariant& out) override;
    [[nodiscard]] int GetMemberNumber(const String& member, int n, BasicVariant& out) override;
    [[nodiscard]] int GetMember(const String& member, BasicVariant& out) override;
    [[nodiscard]] int GetElement(int n, BasicVariant& out) override;
    [[nodiscard]] int GetValue(BasicVariant& out) override;
    bool IsPlain() const override;
    [[nodiscard]] int SetElement(int n, const BasicVariant& value) override;
    [[nodiscard]] int SetValue(const BasicVariant& value) override;
    // The member names, French and English, in index order.
    virtual const Strings& GetMembers() const;

    Question* GetQuestion() const { return question; }

protected:
    // The answer at the record in its natural form.
    int ReadAt(int record, BasicVariant& out);
    bool Guarded(int& error) const;

    Question* question = nullptr;
    QuorinBasicVariables* table = nullptr;

private:
    int AnswerMember(int index, BasicVariant& out);
    int StatisticMember(int index, const String& profile, BasicVariant& out);
    // The earliest or latest date in the question's own format.
    int DateBound(const StatisticFd& dates, bool latest, BasicVariant& out);
    int CategoryByNumber(int index, int n, const String& profile, BasicVariant& out);
    int CategoryByText(int index, const String& t, const String* profile, BasicVariant& out);
    int CatCode(int category, const String& mask, BasicVariant& out);
    int Rank(int order, BasicVariant& out);
    int Correlation(const String& other, BasicVariant& out);
};

// The survey seen as a script object: three members, nothing else.
class QuorinBasicSurvey : public QuorinBasicVariable
{
public:
    QuorinBasicSurvey(const String& name, Survey* survey, QuorinBasicVariables* table);

    [[nodiscard]] int GetMemberTextText(const String& member, const String& t, const String& p,
                                        BasicVariant& out) override;
    [[nodiscard]] int GetMemberNumberText(const String& member, int n, const String& p,
                                          BasicVariant& out) override;
    [[nodiscard]] int GetMemberText(const String& member, const String& t, BasicVariant& out) override;
    [[nodiscard]] int GetMemberNumber(const String& member, int n, BasicVariant& out) override;
    [[nodiscard]] int GetMember(const String& member, BasicVariant& out) override;
    [[nodiscard]] int GetElement(int n, BasicVariant& out) override;
    [[nodiscard]] int GetValue(BasicVariant& out) override;
    [[nodiscard]] int SetElement(int n, const BasicVariant& value) override;
    [[nodiscard]] int SetValue(const BasicVariant& value) override;
    const Strings& GetMembers() const override;

    Survey* survey;
};

// The first (French) name of a question member, empty outside the table.
String GetMemberName(int index);
// Builds the two member tables; called at start-up with the other tables.
void InitializeMemberTables();
