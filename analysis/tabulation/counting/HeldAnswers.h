#pragma once

#include "survey/answers/ValueMemory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the counting pass keeps in memory of a survey's answers file that it
// reads again unchanged, so that the passes after it count from memory, as
// the document program counts the columns it holds, instead of reading
// every record of the file once more: the fields the pass reads record by
// record (closed codes, the single choices first, and dates) side by side in
// narrow rows, the layout the closed-code engine reads fastest. Numbers stay
// in the file, read when a table first asks for them. The rows serve only
// while the file is the one they were read from: the same file, size and
// times of change, those times at least a settling delay before the read (a
// change made within the same tick of the file system's clock would not
// show in them), and the same layout of the questions.
namespace quorin
{

struct SurveyDocument;

struct AnswersFileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since 1970
    std::int64_t changed = 0;
    bool operator==(const AnswersFileStamp&) const = default;
};

// False when the file cannot be looked at.
bool StampAnswersFile(const std::string& path, AnswersFileStamp& stamp);
// The file system's clock, in nanoseconds since 1970.
std::int64_t FileClockNow();
// Whether any later change of the file shows in its stamp: both its times
// are at least settling before at.
bool IsSettledBefore(const AnswersFileStamp& stamp, std::int64_t at, std::int64_t settling);

class HeldAnswers
{
public:
    // Before a read of the survey's records 0..records-1, with the file's
    // stamp taken before it: whether the read keeps them, which it does when
    // the last read of the file had the same stamp, settled, and the rows fit
    // in the memory allowed.
    bool Begin(const SurveyDocument& doc, const AnswersFileStamp& stamp, std::int64_t readStart, int records);
    // Copies records first..first+n-1 of the read.
    void Hold(const unsigned char* records, int n, int first);
    // The read went through every record: the rows serve from now on if the
    // file's stamp is still the one taken before it.
    void Finish(int recordsRead);
    void Drop();
    // Drops the rows and what it knows of earlier reads.
    void Forget();
    // Whether the rows are those of the survey's answers file as it is now.
    bool IsCurrentFor(const SurveyDocument& doc) const;

    int Records() const { return records; }
    int RowBytes() const { return rowBytes; }
    const std::uint8_t* RowsFrom(int first) const
    {
        return rows.data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(rowBytes);
    }
    // A question's field in a row, -1 when it is not in the rows.
    int RowOffset(int question) const { return layout[static_cast<std::size_t>(question)].rowOffset; }

    // The memory the rows may take (by default an eighth of the machine's);
    // the settling delay (by default two seconds).
    static void SetLimit(std::size_t bytes);
    static void SetSettling(std::int64_t nanoseconds);

private:
    struct Field
    {
        int type = 0;
        int offset = 0; // in the file's record
        int bytes = 0;  // copied into the row
        int rowOffset = -1;
    };
    // Bytes copied from each record: bytes from offset to `to` in the row.
    struct Run
    {
        std::size_t to = 0;
        int offset = 0;
        int bytes = 0;
    };
    static std::vector<Field> LayOut(const SurveyDocument& doc, int& rowBytesOut);
    void MakeRuns();

    std::vector<Field> layout;
    std::vector<Run> runs;
    // Pages faulted in at once, left unset for the read to fill.
    ValueVector<std::uint8_t> rows;
    std::string path;
    AnswersFileStamp stamp;
    int recordSize = 0;
    int observations = 0;
    int records = 0;
    int rowBytes = 0;
    bool keeping = false; // a read is filling the rows
    bool held = false;    // they serve
    // The last read's file and stamp.
    std::string lastPath;
    AnswersFileStamp lastStamp;
};

// The counting engine's held answers (one survey's at a time).
HeldAnswers& Held();

} // namespace quorin
