#pragma once

#include "survey/answers/RecordHeaderStore.h"
#include "survey/answers/ValueStore.h"

#include <cstdint>

class Question;
class Survey;

// The one observation that the calling thread appends to a survey while a
// RespondentRecord of that survey lives, held apart from the survey's
// columns: it takes the number just past the survey's last observation, its
// values and header live here, and removing it empties it again. Threads
// reading the survey meanwhile see it unchanged, so pages that store nothing
// can be built side by side. Seen only by the thread that made it.
class RespondentRecord
{
public:
    explicit RespondentRecord(const Survey& survey);
    ~RespondentRecord();
    RespondentRecord(const RespondentRecord&) = delete;
    RespondentRecord& operator=(const RespondentRecord&) = delete;

    // The calling thread's record of the survey, null when none.
    static RespondentRecord* Of(const Survey* survey);
    // The same when o is its observation, appended and not removed.
    static RespondentRecord* Holding(const Survey* survey, int o);

    // The number the observation has (the survey's observation count).
    int GetNumber() const;
    // A second observation was appended meanwhile: it shared this record, so
    // what was built with it is wrong and must be built holding the survey.
    bool Overflowed() const { return overflowed; }

    // The survey's appending and removal of the observation.
    int Append();
    void Remove();
    // The observation's values of a question whose column is given (its
    // kind, width and form): a store of one observation, numbered 0.
    ValueStore& ValuesOf(const Question& question, const ValueStore& column);
    SurveyRecordHeader& GetHeader() { return header; }
    const SurveyRecordHeader& GetHeader() const { return header; }

private:
    const Survey& survey;
    RespondentRecord* outer;
    bool used = false;
    bool overflowed = false;
    SurveyRecordHeader header;
    // Which use of the thread's kept stores is this record's (they are
    // kept from one record to the next, to spare their memory).
    std::uint64_t use = 0;
};
