#pragma once

#include "core/que/QuestionnaireRecords.h"

#include <cstddef>
#include <string>
#include <vector>

// The .que questionnaire description of data versions 3000 to 5999: a keyed text
// of nested sections closed by "Fin". Every call keeps its working state to
// itself, so threads may read and write descriptions at the same time.

enum QueReadResult : int
{
    QueReadDone = 0,
    QueReadOlderForm = 1, // no Version line, a version below 3000, or nothing to read
    QueReadTooNew = 2,    // version 6000 or more
};

enum QueStopAfter : int
{
    QueReadAll = 0,
    QueStopAfterHeader = 1,
    QueStopAfterQuestions = 2,
};

// Reads a whole file image into the description (whose question records it then
// owns). Damaged content never reads past its arrays: counts are clamped to the
// capacity of what they index and surplus entries are dropped.
[[nodiscard]] int ReadQuestionnaireDescriptionBytes(const char* bytes, std::size_t size,
                                                     QuestionnaireDescription& description, int stopAfter);

// The file image of the description, in windows-1252 bytes with CR LF lines.
std::string WriteQuestionnaireDescriptionBytes(const QuestionnaireDescription& description);

// The top-level "Analyses" and "TrisCroisés" sections alone (nothing when the list is empty).
std::string WriteAnalysesSectionBytes(const std::vector<AnalysisRecord>& analyses);
std::string WriteCrossTablesSectionBytes(const std::vector<CrossTableRecord>& crossTables);

// The file image with its top-level "Analyses" and "TrisCroisés" sections
// replaced by these lists, every other byte kept: each section in its place,
// else before the sections that follow it in a written file, else at the end.
// Empty when the image is not a keyed description.
std::string WithAnalysisSections(const std::string& bytes, const std::vector<AnalysisRecord>& analyses,
                                 const std::vector<CrossTableRecord>& crossTables);

class FileHandle;

// Reads the open file from its current position to its end, or, with no file,
// the description's filePath opened for reading (others may read) and closed
// again. A file that cannot be opened reads as a file without lines.
[[nodiscard]] int ReadQuestionnaireDescription(FileHandle* file, QuestionnaireDescription& description,
                                               int stopAfter);

// Writes to the open file, or, with no file, to the description's filePath
// created anew. 0 when every byte was written; QueWriteFailed when the file could
// not be created or written, so that the caller can offer to try again.
inline constexpr int QueWriteFailed = 3;
[[nodiscard]] int WriteQuestionnaireDescription(FileHandle* file, const QuestionnaireDescription& description);
