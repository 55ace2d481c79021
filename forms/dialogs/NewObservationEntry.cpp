/*
 * Manages the life of one observation during entry, from its creation through the hook calls to
 * saving or discarding. Start appends a record, lets the hook fill it and may switch to an
 * existing record with the same key. From then on current and merged decide what Discard does:
 * restore a snapshot or cut the new record off. A hash index of keys, built at the first search
 * and extended by Saved, serves the merge.
 */
#include "forms/dialogs/NewObservationEntry.h"

#include "forms/hooks/HookRecord.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

std::uint64_t HashOfKey(const std::string& key) { return std::hash<std::string_view>()(key); }

} // namespace

NewObservationEntry::NewObservationEntry(Survey& survey, const HookLibrary* hooks, const String& databasePath,
                                         const String& parameters, bool interview)
    : survey(survey), hooks(hooks && hooks->IsLoaded() ? hooks : nullptr), databasePath(databasePath),
      parameters(parameters), interview(interview)
{
}

NewObservationEntry::Outcome NewObservationEntry::CallHookOn(HookLibrary::EntryPoint which, int o,
                                                             std::vector<int>* changed)
{
    if (!hooks || !hooks->Has(which))
        return Outcome::Go;
    std::unique_ptr<HookRecord> record = HookRecord::Build(survey, o);
    if (!record)
        return Outcome::Go;
    // A call that yields no result counts as 0, so entry goes on.
    const int result = hooks->Call(which, databasePath, parameters, *record).value_or(0);
    if (result == -1)
    {
        // On -1 the hook's changes are not applied; Discard also resets current to -1.
        Discard();
        return Outcome::Cancelled;
    }
    record->Apply(survey, o, changed);
    return Outcome::Go;
}

NewObservationEntry::Outcome NewObservationEntry::Start()
{
    merged = false;
    changedByHook.clear();
    current = survey.InsertRecord(survey.GetRecordCount());
    snapshot.Clear(); // a cancel before the observation shows removes it, restores nothing
    RefreshAutomaticValues();
    if (hooks && hooks->Has(HookLibrary::BeforeEntry))
    {
        if (CallHookOn(HookLibrary::BeforeEntry, current, &changedByHook) == Outcome::Cancelled)
            return Outcome::Cancelled;
        RefreshAutomaticValues();
    }
    if (interview && survey.FindQuestionBySystemKind(SystemKindKey))
    {
        const int existing = FindKey(KeyOf(current), current);
        if (existing >= 0)
        {
            // Must precede the cut below, as the values are read from the new record. With 100
            // records the new one is 100; if its key is found at 42, the changed answers go to 42,
            // the count returns to 100 and 42 becomes current.
            for (int i : changedByHook)
            {
                Question& question = *survey.GetQuestion(i);
                question.SetValueText(existing, question.GetValueText(current, -1), -1);
            }
            survey.SetRecordCount(current);
            current = existing;
            merged = true;
        }
    }
    // Taken after the hook's values are in, so a restore returns to that state.
    TakeSnapshot();
    return Outcome::Go;
}

void NewObservationEntry::RefreshAutomaticValues()
{
    if (automaticValues && survey.IsValidRecord(current))
        automaticValues(current);
}

NewObservationEntry::Outcome NewObservationEntry::CallHook(HookLibrary::EntryPoint which)
{
    changedByHook.clear();
    if (current < 0)
        return Outcome::Go;
    return CallHookOn(which, current, &changedByHook);
}

void NewObservationEntry::Discard()
{
    if (merged)
        RestoreSnapshot();
    else if (current >= 0 && current == survey.GetRecordCount() - 1)
        survey.SetRecordCount(current);
    current = -1;
    merged = false;
}

void NewObservationEntry::Saved()
{
    // Before the index exists nothing needs adding, because the first search scans the whole
    // survey. A merged record was found through the index already.
    if (keysBuilt && !merged && current >= 0)
        IndexKey(KeyOf(current), current);
}

void NewObservationEntry::TakeSnapshot()
{
    snapshot = survey.IsValidRecord(current) ? survey.GetRecordText(current) : String();
}

void NewObservationEntry::RestoreSnapshot()
{
    if (!snapshot.IsEmpty() && survey.IsValidRecord(current))
        survey.SetRecordFromText(current, snapshot);
}

std::string NewObservationEntry::KeyOf(int o) const
{
    const Question* key = survey.FindQuestionBySystemKind(SystemKindKey);
    if (!key || !survey.IsValidRecord(o))
        return {};
    const String text = key->GetValueText(o, -1);
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

void NewObservationEntry::IndexKey(const std::string& key, int o)
{
    if (key.empty())
        return;
    // Kept at most half full, so that probes stay short.
    if (2 * (keyCount + 1) > keys.size())
    {
        // Sizes are powers of two, so masking with size - 1 wraps a position round. The 33rd key
        // grows 64 slots to 128. Stored hashes place the old slots again without rereading keys.
        std::vector<KeySlot> grown(std::max<std::size_t>(64, 2 * keys.size()));
        for (const KeySlot& slot : keys)
            if (slot.observation >= 0)
            {
                std::size_t i = slot.hash & (grown.size() - 1);
                while (grown[i].observation >= 0)
                    i = (i + 1) & (grown.size() - 1);
                grown[i] = slot;
            }
        keys.swap(grown);
    }
    const std::uint64_t hash = HashOfKey(key);
    std::size_t i = hash & (keys.size() - 1);
    // The table is never full, so the probe reaches a free slot. Equal hashes are confirmed by
    // comparing the keys themselves.
    for (; keys[i].observation >= 0; i = (i + 1) & (keys.size() - 1))
        if (keys[i].hash == hash && KeyOf(keys[i].observation) == key)
            return;
    keys[i] = {hash, o};
    ++keyCount;
}

int NewObservationEntry::FindKey(const std::string& key, int o)
{
    if (key.empty())
        return -1;
    if (!keysBuilt)
    {
        // The first key of a value wins, as the survey's own lookup finds it.
        for (int r = 0; r < survey.GetRecordCount(); ++r)
            if (r != o)
                IndexKey(KeyOf(r), r);
        keysBuilt = true;
    }
    if (keys.empty())
        return -1;
    const std::uint64_t hash = HashOfKey(key);
    for (std::size_t i = hash & (keys.size() - 1); keys[i].observation >= 0; i = (i + 1) & (keys.size() - 1))
    {
        const int found = keys[i].observation;
        // A match on o itself is not another observation, so it counts as none.
        if (keys[i].hash == hash && survey.IsValidRecord(found) && KeyOf(found) == key)
            return found != o ? found : -1;
    }
    return -1;
}
