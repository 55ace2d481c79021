#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// SPSS system files (.sav). Texts on this side are Windows-1252 bytes, as the
// program holds them; the file side is UTF-8, and a character that the code
// page lacks reads as '?'. Every call reports failure as a value.
namespace platform
{

// Display format codes of the file format used by the exchange.
inline constexpr int SpssFormatString = 1;
inline constexpr int SpssFormatNumber = 5;
inline constexpr int SpssFormatDate = 20;
inline constexpr int SpssFormatTime = 21;
inline constexpr int SpssFormatDateTime = 22;
inline constexpr int SpssFormatEuropeanDate = 38;

// The longest string variable the file format holds.
inline constexpr int SpssLongestString = 32767;

// The numbers the file format can hold as values (system-missing lies outside).
struct SpssRange
{
    double lowest = 0;
    double highest = 0;
};
SpssRange SpssValueRange();

// Dates and times as the file stores them: seconds since 14 October 1582.
double SpssDateValue(int day, int month, int year);
double SpssTimeValue(int days, int hours, int minutes, double seconds);
// False for a value that is no date or time (NaN, or years beyond an int).
[[nodiscard]] bool SplitSpssDate(double value, int& day, int& month, int& year);
[[nodiscard]] bool SplitSpssTime(double value, int& days, int& hours, int& minutes, double& seconds);

// Windows-1252 to UTF-8 and back ('?' for a character outside the code page).
std::string SpssTextToUtf8(const std::string& text);
std::string SpssTextFromUtf8(const std::string& text);

// How a variable's values are measured, as the file records it.
enum class SpssMeasure
{
    Nominal,
    Ordinal,
    Scale,
};

// User-missing values: kind 0 none, 1 to 3 discrete values, -2 a range
// (first to second), -3 a range and one discrete value (the third).
struct SpssMissing
{
    int kind = 0;
    std::array<double, 3> values = {};
};

class SpssWriter
{
public:
    SpssWriter();
    ~SpssWriter();
    SpssWriter(const SpssWriter&) = delete;
    SpssWriter& operator=(const SpssWriter&) = delete;

    // Creates the file (replacing one of that name).
    [[nodiscard]] bool Open(const std::string& path);
    // Width 0: numeric; 1 to SpssLongestString: a string. The variable's
    // handle (its number from 0), -1 on failure.
    [[nodiscard]] int DefineVariable(const std::string& name, int width);
    [[nodiscard]] bool SetVariableLabel(int handle, const std::string& label);
    [[nodiscard]] bool AddValueLabel(int handle, double value, const std::string& label);
    [[nodiscard]] bool SetDisplayFormat(int handle, int code, int decimals, int width);
    [[nodiscard]] bool SetMissing(int handle, const SpssMissing& missing);
    [[nodiscard]] bool SetMeasure(int handle, SpssMeasure measure);
    [[nodiscard]] bool SetFileLabel(const std::string& label);
    // The file format needs the case count before the first case.
    [[nodiscard]] bool EndDictionary(long caseCount);
    int VariableCount() const;

    // Values of the current case; a variable left unset is written missing
    // (numeric) or empty (string).
    [[nodiscard]] bool SetNumber(int handle, double value);
    [[nodiscard]] bool SetMissingNumber(int handle);
    // Cut to the variable's width at a character boundary.
    [[nodiscard]] bool SetText(int handle, const std::string& text);
    [[nodiscard]] bool WriteCase();
    // Finishes the file; false when anything before failed or the end did.
    [[nodiscard]] bool Close();

    const std::string& LastError() const;

    // A test's way to make the n-th write of bytes to the file fail.
    void FailWriteAfter(int writes);

    struct State;

private:
    std::unique_ptr<State> state;
};

struct SpssVariable
{
    std::string name;
    std::string label;
    int width = 0; // 0 numeric, else the string's storage width
    int format = SpssFormatNumber;
    int decimals = 0;
    int displayWidth = 8;
    std::vector<std::pair<double, std::string>> numberLabels;
    std::vector<std::pair<std::string, std::string>> textLabels;
    SpssMissing missing;
    std::string labelSet; // the file's name of its value labels
};

struct SpssDictionary
{
    std::string fileLabel;
    std::vector<SpssVariable> variables;
    long caseCount = -1; // -1 when the file does not say
};

struct SpssValue
{
    double number = 0;
    std::string text;
    bool systemMissing = false;
};

// Reads a file: the dictionary once, then each case in order. The case
// handler returns false to stop; rowLimit 0 reads every case.
class SpssReader
{
public:
    using DictionaryHandler = std::function<bool(const SpssDictionary&)>;
    using CaseHandler = std::function<bool(long index, const std::vector<SpssValue>&)>;

    [[nodiscard]] bool Read(const std::string& path, const DictionaryHandler& onDictionary,
                            const CaseHandler& onCase, long rowLimit = 0);
    const std::string& LastError() const { return error; }

private:
    std::string error;
};

// The dictionary alone.
[[nodiscard]] bool ReadSpssDictionary(const std::string& path, SpssDictionary& dictionary, std::string* error = nullptr);

} // namespace platform
