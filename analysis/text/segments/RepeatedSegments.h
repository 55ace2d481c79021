#pragma once

#include "analysis/text/lexicon/LexiconBuild.h"

#include <cstdint>
#include <string>
#include <vector>

// The repeated segments ("expressions répétées"): runs of two or more
// consecutive lexicon words that occur at least a given number of times in
// the answers of the selection, left-maximal, merged and listed one line each.
namespace quorin
{

class TextLexicon;

inline constexpr int SegmentHeaderWords = 5;
inline constexpr int SegmentLengthBound = 15; // 20 record words less the header
inline constexpr int OccurrenceBlockLimit = 200;
inline constexpr int SmallSegmentBlock = 2000000;
inline constexpr int LargeSegmentBlock = 10000000;

struct SegmentSettings
{
    int minLength = 2;
    int maxLength = 10;
    int minFrequency = 5;
    int minMarked = 0;
    std::vector<int> required; // word numbers, at most 5
    std::vector<int> excluded;
    bool noToolWordAtEnds = true;
    int displayOrder = 1; // 1 occurrences, 2 alphabetical, 3 length
    // Brings every bound into its range (the maximum after the minimum).
    void Clamp();
};

SegmentSettings& SegmentOptions();

// One accepted word occurrence of the answers.
struct SegmentOccurrence
{
    std::int32_t word = 0;
    std::int32_t observation = 0;
    std::int32_t separatorClass = 1;
    std::int32_t offset = 0;
};

struct SegmentSource
{
    int observationCount = 0;
    SelectedAnswerReader read;
    long long answersFileBytes = 0;
    int environmentLimit = 2; // 2 group of words, 3 sentence, 4 answer
};

// One final segment: the header fields and its words.
struct SegmentRecord
{
    std::int32_t leftContext = -1;
    std::int32_t frequency = 0;
    std::int32_t observation = 0;
    std::int32_t offset = 0;
    std::int32_t followingOffset = -1;
    std::vector<std::int32_t> words;
};

enum class SegmentStatus
{
    Found,
    TooManyOccurrences, // the occurrence list filled its blocks
    TooManyCandidates,  // stopped at a length, the lengths done are listed
    Stopped,            // Escape, the lengths done are listed
    FileError,
};

struct SegmentSearchResult
{
    SegmentStatus status = SegmentStatus::Found;
    std::vector<SegmentRecord> segments; // in display order
    std::vector<int> countByLength;      // index = length
    bool quasiSegments = false;
    bool reducedList = false;
    bool noToolWordAtEnds = false; // in force (off when the tool words did not load)
    std::string header;
    std::string resultFile; // the temporary result text, deleted by the caller
    bool Listed() const { return status != SegmentStatus::TooManyOccurrences && status != SegmentStatus::FileError; }
};

// The block size of a search: raised once for good by a large answers file.
int SegmentBlockBytes(long long answersFileBytes);
// False when the list would need more than 200 blocks.
[[nodiscard]] bool BuildOccurrenceList(const TextLexicon& lexicon, const SegmentSource& source, int blockBytes,
                                       std::vector<SegmentOccurrence>& list);
// The whole search: occurrence list, every length, final list, header and result file.
SegmentSearchResult SearchRepeatedSegments(TextLexicon& lexicon, const SegmentSource& source,
                                           const SegmentSettings& settings);
// Whether the lexicon gives quasi-segments (deleted or grouped words, tool words ignored).
bool GivesQuasiSegments(const TextLexicon& lexicon);
std::string FormatSegmentLine(const TextLexicon& lexicon, const SegmentSource& source, const SegmentRecord& record,
                              bool quasi, bool noToolWordAtEnds);
// Sorts the segments in a display order (1, 2, 3).
void SortSegments(const TextLexicon& lexicon, std::vector<SegmentRecord>& segments, int order);
// Writes the lines of the segments to the file; false when it could not be written.
[[nodiscard]] bool WriteSegmentFile(const TextLexicon& lexicon, const SegmentSource& source,
                                    const SegmentSearchResult& result, const std::string& path);
// Appends "title CR LF, the file, CR LF CR LF" to the log while the
// [PARAMETRES] avecjournallexical setting is 0 (its default).
void AppendToLexicalLog(const std::string& title, const std::string& resultFile, const std::string& logPath);
// The log beside the questionnaire file: its extension replaced by ".LOG".
std::string LexicalLogPath(const std::string& questionnairePath);

} // namespace quorin
