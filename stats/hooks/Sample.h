#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"

class Survey;

// A record filter of a survey. It remembers, per record, whether it was
// evaluated and whether it accepted the record. This base evaluates nothing:
// a record not marked with SetAccepted is rejected. The script language
// derives the filters defined by an expression.
class Sample
{
public:
    Sample(const Survey* survey, const String& expression, int mode);
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;
    virtual ~Sample();

    // The cached answer, evaluating the record once when needed; false for a
    // record outside the survey.
    bool Accepts(int record);
    void SetAccepted(int record, bool accepted);

    const String& GetExpression() const { return expression; }
    int GetMode() const { return mode; }
    const Survey* GetSurvey() const { return survey; }

protected:
    virtual bool Evaluate(int record);

private:
    void Grow(int record);

    const Survey* survey;
    String expression;
    int mode;
    Array<unsigned char> evaluated;
    Array<unsigned char> accepted;
};

// A list of samples, not owned unless the owner says so (RemoveAll).
class Samples : public ArrayList<Sample>
{
public:
    // Every sample accepts the record (true for an empty list).
    bool Accepts(int record) const;
    int CountRecords(const Survey& survey) const;
    // The first sample of that exact expression and mode, or null.
    Sample* Find(const String& expression, int mode) const;
    // Same count and the same samples in the same order.
    bool SameAs(const Samples& other) const;
};
