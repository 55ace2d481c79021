// SPSS system files: the reader that the import reads them through, its
// dictionary and every case, each number split as a date and a time.
#include "platform/data/SpssFile.h"
#include "tests/fuzz/FuzzDriver.h"

// Writes the input to a scratch file and has the reader hand over its dictionary, then its cases,
// to two callbacks. Each value's number is split both as a date and as a time, whatever its
// variable holds, and the results are dropped. The dictionary is then read again through its own
// function, even when the first reading failed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::ScratchFolder() + "/in.sav";
    fuzz::WriteFile(path, data, size);
    platform::SpssReader reader;
    long cases = 0;
    (void)reader.Read(
        path, [](const platform::SpssDictionary&) { return true; },
        [&](long, const std::vector<platform::SpssValue>& values) {
            // Every number as the import splits a date or a time.
            for (const platform::SpssValue& value : values)
            {
                int day = 0, month = 0, year = 0, days = 0, hours = 0, minutes = 0;
                double seconds = 0;
                (void)platform::SplitSpssDate(value.number, day, month, year);
                (void)platform::SplitSpssTime(value.number, days, hours, minutes, seconds);
            }
            // The count is raised before it is compared, so the answer turns false at case 5000.
            // This bounds a small file that announces a huge number of cases.
            return ++cases < 5000;
        });
    platform::SpssDictionary dictionary;
    (void)platform::ReadSpssDictionary(path, dictionary);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    const std::string path = fuzz::ScratchFolder() + "/seed.sav";
    platform::SpssWriter writer;
    if (!writer.Open(path))
        return {};
    // Variables, labels and formats are all given before EndDictionary, and the numbers returned
    // here name the variables when the cases are written.
    const int n = writer.DefineVariable("N", 0);
    const int day = writer.DefineVariable("JOUR", 0);
    const int text = writer.DefineVariable("NOM", 12);
    (void)writer.SetVariableLabel(n, "Nombre");
    (void)writer.AddValueLabel(n, 1, "un");
    (void)writer.SetDisplayFormat(day, platform::SpssFormatEuropeanDate, 0, 10);
    (void)writer.SetFileLabel("Seed");
    // The 3 announces as many cases as the loop below writes, so the two have to change together.
    if (!writer.EndDictionary(3))
        return {};
    for (int c = 0; c < 3; c++)
    {
        (void)writer.SetNumber(n, c * 1.5);
        (void)writer.SetNumber(day, platform::SpssDateValue(12, 5, 2020 + c));
        (void)writer.SetText(text, "nom " + std::to_string(c));
        (void)writer.WriteCase();
    }
    if (!writer.Close())
        return {};
    // Read only once Close has succeeded, so that the seed is a complete file.
    return {fuzz::ReadFile(path)};
}
