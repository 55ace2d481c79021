// Opening a survey, copying it under another name and closing it.
#include "analysis/document/opening/SurveyOpening.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/questionnaire/OlderGenerations.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/StageMenus.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/textpanel/SurveyFactsFill.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/entry/EntryBackup.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/TerminationRequests.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quorin
{

namespace
{

SurveyOpeningServices& Services() { return Service<SurveyOpeningServices>::Get(); }

void Warn(const char* text) { ShowShellMessage(0, text, {}, MessageIcon::Warning); }

bool AskYes(const char* text)
{
    // With no prompt service registered the answer is no, so each caller takes its refusing path:
    // nothing is converted, copied or deleted without a user to agree.
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    return prompts && prompts->AskYesNo(0, text);
}

std::string LowerExtension(const std::string& path)
{
    // The result has no dot and is in lower case: "D/N.QUE" gives "que". A name without an
    // extension gives an empty string, which OpenSurvey accepts as a questionnaire.
    std::string extension = fs::path(path).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which accented bytes would be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool RemoveFile(const std::string& path)
{
    // The error code overload keeps a failed removal from throwing. True means that a file was
    // really removed; a missing file and a failure both give false, and DeleteLeftovers chooses
    // its next folder by that.
    std::error_code ignored;
    return !path.empty() && fs::remove(NativePath(path), ignored);
}

void MakeFolders(const std::string& path)
{
    // A failure is not reported here; it shows when the copy into the folder cannot be opened.
    std::error_code ignored;
    fs::create_directories(NativePath(path), ignored);
}

// Copies a file whole, through a temporary file beside the target, block by
// block: an answers file of hundreds of MB is never held in memory.
bool CopyWhole(const std::string& source, const std::string& target)
{
    FileHandle in;
    DurableFileWriter out;
    if (!in.OpenRead(String(source.c_str())) || !out.Open(String(target.c_str())))
        return false;
    constexpr int CopyBlockBytes = 1 << 20;
    std::vector<char> block(CopyBlockBytes);
    for (;;)
    {
        // A block shorter than 1 MiB marks the end of the file. A file of 2.5 MiB takes three
        // reads, the last of 512 KiB; one of exactly 1 MiB takes a second read of 0 bytes, which
        // writes nothing and commits. Every failure returns before Commit.
        const int got = in.Read(block.data(), CopyBlockBytes);
        if (in.HasFailed() || (got > 0 && !out.Write(block.data(), static_cast<std::size_t>(got))))
            return false;
        if (got < CopyBlockBytes)
            return out.Commit();
    }
}

// Moves a source into the archive: deleted only once its copy is there with the same size.
bool Archive(const std::string& source, const std::string& copy)
{
    // A source that does not exist counts as archived, so a survey without a .qvnd file does not
    // fail here.
    if (!PathExists(source))
        return true;
    if (!CopyWhole(source, copy) || SizeOfFile(copy) != SizeOfFile(source))
        return false;
    return RemoveFile(source);
}

// The converter: where [FICHIERS] QvnConvert says, else in the program's
// Modules folder or the program folder (programs carry no extension here).
std::string FindConverter()
{
    std::string stored = ReadIniString("FICHIERS", "QvnConvert", "", QuorinIni(), 4096);
    // The candidates are tried in order, and a stored path that is missing or not executable does
    // not end the search. An empty result means that none of the three can be run.
    for (const std::string& candidate : {stored, Paths().programFolder + "/Modules/QvnConvert",
                                         Paths().programFolder + "/QvnConvert"})
        if (!candidate.empty() && access(NativePath(candidate).c_str(), X_OK) == 0 && PathExists(candidate))
            return candidate;
    return "";
}

// The newer-format survey D/N.qvnx becomes D/N.que through the converter;
// false when the opening stops.
bool ConvertNewerSurvey(SurveyDocument& doc)
{
    // The literals are split after \xE9 because a hex escape swallows every hex digit that
    // follows: written in one piece, the next "a" or "e" would become part of the character code.
    if (!AskYes("L'enqu\xEAte a \xE9t\xE9 r\xE9" "alis\xE9" "e avec Quorin V6. Convertir ?"))
        return false;
    std::string converter = FindConverter();
    if (converter.empty())
    {
        Warn("Convertisseur absent !");
        return false;
    }
    std::string source = doc.surveyFileName;
    std::string target = WithExtension(source, ".que");
    int process = StartProgram(converter, {source, target});
    if (process < 0)
        return false;
    // A converter that failed may leave a part of its output, or an older
    // N.que may lie there: only its success with N.que written goes on.
    const int exitCode = WaitForProgram(process);
    if (exitCode != 0 || !PathExists(target))
    {
        Warn("la conversion a \xE9\x63hou\xE9 !");
        return false;
    }
    fs::path folder = fs::path(source).parent_path();
    fs::path archive = folder / "Archives" / "v6";
    MakeFolders(archive.string());
    std::string name = fs::path(source).stem().string();
    // The .qvnd is moved only when the .qvnx was, so a failed first move leaves both sources
    // beside the new .que.
    bool archived = Archive(source, (archive / (name + ".qvnx")).string()) &&
                    Archive(WithExtension(source, ".qvnd"), (archive / (name + ".qvnd")).string());
    (void)archived; // a source whose copy failed stays where it was
    // From here the document names the .que, so the locking, the extension tests and the loading
    // in OpenSurvey all work on the converted survey.
    doc.surveyFileName = target;
    return true;
}

// Questions from a text: one per line that holds a word character.
bool HasWordCharacter(const std::string& line)
{
    // Bytes from 0xC0 up count too, so a line holding nothing but accented letters is kept, while
    // one of tabs, spaces or dashes is dropped.
    return std::any_of(line.begin(), line.end(),
                       [](unsigned char c) { return std::isalnum(c) || c >= 0xC0 || c == '_'; });
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    // Empty parts are kept: "a", two tabs and "b" give "a", "" and "b". Even an empty text gives
    // one part, so the caller may read the first field without a check.
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (;;)
    {
        std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            return parts;
        at = end + 1;
    }
}

int& OpeningStageRequest()
{
    // 0 stands for no request. RequestOpeningStage fills it, and it waits through closings and
    // failed openings until RestoreStage takes it.
    static int requested = 0;
    return requested;
}

void RestoreStage(SurveyDocument& doc)
{
    // A stage asked for from outside wins once; the survey takes its code, so
    // what reads the survey's stage (the question list of stage 10) follows it.
    // A stage asked for that differs from the stored one is a change of the survey, saved at its close.
    if (int requested = std::exchange(OpeningStageRequest(), 0); requested != 0)
    {
        // Compared before the assignment below, after which the two values would be equal and the
        // change would go unnoticed.
        doc.modified = doc.modified || doc.questionnaire.StadePanneau != requested;
        doc.questionnaire.StadePanneau = requested;
    }
    const int stage = doc.questionnaire.StadePanneau;
    // No side panel while the questionnaire is a question library.
    DocumentHooks* hooks = FindDocumentHooks();
    // A true result from ApplySidePanel ends the restoring, so the stage is switched below only
    // when the side panel did not settle it.
    const int panel = hooks && hooks->IsQuestionLibraryOpen() ? 0 : doc.questionnaire.Panneau;
    if (Services().ApplySidePanel(panel))
        return;
    // Stage 30 needs observations: a stored 30 with none opens in stage 20 instead. 11 is kept,
    // and any other code, such as 0, falls back to 10.
    if (stage == 20 || (stage == 30 && doc.observationCount <= 0))
        Services().SwitchToStage(20);
    else if (stage == 30)
        Services().SwitchToStage(30);
    else
        Services().SwitchToStage(stage == 11 ? 11 : 10);
}

// The weight question named in the survey's settings, when it is numeric.
void ApplySurveyWeighting(SurveyDocument& doc)
{
    // Nothing is switched off here: CloseSurvey, which runs before each opening, has set
    // weightQuestion to -1 and weightingOn to false, so a missing or non-numeric question leaves
    // the survey unweighted.
    const int q = FindQuestionByName(doc, ReadSurveySetting(doc, "weight"));
    if (IsNumericQuestion(doc, q))
    {
        doc.weightQuestion = q;
        doc.weightingOn = true;
    }
}

// Steps after the questionnaire was loaded: the answers and the stage.
bool PrepareOpenedSurvey(SurveyDocument& doc, int mode, const std::string& path)
{
    (void)LockSurvey(doc, true);
    doc.surveyName = fs::path(path).stem().string();
    Services().AddRecentFile(path);
    BuildStructureSignature(doc);
    // An empty answersFileName is the sign of a survey without answers, which the steps below,
    // OpenSurvey and CloseSurvey all test. The name is therefore kept only when the file exists.
    doc.answersFileName = WithExtension(path, ".rep");
    if (!PathExists(doc.answersFileName))
        doc.answersFileName.clear();
    RefreshSurveyState(doc);
    if (!doc.answersFileName.empty())
    {
        // A result of 0 refuses the whole opening. CloseSurvey then releases the lock and empties
        // the document, so the caller has only to return.
        if (CheckAnswersFile(doc, 127) == 0)
        {
            (void)CloseSurvey(doc);
            return false;
        }
        // An answers file without observations is deleted, and the survey goes on as a
        // questionnaire alone.
        if (doc.observationCount <= 0)
        {
            (void)RemoveFile(doc.answersFileName);
            doc.answersFileName.clear();
            doc.observationCount = 0;
        }
    }
    // Evaluated after the block above, which may just have cleared the name.
    bool answers = !doc.answersFileName.empty();
    if (answers && doc.textQuestionCount > 0)
    {
        // The .ouv is looked for only when there are answers and text questions. If it is missing
        // and the user accepts, the name is cleared again and the opening goes on; a refusal
        // closes the survey.
        doc.openAnswersFileName = WithExtension(path, ".ouv");
        if (PathExists(doc.openAnswersFileName))
            doc.openAnswersSize = SizeOfFile(doc.openAnswersFileName);
        else if (!AskYes("Attention ! le fichier contenant les r\xE9ponses aux questions ouvertes textes est "
                         "absent. Un fichier vide devra \xEAtre cr\xE9\xE9."))
        {
            (void)CloseSurvey(doc);
            return false;
        }
        else
            doc.openAnswersFileName.clear();
    }
    if (answers)
    {
        // The state is refreshed a second time because the first refresh ran before the
        // observations were prepared.
        PrepareObservations(doc);
        RefreshSurveyState(doc);
    }
    // OpenKeepStage leaves the stage alone, and also leaves a pending stage request unused for a
    // later opening.
    if (mode != OpenKeepStage)
        RestoreStage(doc);
    ApplySurveyWeighting(doc);
    return true;
}

// The DOS survey imported into a new survey, which is then opened in the analysis stage.
void OpenDosSurvey(SurveyDocument& doc, const std::string& chosen)
{
    if (!ImportDosSurvey(doc, chosen))
    {
        (void)CloseSurvey(doc);
        doc.surveyFileName.clear();
        return;
    }
    // Kept in a local because CloseSurvey clears the document's file name, and the imported survey
    // must be opened again by that name.
    std::string imported = doc.surveyFileName;
    Services().AddRecentFile(imported);
    // Unmarked so that CloseSurvey neither saves the imported document nor asks about it before it
    // is reopened from its file.
    doc.modified = false;
    (void)CloseSurvey(doc);
    doc.surveyFileName = imported;
    OpenSurvey(doc, OpenNamed);
    // Comes after the opening because it replaces the stage that RestoreStage chose.
    Services().SwitchToStage(30);
}

// Whether the file lies in the automatic-backup folder itself.
bool IsInBackupFolder(const std::string& path)
{
    const std::string backups = ResolveBackupFolder(CurrentSettings().backupsFolder);
    if (backups.empty())
        return false;
    std::error_code error;
    const fs::path own = fs::path(NativePath(path)).parent_path();
    // equivalent compares the folders themselves, so two spellings or a link to the same folder
    // match. A bare file name has an empty parent and is taken as the current folder. An error
    // gives false, and a file in a subfolder of the backups does not count.
    return fs::equivalent(fs::path(backups), own.empty() ? fs::path(".") : own, error);
}

// A backup is never opened in place: the user may work on a copy made
// elsewhere, which is then the open survey. False when the opening stops here.
bool OpenBackupThroughCopy(SurveyDocument& doc)
{
    if (!AskYes("Impossible d'ouvrir directement la sauvegarde automatique. Faire une copie ?"))
    {
        doc.surveyFileName.clear();
        return false;
    }
    // With no proposed name, SaveSurveyAs must ask for one, so the user decides where the copy
    // goes.
    ProposedSurveyName().clear();
    // With reopen set, SaveSurveyAs closes this document and opens the copy through a nested
    // OpenSurvey. That is why false is returned even after success: the outer opening must not go
    // on with the backup's path. On failure the name is cleared so that the document does not keep
    // pointing at the backup.
    if (!SaveSurveyAs(doc, static_cast<int>(SaveDialogKind::Questionnaire), true, CopyQuestionnaire | CopyAnswers,
                      false))
        doc.surveyFileName.clear();
    return false;
}

void DeleteLeftovers(const std::string& path)
{
    (void)RemoveFile(WithExtension(path, ".log"));
    // The second file is named ".hyp" alone, without the survey's name. It is sought beside the
    // survey first, and in the parent folder only when nothing was removed there.
    fs::path folder = fs::path(path).parent_path();
    if (!RemoveFile((folder / ".hyp").string()))
        (void)RemoveFile((folder.parent_path() / ".hyp").string());
}

} // namespace

std::string& ProposedSurveyName()
{
    // A name set here lets SaveSurveyAs skip its file chooser unless AskForName() is true. It is
    // cleared once a copy succeeds; a cancelled or failed one leaves it in place.
    static std::string name;
    return name;
}

std::string& LastSavedCopy()
{
    // Holds the final path, extension included, and is set before the copy is reopened, so it
    // stays valid even if the reopening is cancelled.
    static std::string copy;
    return copy;
}

bool& AskForName()
{
    // When true, SaveSurveyAs shows its chooser even for a proposed name, which then serves as the
    // starting suggestion.
    static bool ask = false;
    return ask;
}

// Each line holds tab-separated fields: variable, label, then categories. "Q1", "Colour", "Red",
// "Blue" gives a question of Type 1 with one answer at most and the categories "Red ; Blue"; "Q2",
// "Remarks" has no third field and becomes Type 6. The questions are added to those the document
// already holds.
void TextToQuestionnaire(SurveyDocument& doc, const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return;
    // Both line-end styles become line feeds. A CR LF pair then yields an empty line in between,
    // which HasWordCharacter drops.
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    for (const std::string& line : Split(text, '\n'))
    {
        if (!HasWordCharacter(line))
            continue;
        std::vector<std::string> fields = Split(line, '\t');
        (void)AppendQuestion(doc);
        // Fetched after the append, so that the last index is the new question.
        QuestionRecord& q = doc.Question(doc.QuestionCount() - 1);
        q.Variable.Set(fields[0].c_str());
        q.Libelle.Set(fields.size() > 1 ? fields[1].c_str() : "");
        if (fields.size() >= 3)
        {
            std::string categories;
            for (std::size_t k = 2; k < fields.size(); k++)
                categories += (k > 2 ? " ; " : "") + fields[k];
            q.Type = 1;
            q.MaxReponses = 1;
            q.NbModalites = NormalizeCategoryLabels(categories);
            q.Modalites.Set(categories.c_str());
        }
        else
        {
            q.Type = 6;
            q.NbLignes = std::max(q.NbLignes, 1);
        }
        // Comes last because it gets nothing but the record, whose type and categories must be set
        // by then.
        ComputeFieldWidth(q);
        doc.modified = true;
    }
}

// Closes the current survey, converts a newer format, checks the lock, sorts out backups and
// foreign file types, then takes the lock, loads and prepares. surveyOpen turns true only after
// loading and preparation have both succeeded. A text file ends earlier, as an unnamed
// questionnaire.
void OpenSurvey(SurveyDocument& doc, int mode)
{
    if (mode == OpenAsking)
    {
        std::string chosen;
        bool dos = false;
        // A cancelled choice returns before CloseSurvey, so the survey already open stays as it
        // is.
        if (!Services().ChooseSurveyToOpen(doc.surveyFolder, chosen, dos))
            return;
        if (!CloseSurvey(doc))
            return;
        doc.surveyFileName = chosen;
        if (dos)
        {
            OpenDosSurvey(doc, chosen);
            return;
        }
    }
    else
    {
        if (doc.surveyFileName.empty())
            return;
        // Here the document already names the survey to open. The name is saved first because
        // CloseSurvey clears it.
        std::string keep = doc.surveyFileName;
        if (!CloseSurvey(doc))
            return;
        doc.surveyFileName = keep;
        doc.surveyName = fs::path(keep).stem().string();
    }
    if (LowerExtension(doc.surveyFileName) == "qvnx" && !ConvertNewerSurvey(doc))
    {
        doc.surveyFileName.clear();
        return;
    }
    std::string path = doc.surveyFileName;
    // Reset before the check below, which sets it again when the user takes over another program's
    // lock.
    doc.lockOverridden = false;
    // This first call only checks and asks. It writes no lock file, so a text or unsuitable file
    // rejected further down gets no .lck beside it.
    if (!LockSurvey(doc, false))
        return;
    if (IsInBackupFolder(path) && !OpenBackupThroughCopy(doc))
        return;
    std::string kind = LowerExtension(path);
    if (kind == "txt")
    {
        if (!AskYes("Interpr\xE9ter ce fichier au format texte comme un questionnaire ?"))
            return;
        // The questionnaire made from the text has no file of its own, and it is marked as
        // modified so that CloseSurvey offers to save it.
        doc.surveyFileName.clear();
        TextToQuestionnaire(doc, path);
        doc.modified = true;
        Services().SwitchToStage(10);
        return;
    }
    if (kind == "rep" || kind == "ouv" || kind == "tri")
    {
        std::string x = fs::path(path).stem().string();
        std::string text = "Les fichiers " + x + ".rep, " + x + ".ouv, " + x +
                           ".tri contiennent les r\xE9ponses , les textes et les r\xE9sultats de l'enqu\xEAte " + x +
                           ". Ils ne peuvent pas \xEAtre ouverts par la commande Ouvrir.... \rUtiliser la commande "
                           "Exporter.";
        ShowShellMessage(0, text.c_str(), {});
        doc.surveyFileName.clear();
        return;
    }
    if (kind != "que" && kind != "bib" && !kind.empty())
    {
        ShowShellMessage(0, "Impossible d'ouvrir ce fichier avec Le Quorin.", {});
        doc.surveyFileName.clear();
        Services().SwitchToStage(-1);
        return;
    }
    doc.surveyFolder = fs::path(path).parent_path().string();
    // The lock is taken before opening settles what a save cut short left:
    // a live program's save under way is never taken for a killed one. A
    // program that took the lock since the check above keeps it.
    if (!LockSurvey(doc, true))
        return;
    // A failed load still goes through CloseSurvey, which gives back the lock taken just above.
    if (!LoadSurvey(doc, path))
    {
        (void)CloseSurvey(doc);
        return;
    }
    // Its failure paths have already closed the survey, so nothing is left to undo here.
    if (!PrepareOpenedSurvey(doc, mode, path))
        return;
    if (doc.byteSwapped)
        (void)ConvertByteOrder(doc);
    // Taken after preparation and byte-order conversion, so that CloseSurvey sees only later
    // changes as a difference and leaves an untouched answers file unwritten.
    doc.answersHeaderAtOpening = doc.answersFileName.empty() ? std::string() : RewrittenAnswersHeader(doc);
    doc.surveyOpen = true;
    // The side panel shown while the survey opened shows its figures now, not after the next stage click.
    FillShellSurveyFacts(doc);
    if (SidePanel().window != nullptr && platform::IsWindowVisible(SidePanel().window))
        ShowSidePanel(true);
    DeleteLeftovers(path);
}

// Returns 0 only when the user cancels the save question, and at that point nothing has been
// closed or cleared. Callers must stop on 0 before they replace the document's file name.
int CloseSurvey(SurveyDocument& doc)
{
    if (doc.modified && !doc.questions.empty())
    {
        // A survey with observations is saved without a question; the user is asked only about a
        // questionnaire that has none.
        if (doc.observationCount > 0)
            (void)SaveSurvey(doc);
        // The program is being ended: nobody answers, and a question would
        // hold its end; what the user has not saved is not saved.
        else if (!platform::IsTerminationRequested())
        {
            int answer =
                Services().AskYesNoCancel("Voulez-vous sauvegarder les modifications apport\xE9" "es au questionnaire ?");
            // Below 0 is cancel, 0 is no and above 0 is yes; a no goes on and drops the changes.
            if (answer < 0)
                return 0;
            if (answer > 0)
                (void)SaveSurvey(doc);
        }
    }
    // The text workshop reads the survey's answers and writes its lexicon file
    // beside the questionnaire: it closes while both are still there.
    if (SurveyViews* views = Service<SurveyViews>::Find(); views && views->IsViewOpen(ViewKind::TextWorkshop))
        views->CloseView(ViewKind::TextWorkshop);
    doc.weightQuestion = -1;
    doc.weightingOn = false;
    // A question library closed is the one the next copies enrich.
    if (doc.surveyOpen && IsLibraryFile(doc.surveyFileName, doc.observationCount))
        CurrentSettings().libraryFile = doc.surveyFileName;
    doc.studyPublication = -1;
    doc.studyPage.clear();
    // Must run while surveyFileName is still set, since the path of the .lck file is derived from
    // it.
    UnlockSurvey(doc);
    // Looked up with Find because closing must also work without the service; the header check and
    // the stage switch are then skipped.
    SurveyOpeningServices* services = Service<SurveyOpeningServices>::Find();
    // Only a header that changed since the opening is written back.
    if (!doc.answersFileName.empty() && doc.observationCount > 0 && services && services->CurrentStage() >= 0 &&
        RewrittenAnswersHeader(doc) != doc.answersHeaderAtOpening)
        (void)WriteAnswersHeader(doc);
    if (services)
        services->SwitchToStage(-1);
    // The emptying starts here, after the steps above that still read the file names, the
    // observation count and the header at opening.
    FreeQuestions(doc);
    doc.questionnaire.Clear();
    doc.surveyFileName.clear();
    doc.answersFileName.clear();
    doc.openAnswersFileName.clear();
    doc.recordSize = 0;
    doc.textReserve = 0;
    doc.openAnswersSize = 0;
    doc.observationCount = 0;
    doc.selection.selectedCount = 0;
    doc.selection.currentStratum = 0;
    doc.selection.strata.clear();
    doc.slotCount = 0;
    doc.textQuestionCount = 0;
    doc.modified = false;
    doc.upgradedOnOpening = false;
    doc.answersHeaderAtOpening.clear();
    doc.deletedCount = 0;
    doc.lastWriteTime = 0;
    doc.surveyOpen = false;
    doc.byteSwapped = false;
    ReleaseObservationArrays(doc);
    DropOpenAnswersCache(doc);
    DropAnswerPage(doc);
    // Told last, when the document is already empty.
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->SurveyClosed();
    return 1;
}

// Copies the files on disk, not the document in memory, so unsaved changes are not in the copy.
// Returns 1 when the copy is made and, if asked for, the reopening was started; 0 stands for a
// cancelled question, a refused target or a failed copy.
int SaveSurveyAs(SurveyDocument& doc, int kind, bool reopen, int flags, bool asFolder)
{
    static int unnamed = 0;
    std::string target = ProposedSurveyName();
    bool proposed = !target.empty();
    if (!proposed)
    {
        // The number grows only with successful copies: for "N.que" the first suggestion is
        // "N1.que", and it stays so until a copy is made. The counter is shared by all surveys of
        // the session.
        target = fs::path(doc.surveyFileName).stem().string() + std::to_string(unnamed + 1);
        if ((flags & CopyQuestionnaire) && !asFolder)
            target += ".que";
    }
    bool replaceConfirmed = false;
    if (AskForName() || !proposed)
    {
        SaveChoice choice;
        std::string folder = fs::path(target).has_parent_path() ? fs::path(target).parent_path().string()
                                                                 : doc.surveyFolder;
        if (!Services().ChooseSaveName(static_cast<SaveDialogKind>(kind), folder, target, choice) ||
            choice.path.empty())
            return 0;
        target = choice.path;
        replaceConfirmed = choice.replaceConfirmed;
    }
    std::error_code ignored;
    // weakly_canonical also accepts a target that does not exist yet, and resolves links and ".."
    // so that another spelling of the open survey's path is still recognised.
    if (fs::weakly_canonical(NativePath(target), ignored) == fs::weakly_canonical(NativePath(doc.surveyFileName), ignored))
    {
        ShowShellMessage(0, "Impossible d'enregistrer une copie d'une enqu\xEAte sous le m\xEAme nom.", {});
        return 0;
    }
    long long needed = (flags & CopyQuestionnaire) ? SizeOfFile(doc.surveyFileName) : 0;
    // max keeps a negative size from lowering the total needed.
    if (flags & CopyAnswers)
        needed += std::max(0LL, SizeOfFile(doc.answersFileName)) + std::max(0LL, SizeOfFile(doc.openAnswersFileName));
    // Without a freeSpace function the room is taken as 2^62 bytes, so the test below lets the
    // copy through.
    long long room = doc.freeSpace ? doc.freeSpace(target) : (1LL << 62);
    if (room < needed)
    {
        ShowShellMessage(0, "Il n'y a plus de place sur le disque.", {});
        return 0;
    }
    // As a folder, "D/N" creates D/N and becomes "D/N/N.que". Otherwise ".que" is appended, not
    // substituted: "D/N.txt" becomes "D/N.txt.que".
    std::string extension = LowerExtension(target);
    if (extension != "que" && extension != "bib")
    {
        if (asFolder)
        {
            MakeFolders(target);
            target = (fs::path(target) / (fs::path(target).filename().string() + ".que")).string();
        }
        else
            target += ".que";
    }
    // Checked on the final name. Answers left there would belong to another questionnaire, so they
    // are removed below, after a question unless the chooser already confirmed the replacement.
    bool targetHasAnswers = PathExists(WithExtension(target, ".rep")) || PathExists(WithExtension(target, ".ouv"));
    if (!(flags & CopyAnswers) && targetHasAnswers && !replaceConfirmed &&
        !AskYes("Des fichiers de r\xE9ponses existent sous ce nom. Les supprimer ?"))
        return 0;
    // The questionnaire is copied whatever the flags are; CopyQuestionnaire decides on its
    // companion files. A failure here comes before any old answers file is removed.
    if (!CopyWhole(doc.surveyFileName, target))
        return 0;
    if (flags & CopyQuestionnaire)
        for (const char* companion : {"v50", "hyp", "tc"})
            (void)CopyWithExtension(doc.surveyFileName, target, companion);
    if (flags & CopyStudyDocuments)
        CopyStudyFiles(doc.surveyFileName, target);
    if (flags & CopyAnswers)
    {
        for (const char* companion : {".rep", ".ouv"})
            if (PathExists(WithExtension(doc.surveyFileName, companion)) &&
                !CopyWhole(WithExtension(doc.surveyFileName, companion), WithExtension(target, companion)))
                return 0;
    }
    else
    {
        (void)RemoveFile(WithExtension(target, ".rep"));
        (void)RemoveFile(WithExtension(target, ".ouv"));
    }
    unnamed++;
    ProposedSurveyName().clear();
    LastSavedCopy() = target;
    if (!reopen)
        return 1;
    Services().AddRecentFile(target);
    // If the user cancels here the result is 0, but the finished copy stays on disk and
    // LastSavedCopy() names it.
    if (!CloseSurvey(doc))
        return 0;
    doc.surveyFileName = target;
    OpenSurvey(doc, OpenNamed);
    return 1;
}

int SaveCurrentStratum(SurveyDocument& doc)
{
    // Recorded before the copy, because reopening goes through CloseSurvey, which resets the
    // selection.
    std::vector<bool> outside(static_cast<std::size_t>(std::max(doc.observationCount, 0)));
    for (int i = 0; i < doc.observationCount; i++)
        outside[static_cast<std::size_t>(i)] = !IsObservationSelected(doc, i);
    if (!SaveSurveyAs(doc, 5, true, CopyQuestionnaire | CopyAnswers, false))
        return 0;
    // From here the document is the reopened copy. The flags go by position, so they may be
    // applied only if its answers are loaded and its count matches.
    if (!doc.answersLoaded || static_cast<int>(outside.size()) != doc.observationCount)
        return 0;
    for (int i = 0; i < doc.observationCount; i++)
        if (outside[static_cast<std::size_t>(i)])
        {
            // With 100 observations of which 40 are selected, 60 are marked here and removed by
            // CompactAnswers. This works on the copy; the original survey keeps all 100.
            doc.deletedFlags[static_cast<std::size_t>(i)] = 1;
            doc.deletedCount++;
        }
    return CompactAnswers(doc) ? 1 : 0;
}

void RequestOpeningStage(int stage)
{
    // Other codes are ignored and leave an earlier request standing.
    if (stage == 10 || stage == 11 || stage == 20 || stage == 30)
        OpeningStageRequest() = stage;
}

std::string ReadSurveySetting(const SurveyDocument& doc, const char* key)
{
    if (doc.surveyFileName.empty())
        return std::string();
    // The settings lie in the .v50 file beside the survey, one of the companions that SaveSurveyAs
    // copies along.
    return platform::IniFile::ReadString(NativePath(WithExtension(doc.surveyFileName, ".v50")), "quorin", key, "");
}

int HasStudyPublication(SurveyDocument& doc)
{
    // The answer is kept per survey: -1 means not looked up yet, which CloseSurvey restores, and 0
    // or 1 is returned without touching the disk again.
    if (doc.studyPublication >= 0)
        return doc.studyPublication;
    // Set before the search so that both exits without a page also remember the result.
    doc.studyPublication = 0;
    const std::string study = ReadStudyValue(doc, "Etude", "study");
    if (study.empty())
        return 0;
    const std::string folder = FolderOf(doc.surveyFileName);
    // The study's own page, then the two usual names of a published page.
    const std::string candidates[] = {study + ".htm", "publication.htm", FrenchText("publicação.htm")};
    // The first page that exists wins, so the study's own page goes before the usual names.
    // Without a folder the name is used as a relative path.
    for (const std::string& name : candidates)
    {
        const std::string page = folder.empty() ? name : folder + "/" + name;
        if (PathExists(page))
        {
            doc.studyPage = page;
            doc.studyPublication = 1;
            return 1;
        }
    }
    return 0;
}

} // namespace quorin
