/*
 * Runs a customer's batch job that turns one survey into several, one per category of a chosen
 * question. The settings are checked first, then the survey is saved under a job name so that the
 * macros and deletions work on that copy, and the questions the macros appended are removed by
 * position. Each category then gets its own folder with a copy of the files, loaded as a separate
 * document and reduced to the matching observations. The order of the steps matters: the question
 * count must be taken before the macros run, and the program ends after the last split.
 */
#include "analysis/document/exchange/SplitJob.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/ComputedVariables.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/exchange/VariableChanges.h"
#include "analysis/document/exchange/CustomerJobs.h"
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/LanguageChoice.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace quorin
{

namespace
{

namespace fs = std::filesystem;

// Each key also serves as the default survey name when the ini file has no such entry; the order
// here gives the error codes 1 to 3.
constexpr const char* SplitSurveyKeys[] = {"mit", "selbst", "vor"};
constexpr const char* SplitFileExtensions[] = {".que", ".rep", ".ouv", ".hyp"};

bool IsSplitFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// "<folder>/<name>.que", else "<folder>/<name>/<name>.que"; empty when neither exists.
std::string FindSplitSurvey(const fs::path& folder, const std::string& name)
{
    for (const fs::path& candidate : {folder / (name + ".que"), folder / name / (name + ".que")})
        if (IsSplitFile(candidate))
            return candidate.string();
    return "";
}

// Tells whether an observation chose the category, in whatever slot it was given. An observation
// that answered categories 2 and 5 matches both, and so is kept in both of the surveys split from
// it.
bool AnswersCategory(SurveyDocument& doc, int question, int observation, int category)
{
    const unsigned char* record = GetAnswerField(doc, -1, observation);
    if (record == nullptr)
        return false;
    const QuestionRecord& q = doc.Question(question);
    // Types 2 and 3 hold several answers, so each slot is looked at; the other types are read from
    // slot 0 alone.
    const int slots = q.Type == 2 || q.Type == 3 ? std::max(q.MaxReponses, 1) : 1;
    for (int slot = 0; slot < slots; slot++)
        if (GetAnswerCode(doc, question, slot, record, false) == category)
            return true;
    return false;
}

void ShowSplitStep(const std::string& text) { SetAnnouncementText(text); }

// A job macro copied over its work file, its markers replaced, run by the merge
// program (the survey saved before and reopened after), then removed.
void RunSplitMacro(const fs::path& folder, int index, int question)
{
    // The markers are replaced in a copy, so that the macro itself keeps them for the next run.
    const fs::path work = folder / SplitJob.workFiles[static_cast<std::size_t>(index)];
    std::error_code error;
    fs::copy_file(folder / SplitJob.macros[static_cast<std::size_t>(index)], work,
                  fs::copy_options::overwrite_existing, error);
    // A negative question means that the macro takes none, and "$var" is left alone. The number
    // written counts from 0.
    if (question >= 0)
        (void)ReplaceInFile(work.string(), "$var", std::to_string(question).c_str(), false);
    (void)ReplaceInFile(work.string(), "$rep", folder.string().c_str(), false);
    (void)RunMergeProgram({work.string()}, false);
    fs::remove(work, error);
}

} // namespace

// When this returns true the copy is still locked and the caller must call UnlockSurvey; when it
// returns false no lock is left to release.
bool LoadSplitCopy(SurveyDocument& copy, const std::string& questionnaire)
{
    if (LoadSurveyLocked(copy, questionnaire) != 1)
        return false;
    copy.modified = false;
    copy.surveyFileName = questionnaire;
    copy.answersFileName = WithExtension(questionnaire, ".rep");
    copy.openAnswersFileName = WithExtension(questionnaire, ".ouv");
    // Stays 0 when the survey has no answers file, which is a valid copy without observations.
    copy.observationCount = 0;
    RefreshSurveyState(copy);
    if (!PathExists(copy.answersFileName))
        return true;
    if (CheckAnswersFile(copy, 127) == 0)
    {
        UnlockSurvey(copy);
        return false;
    }
    PrepareObservations(copy);
    return true;
}

int ReadSplitJobSettings(const SurveyDocument& doc, SplitJobSettings* settings)
{
    const std::string ini = SpecificSettingsPath();
    const fs::path folder = fs::path(doc.surveyFileName).parent_path();
    for (int k = 0; k < 3; k++)
    {
        const std::string name = ReadIniString("QUORIN", SplitSurveyKeys[k], SplitSurveyKeys[k], ini);
        settings->surveys[static_cast<std::size_t>(k)] = FindSplitSurvey(folder, name);
        // The first failing check decides the code, so the user may meet a second problem after
        // repairing the first.
        if (settings->surveys[static_cast<std::size_t>(k)].empty())
            return k + 1;
    }
    // Macro 0 gives code 4 and macro 1 gives code 5.
    for (int k = 0; k < 2; k++)
        if (!IsSplitFile(folder / SplitJob.macros[static_cast<std::size_t>(k)]))
            return k + 4;
    settings->question = FindQuestionByName(doc, ReadIniString("QUORIN", "name", "G_ActInfo1", ini));
    if (settings->question < 0)
        return 6;
    // Text that is not a number becomes 0, which turns the recalculation off, since the job
    // compares with 1.
    settings->recalculate = std::atoi(ReadIniString("QUORIN", "param1", "1", ini).c_str());
    return 0;
}

std::string SplitFolderLabel(const std::string& label)
{
    std::string name = label;
    // Replaced one for one, so the length stays the same: "A/B: ok?" becomes "A_B_ ok_".
    for (char& c : name)
        if (std::string_view("<>!:*?/\\").find(c) != std::string_view::npos)
            c = '_';
    return name;
}

int SplitSurveyByCategory(SurveyDocument& doc, int question, int category, int mode)
{
    if (mode != 0 || question < 0 || question >= doc.QuestionCount())
        return -1;
    // The label comes from the category's text: survey "enq" and label "Nord/Est" give
    // "enq-Nord_Est", used for the folder and for the files in it.
    const std::string name = doc.surveyName + "-" + SplitFolderLabel(GetCategoryLabel(doc, question, category));
    const fs::path folder = fs::path(doc.surveyFileName).parent_path() / name;
    std::error_code error;
    fs::create_directories(folder, error);
    for (const char* extension : SplitFileExtensions)
    {
        const fs::path from = WithExtension(doc.surveyFileName, extension);
        // A file the survey does not have is passed over; a missing questionnaire shows up as a
        // failed load below.
        if (IsSplitFile(from))
            fs::copy_file(from, folder / (name + extension), fs::copy_options::overwrite_existing, error);
    }
    SurveyDocument copy;
    if (!LoadSplitCopy(copy, (folder / (name + ".que")).string()))
        return -1;
    // One flag per observation, 1 for those to remove. They are all set before the deletion, so
    // the observation numbers do not shift during the scan.
    copy.deletedFlags.assign(static_cast<std::size_t>(copy.observationCount), 0);
    for (int i = 0; i < copy.observationCount; i++)
        copy.deletedFlags[static_cast<std::size_t>(i)] = AnswersCategory(copy, question, i, category) ? 0 : 1;
    // The scan left a page of answers in memory; it is dropped because the deletion changes the
    // file it came from.
    DropAnswerPage(copy);
    const bool applied = ApplyDeletions(copy);
    UnlockSurvey(copy);
    // Read after the deletion, when the count is that of the observations kept.
    return applied ? copy.observationCount : -1;
}

bool DeleteQuestionsFrom(SurveyDocument& doc, int kept)
{
    if (kept < 0 || doc.QuestionCount() <= kept)
        return true;
    // One mark per question: with 12 questions and kept 10, those at positions 10 and 11 are
    // marked deleted and the first ten are unchanged.
    std::vector<int> marks(static_cast<std::size_t>(doc.QuestionCount()), VariableUnchanged);
    std::fill(marks.begin() + kept, marks.end(), VariableDeleted);
    return ApplyVariableChanges(doc, marks, ReformatWait);
}

int RunSplitJob(SurveyDocument& doc)
{
    CloseQuestionnaireListing();
    std::string merge;
    if (FindProgramFile(MergeProgram, "exe", &merge, false) != 1)
    {
        MessageBuffer() = "Le programme de fusion est absent : la t\xE2" "che n'est pas faite.";
        (void)ShowMessage(0, 1);
        return 0;
    }
    (void)SaveSurvey(doc);
    SplitJobSettings settings;
    if (const int code = ReadSplitJobSettings(doc, &settings); code != 0)
    {
        MessageBuffer() = "D\xE9" "coupage impossible : erreur " + std::to_string(code) + ".";
        (void)ShowMessage(0, 1);
        return 0;
    }
    const fs::path folder = fs::path(doc.surveyFileName).parent_path();
    const fs::path jobFolder = folder / SplitJob.jobFolder;
    CurrentSettings().frozen = true;
    std::error_code error;
    fs::create_directories(jobFolder, error);
    // Files left by an earlier run are removed first: an old file of a kind the new copy lacks
    // would otherwise be taken as part of it.
    for (const char* extension : SplitFileExtensions)
        fs::remove(jobFolder / (std::string(SplitJob.jobSurvey) + extension), error);
    OpenAnnouncement(true);
    ShowSplitStep("Copying main survey");
    // The name is proposed in advance and the question for it turned off, so the copy is saved
    // without a dialog.
    ProposedSurveyName() = (jobFolder / (std::string(SplitJob.jobSurvey) + ".que")).string();
    AskForName() = false;
    (void)SaveSurveyAs(doc, 0, true, CopyQuestionnaire | CopyAnswers, false);
    // Taken before the macros run. The questions they append lie from this position on, which is
    // how DeleteQuestionsFrom finds them later.
    const int firstQuestions = doc.QuestionCount();
    ShowSplitStep("Merging files");
    RunSplitMacro(folder, 0, -1);
    ShowSplitStep("Recoding Name question");
    RunSplitMacro(folder, 1, settings.question);
    OpenSurvey(doc, OpenKeepStage);
    ShowSplitStep("Deleting unused variables");
    (void)DeleteQuestionsFrom(doc, firstQuestions);
    ShowSplitStep("Splitting into several surveys");
    const int categories = doc.Question(settings.question).NbModalites;
    // Categories count from 1. The question index must still exist after the deletion above, or no
    // split is made.
    for (int c = 1; c <= categories && settings.question < doc.QuestionCount(); c++)
    {
        const std::string label = GetCategoryLabel(doc, settings.question, c);
        char text[512];
        // A long label is cut to fit the buffer; snprintf still ends the text with a null
        // character.
        std::snprintf(text, sizeof text, "Splitting into %d surveys : %d : %s", categories, c, label.c_str());
        ShowSplitStep(text);
        (void)SplitSurveyByCategory(doc, settings.question, c, 0);
        ShowSplitStep("Recalculate : " + label);
        if (settings.recalculate == 1)
            (void)UpdateComputedVariables(doc, false);
    }
    CloseAnnouncement();
    CurrentSettings().frozen = false;
    ExitProgram();
    return 1;
}

} // namespace quorin
