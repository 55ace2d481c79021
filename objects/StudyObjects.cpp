/*
 * Answers what page objects ask about their study by reading the study model at each call, so a
 * change to the study shows at the next call. Many methods only pass the question on. The others
 * settle what happens when the database or the survey is absent, rearrange the test thresholds, or
 * narrow the type of the media list. Number formats come from two sources: the settings give the
 * general grouping and default decimals, the study itself gives its own.
 */
#include "objects/StudyObjects.h"

#include "objects/media/Media.h"

#include "study/Study.h"
#include "study/StudySettings.h"

#include "stats/hooks/Sample.h"
#include "survey/files/DBase.h"

Survey* StudyObjectServices::GetSurvey() const
{
    return study.GetSurvey();
}

const Translation* StudyObjectServices::GetTranslation() const
{
    return study.translation;
}

String StudyObjectServices::GetName() const
{
    return study.GetName();
}

String StudyObjectServices::GetTitle() const
{
    return study.GetTitle();
}

String StudyObjectServices::GetDatabaseDisplayName() const
{
    // A study without a database gives an empty name.
    return study.database ? study.database->GetDisplayName() : String();
}

int StudyObjectServices::CountRecords(const Samples* samples) const
{
    const Survey* survey = study.GetSurvey();
    if (!survey)
        return 0;
    // A null or empty list sets no condition, so the survey's full record count is returned.
    return samples && samples->GetCount() > 0 ? samples->CountRecords(*survey) : survey->GetRecordCount();
}

bool StudyObjectServices::UsesThousandsGrouping() const
{
    return GetStudySettings().GetThousandsSeparator();
}

// The study's own formats, which a new study takes from the settings and
// its file and its decimals commands change.
bool StudyObjectServices::UsesStudyGrouping() const
{
    return study.thousandsSeparator != 0;
}

int StudyObjectServices::GetDefaultDecimals() const
{
    return GetStudySettings().GetValueDecimals();
}

int StudyObjectServices::GetStudyDecimals() const
{
    return study.decimals;
}

int StudyObjectServices::GetStudyPercentDecimals() const
{
    return study.percentDecimals;
}

String StudyObjectServices::FormatNumber(double value) const
{
    return study.FormatNumber(value);
}

String StudyObjectServices::FormatPercent(double value) const
{
    return study.FormatPercent(value);
}

String StudyObjectServices::FormatValue(double value, const Question* question) const
{
    return study.FormatValue(value, question);
}

String StudyObjectServices::ResolvePath(const String& storedPath) const
{
    return study.ResolvePath(storedPath, false);
}

String StudyObjectServices::DescribeSample(bool labels) const
{
    return study.DescribeSample(study.currentProfile, labels);
}

bool StudyObjectServices::HasCurrentProfile() const
{
    return study.currentProfile != nullptr;
}

void StudyObjectServices::GetActiveSamples(Samples& samples) const
{
    study.GetActiveSamples(samples);
}

Statistics* StudyObjectServices::GetStatistics() const
{
    // The cache is a member of the study, so the pointer is never null here and callers must not
    // delete it.
    return &study.statistics;
}

void StudyObjectServices::GetThresholds(double chiSquare[4], double anova[4], double correlation[4]) const
{
    // The current value of each test, then its three levels.
    const double* thresholds = study.statistics.thresholds;
    // The source array holds the three current values at 0 to 2, then three levels per test from
    // 3, 6 and 9. For i = 1, chiSquare[2] takes element 4, anova[2] element 7 and correlation[2]
    // element 10.
    for (int i = 0; i < 3; ++i)
    {
        chiSquare[i + 1] = thresholds[3 + i];
        anova[i + 1] = thresholds[6 + i];
        correlation[i + 1] = thresholds[9 + i];
    }
    chiSquare[0] = thresholds[0];
    anova[0] = thresholds[1];
    correlation[0] = thresholds[2];
}

// The cast gives null when the study has no list or one of another type, and null tells the caller
// to load each media on its own.
Medias* StudyObjectServices::GetMedias() const
{
    // The factory of the sheets layer makes the study's list as a Medias.
    return dynamic_cast<Medias*>(study.medias.get());
}
