#pragma once

#include "core/que/QuestionnaireRecords.h"

#include <cstddef>
#include <string>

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
