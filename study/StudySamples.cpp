/*
 * Keeps track of which observations a study works on. A profile holds a condition; making it
 * current compiles that condition into the global sample, and a change of sample invalidates the
 * sheets. Searching, listing and counting then pass through the samples in force. A condition
 * given as free text lives in a single temporary profile that the next such text replaces.
 */
#include "study/Study.h"

#include "core/text/Variant.h"
#include "script/language/BasicFormulas.h"
#include "stats/hooks/Sample.h"
#include "survey/files/DBase.h"

void Study::SetupProfiles()
{
    // The questionnaire's filters go in first so that the search for the active profile can find
    // one of them.
    if (database)
        profiles.InsertQuestionnaireFilters(*database);
    currentProfile = profiles.FindActive();
    Refresh();
}

void Study::SetCurrentProfile(Profile* profile)
{
    profiles.SetActive(profile);
    currentProfile = profile;
    SetGlobalSample(profile ? GetSample(profile->expression, -1) : nullptr);
}

void Study::SetGlobalSample(Sample* sample)
{
    // Selecting the same sample again leaves the sheets valid and avoids a needless recomputation.
    if (sample == globalSample)
        return;
    globalSample = sample;
    InvalidateSheets(true);
}

void Study::DeleteProfile(Profile* profile)
{
    if (!profile)
        return;
    // The profile is deselected before it is deleted, so neither currentProfile nor the profile
    // list's active entry is left pointing at it.
    if (profile == currentProfile)
        SetCurrentProfile(nullptr);
    if (profile == temporaryProfile)
        temporaryProfile = nullptr;
    profiles.Delete(profile);
}

void Study::ClearTemporaryProfile()
{
    if (temporaryProfile)
    {
        DeleteProfile(temporaryProfile);
        temporaryProfile = nullptr;
    }
    sampleText.Clear();
}

// Takes an empty text (no selection), a profile number counted from 1, or an expression. With five
// profiles, "3" selects profiles[2] and returns 3, while "9" clears the selection and returns 0.
// An accepted expression returns -1, the mark of the temporary profile.
int Study::SelectSample(const String& condition, const String& description)
{
    if (condition.IsEmpty())
    {
        sampleText = description;
        SetCurrentProfile(nullptr);
        return 0;
    }
    Variant number(condition);
    if (number.IsInteger())
    {
        const int n = number.ToInt();
        const bool inRange = n >= 1 && n <= GetProfileCount();
        SetCurrentProfile(inRange ? profiles[n - 1] : nullptr);
        return inRange ? n : (n == -1 ? -1 : 0);
    }
    // The text comes from a web request: it is compiled after "_V_=", so
    // anything but one expression (a ':' or a line end) would run statements.
    if (!IsSingleExpression(condition))
    {
        SetCurrentProfile(nullptr);
        return 0;
    }
    // Removing the previous temporary profile first keeps at most one in the list.
    if (temporaryProfile)
        DeleteProfile(temporaryProfile);
    auto* profile = new Profile();
    profile->active = 1;
    profile->SetName(description);
    profile->expression = condition;
    profiles.Add(profile);
    temporaryProfile = profile;
    SetCurrentProfile(profile);
    return -1;
}

int Study::GetProfileCount() const
{
    // The temporary profile is left out, so it does not widen the range of numbers SelectSample
    // accepts.
    return profiles.GetCount() - (temporaryProfile ? 1 : 0);
}

Sample* Study::GetSample(const String& condition, int record)
{
    if (!database)
        return nullptr;
    return statistics.GetSample(*database, condition, record);
}

Sample* Study::EnableSampleFilter(bool enable)
{
    activeSample = enable ? globalSample : nullptr;
    return activeSample;
}

void Study::GetActiveSamples(Samples& list) const
{
    if (globalSample)
        list.Add(globalSample);
    if (activeSample)
        list.Add(activeSample);
}

int Study::FindObservation(int start, int step, const Samples& samples) const
{
    const int count = database ? database->GetRecordCount() : 0;
    // A start outside the records gives -1 at once, and a negative step searches backwards.
    for (int o = start; o >= 0 && o < count; o += step)
    {
        if (samples.Accepts(o))
            return o;
        // With step 0 only the start record is tested; without this exit the loop would never end.
        if (step == 0)
            break;
    }
    return -1;
}

int Study::FindActiveObservation(int start, int step) const
{
    Samples samples;
    GetActiveSamples(samples);
    return FindObservation(start, step, samples);
}

void Study::ListActiveObservations(Array<int>& list) const
{
    Samples samples;
    GetActiveSamples(samples);
    const int count = database ? database->GetRecordCount() : 0;
    for (int o = 0; o < count; o++)
        if (samples.Accepts(o))
            list.Add(o);
}

int Study::CountObservations() const
{
    if (!database)
        return 0;
    Samples samples;
    GetActiveSamples(samples);
    // With no sample in force every record counts, so the total is read directly.
    return samples.GetCount() == 0 ? database->GetRecordCount() : samples.CountRecords(*database);
}
