#pragma once

#include "core/text/String.h"
#include "forms/hooks/HookLibrary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Survey;

// The observations of the new-observation form and its hook library: each
// starts empty at the end of the survey, is handed to the library before it
// shows, after it is saved or when it is abandoned, and in telephone-interview
// mode is merged into the existing observation with the same key. The dialog
// drives it; painting, questions to the user and saving stay with the dialog.
class NewObservationEntry
{
public:
    enum class Outcome
    {
        Go,        // the entry goes on
        Cancelled  // a hook returned -1: the observation is discarded, the dialog ends with Cancel
    };

    // hooks may be null (no library); the path and parameters go to the hooks as they stand.
    NewObservationEntry(Survey& survey, const HookLibrary* hooks, const String& databasePath,
                        const String& parameters, bool interview);

    // A new empty observation, AvantSaisie on it and, in telephone-interview
    // mode with a key that names another observation, the merge of what the
    // hook changed into that one. The observation to show is GetCurrent().
    Outcome Start();
    // The study's automatic values of an observation: refreshed once the new
    // observation exists, before AvantSaisie sees it, and again after the
    // hook's changes are applied.
    void SetAutomaticValues(std::function<void(int)> refresh) { automaticValues = std::move(refresh); }
    // ApresSaisie (AfterEntry) or AnnulerSaisie (CancelEntry) on the current
    // observation; a missing entry point goes on.
    Outcome CallHook(HookLibrary::EntryPoint which);
    // A merged observation goes back to its snapshot; a new one is removed
    // from the end of the survey.
    void Discard();
    // The current observation saved: the key index learns a new key.
    void Saved();
    // The snapshot of the current observation, retaken when it becomes current.
    void TakeSnapshot();
    void RestoreSnapshot();

    int GetCurrent() const { return current; }
    bool IsMerged() const { return merged; }
    // Set when the observation changes under the hooks (the study refreshes its automatic values).
    std::vector<int> changedByHook;

private:
    void RefreshAutomaticValues();
    Outcome CallHookOn(HookLibrary::EntryPoint which, int o, std::vector<int>* changed);
    // The observation of that key other than o; -1 when none.
    int FindKey(const std::string& key, int o);
    std::string KeyOf(int o) const;
    // The observation enters the key index unless its key is empty or
    // already there (the first observation of a key wins).
    void IndexKey(const std::string& key, int o);

    Survey& survey;
    const HookLibrary* hooks;
    String databasePath;
    String parameters;
    bool interview;
    int current = -1;
    bool merged = false;
    String snapshot;
    std::function<void(int)> automaticValues;
    // Key value to observation, built on first use so that a merge looks
    // each key up once instead of scanning the survey. The slots of an open
    // table in one block hold a hash of the key and the observation, whose
    // own key is read on a matching hash: one small slot per observation,
    // no allocation per key, so that look-ups over a large survey cost what
    // they cost over a small one.
    struct KeySlot
    {
        std::uint64_t hash = 0;
        int observation = -1; // -1: a free slot
    };
    std::vector<KeySlot> keys;
    std::size_t keyCount = 0;
    bool keysBuilt = false;
};
