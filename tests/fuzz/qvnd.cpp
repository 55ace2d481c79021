// The indexed answers file (.qvnd).
#include "core/io/File.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzSurvey.h"

// Puts the input where a survey looks for its indexed answers, then has a survey built anew for
// each run read it. The File is static, so each input overwrites the one before.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const File file = fuzz::SurveyFile("qvnd");
    fuzz::WriteFile(MakeIndexedAnswersPath(file).GetText(), data, size);
    Survey s;
    fuzz::BuildSurvey(s, 1);
    (void)s.ReadIndexedDataFile(file, false);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    File file = fuzz::SurveyFile("qvnd-seed");
    Survey s;
    fuzz::BuildSurvey(s, 4);
    if (!s.WriteIndexedDataFile(file))
        return {};
    return {fuzz::ReadFile(MakeIndexedAnswersPath(file).GetText())};
}
