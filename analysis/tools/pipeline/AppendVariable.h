#pragma once

#include <string>

// The one way by which the tools of the analysis program add or replace a
// variable of a survey that holds answers.
struct QuestionRecord;

namespace quorin
{

struct SurveyDocument;

namespace tools
{

// 1 when the answers file (and the open answers file withTexts), plus
// bytesPerObservation for every observation, plus 50,000 fit in the free
// space of the answers file's disk; else 0, after "Il n'y a pas assez de
// place sur le disque pour effectuer l'opération." when report. A free space
// that cannot be read lets the check pass: the rewrites replace the files
// only once the new ones are whole.
int CheckDiskSpace(SurveyDocument& doc, long long bytesPerObservation, bool withTexts, bool report);

// Takes the question template: checks the disk, asks for the name (unless
// NameGiven), appends it as the last question or replaces the variable the
// name dialog chose, and commits (ApplyVariableChanges). The index of the new
// or replaced variable, or -1 with nothing changed (disk, name dialog
// cancelled, rewrite failed).
int AppendNewVariable(SurveyDocument& doc, int waitKind);

// What the OK of the name dialog decides.
enum class NameCheck
{
    Accepted,
    Stays, // the name shown again, or the message shown, the dialog stays open
};
// The OK of "Nom et description de nouvelle variable calculée" on the
// record with the typed name and label: the name looked up, the replacement
// asked for, the empty fields completed. message gets the text of the
// message area when the dialog stays for that reason.
NameCheck ConfirmVariableName(SurveyDocument& doc, QuestionRecord& record, const std::string& name,
                              const std::string& label, std::string& message);

// Runs IDD_300_NOMVAR on the record; sets NameConfirmed to whether it ended with OK.
void NameVariableDialog(SurveyDocument& doc, QuestionRecord& record);

} // namespace tools

} // namespace quorin
