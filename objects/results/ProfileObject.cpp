/*
 * Lets an object carry a filter of its own beside the sheet's. Properties 14 to 17 hold the
 * profile and its mode, CollectSamples turns them into the samples to compute on, and StepProfile
 * moves the filter through the categories of the survey's closed questions. An inactive profile
 * gives an empty description, no sample of its own and nothing to step.
 */
#include "objects/results/ProfileObject.h"

#include "objects/ObjectServices.h"
#include "objects/results/ResultsTexts.h"

#include "stats/Statistics.h"
#include "survey/Survey.h"

ProfileObject::ProfileObject(ObjectSheet* sheet, unsigned kind) : LegendObject(sheet, kind) {}

ProfileObject::~ProfileObject() = default;

void ProfileObject::GatherTexts(LanguageTextLists& lists) const
{
    LegendObject::GatherTexts(lists);
    profile.AddTextsToLists(lists);
}

bool ProfileObject::ApplyTexts(const LanguageTextLists& lists)
{
    const bool changed = LegendObject::ApplyTexts(lists);
    // The profile stands first in the expression, so that a change in the base cannot
    // short-circuit its matching.
    return profile.MatchTextsInLists(lists) || changed;
}

Variant ProfileObject::GetProperty(int number) const
{
    const Translation* translation = study ? study->GetTranslation() : nullptr;
    switch (number)
    {
    case 14: return Variant(profile.active);
    case 15: return Variant(profile.GetDisplayName(survey, translation));
    case 16: return Variant(profile.expression);
    case 17: return Variant(profileMode);
    default: return LegendObject::GetProperty(number);
    }
}

void ProfileObject::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    switch (number)
    {
    case 14: profile.active = value.ToInt(); break;
    case 15: profile.SetName(value.ToString()); break;
    case 16: profile.expression = value.ToString(); break;
    case 17: profileMode = value.ToInt(); break;
    default: break;
    }
    LegendObject::SetProperty(number, value);
}

void ProfileObject::RenameQuestion(Question& question, const String& newName)
{
    profile.RenameVariable(question, newName);
}

void ProfileObject::UpdateCategoryLabels(Question& question, const Strings& labels)
{
    if (survey)
        profile.RelabelCodes(*survey, question, labels);
}

String ProfileObject::DescribeProfile() const
{
    if (!profile.active)
        return String();
    const String fallback =
        profileMode != CombineWithSheet ? ResultsText(33344, "Absolu") : ResultsText(33411, "Indéfini");
    return profile.Describe(fallback, survey, study ? study->GetTranslation() : nullptr, true);
}

void ProfileObject::CollectProfiles(std::vector<const Profile*>& profiles) const
{
    if (profile.active)
        profiles.push_back(&profile);
}

// With CombineWithSheet the sheet's samples come first, then those of the object's own profiles;
// OwnProfileOnly gives just the latter and WholeSample adds nothing. A false withSheet drops the
// sheet's part alone. Without statistics or a survey, samples the sheet has already added stay in
// the list.
void ProfileObject::CollectSamples(Samples& samples, bool withSheet) const
{
    if (withSheet && profileMode == CombineWithSheet && sheet)
        sheet->GetProfiles(samples);
    if (profileMode == WholeSample)
        return;
    std::vector<const Profile*> profiles;
    CollectProfiles(profiles);
    Statistics* statistics = study ? study->GetStatistics() : nullptr;
    if (!statistics || !survey)
        return;
    for (const Profile* each : profiles)
        if (Sample* sample = statistics->GetSample(*survey, each->expression, -1))
            samples.Add(sample);
}

// Use codes only when the result is not null: GetQuestionCodes gets the array before the type and
// the count are tested.
const Question* ProfileObject::SteppedQuestion(Array<int>& codes) const
{
    if (!profile.active || !survey)
        return nullptr;
    const Question* bound = profile.GetQuestionCodes(*survey, codes);
    return bound && (bound->GetType() & 0xF) && codes.GetCount() > 0 ? bound : nullptr;
}

bool ProfileObject::CanStepProfile() const
{
    Array<int> codes;
    return SteppedQuestion(codes) != nullptr;
}

void ProfileObject::StepProfile(int delta)
{
    Array<int> codes;
    if (const Question* bound = SteppedQuestion(codes))
    {
        Questions closed;
        // The survey needs no test here, since SteppedQuestion returns null without one.
        survey->CollectQuestions(0xF, closed);
        int position = -1;
        for (int i = 0; i < closed.GetCount(); ++i)
            if (closed[i] == bound)
                position = i;
        // Steps from the last code. With codes 2 and 3 and delta 1 the target is 4: category 4 if
        // the question has it, else category 1 of the next closed question. From code 1 a delta of
        // -1 gives 0, so the last category of the question before. At either end of the survey the
        // profile keeps its condition.
        const int target = delta + codes[codes.GetCount() - 1];
        if (target > 0 && target <= bound->GetModalityCount())
            profile.SetCodeCondition(*bound, target, false);
        else if (target > 0 && position >= 0 && position + 1 < closed.GetCount())
            profile.SetCodeCondition(*closed[position + 1], 1, false);
        else if (target <= 0 && position > 0)
            profile.SetCodeCondition(*closed[position - 1], closed[position - 1]->GetModalityCount(), false);
    }
    MarkModified();
}
