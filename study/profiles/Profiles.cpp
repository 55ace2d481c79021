/*
 * Keeps an owning list of profiles, stores it in properties and XML, and exchanges it with the
 * filters in the questionnaire header. Each profile reads and writes itself with its flag tracked,
 * while the list handles the enclosing section and takes ownership of what was read. Selection is
 * a flag on the profiles, not a pointer in the list, so SetActive is what keeps it to one.
 */
#include "study/profiles/Profile.h"

#include "core/que/QuestionnaireRecords.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "script/samples/SampleConditions.h"
#include "survey/Survey.h"

Profiles::~Profiles()
{
    RemoveAll();
}

bool Profiles::ReadProperties(PropertyInputStream& stream, const String& section)
{
    if (!stream.IsSection(section))
        return false;
    while (!stream.NextLine())
    {
        // Values directly at list level are ignored; only nested sections can be profiles.
        if (stream.HasValue())
            continue;
        auto profile = std::make_unique<Profile>();
        // ReadProperties refuses a section of another name before consuming anything, so the
        // section can still be skipped here. The unique_ptr then frees the unused profile; on
        // success release hands it to the list.
        if (profile->ReadProperties(stream, "Profil", nullptr, true))
            Add(profile.release());
        else
            stream.SkipSection();
    }
    return true;
}

bool Profiles::ReadXML(XMLPropertyReader& reader, const String& element)
{
    if (!reader.EnterElement(element))
        return false;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        auto profile = std::make_unique<Profile>();
        if (profile->ReadXML(reader, "profile", nullptr, true))
            Add(profile.release());
        // Runs after both outcomes, so the loop moves past the child whether or not it was a
        // profile.
        reader.SkipElement();
    }
    return true;
}

void Profiles::WriteProperties(PropertyOutputStream& stream, const String& section) const
{
    if (GetCount() == 0)
        return;
    stream.BeginSection(section);
    for (const Profile* profile : *this)
        profile->WriteProperties(stream, "Profil", nullptr, true);
    stream.EndSection();
}

void Profiles::WriteXML(XMLPropertyWriter& writer, const String& element) const
{
    if (GetCount() == 0)
        return;
    writer.BeginElement(element);
    for (const Profile* profile : *this)
        profile->WriteXML(writer, "profile", nullptr, true);
    writer.EndElement();
}

Profile* Profiles::FindActive() const
{
    for (Profile* profile : *this)
        if (profile->active)
            return profile;
    return nullptr;
}

void Profiles::SetActive(Profile* profile)
{
    // Clearing comes first, so choosing the profile that is already active leaves it active. A
    // null profile just clears the selection.
    if (Profile* former = FindActive())
        former->active = 0;
    if (profile)
        profile->active = 1;
}

void Profiles::Delete(Profile* profile)
{
    // A profile that is not in this list is neither removed nor deleted, since the list does not
    // own it.
    const int index = IndexOf(profile);
    if (index < 0)
        return;
    RemoveAt(index);
    delete profile;
}

void Profiles::AddTextsToLists(LanguageTextLists& lists) const
{
    for (const Profile* profile : *this)
        profile->AddTextsToLists(lists);
}

bool Profiles::MatchTextsInLists(const LanguageTextLists& lists)
{
    bool changed = false;
    // The call stands before the "or", so every profile is matched even after one has changed; the
    // other order would stop at the first change.
    for (Profile* profile : *this)
        changed = profile->MatchTextsInLists(lists) || changed;
    return changed;
}

void Profiles::InsertQuestionnaireFilters(const Survey& survey)
{
    const std::vector<FilterRecord>& filters = survey.GetHeader().samples;
    // Inserting at the growing index keeps the filters in order ahead of the existing profiles: F1
    // and F2 put into a list holding P1 give F1, F2, P1.
    for (size_t i = 0; i < filters.size(); i++)
        Insert(static_cast<int>(i), new Profile(survey, filters[i]));
}

int Profiles::WriteQuestionnaireFilters(Survey& survey) const
{
    std::vector<FilterRecord>& filters = survey.GetHeader().samples;
    filters.clear();
    const int kept = std::min(GetCount(), MaxSamples);
    for (int i = 0; i < kept; i++)
    {
        const Profile& profile = *(*this)[i];
        FilterRecord record;
        SampleConditions conditions;
        if (!conditions.Parse(survey, profile.expression) || !conditions.ToSampleRecord(survey, record))
        {
            // A failed conversion may have filled part of the record, so it starts again from an
            // empty one and carries the condition as script text. The name and flag are set after
            // this point because the reset would wipe them.
            record = FilterRecord();
            if (!profile.expression.IsEmpty())
                record.Basic = profile.expression;
        }
        record.Nom.Set(profile.GetDisplayName(&survey, nullptr).Left(255));
        record.Active = profile.active;
        filters.push_back(std::move(record));
    }
    // With 260 profiles and 255 kept, the result is 5.
    return GetCount() - kept;
}
