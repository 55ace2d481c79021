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

String Read(const char* section, const char* key, const String& current)
{
    return ReadSetting(SettingName(section).GetText(), SettingName(key).GetText(), Variant(current)).ToString();
}

bool Write(const char* section, const char* key, const String& value)
{
    return WriteSetting(SettingName(section).GetText(), SettingName(key).GetText(), Variant(value));
}

String Numbered(const char* stem, int n, const char* format = "%d")
{
    char digits[16];
    std::snprintf(digits, sizeof digits, format, n);
    return SettingName(stem) + digits;
}

String ReadNumbered(const char* section, const String& key, const String& current)
{
    return ReadSetting(SettingName(section).GetText(), key.GetText(), Variant(current)).ToString();
}

bool WriteNumbered(const char* section, const String& key, const String& value)
{
    return WriteSetting(SettingName(section).GetText(), key.GetText(), Variant(value));
}

// Removes the keys stem<n> of the current file with n above count (at least
// minDigits digits: the ladders' "FF08", not the level "FF1").
bool DeleteNumberedAbove(const char* section, const char* stem, std::size_t count, std::size_t minDigits = 1)
{
    const std::string path = ToNativePath(GetSettingsFile());
    const String folded = SettingName(stem).ToLowerNoAccents();
    bool ok = true;
    for (const std::string& name : platform::IniFile::ReadKeyNames(path, SettingName(section).GetText()))
    {
        const String key = String::FromBytes(name.data(), static_cast<int>(name.size()));
        if (key.GetLength() <= folded.GetLength() || key.Left(folded.GetLength()).ToLowerNoAccents() != folded)
            continue;
        const String digits = key.MidToEnd(folded.GetLength());
        if (static_cast<std::size_t>(digits.GetLength()) < minDigits ||
            std::strspn(digits.GetText(), "0123456789") != static_cast<std::size_t>(digits.GetLength()))
            continue;
        if (std::strtoul(digits.GetText(), nullptr, 10) > count)
            ok = platform::IniFile::DeleteKey(path, SettingName(section).GetText(), name) && ok;
    }
    return ok;
}

String ReadForm(const SettingKey& key, const String& current)
{
    switch (key.form)
    {
    case SettingForm::Integer:
        return String(std::to_string(Variant(Read(key.section, key.key, current)).ToInt()).c_str());
    case SettingForm::Flag:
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
    return ::access(path.c_str(), F_OK) != 0 || ::access(path.c_str(), W_OK) == 0;
}

// A settings file in a folder the user cannot write (an installed program)
// is saved to the user's settings folder instead, where the next start finds
// it first; what the old file held comes along.
void MoveToUserFolderWhenReadOnly()
{
    const File current = GetSettingsFile();
    if (current.IsEmpty() || GetSettingsFileCount() != 1 || FolderIsWritable(current))
        return;
    const std::string folder = platform::GetSettingsFolder();
    if (folder.empty())
        return;
    const File userFolder = FromNativePath((folder + "/").c_str());
    if (!userFolder.CreateDirectories())
        return;
    const File copy = File(current.GetName()).MakeAbsolute(userFolder);
    if (current.Exists() && !copy.Exists() && !current.CopyTo(copy))
        return;
    PopSettingsFile();
    PushSettingsFile(copy);
}

} // namespace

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
            String& value = values[ValueKey(key.section, key.key)];
            value = ReadForm(key, value);
        }
    }
}

bool Setup::WriteSection(const char* section)
{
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

void Setup::ReadCustom(const char* section, const char* key)
{
    const std::string name = key;
    if (name == "Répertoires")
    {
        userMediaFolders.clear();
        const String joined = Read(section, key, String());
        for (const std::string& folder : platform::SplitDistinctTokens(joined.GetText()))
            userMediaFolders.push_back(String(folder.c_str()));
    }
    else if (name == "Styles")
        stylesFile = FindLanguageFile(Read(section, key, MakeDataPathRelative(stylesFile)));
    else if (name == "Fichier" || name == "URL")
    {
        std::vector<String>& list = name == "URL" ? urls : recentFiles;
        list.clear();
        for (int n = 1;; ++n)
        {
            const String value = ReadNumbered(section, Numbered(key, n), String());
            if (value.IsEmpty())
                break;
            list.push_back(name == "URL" ? value : String(MakeProgramPath(value)));
        }
    }
    else if (name == "Serveur")
    {
        publishingServers.clear();
        for (int n = 1;; ++n)
        {
            PublishingServer server;
            server.address = ReadNumbered(section, Numbered("Serveur", n), String());
            if (server.address.IsEmpty())
                break;
            server.user = ReadNumbered(section, Numbered("Utilisateur", n), String());
            server.password = UnpackPassword(ReadNumbered(section, Numbered("MotDePasse", n), String()));
            publishingServers.push_back(server);
        }
    }
    else if (name == "Couleurs")
        colours = ParseColourTable(Read(section, key, FormatColourTable(colours)));
    else if (name == "SéparateurDécimales")
    {
        const String value = Read(section, key, String(userDecimalChar, 1));
        if (!value.IsEmpty()) // an empty value keeps the current character
            userDecimalChar = value[0];
    }
    else if (name == "QOL")
    {
        const String value = Read(section, key, String());
        if (value.IsEmpty())
            return;
        Strings fields;
        fields.Split(value.GetText(), ';');
        onlineAccount.flag = Variant(*fields[0]).ToInt() != 0;
        if (fields.GetCount() > 1 && onlineAccount.login.IsEmpty())
            onlineAccount.login = *fields[1];
        if (fields.GetCount() > 2)
            onlineAccount.password = UnpackPassword(*fields[2]);
    }
    else // the threshold ladders "FF01" ...
    {
        std::vector<double>& ladder = ladders[name == "FF" ? 0 : name == "FN" ? 1 : 2];
        for (std::size_t k = 0; k < ladder.size(); ++k)
            ladder[k] = Variant(ReadNumbered(section, Numbered(key, static_cast<int>(k) + 1, "%02d"),
                                             Variant(ladder[k]).ToString()))
                            .ToDouble();
        for (;;)
        {
            const double step = Variant(ReadNumbered(section, Numbered(key, static_cast<int>(ladder.size()) + 1, "%02d"),
                                                     "-1"))
                                    .ToDouble();
            if (step == -1)
                break;
            ladder.push_back(step);
        }
    }
}

bool Setup::WriteCustom(const char* section, const char* key)
{
    const std::string name = key;
    bool ok = true;
    if (name == "Répertoires")
    {
        std::vector<std::string> list;
        for (const String& folder : userMediaFolders)
            list.emplace_back(folder.GetText());
        return Write(section, key, platform::JoinStrings(list).c_str());
    }
    if (name == "Styles")
        return Write(section, key, MakeDataPathRelative(stylesFile));
    if (name == "Fichier" || name == "URL")
    {
        const std::vector<String>& list = name == "URL" ? urls : recentFiles;
        for (std::size_t i = 0; i < list.size(); ++i)
            ok = WriteNumbered(section, Numbered(key, static_cast<int>(i) + 1),
                               name == "URL" ? list[i] : String(MakeProgramRelativePath(list[i]))) &&
                 ok;
        return DeleteNumberedAbove(section, key, list.size()) && ok;
    }
    if (name == "Serveur")
    {
        for (std::size_t i = 0; i < publishingServers.size(); ++i)
        {
            const PublishingServer& server = publishingServers[i];
            const int n = static_cast<int>(i) + 1;
            ok = WriteNumbered(section, Numbered("Serveur", n), server.address) && ok;
            ok = WriteNumbered(section, Numbered("Utilisateur", n), server.user) && ok;
            ok = WriteNumbered(section, Numbered("MotDePasse", n), PackPassword(server.password)) && ok;
        }
        for (const char* stem : {"Serveur", "Utilisateur", "MotDePasse"})
            ok = DeleteNumberedAbove(section, stem, publishingServers.size()) && ok;
        return ok;
    }
    if (name == "Couleurs")
        return Write(section, key, FormatColourTable(colours));
    if (name == "SéparateurDécimales")
        return Write(section, key, String(userDecimalChar, 1));
    if (name == "QOL")
        return Write(section, key,
                     String(onlineAccount.flag ? "1;" : "0;") + onlineAccount.login + ";" +
                         PackPassword(onlineAccount.password));
    const std::vector<double>& ladder = ladders[name == "FF" ? 0 : name == "FN" ? 1 : 2];
    for (std::size_t k = 0; k < ladder.size(); ++k)
        ok = WriteNumbered(section, Numbered(key, static_cast<int>(k) + 1, "%02d"), Variant(ladder[k]).ToString()) && ok;
    return DeleteNumberedAbove(section, key, ladder.size(), 2) && ok;
}

void Setup::Load()
{
    // The data files first, from the data folder held so far.
    LoadLanguages();
    LoadCultures();
    LoadContents();
    for (const char* section : GetSectionsBeforeServer())
        ReadSection(section);
    if (ServerSettingsStep* server = Service<ServerSettingsStep>::Find())
        server->LoadServerSection(ToNativePath(GetMainSettingsFile()), platform::GetProgramFolder());
    for (const char* section : GetSectionsAfterServer())
        ReadSection(section);
    ApplyGuards();
    BuildMediaFolders();
    PublishSettings();
}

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
    const File file = GetSettingsFile();
    if (file.IsEmpty())
        return false;
    const std::string path = ToNativePath(file);
    // Hundreds of keys: one rewrite of the file instead of one per key.
    platform::IniFileBatch batch(path);
    bool ok = true;
    for (const char* section : GetObsoleteSections())
        ok = platform::IniFile::DeleteSection(path, SettingName(section).GetText()) && ok;
    ok = Write("Version", "Version", GetFileVersion()) && ok;
    for (const char* section : GetSectionsBeforeServer())
        ok = WriteSection(section) && ok;
    if (ServerSettingsStep* server = Service<ServerSettingsStep>::Find())
        ok = server->SaveServerSection(ToNativePath(GetMainSettingsFile()), platform::GetProgramFolder()) && ok;
    for (const char* section : GetSectionsAfterServer())
        ok = WriteSection(section) && ok;
    return batch.Commit() && ok;
}

bool Setup::SaveProcessID()
{
    const File file = GetMainSettingsFile();
    if (file.IsEmpty())
        return false;
    return platform::IniFile::WriteString(ToNativePath(file), "Serveur", "ProcessID", std::to_string(::getpid()));
}
