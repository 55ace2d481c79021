#include "study/Study.h"

#include "core/ServerMode.h"
#include "core/io/DebugLog.h"
#include "core/io/DurableFile.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Variant.h"
#include "study/StudySettings.h"
#include "survey/answers/AnswerSet.h"
#include "survey/files/DBase.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"

#include <functional>

namespace
{

// The profiles that the questionnaire's filters could not keep are said once
// per save; in server mode nobody reads a message, so it is logged.
void ReportProfilesLeftOut(int count)
{
    if (count <= 0)
        return;
    const String text = String(StringID(IDS_STUDY_PROFILES_LEFT_OUT)).Format1(Variant(count).ToString());
    if (IsServerMode())
        WriteDebugLog(Variant(text));
    else
        (void)ShowWarning(text);
}

bool WriteWhole(const File& file, const String& text)
{
    return WriteFileDurably(file, text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

} // namespace

bool Study::SaveFile(const File& target, bool keepData, bool keyedBeside, bool xmlAllowed)
{
    // With no name the files would land in whatever folder the process
    // runs in: nothing is written, and the caller reports the failure.
    if (target.GetNameWithoutExtension().IsEmpty())
        return false;
    // A survey never saved goes beside the study, where the study file's
    // empty questionnaire path says it is.
    if (database && database->GetFile().IsEmpty())
        database->SetDatabaseFile(File((path.IsEmpty() ? target : path).GetPathWithoutExtension() + ".que"));
    MakeStudyId();
    const File base = target.GetPathWithoutExtension();
    const bool keep = keepData && database && database->GetFile().Exists();
    const bool beside = keyedBeside && (target.GetExtension().Compare("hyp", false) == 0 ||
                                        File(path.GetPathWithoutExtension() + ".hyp").Exists());
    const bool xml = xmlAllowed && (GetStudySettings().UsesXMLFormat() ||
                                    target.GetExtension().Compare("qvnx", false) == 0);
    if (database)
        ReportProfilesLeftOut(profiles.WriteQuestionnaireFilters(*database));
    // The study file is one of the set of the questionnaire of its name: it
    // is written once that is placed, before the answers, so that a kill
    // leaves the study file of the answers it opens with.
    const bool keyed = !xml || beside;
    const File studyFile(base + ".hyp");
    String keyedText;
    if (keyed)
    {
        BufferOutputStream buffer(keyedText);
        PropertyOutputStream stream(buffer);
        WriteKeyed(stream);
    }
    bool keyedWritten = false;
    const auto writeKeyed = [&] { return keyedWritten = WriteWhole(studyFile, keyedText); };
    // In the set a study file that cannot be written does not stop the
    // survey's save; the study's save fails below all the same.
    const auto writeKeyedInSet = [&] {
        (void)writeKeyed();
        return true;
    };
    // A database save that the user gives up does not fail the study's save:
    // the database has said so itself.
    bool saved = false;
    if (database && (!xml || keep))
    {
        const bool inSet = keyed && String(answer_set::StudyFileOf(database->GetFile()).GetText())
                                            .Compare(String(studyFile.GetText()), true) == 0;
        answer_set::ScopedSetCompanion companion(inSet ? std::function<bool()>(writeKeyedInSet) : nullptr);
        saved = database->Save();
    }
    // Outside a set (or after one given up, which put the study file before back).
    if (keyed && (!keyedWritten || !saved) && !writeKeyed())
        return false;
    if (!xml)
        return true;
    String text;
    BufferOutputStream buffer(text);
    XMLPropertyWriter writer(buffer, true);
    WriteXML(writer, false);
    // The form and its answers are one set: the form before is kept until the
    // answers are in place, so a kill leaves a set opening takes back whole,
    // and answers that cannot be written put the form before back at once.
    const File form(base + ".qvnx");
    const File answers(base + ".qvnd");
    const bool withAnswers = database && (!keep || UsesXMLFormat());
    if (withAnswers)
        answer_set::KeepQuestionnaireAside(form, answers);
    bool placed = WriteWhole(form, text);
    if (placed && withAnswers)
    {
        answer_set::QuestionnairePlaced();
        placed = (!keyed || writeKeyed()) && database->SaveAnswers(answers, true);
        if (placed)
            answer_set::Reached(answer_set::Step::AnswersPlaced);
    }
    if (withAnswers && !placed)
        (void)answer_set::PutKeptQuestionnaireBack(form, answers);
    else if (withAnswers)
        answer_set::DropKeptQuestionnaire(form, answers);
    return placed;
}

bool Study::Save()
{
    return SaveFile(path, true, true, true);
}

bool Study::SaveStudyFile()
{
    if (path.GetNameWithoutExtension().IsEmpty())
        return false;
    MakeStudyId();
    String text;
    BufferOutputStream buffer(text);
    PropertyOutputStream stream(buffer);
    WriteKeyed(stream);
    return WriteWhole(File(path.GetPathWithoutExtension() + ".hyp"), text);
}
