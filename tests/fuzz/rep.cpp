// The answers file (.rep) of a fixed questionnaire, with its open answers.
#include "core/io/File.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzSurvey.h"

namespace
{
// The lambda runs on the first call only: it writes a survey's answers under one name, and later
// calls return the same File. Each input then replaces just the file at MakeAnswersPath, so any
// other file made by that first write stays beside it.
const File& Target()
{
    static const File file = [] {
        File f = fuzz::SurveyFile("rep");
        Survey s;
        fuzz::BuildSurvey(s, 3);
        (void)s.WriteDataFile(f);
        return f;
    }();
    return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const File& file = Target();
    fuzz::WriteFile(MakeAnswersPath(file).GetText(), data, size);
    Survey s;
    fuzz::BuildSurvey(s, 1);
    (void)s.ReadDataFile(file, false);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    File file = fuzz::SurveyFile("rep-seed");
    Survey s;
    fuzz::BuildSurvey(s, 4);
    if (!s.WriteDataFile(file))
        return {};
    return {fuzz::ReadFile(MakeAnswersPath(file).GetText())};
}
