// Keyed property text: versions, keys, values and nested sections.
#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/que/QueCodec.h"
#include "tests/fuzz/FuzzDriver.h"
#include "tests/fuzz/FuzzSurvey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    String source = String::FromBytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    BufferInputStream input(source);
    PropertyInputStream properties(input);
    String version;
    (void)properties.ReadVersion(version);
    (void)properties.IsVersionAtLeast(4, 0, 0, 0);
    String value;
    // A section nobody takes is skipped whole; the end of the input reads
    // as ends of sections for ever, so a run of them ends the walk.
    int endsInARow = 0;
    for (int lines = 0; lines < 1000000 && endsInARow < 64; lines++)
    {
        bool ended = properties.NextLine();
        (void)properties.GetString(String("Nom"), value);
        if (properties.IsSection(String("Question")))
            properties.SkipSection();
        endsInARow = ended && properties.GetKey().IsEmpty() ? endsInARow + 1 : 0;
    }
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    Survey s;
    fuzz::BuildSurvey(s, 0);
    s.StoreQuestionsInHeader();
    return {WriteQuestionnaireDescriptionBytes(s.GetHeader())};
}
