#pragma once

#include "core/io/File.h"

namespace platform
{
class DocumentTemplate;
}
class Document;

// The study a file opens: a questionnaire (".que") opens the study file of
// the same name with ".hyp"; any other path is the study file itself.
File GetStudyPathFor(const File& file);

// Opens a study file, or a questionnaire: its study when that file exists,
// else the open study that already uses it (its database is then
// re-associated and null returned), else a new study made from it without
// asking for the source. An empty path makes a new study.
Document* OpenStudyDocument(platform::DocumentTemplate& documents, const File& file);
