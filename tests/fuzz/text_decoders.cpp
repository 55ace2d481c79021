// Number, date and text decoders.
#include "core/text/NumberText.h"
#include "core/text/String.h"
#include "core/time/DateTime.h"
#include "script/builtins/BasicDates.h"
#include "core/text/NumberIntervals.h"
#include "tests/fuzz/FuzzDriver.h"

#include <string>

// Hands the same bytes to each decoder in turn and drops the results, whether or not a decoder
// accepts them. ParseNumber and DateTime take a C string, which ends at the first zero byte, while
// the String for the others is built with the full length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    double number = 0;
    (void)ParseNumber(bytes.c_str(), number);
    DateTime date;
    String format, dateFormat, timeFormat;
    (void)date.Parse(bytes.c_str(), &format, &dateFormat, &timeFormat);
    String text = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    DateTime scriptDate;
    (void)ParseDateText(text, scriptDate);
    std::vector<BasicInterval> intervals;
    (void)ParseDateIntervalList(text, intervals);
    // The text is encoded and decoded back, then decoded as if it were UTF-8 already, which
    // arbitrary bytes seldom are.
    String utf8 = text.ToUTF8();
    (void)utf8.FromUTF8();
    (void)text.FromUTF8();
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    std::vector<std::string> seeds;
    // The values include zero, a negative, a fraction and, last, about the largest float.
    for (double v : {0.0, -3.25, 1e20, 1234567.875, 3.402823466e38})
        seeds.emplace_back(FormatNumber(v, 3, false, false).GetText());
    seeds.emplace_back(FormatReal("%g", 1e-20).GetText());
    DateTime date;
    if (date.Parse("15/12/2026 13:45:10"))
        seeds.emplace_back(date.Format("%d/%m/%Y %H:%M:%S").GetText());
    seeds.emplace_back(String("caf\xE9 \x80 \xFF").ToUTF8().GetText());
    seeds.emplace_back("01/01/2020-31/12/2020;#02/03/2021#");
    return seeds;
}
