#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class Questions;
class Survey;

// A record filter of a survey. It remembers, per record, whether it was
// evaluated and whether it accepted the record. This base evaluates nothing:
// a record not marked with SetAccepted is rejected. The script language
// derives the filters defined by an expression.
//
// The answers live in chunks that are never moved once made, so that one
// thread may read answers while another grows the sample for records added
// to the survey; each record's answer is one atomic byte, written once.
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

    // The number of records of the survey that the sample accepts.
    int CountRecords();
    // "1" for an accepted record, "0" for a rejected one, from the first
    // record, without the trailing run of accepted records: empty when every
    // record is accepted.
    String ToBitString();
    // Appends the questions the sample's expression refers to.
    virtual void GetQuestions(Questions& out) const;

    const String& GetExpression() const { return expression; }
    int GetMode() const { return mode; }
    const Survey* GetSurvey() const { return survey; }

protected:
    virtual bool Evaluate(int record);

private:
    // Chunk k holds 2^(k + FirstChunkBits) records; together they cover every
    // non-negative int.
    static constexpr int FirstChunkBits = 12;
    static constexpr int ChunkCount = 32 - FirstChunkBits;
    enum : std::uint8_t { NotEvaluated = 0, Rejected = 1, Taken = 2 };

    // The state of the record, null when its chunk cannot be had.
    std::atomic<std::uint8_t>* StateOf(int record);
    std::atomic<std::uint8_t>* Grow(int chunk);

    const Survey* survey;
    String expression;
    int mode;
    std::atomic<std::atomic<std::uint8_t>*> chunks[ChunkCount] = {};
    std::mutex growth;
};

// A list of samples, not owned unless the owner says so (RemoveAll).
class Samples : public ArrayList<Sample>
{
public:
    // Every sample accepts the record (true for an empty list).
    bool Accepts(int record) const;
    int CountRecords(const Survey& survey) const;
    // As Sample::ToBitString, a record taken when every sample accepts it.
    String ToBitString(const Survey& survey) const;
    // The first sample of that exact expression (byte for byte) and mode, or null.
    Sample* Find(const String& expression, int mode) const;
    // Same count and the same samples in the same order.
    bool SameAs(const Samples& other) const;
};
