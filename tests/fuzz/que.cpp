// The keyed questionnaire (.que) and, through the survey, the older form.
#include "core/que/QueCodec.h"
#include "survey/Survey.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzSurvey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuestionnaireDescription description;
    (void)ReadQuestionnaireDescriptionBytes(reinterpret_cast<const char*>(data), size, description, QueReadAll);
    // Called whatever the read returned, so questions read before a failure are released too.
    description.ReleaseQuestions();
    Survey s;
    (void)s.ReadOlderQuestionnaire(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    Survey s;
    // With a count of 0 the answer loop does not run; only the questions are wanted.
    fuzz::BuildSurvey(s, 0);
    // The keyed writer is given only the header, so the questions must be stored there first.
    s.StoreQuestionsInHeader();
    std::vector<std::string> seeds{WriteQuestionnaireDescriptionBytes(s.GetHeader()),
                                   s.WriteOlderQuestionnaire(2000)};
    return seeds;
}
