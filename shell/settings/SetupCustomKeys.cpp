// The keys of the settings file that are more than one value: lists,
// numbered keys, the threshold ladders, the colour table, the online account.
#include "shell/settings/Setup.h"

#include "core/text/Variant.h"
#include "platform/sys/SettingsValues.h"
#include "shell/settings/SettingValues.h"
#include "ui/sys/SettingsFiles.h"

#include <string>

namespace
{

// Numbered entries from 1 until the first empty value.
std::vector<String> ReadNumberedList(const char* section, const char* stem, bool programPaths)
{
    std::vector<String> list;
    // The first gap ends the list: with Fichier1 and Fichier3 present but no Fichier2, only the
    // first is returned.
    for (int n = 1;; ++n)
    {
        const String value = ReadNumbered(section, Numbered(stem, n), String());
        if (value.IsEmpty())
            return list;
        list.push_back(programPaths ? String(MakeProgramPath(value)) : value);
    }
}

bool WriteNumberedList(const char* section, const char* stem, const std::vector<String>& list, bool programPaths)
{
    bool ok = true;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const String value = programPaths ? String(MakeProgramRelativePath(list[i])) : list[i];
        // The write stands before "&& ok" so that it runs even after an earlier failure; ok only
        // collects the results.
        ok = WriteNumbered(section, Numbered(stem, static_cast<int>(i) + 1), value) && ok;
    }
    // A list that became shorter leaves higher numbers in the file, and the reader would run on
    // into them. Going from five entries to three, numbers 4 and 5 have to go.
    return DeleteNumberedAbove(section, stem, list.size()) && ok;
}

std::vector<PublishingServer> ReadPublishingServers(const char* section)
{
    std::vector<PublishingServer> servers;
    for (int n = 1;; ++n)
    {
        PublishingServer server;
        server.address = ReadNumbered(section, Numbered("Serveur", n), String());
        // The address alone decides where the list ends; a server with an empty user or password
        // is still kept.
        if (server.address.IsEmpty())
            return servers;
        server.user = ReadNumbered(section, Numbered("Utilisateur", n), String());
        server.password = UnpackPassword(ReadNumbered(section, Numbered("MotDePasse", n), String()));
        servers.push_back(server);
    }
}

bool WritePublishingServers(const char* section, const std::vector<PublishingServer>& servers)
{
    bool ok = true;
    for (std::size_t i = 0; i < servers.size(); ++i)
    {
        const int n = static_cast<int>(i) + 1;
        ok = WriteNumbered(section, Numbered("Serveur", n), servers[i].address) && ok;
        ok = WriteNumbered(section, Numbered("Utilisateur", n), servers[i].user) && ok;
        ok = WriteNumbered(section, Numbered("MotDePasse", n), PackPassword(servers[i].password)) && ok;
    }
    // The three stems share their numbers and are cut to the same count. After saving three
    // servers, a leftover Serveur4 would be read back as a fourth.
    for (const char* stem : {"Serveur", "Utilisateur", "MotDePasse"})
        ok = DeleteNumberedAbove(section, stem, servers.size()) && ok;
    return ok;
}

// "flag;login;packed password": the login is taken only when none is held.
void ReadOnlineAccount(const String& value, OnlineAccount& account)
{
    // An empty value leaves the account untouched, so its flag keeps the initial true.
    if (value.IsEmpty())
        return;
    Strings fields;
    fields.Split(value.GetText(), ';');
    // "0;abc;xyz" clears the flag, takes abc as login if none is held, and unpacks xyz as the
    // password. A value of just "1" sets the flag and leaves the rest alone.
    account.flag = Variant(*fields[0]).ToInt() != 0;
    if (fields.GetCount() > 1 && account.login.IsEmpty())
        account.login = *fields[1];
    if (fields.GetCount() > 2)
        account.password = UnpackPassword(*fields[2]);
}

// The steps held are read with their value as default; further ones are
// appended until the first -1, so a ladder never shrinks.
void ReadLadder(const char* section, const char* stem, std::vector<double>& ladder)
{
    for (std::size_t k = 0; k < ladder.size(); ++k)
    {
        const String key = Numbered(stem, static_cast<int>(k) + 1, "%02d");
        // The step held goes in as the default text, so a key absent from the file leaves that
        // step in place.
        ladder[k] = Variant(ReadNumbered(section, key, Variant(ladder[k]).ToString())).ToDouble();
    }
    for (;;)
    {
        // The number follows the growing ladder: with seven steps held, FF08 is asked first, then
        // FF09 once a step was appended. An absent key yields the default -1 and ends the loop.
        const String key = Numbered(stem, static_cast<int>(ladder.size()) + 1, "%02d");
        const double step = Variant(ReadNumbered(section, key, "-1")).ToDouble();
        if (step == -1)
            return;
        ladder.push_back(step);
    }
}

bool WriteLadder(const char* section, const char* stem, const std::vector<double>& ladder)
{
    bool ok = true;
    for (std::size_t k = 0; k < ladder.size(); ++k)
        ok = WriteNumbered(section, Numbered(stem, static_cast<int>(k) + 1, "%02d"), Variant(ladder[k]).ToString()) &&
             ok;
    // Two digits match the "%02d" keys written above: after seven steps, FF08 and higher are
    // removed.
    return DeleteNumberedAbove(section, stem, ladder.size(), 2) && ok;
}

// Every stem other than FF and FN lands on the third ladder, so callers must pass only ladder
// stems.
std::size_t LadderIndex(const std::string& stem) { return stem == "FF" ? 0 : stem == "FN" ? 1 : 2; }

} // namespace

// A key without a branch of its own is read as a ladder. A new custom key therefore needs a branch
// here and in WriteCustom, or it would change the NN steps.
void Setup::ReadCustom(const char* section, const char* key)
{
    const std::string name = key;
    if (name == "Répertoires")
    {
        // The folders read replace those held, so a missing key leaves the list empty.
        userMediaFolders.clear();
        for (const std::string& folder : platform::SplitDistinctTokens(Read(section, key, String()).GetText()))
            userMediaFolders.push_back(String(folder.c_str()));
    }
    else if (name == "Styles")
        stylesFile = FindLanguageFile(Read(section, key, MakeDataPathRelative(stylesFile)));
    else if (name == "Fichier")
        recentFiles = ReadNumberedList(section, key, true);
    else if (name == "URL")
        urls = ReadNumberedList(section, key, false);
    else if (name == "Serveur")
        publishingServers = ReadPublishingServers(section);
    else if (name == "Couleurs")
        colours = ParseColourTable(Read(section, key, FormatColourTable(colours)));
    else if (name == "SéparateurDécimales")
    {
        const String value = Read(section, key, String(userDecimalChar, 1));
        // Only the first character counts, and an empty text has none to take.
        if (!value.IsEmpty()) // an empty value keeps the current character
            userDecimalChar = value[0];
    }
    else if (name == "QOL")
        ReadOnlineAccount(Read(section, key, String()), onlineAccount);
    else
        ReadLadder(section, key, ladders[LadderIndex(name)]);
}

// Each branch writes the form that the same branch of ReadCustom takes apart, so the two must
// change together.
bool Setup::WriteCustom(const char* section, const char* key)
{
    const std::string name = key;
    if (name == "Répertoires")
    {
        std::vector<std::string> list;
        for (const String& folder : userMediaFolders)
            list.emplace_back(folder.GetText());
        return Write(section, key, platform::JoinStrings(list).c_str());
    }
    // The path is stored relative to the data folders; ReadCustom resolves it again through
    // FindLanguageFile.
    if (name == "Styles")
        return Write(section, key, MakeDataPathRelative(stylesFile));
    if (name == "Fichier")
        return WriteNumberedList(section, key, recentFiles, true);
    if (name == "URL")
        return WriteNumberedList(section, key, urls, false);
    if (name == "Serveur")
        return WritePublishingServers(section, publishingServers);
    if (name == "Couleurs")
        return Write(section, key, FormatColourTable(colours));
    if (name == "SéparateurDécimales")
        return Write(section, key, String(userDecimalChar, 1));
    // The fields stand in the order in which ReadOnlineAccount splits them, and the password is
    // packed before it goes to the file.
    if (name == "QOL")
        return Write(section, key,
                     String(onlineAccount.flag ? "1;" : "0;") + onlineAccount.login + ";" +
                         PackPassword(onlineAccount.password));
    return WriteLadder(section, key, ladders[LadderIndex(name)]);
}
