// Reading and writing the settings file, section by section in the order of
// the key table.
#include "shell/settings/Setup.h"

#include "core/ProgramVersion.h"
#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/text/Variant.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/SettingsValues.h"
#include "shell/settings/ServerSettingsStep.h"
#include "shell/settings/SettingKeys.h"
#include "shell/settings/SettingValues.h"
#include "ui/sys/SettingsFiles.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The value held in memory goes to Read as the fallback. For program paths and passwords it is
// first put into its file form, because the text that comes back is made absolute or unpacked
// whether it came from the file or from the fallback.
String ReadForm(const SettingKey& key, const String& current)
{
    switch (key.form)
    {
    case SettingForm::Integer:
        return String(std::to_string(Variant(Read(key.section, key.key, current)).ToInt()).c_str());
    case SettingForm::Flag:
        // Any non-zero number becomes "1", so a flag stored as 5 is held as "1" from then on.
        return Variant(Read(key.section, key.key, current)).ToInt() != 0 ? "1" : "0";
    case SettingForm::Real:
        return Variant(Variant(Read(key.section, key.key, current)).ToDouble()).ToString();
    case SettingForm::ProgramPath:
        return MakeProgramPath(Read(key.section, key.key, MakeProgramRelativePath(current)));
    case SettingForm::Password:
        return UnpackPassword(Read(key.section, key.key, PackPassword(current)));
    case SettingForm::Colour:
    {
        unsigned colour = 0;
        const String text = Read(key.section, key.key, current);
        // Text that does not start as a hexadecimal number leaves the colour as it was. A number
        // is rewritten in upper case and padded to six digits: "ff00" becomes "00FF00".
        if (std::sscanf(text.GetText(), "%X", &colour) != 1)
            return current;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06X", colour);
        return hex;
    }
    default:
        return Read(key.section, key.key, current);
    }
}

// Undoes ReadForm for the two forms whose text in the file differs from the text in memory. A new
// form that converts on reading needs its reverse here, or a save followed by a load changes the
// value.
String WriteForm(const SettingKey& key, const String& value)
{
    if (key.form == SettingForm::ProgramPath)
        return MakeProgramRelativePath(value);
    if (key.form == SettingForm::Password)
        return PackPassword(value);
    return value;
}

bool IsSection(const SettingKey& key, const char* section) { return std::strcmp(key.section, section) == 0; }

bool FolderIsWritable(const File& file)
{
    const std::string path = ToNativePath(file);
    const std::string folder = ToNativePath(file.GetDirectory());
    struct stat info{};
    // The engine writes a temporary file beside the file and renames it.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || ::access(folder.c_str(), W_OK) != 0)
        return false;
    // A file that does not exist yet passes, since the folder is already known to accept it; an
    // existing one must itself be writable.
    return ::access(path.c_str(), F_OK) != 0 || ::access(path.c_str(), W_OK) == 0;
}

// A settings file in a folder the user cannot write (an installed program)
// is saved to the user's settings folder instead, where the next start finds
// it first; what the old file held comes along.
void MoveToUserFolderWhenReadOnly()
{
    const File current = GetSettingsFile();
    // With a reader file on the stack nothing is moved: the pop and push below exchange a single
    // entry and suit only a stack of one.
    if (current.IsEmpty() || GetSettingsFileCount() != 1 || FolderIsWritable(current))
        return;
    const std::string folder = platform::GetSettingsFolder();
    if (folder.empty())
        return;
    const File userFolder = FromNativePath((folder + "/").c_str());
    if (!userFolder.CreateDirectories())
        return;
    const File copy = File(current.GetName()).MakeAbsolute(userFolder);
    // A copy already in the user's folder is kept and not overwritten. If copying fails, the
    // function returns before the stack is touched, so the old file stays the current one.
    if (current.Exists() && !copy.Exists() && !current.CopyTo(copy))
        return;
    PopSettingsFile();
    PushSettingsFile(copy);
}

} // namespace

// Like the web layer's section, the host and port come from the program's
// own file even when a reader file lies above it.
void Setup::ReadServerAddress()
{
    // The top file is remembered because it must go back after the read; a return added between
    // the pop and the push would lose the reader file for the rest of the run.
    const File top = GetSettingsFile();
    const bool reader = GetSettingsFileCount() > 1;
    if (reader)
        PopSettingsFile();
    ReadSection("Serveur");
    if (reader)
        PushSettingsFile(top);
}

void Setup::ReadSection(const char* section)
{
    for (const SettingKey& key : GetSettingKeys())
    {
        if (!IsSection(key, section))
            continue;
        if (key.form == SettingForm::Custom)
            ReadCustom(section, key.key);
        else
        {
            // One entry supplies the fallback and receives the result, so a later read from a file
            // without this key keeps the earlier value. That lets Load run again with a reader
            // file on top.
            String& value = values[ValueKey(key.section, key.key)];
            value = ReadForm(key, value);
        }
    }
}

bool Setup::WriteSection(const char* section)
{
    // The write stands to the left of "&& ok" throughout, so one failed key does not stop the
    // following ones: it only turns the final result to false.
    bool ok = true;
    for (const SettingKey& key : GetSettingKeys())
    {
        if (!IsSection(key, section))
            continue;
        if (key.form == SettingForm::Custom)
            ok = WriteCustom(section, key.key) && ok;
        else
            ok = Write(key.section, key.key, WriteForm(key, GetSetting(key.section, key.key))) && ok;
    }
    return ok;
}

// The order counts: sections are read in two groups around the server step, the host and port are
// read after that step, and the guards, media folders and publishing wait until both groups are
// in.
void Setup::Load()
{
    // The data files first, from the data folder held so far.
    LoadLanguages();
    LoadCultures();
    LoadContents();
    for (const char* section : GetSectionsBeforeServer())
        ReadSection(section);
    // The server step is optional. Without one the load goes on, and ReadServerAddress still reads
    // the keys of "Serveur" from the table.
    if (ServerSettingsStep* server = Service<ServerSettingsStep>::Find())
        server->LoadServerSection(ToNativePath(GetMainSettingsFile()), platform::GetProgramFolder());
    ReadServerAddress();
    for (const char* section : GetSectionsAfterServer())
        ReadSection(section);
    ApplyGuards();
    BuildMediaFolders();
    PublishSettings();
}

// The reader file stays on the stack after the return, so later reads and saves see it on top. The
// reference arguments are both fallback and result: a startStage of 2 stays 2 when the file has no
// "Stade".
void Setup::LoadForReader(const String& readerFile, String& studyFile, String& stages, int& startStage,
                          bool& importEnabled, bool& shareData)
{
    PushSettingsFile(readerFile);
    Load();
    studyFile = Read("Démarrage", "Fichier", studyFile);
    stages = Read("Démarrage", "Stades", stages);
    startStage = Variant(Read("Démarrage", "Stade", String(std::to_string(startStage).c_str()))).ToInt();
    importEnabled = Variant(Read("Démarrage", "Importer", importEnabled ? "1" : "0")).ToInt() != 0;
    shareData = Variant(Read("Démarrage", "Partage", shareData ? "1" : "0")).ToInt() != 0;
}

bool Setup::Save()
{
    MoveToUserFolderWhenReadOnly();
    // Asked for only after the move above, which may have replaced the current file; the path and
    // the batch must both refer to the new one.
    const File file = GetSettingsFile();
    if (file.IsEmpty())
        return false;
    const std::string path = ToNativePath(file);
    // Hundreds of keys: one rewrite of the file instead of one per key.
    platform::IniFileBatch batch(path);
    bool ok = true;
    // Obsolete sections are deleted before anything is written, inside the same batch. As in
    // WriteSection, a failure is remembered while the rest is still carried out.
    for (const char* section : GetObsoleteSections())
        ok = platform::IniFile::DeleteSection(path, SettingName(section).GetText()) && ok;
    ok = Write("Version", "Version", GetFileVersion()) && ok;
    for (const char* section : GetSectionsBeforeServer())
        ok = WriteSection(section) && ok;
    if (ServerSettingsStep* server = Service<ServerSettingsStep>::Find())
        ok = server->SaveServerSection(ToNativePath(GetMainSettingsFile()), platform::GetProgramFolder()) && ok;
    for (const char* section : GetSectionsAfterServer())
        ok = WriteSection(section) && ok;
    // Commit comes first in the expression so that it runs even when a key has failed; the other
    // way round, one failure would leave the whole batch uncommitted.
    return batch.Commit() && ok;
}

// Writes a single key directly to the main file, outside any batch of Save, so a reader file on
// top does not receive it. Returns false when there is no main file.
bool Setup::SaveProcessID()
{
    const File file = GetMainSettingsFile();
    if (file.IsEmpty())
        return false;
    return platform::IniFile::WriteString(ToNativePath(file), "Serveur", "ProcessID", std::to_string(::getpid()));
}
