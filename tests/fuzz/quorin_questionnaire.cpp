// quorin's reader of questionnaire files (.que): the keyed form and the
// older forms, each completed as an opening does.
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "core/que/QueCodec.h"
#include "survey/Survey.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzQuorinMessages.h"
#include "tests/fuzz/FuzzSurvey.h"

// Writes the input once to a scratch file and reads it twice, with quick at 1 and then at 0. Each
// pass has its own description and layout, so the second starts from nothing the first left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceQuorinMessages();
    const std::string path = fuzz::ScratchFolder() + "/q.que";
    fuzz::WriteFile(path, data, size);
    for (int quick : {1, 0})
    {
        QuestionnaireDescription description;
        description.filePath = path.c_str();
        quorin::DescriptionLayout layout;
        (void)quorin::ReadSurveyFile(description, quick, layout);
        // Called whatever the read returned, so that questions gathered before a failure are
        // released too.
        description.ReleaseQuestions();
    }
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    Survey s;
    fuzz::BuildSurvey(s, 0);
    // The description below is written from the header, so the questions have to be stored there
    // first.
    s.StoreQuestionsInHeader();
    return {WriteQuestionnaireDescriptionBytes(s.GetHeader()), s.WriteOlderQuestionnaire(2000)};
}
