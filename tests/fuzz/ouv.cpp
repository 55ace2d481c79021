// The open answers file (.ouv) beside answers that hold no fingerprint.
#include "core/io/File.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzSurvey.h"

#include <cstring>

namespace
{
const File& Target()
{
    // The static runs this setup once, on the first input.
    static const File file = [] {
        File f = fuzz::SurveyFile("ouv");
        Survey s;
        fuzz::BuildSurvey(s, 3);
        (void)s.WriteDataFile(f);
        // Without its fingerprint the answers file takes any open answers.
        std::string answers = fuzz::ReadFile(MakeAnswersPath(f).GetText());
        // Bytes 312 to 319 are cleared, so the file must hold at least 312 + 8 = 320; a shorter
        // one is written back as it was.
        if (answers.size() >= 320)
            std::memset(answers.data() + 312, 0, 8);
        fuzz::WriteFile(MakeAnswersPath(f).GetText(), answers.data(), answers.size());
        return f;
    }();
    return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const File& file = Target();
    fuzz::WriteFile(MakeOpenAnswersPath(file).GetText(), data, size);
    Survey s;
    fuzz::BuildSurvey(s, 1);
    (void)s.ReadDataFile(file, false);
    // The result of the read is ignored: the rebuild depends only on whether the survey holds
    // observations afterwards.
    if (s.GetRecordCount() > 0)
        (void)s.RebuildOpenAnswersFile(file, s.GetRecordCount(), 0, 0);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    // The separate name keeps the five observations written here apart from the three in Target's
    // files.
    File file = fuzz::SurveyFile("ouv-seed");
    Survey s;
    fuzz::BuildSurvey(s, 5);
    if (!s.WriteDataFile(file))
        return {};
    return {fuzz::ReadFile(MakeOpenAnswersPath(file).GetText())};
}
