/*
 * Adds the variable described by the document's question template, or puts it in place of an
 * existing one. AppendNewVariable checks the disk, settles the name and then takes one of two
 * paths: both snapshot the answer layout, change the question list in memory, mark the question
 * and call ApplyVariableChanges to commit. When the commit fails, each path undoes its own change
 * to the list and refreshes the survey state. ConfirmVariableName takes the decision behind the
 * name dialog's OK and passes on, through the shared pipeline, whether a variable is replaced and
 * which.
 */
#include "analysis/tools/pipeline/AppendVariable.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/sys/SystemInfo.h"

#include <algorithm>
#include <memory>

namespace quorin::tools
{

namespace
{

// Bytes the new variable is taken to add per observation, for the disk check. Types 2 and 3 count
// one per possible response, so MaxReponses 4 gives 4 and 0 still gives 1. The 12 of the remaining
// types is more than the 8 bytes of a double.
int TemplateWidth(const QuestionRecord& t)
{
    if (t.Type == 1 || t.Type == 5)
        return 1;
    if (t.Type == 2 || t.Type == 3)
        return std::max(1, t.MaxReponses);
    return 12;
}

long long FreeBytes(const std::string& folder)
{
    const PipelineHooks& hooks = PipelineServices();
    return hooks.freeSpace ? hooks.freeSpace(folder) : platform::GetFreeBytesOf(folder);
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Copies the template over question q, keeping its place; the old record is
// given back so that a failed commit can restore it.
std::unique_ptr<QuestionRecord> ReplaceWithTemplate(SurveyDocument& doc, int q)
{
    auto old = std::make_unique<QuestionRecord>();
    CopyQuestion(doc.Question(q), *old);
    old->fieldOffset = doc.Question(q).fieldOffset;
    old->fieldWidth = doc.Question(q).fieldWidth;
    old->Id = doc.Question(q).Id;
    QuestionRecord& target = doc.Question(q);
    // The place in the answer record must survive the copy, while the width is computed anew for
    // the copied definition.
    const int offset = target.fieldOffset;
    CopyQuestion(doc.questionTemplate, target);
    target.index = q;
    target.fieldOffset = offset;
    ComputeFieldWidth(target);
    return old;
}

int Replace(SurveyDocument& doc, int waitKind)
{
    const int q = Pipeline().replacedIndex;
    if (q < 0 || q >= doc.QuestionCount())
        return -1;
    // Taken before the question changes, while the list still describes the answers file.
    SnapshotAnswerLayout(doc);
    std::unique_ptr<QuestionRecord> old = ReplaceWithTemplate(doc, q);
    PendingMark(doc, q) |= MarkRecomputed;
    doc.modified = true;
    if (ApplyVariableChanges(doc, waitKind))
        return q;
    // The old record object takes the place of the changed one, so references to question q
    // obtained earlier are no longer valid.
    doc.questions[static_cast<std::size_t>(q)] = std::move(old);
    doc.Question(q).index = q;
    doc.modified = false;
    RefreshSurveyState(doc);
    return -1;
}

int Append(SurveyDocument& doc, int waitKind)
{
    SnapshotAnswerLayout(doc);
    const bool wasModified = doc.modified;
    if (AppendQuestion(doc) != 1)
        return -1;
    const int q = doc.QuestionCount() - 1;
    PendingMark(doc, q) |= MarkAdded;
    // Still the last question: variables deleted in the same commit move it up.
    if (ApplyVariableChanges(doc, waitKind))
        return doc.QuestionCount() - 1;
    doc.questions.pop_back();
    doc.runtime.pop_back();
    doc.modified = false;
    RefreshSurveyState(doc);
    // The flag from before the append comes back last, after the refresh has run with it cleared.
    doc.modified = wasModified;
    return -1;
}

} // namespace

int CheckDiskSpace(SurveyDocument& doc, long long bytesPerObservation, bool withTexts, bool report)
{
    const std::string folder = doc.answersFileName.empty() ? FolderOf(doc.surveyFileName) : FolderOf(doc.answersFileName);
    const long long free = FreeBytes(folder.empty() ? std::string(".") : folder);
    if (free < 0)
        return 1;
    // A negative size counts as 0. A 200,000-byte file with 1,000 observations at 12 bytes needs
    // 200,000 + 12,000 + 50,000 = 262,000 bytes.
    long long need = std::max(0LL, SizeOfFile(doc.answersFileName));
    if (withTexts)
        need += std::max(0LL, SizeOfFile(doc.openAnswersFileName));
    need += static_cast<long long>(doc.observationCount) * bytesPerObservation + 50000;
    if (need <= free)
        return 1;
    if (report)
        ShowShellMessage(0, FrenchText("Il n'y a pas assez de place sur le disque pour effectuer l'opération.").c_str(),
                         {});
    return 0;
}

NameCheck ConfirmVariableName(SurveyDocument& doc, QuestionRecord& record, const std::string& typedName,
                              const std::string& typedLabel, std::string& message)
{
    VariablePipeline& p = Pipeline();
    std::string name = typedName.substr(0, 40);
    // The record gets the typed name first, because MakeQuestionNameUnique works on the record
    // when the name is already taken.
    record.Variable.Set(name.c_str());
    p.replaceMode = false;
    p.replacedIndex = -1;
    const int found = Trimmed(name).empty() ? -1 : FindQuestionByName(doc, name);
    if (found >= 0)
    {
        // A variable of type 6 neither replaces another nor is replaced: the question is not
        // asked, and the name is made unique as after a No.
        const bool text = doc.Question(found).Type == 6 || record.Type == 6;
        if (text || !Service<DocumentPrompts>::Get().AskYesNo(
                        0, FillPlaceholders(FrenchText("Remplacer la variable '#' ?"),
                                            {doc.Question(found).Variable.Get()})
                               .c_str()))
        {
            MakeQuestionNameUnique(doc, record);
            return NameCheck::Stays;
        }
        p.replaceMode = true;
        p.replacedIndex = found;
    }
    std::string label = typedLabel.substr(0, 511);
    if (Trimmed(name).empty() && Trimmed(label).empty())
    {
        message = FrenchText("Donner un nom à la variable.");
        p.replaceMode = false;
        p.replacedIndex = -1;
        return NameCheck::Stays;
    }
    // One empty field is filled from the other, the name with at most the first 40 bytes of the
    // label.
    if (Trimmed(label).empty())
        label = name;
    if (Trimmed(name).empty())
        name = label.substr(0, 40);
    record.Variable.Set(name.c_str());
    record.Libelle.Set(label.c_str());
    return NameCheck::Accepted;
}

int AppendNewVariable(SurveyDocument& doc, int waitKind)
{
    VariablePipeline& p = Pipeline();
    if (CheckDiskSpace(doc, TemplateWidth(doc.questionTemplate), false, true) == 0)
        return -1;
    // A given name skips the dialog and its lookup, so this path always appends.
    if (p.nameGiven)
    {
        p.nameConfirmed = true;
        p.replaceMode = false;
    }
    else
    {
        NameVariableDialog(doc, doc.questionTemplate);
        if (!p.nameConfirmed)
            return -1;
    }
    return p.replaceMode ? Replace(doc, waitKind) : Append(doc, waitKind);
}

} // namespace quorin::tools
