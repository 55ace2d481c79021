#pragma once

#include <string>

// "Reprendre...": the answers of chosen questions copied from another
// observation into the one being entered, either from the last observation
// of the answers file or from the first whose answer to a key question equals
// a value ("IDD_130_REPRENDRE"). The questions to take are the questions'
// selected flags.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

struct EntryFieldTable;
class FastEntrySession;

struct TakeValuesChoices
{
    int sourceMode = 0; // 0 the previous observation, 1 the one whose key question equals keyValue
    int keyQuestion = 0;
    std::string keyValue; // at most 40 characters
    bool replaceExisting = false;
    bool useDirectly = false;
    bool confirmed = false;
    int sourceObservation = -1;
    int lastTakenQuestion = -1;
};
TakeValuesChoices& TheTakeValuesChoices();

// One question's answer from observation's record into the fields; taken only
// when the current answer is empty or replace is on. True when taken.
bool TakeAnswerFromObservation(SurveyDocument& doc, EntryFieldTable& table, int question, int observation,
                               bool replace);
// Finds the source and takes every selected question; false (with the
// message) when no observation matches the key.
bool ApplyTakeValues(SurveyDocument& doc, FastEntrySession& session);
// The dialog; on OK the choices are applied. 1 when confirmed.
int RunTakeValuesDialog(SurveyDocument& doc, FastEntrySession& session);
// The command: the dialog, or with useDirectly the remembered choices at once
// (the key value rebuilt from the observation being entered); then the
// question after the last one taken is shown.
void TakeValues(SurveyDocument& doc, FastEntrySession& session);

} // namespace tools

} // namespace quorin
