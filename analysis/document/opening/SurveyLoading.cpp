// Loading the questionnaire into the open survey and saving it back.
#include "analysis/document/opening/SurveyOpening.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/entry/EntryLayout.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"
#include "core/Service.h"
#include "core/que/QueCodec.h"
#include "core/ProgramVersion.h"
#include "core/io/FileSystem.h"
#include "platform/win/WinConstants.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/LockFileRoutines.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace quorin
{

namespace
{

// Brings a questionnaire file into the open SurveyDocument and writes it back. LoadSurveyLocked
// takes the lock and calls LoadSurvey, which reads a QuestionnaireDescription, checks the
// password, has DescriptionToSurvey fill the document, and then brings names, language,
// instructions and line ends to the form the program works with. SaveSurvey goes the other way: it
// prepares the questions, lends them to a description through SurveyToDescription, and writes the
// file unless it already holds the same content. Both directions share values kept in the
// document: loadedVariable, to find renamed variables, and historyAsRead, to compare with the
// file.
constexpr const char* AutomaticNames[] = {"Basic", "Compteur", "Cl\xE9", "DateSaisie", "DateEnreg",
                                          "DateModif", "Identique", "Identit\xE9", "TempsSaisie"};
// Parallel to AutomaticNames and in the same order; an automatic kind is the place in both tables
// plus one, and 0 means none. "Compteur" is at place 1, so it is kind 2 and gets the entry bit. A
// name added to one table needs its value in the other, and the count of 9 in the loops must
// follow.
constexpr bool FilledDuringEntry[] = {false, true, true, true, false, false, false, true, true};

// Set while the instruction is the user's own; where it is clear, SaveSurvey replaces the
// instruction with the automatic one.
constexpr int UserInstructionBit = 128;
constexpr int AutomaticBit = 256;
constexpr int AutomaticSavedBit = 32768;
constexpr int AutomaticEntryBit = 65536;

// The header items (everything but the question table), copied from an
// lvalue and moved from an rvalue.
template <class From> void TransferItems(From&& from, QuestionnaireDescription& to)
{
    // Each std::forward names a single member, so an rvalue source loses just the lists moved this
    // way. The plain items are copied in both cases and can still be read from the source
    // afterwards, which DescriptionToSurvey does with Version.
    to.Style = from.Style;
    to.Traductions = std::forward<From>(from).Traductions;
    to.Pwd = from.Pwd;
    to.Langue = from.Langue;
    to.Titre = from.Titre;
    to.Commentaire = from.Commentaire;
    to.Periode = from.Periode;
    to.Organisme = from.Organisme;
    to.Panneau = from.Panneau;
    to.StadePanneau = from.StadePanneau;
    to.TypeEnquete = from.TypeEnquete;
    to.Version = from.Version;
    to.Historique = from.Historique;
    to.Complement = std::forward<From>(from).Complement;
    to.IdSuivant = from.IdSuivant;
    to.plans = std::forward<From>(from).plans;
    to.crossTables = std::forward<From>(from).crossTables;
    to.analyses = std::forward<From>(from).analyses;
    to.jumps = std::forward<From>(from).jumps;
    to.samples = std::forward<From>(from).samples;
    to.groups = std::forward<From>(from).groups;
    to.parts = std::forward<From>(from).parts;
    to.RenvoisActifs = from.RenvoisActifs;
    to.ControlesActifs = from.ControlesActifs;
    to.GroupesActifs = from.GroupesActifs;
    to.filePath = from.filePath;
    to.observationCount = from.observationCount;
}

// Turns a lone CR, a lone LF and a CR LF pair each into one CR LF: "a\nb\r\nc" becomes
// "a\r\nb\r\nc". Text already in that form comes out unchanged, so it can be applied at every
// opening.
std::string ToCrLf(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        char c = text[i];
        if (c == '\r' || c == '\n')
        {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                i++;
        }
        else
            out += c;
    }
    return out;
}

// Finds instructions that contain one of the automatic sentences anywhere in their text. The
// accents are single bytes in the code page of the stored texts, so a change of this source's
// encoding must leave the escapes alone.
bool HoldsOldAutomaticInstruction(const char* instruction)
{
    static const char* const Texts[] = {"Vous pouvez cocher plusieurs cases", "La r\xE9ponse doit \xEAtre",
                                        "La question n'est pertinente que si", "La r\xE9ponse est obligatoire."};
    for (const char* text : Texts)
        if (std::strstr(instruction, text))
            return true;
    return false;
}

void ReadAutomaticKinds(SurveyDocument& doc)
{
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        QuestionRecord& q = doc.Question(i);
        std::string name = q.VariableAutomatique.Get();
        doc.Runtime(i).automaticKind = 0;
        // A name that is empty or all spaces means an ordinary question, whatever its attribute
        // bit says.
        if (name.find_first_not_of(' ') == std::string::npos)
        {
            q.Attributs &= ~AutomaticBit;
            continue;
        }
        q.Attributs |= AutomaticBit;
        // The comparison is exact. A name not in the table leaves the kind at 0 with the automatic
        // bit set, and WriteAutomaticKinds then keeps that name as it was read.
        for (int k = 0; k < 9; k++)
            if (name == AutomaticNames[k])
                doc.Runtime(i).automaticKind = k + 1;
    }
}

void WriteAutomaticKinds(SurveyDocument& doc)
{
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        QuestionRecord& q = doc.Question(i);
        // Both bits are worked out anew at each save, so that a question whose kind changed does
        // not keep the entry bit of its old one.
        q.Attributs &= ~(AutomaticSavedBit | AutomaticEntryBit);
        int kind = doc.Runtime(i).automaticKind;
        if (!(q.Attributs & AutomaticBit))
        {
            q.VariableAutomatique.Clear();
            continue;
        }
        q.Attributs |= AutomaticSavedBit;
        if (kind >= 1 && kind <= 9)
        {
            q.VariableAutomatique.Set(AutomaticNames[kind - 1]);
            if (FilledDuringEntry[kind - 1])
                q.Attributs |= AutomaticEntryBit;
        }
    }
}

void AddHistoryLine(SurveyDocument& doc)
{
    SurveyOpeningServices* services = Service<SurveyOpeningServices>::Find();
    std::string user = services ? services->UserName() : "";
    std::string line = std::string(ProgramVersionText) + "(" + user + ")";
    std::string history = doc.questionnaire.Historique.Get();
    // Each pair of version and user is noted once, so opening a survey again with the same program
    // leaves its history alone.
    if (history.find(line) != std::string::npos)
        return;
    // A history longer than 230 characters starts again with the new line alone; one of exactly
    // 230 is still extended. The cut at 510 then limits what a very long user name can add.
    if (history.size() > 230)
        history.clear();
    history += line + ";";
    doc.questionnaire.Historique.Set(history.substr(0, 510).c_str());
}

// Takes the present names as the starting point from which RenameVariablesInStudy later recognises
// a rename.
void MarkLoadedNames(SurveyDocument& doc)
{
    for (int i = 0; i < doc.QuestionCount(); i++)
        doc.Runtime(i).loadedVariable = doc.Question(i).Variable.Get();
}

void ShowReadError(int error, const std::string& path)
{
    // An error without a text of its own is passed over in silence.
    if (const char* text = SurveyFileErrorText(error))
        ShowShellMessage(0, (std::string(text) + "\r\n" + path).c_str(), {}, MessageIcon::Warning);
}

// Replaces every occurrence; gives the count.
int ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    int count = 0;
    // The search goes on after the inserted text, so a replacement that contains the text sought
    // is not replaced again. The text sought must not be empty, since an empty one is found at
    // every place and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
        count++;
    }
    return count;
}

} // namespace

// Looks for a ".hyp" file with the survey's path and name. path is filled in even when the answer
// is false.
bool FindStudyFile(const SurveyDocument& doc, std::string& path)
{
    path = WithExtension(doc.surveyFileName, ".hyp");
    return !doc.surveyFileName.empty() && PathExists(path);
}

// Looks for a "key=value" line first and for a "<tag>" element after that. "Compatible=1" and
// "<Compatible>1</Compatible>" both give "1". A missing file, a missing key and an empty value all
// give "", so a caller cannot tell them apart.
std::string ReadStudyValue(const SurveyDocument& doc, const char* key, const char* tag)
{
    std::string path;
    std::string text;
    if (!FindStudyFile(doc, path) || !ReadWholeFile(path, text))
        return "";
    std::string keyed = std::string(key) + "=";
    for (std::size_t at = text.find(keyed); at != std::string::npos; at = text.find(keyed, at + 1))
    {
        // The key must begin the text or follow a line break or a blank, so that the end of a
        // longer key, as in "OldCompatible=", is not taken for it.
        if (at != 0 && text[at - 1] != '\n' && text[at - 1] != '\r' && text[at - 1] != ' ' && text[at - 1] != '\t')
            continue;
        std::size_t start = at + keyed.size();
        std::size_t end = text.find_first_of("\r\n", start);
        return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    std::string open = std::string("<") + tag + ">";
    std::size_t at = text.find(open);
    if (at == std::string::npos)
        return "";
    std::size_t start = at + open.size();
    std::size_t end = text.find('<', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

namespace
{

// The lock an opening took for the survey it reads outlives the close of what
// the document held before: the answers are settled and read under it.
struct KeptLock
{
    bool written = false;
    lock_file::Identity identity;
    std::unique_ptr<lock_file::Holder> holder;

    KeptLock(SurveyDocument& doc, const std::string& path)
    {
        // A document that names another file has no lock for the survey being read; its own lock
        // is left in place for CloseSurvey.
        if (doc.surveyFileName != path)
            return;
        written = doc.lockWritten;
        identity = doc.lockIdentity;
        holder = std::move(doc.lockHolder);
        // With the flag cleared and the holder moved out, the document no longer presents the lock
        // as its own while CloseSurvey runs.
        doc.lockWritten = false;
    }
    void PutBack(SurveyDocument& doc)
    {
        if (!written)
            return;
        doc.lockWritten = true;
        doc.lockIdentity = identity;
        doc.lockHolder = std::move(holder);
    }
};

} // namespace

// Replaces what the document holds with the description, whose lists are moved out and must not be
// used afterwards. Gives 0 when the close is refused, with the document not yet filled, or when
// the answers file is refused, with the questions already in place.
int DescriptionToSurvey(SurveyDocument& doc, QuestionnaireDescription& d, const DescriptionLayout& layout)
{
    KeptLock lock(doc, d.filePath.GetText());
    const bool closed = CloseSurvey(doc) != 0;
    // Put back before the result is tested, so that a refused close does not cost the document its
    // lock.
    lock.PutBack(doc);
    if (!closed)
        return 0;
    std::string path = d.filePath.GetText();
    TransferItems(std::move(d), doc.questionnaire);
    // The document keeps its questions in doc.questions; the list in the header is filled neither
    // here nor on saving.
    doc.questionnaire.questions.clear();
    // The file's strata are the strata the program works with; they go back
    // to the file from there at each save.
    for (FilterRecord& stratum : doc.questionnaire.samples)
        doc.selection.strata.push_back(std::make_unique<FilterRecord>(std::move(stratum)));
    doc.questionnaire.samples.clear();
    doc.version = d.Version;
    doc.byteSwapped = layout.byteSwapped;
    doc.surveyFileName = path;
    for (std::size_t i = 0; i < d.questions.size(); i++)
    {
        if (!d.questions[i])
            continue;
        auto record = InitQuestion();
        CopyQuestion(*d.questions[i], *record);
        record->Id = d.questions[i]->Id;
        // The index is the place in the document and not in the file, since empty slots are
        // skipped: with slots 0 and 2 filled, slot 2 becomes question 1. formatKinds still goes by
        // the slot, hence the use of i below.
        record->index = doc.QuestionCount();
        QuestionRuntime runtime;
        runtime.dateFormatKind = i < layout.formatKinds.size() ? layout.formatKinds[i] : 0;
        // Types 1, 2, 3 and 5 have their category lists normalised and counted again.
        // NormalFormOnDisk uses the same test, and the two must stay alike or an unchanged survey
        // would look changed at its next save.
        if (record->Type >= 1 && record->Type <= 5 && record->Type != 4)
        {
            std::string text = record->Modalites.Get();
            if (!text.empty())
            {
                record->NbModalites = NormalizeCategoryLabels(text);
                record->Modalites.Set(text.c_str());
            }
        }
        // Questions and runtime grow together, because Question(i) and Runtime(i) must speak of
        // the same question.
        doc.questions.push_back(std::move(record));
        doc.runtime.push_back(std::move(runtime));
    }
    doc.answersFileName = layout.answersPath;
    doc.openAnswersFileName = layout.openAnswersPath;
    RefreshSurveyState(doc);
    // A survey without an answers file is complete at this point. Otherwise the file is checked
    // before the hooks and PrepareObservations work on the answers.
    if (!doc.answersFileName.empty())
    {
        if (CheckAnswersFile(doc, 127) == 0)
            return 0;
        if (DocumentHooks* hooks = FindDocumentHooks())
            hooks->RectifyAnswers(doc);
        PrepareObservations(doc);
    }
    return 1;
}

void SurveyToDescription(SurveyDocument& doc, QuestionnaireDescription& d)
{
    TransferItems(doc.questionnaire, d);
    // The list copied from the header is replaced, as the strata in use live in doc.selection;
    // empty places there are left out.
    d.samples.clear();
    for (const auto& stratum : doc.selection.strata)
        if (stratum)
            d.samples.push_back(*stratum);
    d.filePath = String(doc.surveyFileName.c_str());
    d.observationCount = doc.observationCount;
    d.ReleaseQuestions();
    // The records stay the document's own and are merely lent, so the description must not outlive
    // them or free them.
    d.ownsQuestionRecords = false;
    for (auto& q : doc.questions)
        d.questions.push_back(q.get());
}

int LoadSurveyLocked(SurveyDocument& doc, const std::string& path)
{
    // Set before locking, since LockSurvey is given just the document, and KeptLock later
    // recognises the lock by this name matching the path read.
    doc.surveyFileName = path;
    // Held by a live program: read as it stands, what that program keeps
    // aside being its own to settle.
    doc.lockOverridden = IsSurveyHeldElsewhere(path);
    if (!doc.lockOverridden && !LockSurvey(doc, true))
        return 0;
    if (LoadSurvey(doc, path) == 1)
        return 1;
    // A failed load gives the lock back, whether the cause was the password, the reading, the
    // close or the answers.
    UnlockSurvey(doc);
    return 0;
}

int LoadSurvey(SurveyDocument& doc, const std::string& path)
{
    QuestionnaireDescription d;
    d.filePath = String(path.c_str());
    DescriptionLayout layout;
    if (!doc.lockOverridden)
    {
        (void)SettleKeptQuestionnaire(path);
        // What saves killed before their commit left beside the files (a
        // live writer's file stays).
        answer_set::RemoveKilledSavesLeftovers(File(path.c_str()));
    }
    int error = ReadSurveyFile(d, 0, layout);
    std::string name = std::filesystem::path(path).stem().string();
    std::string stored = d.Pwd.Get();
    std::string upgraded;
    // Checked before the read error is reported, so a refused password ends the load without
    // showing that message.
    if (!VerifySurveyPassword(stored, name, &upgraded))
        return 0;
    if (error != SurveyFileRead)
    {
        ShowReadError(error, path);
        return 0;
    }
    if (!DescriptionToSurvey(doc, d, layout))
        return 0;
    // An older stored form gives way to a hash at the next save.
    if (!upgraded.empty())
    {
        // Has to follow DescriptionToSurvey, which overwrites the whole header with what the file
        // held.
        doc.questionnaire.Pwd.Set(upgraded.c_str());
        doc.upgradedOnOpening = true;
    }
    ReadAutomaticKinds(doc);
    // Made unique before the names are marked as loaded, so a name adjusted here does not count as
    // a rename by the user at the next save.
    for (int i = 0; i < doc.QuestionCount(); i++)
        MakeQuestionNameUnique(doc, doc.Question(i));
    MarkLoadedNames(doc);
    // Taken before the new line is added: HoldsTheSameQuestionnaire compares with this text, so
    // that opening a survey does not by itself make it differ from its file.
    doc.historyAsRead = doc.questionnaire.Historique.Get();
    AddHistoryLine(doc);
    // A decimal question stored with 0 decimals is given 2.
    for (int i = 0; i < doc.QuestionCount(); i++)
        if (IsDecimalNumericQuestion(doc, i) && doc.Question(i).NbDecimales == 0)
            doc.Question(i).NbDecimales = 2;
    std::string code = doc.questionnaire.Langue.Get();
    // A language code has one or two characters; anything else gives way to the language of the
    // screens, and the survey is marked as upgraded.
    if (code.empty() || code.size() > 2)
    {
        doc.questionnaire.Langue.Set(ScreenLanguageCode().c_str());
        doc.upgradedOnOpening = true;
    }
    FollowQuestionnaireLanguage(doc.questionnaire.Langue.Get());
    // Ctrl+Shift held while a survey opens asks to remove its analyses.
    if (IsKeyDown(static_cast<int>(platform::VK_CONTROL)) && IsKeyDown(static_cast<int>(platform::VK_SHIFT)))
        (void)ClearAnalyses(doc, true);
    (void)HasStudyPublication(doc);
    if (ReadStudyValue(doc, "Compatible", "Compatible").empty())
        doc.upgradedOnOpening = true;
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        QuestionRecord& q = doc.Question(i);
        // The hidden mark does not survive an opening, whatever the file said. The comparison
        // below must pass the same 15 as SaveSurvey does, or automatic instructions would be taken
        // for the user's.
        q.Cachee = 0;
        // An instruction that is only the automatic one is no instruction of the user's.
        if ((q.Attributs & UserInstructionBit) && BuildQuestionInstructions(doc, i, 15) == q.Consigne.Get())
            q.Attributs &= ~UserInstructionBit;
        // Surveys of versions below 5105 may hold automatic instructions in older wording, which
        // no longer equals the text built today; they are recognised by their sentences.
        if (doc.version < 5105 && HoldsOldAutomaticInstruction(q.Consigne.Get()))
            q.Attributs &= ~UserInstructionBit;
        q.Libelle.Set(ToCrLf(q.Libelle.Get()).c_str());
        for (LanguageEntry& entry : q.Traductions)
            if (entry.texts[SlotLabel])
                entry.texts[SlotLabel] = String(ToCrLf(entry.texts[SlotLabel]->GetText()).c_str());
    }
    return 1;
}

void AssignIdentifiers(SurveyDocument& doc)
{
    // A reference, so the counter advances in the questionnaire and is saved with it, and later
    // questions do not take numbers already handed out.
    int& next = doc.questionnaire.IdSuivant;
    if (next == 0)
        next = 128;
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        int id = doc.Question(i).Id;
        bool used = false;
        // Looks at earlier questions alone, so the first holder of a number keeps it and the later
        // one gets a new one. With the counter at 0, the numbers 5, 0, 5 become 5, 128, 129 and
        // the counter ends at 130.
        for (int j = 0; j < i && !used; j++)
            used = doc.Question(j).Id == id;
        if (id == 0 || used)
            doc.Question(i).Id = next++;
    }
}

namespace
{

// The questionnaire a file holds, in the form this program writes: its
// category lists normalised as an opening normalises them. Empty when it
// cannot be read.
std::string NormalFormOnDisk(const SurveyDocument& doc)
{
    QuestionnaireDescription disk;
    disk.filePath = String(doc.surveyFileName.c_str());
    DescriptionLayout layout;
    if (ReadSurveyFile(disk, 0, layout) != SurveyFileRead)
        return "";
    for (QuestionRecord* q : disk.questions)
        if (q != nullptr && q->Type >= 1 && q->Type <= 5 && q->Type != 4 && !q->Modalites.IsEmpty())
        {
            std::string text = q->Modalites.Get();
            q->NbModalites = NormalizeCategoryLabels(text);
            q->Modalites.Set(text.c_str());
        }
    // Written again with the same routine that HoldsTheSameQuestionnaire uses for the document, so
    // that the two can be compared byte for byte.
    return WriteQuestionnaireDescriptionBytes(disk);
}

// Whether the file already holds what a save would write but for this
// opening's history line and the form of its category lists (the main
// program writes them without the closing " ;"): a save of a survey nobody
// changed leaves its file as it was, byte for byte.
bool HoldsTheSameQuestionnaire(const SurveyDocument& doc, QuestionnaireDescription& d)
{
    const OlderSaveFlags& flags = doc.saveFlags;
    // A save in an older form, or to a file that does not exist, is written without any
    // comparison.
    if (flags.firstOlderForm || flags.secondOlderForm || !PathExists(doc.surveyFileName))
        return false;
    // The version and the history are swapped in the description for the comparison and put back
    // after it, because WriteSurveyFile may get the same description next.
    const int savedVersion = d.Version;
    const String savedHistory = d.Historique.ToString();
    d.Version = SurveyFileVersion(d, flags, ProgramVersionNumber());
    d.Historique.Set(doc.historyAsRead.c_str());
    const std::string written = WriteQuestionnaireDescriptionBytes(d);
    d.Version = savedVersion;
    d.Historique.Set(savedHistory);
    const std::string onDisk = NormalFormOnDisk(doc);
    // A file that could not be read gives an empty form and counts as different, so the save goes
    // ahead.
    return !onDisk.empty() && written == onDisk;
}

} // namespace

bool ChooseSurveyFileName(SurveyDocument& doc)
{
    // Lasts as long as the program runs and rises with each name chosen, so a cancelled dialog
    // offers the same "Enquete" number again.
    static int unnamed = 0;
    std::string title = doc.questionnaire.Titre.Get();
    // Cut at the first character not wanted in a file name, then to 15 characters: "Budget:
    // clients" gives "Budget", and "Customer satisfaction" gives "Customer satisf".
    std::string proposed = title.substr(0, title.find_first_of(".:/\\*?\"<>|")).substr(0, 15);
    if (proposed.empty())
        proposed = "Enquete" + std::to_string(unnamed + 1);
    SaveChoice choice;
    if (!Service<SurveyOpeningServices>::Get().ChooseSaveName(SaveDialogKind::Questionnaire, doc.surveyFolder,
                                                               proposed, choice) ||
        choice.path.empty())
        return false;
    unnamed++;
    std::filesystem::path chosen(choice.path);
    doc.surveyName = chosen.stem().string();
    // A name without an extension asks for a folder of its own: "C:\Data\Panel" becomes
    // "C:\Data\Panel\Panel.que". An error in creating the folder is not reported here; it shows
    // when the file is created below.
    if (!chosen.has_extension())
    {
        std::error_code ignored;
        std::filesystem::create_directories(ToNativePath(String(chosen.string().c_str())), ignored);
        chosen = chosen / (doc.surveyName + ".que");
    }
    doc.surveyFileName = chosen.string();
    // The empty file shows at once whether the place can be written to, before the name goes into
    // the recent files.
    if (!PathExists(doc.surveyFileName) && !ReplaceFileDurably(doc.surveyFileName, ""))
        return false;
    Service<SurveyOpeningServices>::Get().AddRecentFile(doc.surveyFileName);
    return true;
}

// Carries variables renamed since the opening or the last save over to the study file, then takes
// the new names as the starting point for the next save.
void RenameVariablesInStudy(SurveyDocument& doc)
{
    std::string path;
    bool renamed = false;
    for (int i = 0; i < doc.QuestionCount(); i++)
        renamed = renamed || doc.Runtime(i).loadedVariable != doc.Question(i).Variable.Get();
    std::string text;
    if (!renamed || !FindStudyFile(doc, path) || !ReadWholeFile(path, text))
    {
        // Done here as well, so that names changed while there was no study file do not count as
        // renames later.
        MarkLoadedNames(doc);
        return;
    }
    int replaced = 0;
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        std::string before = doc.Runtime(i).loadedVariable;
        std::string after = doc.Question(i).Variable.Get();
        if (before.empty() || after.empty() || before == after)
            continue;
        // Each form includes what closes the name, so renaming "AGE" changes "[AGE]" and leaves
        // "[AGE2]" alone.
        const char* forms[][2] = {{"Variable=", "\r"}, {"[", "]"}, {"<variable>", "</variable>"}};
        for (auto& form : forms)
        {
            std::string oldForm = form[0] + before + form[1];
            std::string newForm = form[0] + after + form[1];
            // A form is left alone when the text already holds the new name in it, since replacing
            // would merge two variables that could not be told apart again.
            if (text.find(newForm) == std::string::npos && text.find(oldForm) != std::string::npos)
                replaced += ReplaceAll(text, oldForm, newForm);
        }
    }
    if (replaced > 0 && ReplaceFileDurably(path, text))
        (void)DebugMessage(std::to_string(replaced) + " remplacements dans " + path);
    MarkLoadedNames(doc);
}

// Stores the analyses and the cross tables into the bytes now in the file, without saving the
// questionnaire's other changes. Bytes that come out the same count as success without a write.
int SaveSurveyHistory(SurveyDocument& doc)
{
    std::string bytes;
    if (!doc.surveyOpen || doc.surveyFileName.empty() || !ReadWholeFile(doc.surveyFileName, bytes))
        return 0;
    const std::string updated =
        WithAnalysisSections(bytes, doc.questionnaire.analyses, doc.questionnaire.crossTables);
    if (updated.empty())
        return 0;
    return updated == bytes || ReplaceFileDurably(doc.surveyFileName, updated) ? 1 : 0;
}

namespace
{

// A code file beside the survey or in the surveys' folder is stored by its
// name alone, so that the survey can be moved with it; the full paths held in
// memory are given back after the writing.
std::vector<std::string> ShortenCodeFiles(SurveyDocument& doc)
{
    std::vector<std::string> full;
    const std::string folders[] = {FolderOf(doc.surveyFileName), CurrentSettings().surveysFolder};
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        FixedText<256>& codes = doc.Question(i).FichierCodes;
        // One entry for each question, also for those not shortened, because RestoreCodeFiles
        // matches them by place.
        full.emplace_back(codes.Get());
        const std::filesystem::path path(full.back());
        if (!path.has_parent_path())
            continue;
        const std::string parent = path.parent_path().string();
        // Compared as normalised paths, without touching the disk. With "C:\Surveys" as the
        // surveys' folder, "C:\Surveys\codes.txt" is stored as "codes.txt"; a file elsewhere keeps
        // its full path.
        for (const std::string& folder : folders)
            if (!folder.empty() && std::filesystem::path(folder).lexically_normal() ==
                                       std::filesystem::path(parent).lexically_normal())
            {
                codes.Set(path.filename().string().c_str());
                break;
            }
    }
    return full;
}

// Goes by place, so questions must not be added, removed or moved between the shortening and this
// call.
void RestoreCodeFiles(SurveyDocument& doc, const std::vector<std::string>& full)
{
    for (int i = 0; i < doc.QuestionCount() && i < static_cast<int>(full.size()); i++)
        doc.Question(i).FichierCodes.Set(full[static_cast<std::size_t>(i)].c_str());
}

} // namespace

int SaveSurvey(SurveyDocument& doc)
{
    // Asked first, as the study file, the code files and the writing itself all depend on the
    // survey's name. A refusal gives 0 before anything in the questions has changed.
    if (doc.surveyFileName.empty() || !PathExists(doc.surveyFileName))
        if (!ChooseSurveyFileName(doc))
            return 0;
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->UpdateQuestionReferences();
    // An instruction the user did not write is the automatic one, as the
    // main program will show it.
    for (int i = 0; i < doc.QuestionCount(); i++)
        if ((doc.Question(i).Attributs & UserInstructionBit) == 0)
            doc.Question(i).Consigne.Set(BuildQuestionInstructions(doc, i, 15).c_str());
    RenameVariablesInStudy(doc);
    RefreshAllFormats(doc);
    WriteAutomaticKinds(doc);
    // Comes before the description is compared or written, so that each question goes to the file
    // with a number of its own.
    AssignIdentifiers(doc);
    const std::vector<std::string> fullCodeFiles = ShortenCodeFiles(doc);
    QuestionnaireDescription d;
    SurveyToDescription(doc, d);
    // When the file already holds the same content, nothing is written and the version it would
    // have had is returned, so both ways a value other than 0 means the save succeeded.
    int written = HoldsTheSameQuestionnaire(doc, d) ? SurveyFileVersion(d, doc.saveFlags, ProgramVersionNumber())
                                                    : WriteSurveyFile(d, doc.saveFlags, ProgramVersionNumber());
    // The lent records are taken out before the description goes away; the document still owns
    // them.
    d.questions.clear();
    // Restored before the result is tested, so that a failed write also leaves the full paths in
    // memory.
    RestoreCodeFiles(doc, fullCodeFiles);
    // After a failed write the modified mark stays, and the survey still counts as unsaved.
    if (written == 0)
        return 0;
    doc.version = written;
    doc.questionnaire.Version = written;
    doc.modified = false;
    doc.upgradedOnOpening = false;
    // The study file's keys are the main program's: its "Compatible" switch
    // (the cell tests of its tables) stays as that program wrote it.
    return 1;
}

} // namespace quorin
