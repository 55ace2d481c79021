#pragma once

#include <string>

struct QuestionRecord;

// "Calculer une durée": a numeric variable holding the time between two
// date or time answers, or between one and a typed value, in a unit.
namespace quorin
{

struct SurveyDocument;

enum DurationUnit : int
{
    DurationSeconds = 0,
    DurationMinutes = 1,
    DurationHours = 2,
    DurationDays = 3,
    DurationWeeks = 4,
    DurationMonths = 5,
    DurationYears = 6,
};

struct DurationSettings
{
    int from = -1;
    int to = -1;
    bool toValue = false;
    std::string valueText;
    double value = 0;
    int unit = DurationDays;
    bool since = true; // "Depuis": B - A; "Jusqu'à": A - B
};

DurationSettings& TheDurationSettings();

// The duration between two day numbers (0 = no answer gives 32767).
double DurationBetween(double a, double b, int unit, bool since);
// The per-observation computation on one answer record.
double ComputeDuration(const SurveyDocument& doc, const DurationSettings& settings, const unsigned char* record);
// The unit combo's texts, in order.
std::string DurationUnitText(int unit);

// What OK of the dialog reads.
struct DurationDialogInput
{
    int a = -1;
    bool withValue = false;
    std::string valueText;
    int b = -1;
    int unit = DurationDays;
    bool round = true;
    bool since = true;
};

// OK: 0 with the settings and the new variable prepared, else the error
// number of line 7 (1 incomplete, 2 B not of A's kind, 3 bad value, 4 A not a date).
int AcceptDurationDialog(const SurveyDocument& doc, const DurationDialogInput& input, QuestionRecord& variable);
std::string DurationErrorText(int error);

} // namespace quorin
