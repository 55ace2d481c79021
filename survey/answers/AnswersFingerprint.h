#pragma once

#include <cstddef>
#include <cstdint>

class File;
class Survey;

// What ties an answers file to the questionnaire and the open answers file it
// was written with: the layout of the questions, the number of records and
// every byte of the open answers file. The main program keeps it in the last
// eight bytes of the answers header (zero in older files, which are read as
// before), so that a set of files of which only some were replaced (a save
// cut between two renames, a copy of one file) is refused rather than read as
// valid and wrong.
class AnswersFingerprint
{
public:
    // The header carries no fingerprint: the file is read as it stands.
    static constexpr std::uint64_t None = 0;
    // A save of one record was under way: the files may not agree.
    static constexpr std::uint64_t Pending = 1;

    AnswersFingerprint(const Survey& survey, std::int64_t recordCount);
    // For the analysis program's files, whose signature in front of the
    // header tells their layout: the records and the open answers only.
    explicit AnswersFingerprint(std::int64_t recordCount);
    void Add(const void* bytes, std::size_t size);
    // Adds the whole content of the file; false when it exists but cannot be read.
    [[nodiscard]] bool AddFile(const File& path);
    // Never None or Pending.
    std::uint64_t Get() const;

private:
    std::uint64_t hash;
};

inline constexpr int AnswersFingerprintOffset = 312;
