// The older questionnaire form read from and written to its file.
#include "analysis/document/questionnaire/OlderQuestionnaire.h"

#include "analysis/document/DocumentFiles.h"
#include "core/que/QuestionnaireRecords.h"

namespace quorin
{

bool WriteOlderSurveyFile(const QuestionnaireDescription& d, int version)
{
    return ReplaceFileDurably(d.filePath.GetText(), WriteOlderSurveyBytes(d, version));
}

int ReadOlderSurveyFile(QuestionnaireDescription& d, int mode)
{
    std::string bytes;
    if (!ReadWholeFile(d.filePath.GetText(), bytes))
        return 1;
    return ReadOlderSurveyBytes(bytes.data(), bytes.size(), d, mode);
}

} // namespace quorin
