// The take-away: the operator module's folder, or one program carrying a
// sheet, copied for collection away from the study.
#include "study/document/Document.h"

#include "core/Service.h"
#include "core/io/FileHandle.h"
#include "core/io/FileSystem.h"
#include "core/text/Variant.h"
#include "study/online/CopyWaitWindows.h"
#include "study/online/StudyOnlineServices.h"
#include "survey/files/DBase.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/SettingsFiles.h"

#include <filesystem>
#include <system_error>

namespace
{

void TakeAwayError(const char* pattern, const String& path) { ShowError(Literal(pattern).Format1(path)); }

// A path that cannot be examined counts as absent, without an exception.
bool TakeAwayExists(const String& path)
{
    std::error_code error;
    return std::filesystem::exists(ToNativePath(path), error);
}

// The module's bytes, then the text, into a new destination file.
bool CopyModuleWithText(const String& module, const String& destination, const String& text, ScopedCopyWait& wait)
{
    FileHandle source;
    FileHandle target;
    if (!source.OpenRead(module) || !target.Create(destination))
    {
        TakeAwayError("Copie vers \"%s\" impossible.", destination);
        return false;
    }
    char block[1024];
    int count = 0;
    // A failed write breaks out with count still above 0, while the end of the module leaves it at
    // 0. The test below uses this to tell them apart.
    while ((count = source.Read(block, static_cast<int>(sizeof block))) > 0)
        if (!target.WriteAll(block, static_cast<std::size_t>(count)))
            break;
    wait.SetText(Literal("Copie des fichiers"));
    // The text follows the module's last byte directly, with no separator or length added here.
    if (count > 0 || !target.WriteAll(text.GetText(), static_cast<std::size_t>(text.GetLength())))
    {
        TakeAwayError("Copie vers \"%s\" impossible.", destination);
        return false;
    }
    return true;
}

bool CopyTakeAwayFile(const String& from, const String& to)
{
    // Replaces an existing destination, so the same take-away can be made again over an earlier
    // one.
    std::error_code error;
    return std::filesystem::copy_file(ToNativePath(from), ToNativePath(to),
                                      std::filesystem::copy_options::overwrite_existing, error);
}

// The operator module's start-up file beside it: the study file, relative to
// that file so the pair can be installed anywhere, the stage digits offered
// on the posts and the import and sharing flags.
bool WriteOperatorStartup(const String& startupFile, const String& studyFile, const TakeAwayChoice& choice)
{
    const String section = Literal("Démarrage");
    // Directs the settings calls to the start-up file until the matching pop. Nothing may return
    // between the two, or later settings would go to this file.
    PushSettingsFile(startupFile);
    // The chain stops at the first setting that cannot be written, and the pop still follows.
    const bool written = WriteSetting(section.GetText(), "Fichier", Variant(studyFile)) &&
                         WriteSetting(section.GetText(), "Stades", Variant(choice.stages)) &&
                         WriteSetting(section.GetText(), "Importer", Variant(String(choice.importAllowed ? "1" : "0"))) &&
                         WriteSetting(section.GetText(), "Partage", Variant(String(choice.sharedFiles ? "1" : "0")));
    PopSettingsFile();
    if (!written)
        TakeAwayError("Copie vers \"%s\" impossible.", startupFile);
    return written;
}

} // namespace

bool Document::ExportApplet(const String& destination, Sheet& sheet, const String& suffix, const String& mailAddress,
                            const String& smtpServer)
{
    // Any answer but 6 stops the export before anything is written.
    if (QuerySave(true) != 6)
        return false;
    ScopedCopyWait wait(Literal("Copie des fichiers..."));
    wait.SetText(Literal("Copie du module"));
    TakeAwayServices& services = Service<TakeAwayServices>::Get();
    // The suffix is added to the module's path to choose a variant; an empty one takes the plain
    // module.
    const String module = services.GetModuleFile("TalvekApplet") + suffix;
    if (!TakeAwayExists(module))
    {
        TakeAwayError("Fichier \"%s\" introuvable.", module);
        return false;
    }
    // The sheet's parameters become the text appended to the module, which is how one file carries
    // both.
    const String params = services.WriteSheetParams(sheet, id, mailAddress, smtpServer);
    if (!CopyModuleWithText(module, destination, params, wait))
        return false;
    // The local answers an earlier entry program left beside it.
    const String answers = File(destination).GetPathWithoutExtension() + ".txt";
    std::error_code error;
    // Having no such file is the normal case. One that cannot be removed fails the export, as old
    // answers would otherwise sit beside the new program.
    if (TakeAwayExists(answers) && !std::filesystem::remove(ToNativePath(answers), error))
    {
        TakeAwayError("Initialisation du fichier \"%s\" impossible.", answers);
        return false;
    }
    return true;
}

bool Document::ExportOperatorModule(const String& destination, const TakeAwayChoice& choice)
{
    ScopedCopyWait wait(Literal("Copie des fichiers..."));
    wait.SetText(Literal("Copie du module"));
    TakeAwayServices& services = Service<TakeAwayServices>::Get();
    const String module = services.GetModuleFile(Literal("Opérateur"));
    if (!TakeAwayExists(module))
    {
        TakeAwayError("Fichier \"%s\" introuvable.", module);
        return false;
    }
    if (!CopyTakeAwayFile(module, destination))
    {
        TakeAwayError("Copie vers \"%s\" impossible.", destination);
        return false;
    }
    // For "posts/sante.exe" the folder is "posts/sante", the study files start with
    // "posts/sante/sante" and the start-up file is "posts/sante.ini".
    const File folder = File(destination).GetPathWithoutExtension();
    std::error_code error;
    std::filesystem::create_directories(ToNativePath(folder), error);
    // The folder itself is tested, not the result of creating it, because creation also returns
    // false when the folder already exists.
    if (!std::filesystem::is_directory(ToNativePath(folder), error))
    {
        TakeAwayError("Création du répertoire \"%s\" impossible.", folder);
        return false;
    }
    const String name = File(destination).GetNameWithoutExtension();
    const String base = folder + "/" + name;
    const String studyName = name + (UsesXMLFormat() ? ".qvnx" : ".hyp");
    wait.SetText(Literal("Copie de l'enquête"));
    // An XML study is saved as one file. The keyed form needs its questionnaire written first and
    // fails without a database; only there is the choice about answers passed on.
    if (UsesXMLFormat())
    {
        if (!SaveFile(File(base + ".qvnx"), true, false, true))
            return false;
    }
    else if (!database || !database->WriteQuestionnaireFile(File(base + ".que"), choice.withAnswers) ||
             !SaveFile(File(base + ".hyp"), true, true, false))
        return false;
    // The study is named from the start-up file's folder, as in "sante/sante.qvnx", and only once
    // it has been saved there.
    if (!WriteOperatorStartup(folder + ".ini", File(folder).GetName() + "/" + studyName, choice))
        return false;
    Strings files;
    std::int64_t total = 0;
    CollectFiles(files, total);
    // Media files keep their own names; a second file of a name already
    // copied from another folder would overwrite the first, so it stays out.
    Strings copied;
    for (const String* file : files)
    {
        const String name = File(*file).GetName();
        const int earlier = copied.IndexOf(name, false);
        if (earlier >= 0)
        {
            ShowWarning(Literal("Le fichier \"%s\" n'est pas copié : un autre fichier du même nom est déjà copié.")
                            .Format1(*file));
            continue;
        }
        // Noted before the copy, so the name stays taken even if the copy fails. Such a failure is
        // ignored and the remaining files still go.
        copied.AddString(name);
        wait.SetText(Literal("Copie de") + " \"" + name + "\"");
        (void)CopyTakeAwayFile(*file, folder + "/" + name);
    }
    return true;
}

// Asks for the kind of take-away and then the destination, and cancelling either ends it with
// nothing written. The exports report their own errors, so only a success is announced here.
void Document::TakeAway(Sheet* sheet)
{
    TakeAwayServices& services = Service<TakeAwayServices>::Get();
    TakeAwayChoice choice;
    if (!services.RunWizard(*this, sheet, choice))
        return;
    const File studyFile = GetFilePath();
    const String proposed = studyFile.GetPathWithoutExtension() + ".exe";
    const String destination = services.AskDestination(proposed);
    if (destination.IsEmpty())
        return;
    bool done = false;
    // Kind 3 is the only one that works without a sheet, hence its place before the null test.
    if (choice.kind == 3)
        done = ExportOperatorModule(destination, choice);
    else if (!sheet)
        return;
    else if (choice.kind == 4)
        done = ExportApplet(destination, *sheet, String(), choice.mailReturn ? choice.mailAddress : String(),
                            choice.mailReturn ? choice.smtpServer : String());
    else if (choice.kind == 5)
        done = ExportApplet(destination, *sheet, String(), String(), String());
    else if (choice.kind == 6)
        done = ExportApplet(destination, *sheet, choice.processor, String(), String());
    if (done)
        ShowInformation(
            Literal("L'ensemble des fichiers nécessaires à la diffusion de l'enquête est copié dans le répertoire \"%s\".")
                .Format1(File(destination).GetDirectory()));
}
