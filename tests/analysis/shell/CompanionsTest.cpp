/*
 * Checks the helpers that deal with companion files and programs: finding and copying files,
 * starting programs, and reading versions, shell folders, registry values and links. The tests use
 * real files below the fixture's root, placed under the folder names the search knows. Messages
 * and file dialogs go to the fixture's messages object, which records them and supplies the user's
 * answer. Files and ini values written early in a test stay for its later steps, so the order of
 * the steps is part of what is tested.
 */
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"

#include "ShellTestSupport.h"

#include "platform/sys/RegistryKey.h"

#include <filesystem>
#include <sys/stat.h>

using namespace quorin;

namespace
{

class CompanionsTest : public ShellFixture
{
protected:
    std::string Find(const char* name, const char* extension, bool ask = false, int* result = nullptr)
    {
        // The marker shows that an empty answer was really written by the search and not just left
        // over.
        std::string path = "<unset>";
        const int found = FindProgramFile(name, extension, &path, ask);
        if (result != nullptr)
            *result = found;
        return path;
    }
};

TEST_F(CompanionsTest, FindProgramFileSearchesTheCompanionFolders)
{
    // The weakest place comes first. Each file added later has to win while the earlier ones are
    // still there.
    const std::string inModules = WriteFile("program/Modules/keywords.txt", "x");
    int result = 0;
    EXPECT_EQ(Find("keywords", "txt", false, &result), inModules);
    EXPECT_EQ(result, 1);

    // An ini value naming a missing file lets the search go on.
    WriteIniString("FICHIERS", "keywords", (root + "/ailleurs/keywords.txt").c_str(), QuorinIni());
    EXPECT_EQ(Find("keywords", "txt"), inModules);

    // Earlier roots win: the program folder, then the settings folder.
    const std::string inProgram = WriteFile("program/keywords.txt", "x");
    // The extension given with the name is replaced by the one asked for, so keywords.lst finds
    // keywords.txt.
    EXPECT_EQ(Find("keywords.lst", "txt"), inProgram);
    // This file takes over from the one in the program folder, so the settings folder is searched
    // first.
    const std::string inSettings = WriteFile("config/Quorin/keywords.txt", "x");
    EXPECT_EQ(Find("keywords", "txt"), inSettings);

    // An ini value naming a file that exists is the answer, its extension replaced.
    const std::string chosen = WriteFile("choisi/mots.txt", "x");
    // The value has backslashes, capitals and another extension, while the disk holds
    // choisi/mots.txt. The file is found regardless of case, but the answer keeps the spelling
    // MOTS from the ini file.
    WriteIniString("FICHIERS", "keywords", (root + "\\choisi\\MOTS.dat").c_str(), QuorinIni());
    EXPECT_EQ(Find("keywords", "txt"), root + "/choisi/MOTS.txt");
    (void)chosen;
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CompanionsTest, FindProgramFileLanguageAndFolderForms)
{
    const std::string folderForm = WriteFile("program/Fichiers/Langues/Langues.txt", "x");
    EXPECT_EQ(Find("Langues", "txt"), folderForm);
    // The language letters are appended to the name, so "guide" finds guideFR.pdf.
    const std::string languageForm = WriteFile("program/Manuels/guideFR.pdf", "x");
    EXPECT_EQ(Find("guide", "pdf"), languageForm);
    // This file lies beside the program folder, not in it: the search also looks one level up.
    const std::string parentForm = WriteFile("aide.chm", "x");
    EXPECT_EQ(Find("aide", "chm"), parentForm);
}

TEST_F(CompanionsTest, AskingWhenNothingIsFound)
{
    // Starts at 1 so that the 0 expected below must have been written by the call.
    int result = 1;
    EXPECT_EQ(Find("absent", "txt", false, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(messages.shown.empty());

    // Only the request to ask differs from the call above. It brings a message and then a file
    // dialog, whose cancellation gives the same empty answer.
    EXPECT_EQ(Find("absent", "txt", true, &result), "");
    EXPECT_EQ(result, 0); // the dialog was cancelled
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Impossible de trouver le fichier 'absent.txt'");
    ASSERT_EQ(messages.dialogTitles.size(), 1u);
    EXPECT_EQ(messages.dialogTitles[0], "Indiquer le fichier 'absent.txt'");

    messages.answer = WriteFile("trouve/absent.txt", "x");
    EXPECT_EQ(Find("absent", "txt", true, &result), messages.answer);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadIniString("FICHIERS", "absent", "", QuorinIni(), 4096), messages.answer);
    // With the prepared answer gone, the next search can only succeed through the path remembered
    // in the ini file.
    messages.answer.clear();
    EXPECT_EQ(Find("absent", "txt", false, &result), root + "/trouve/absent.txt");

    // The locate keys ask even for a file that is found.
    messages.locateKeyHeld = true;
    EXPECT_EQ(Find("absent", "txt", false, &result), "");
    // One dialog was cancelled, one answered, and the third was forced by the keys. It had no
    // answer ready, so the result was empty although the file exists.
    EXPECT_EQ(messages.dialogTitles.size(), 3u);
}

TEST_F(CompanionsTest, StartProgramPassesArgumentsAsText)
{
    // The script writes its arguments one per line beside itself and exits with 3, so one run
    // checks both the arguments and the exit code. The blanks in its folder test the quoting of
    // the program path.
    const std::string script = WriteFile("dossier avec blanc/args.sh",
                                         "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\nexit 3\n");
    ::chmod(script.c_str(), 0755);
    // A shell would cut the second argument at the semicolon and run the touch in the third. Here
    // they must arrive as plain text, and no file may appear.
    const int id = StartProgram(script, {"deux mots", "a;b", "$(touch " + root + "/pirate)"});
    ASSERT_GT(id, 0);
    EXPECT_EQ(LastStartedProcessId(), id);
    // Waiting comes before reading, since the script may still be writing until it ends.
    EXPECT_EQ(WaitForProgram(id), 3);
    EXPECT_EQ(ReadFile(root + "/dossier avec blanc/args.txt"), "deux mots\na;b\n$(touch " + root + "/pirate)\n");
    EXPECT_FALSE(std::filesystem::exists(root + "/pirate"));

    const int again = RunCommandLine("\"" + script + "\" un \"deux trois\"");
    ASSERT_GT(again, 0);
    EXPECT_EQ(WaitForProgram(again), 3);
    EXPECT_EQ(ReadFile(root + "/dossier avec blanc/args.txt"), "un\ndeux trois\n");

    EXPECT_EQ(StartProgram(root + "/absent", {}), -1);
    EXPECT_EQ(messages.shown.size(), 1u);
    // No program at all (a companion not found): a French sentence, not the system's English.
    EXPECT_EQ(StartProgram("", {"fichier.sav"}), -1);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown.back().text.find("no program"), std::string::npos) << messages.shown.back().text;
    EXPECT_NE(messages.shown.back().text.find("Le programme"), std::string::npos) << messages.shown.back().text;
    // A part with blanks is put in quotes, but an argument that already contains quotes is left as
    // it is.
    EXPECT_EQ(DescribeCommandLine("/a b/prog", "deux mots"), "\"/a b/prog\" \"deux mots\"");
    EXPECT_EQ(DescribeCommandLine("/prog", ""), "/prog  ");
    EXPECT_EQ(DescribeCommandLine("/prog", "\"x\" y"), "/prog \"x\" y");
}

TEST_F(CompanionsTest, VersionNumbers)
{
    struct Case
    {
        const char* text;
        int number;
    };
    for (const Case& c : {Case{"6.0.0.12", 60012}, Case{"5.1", 5100}, Case{"12.3.4", 1234}, Case{"6.0", 6000},
                          Case{"", 0}, Case{"0", 0}})
        EXPECT_EQ(VersionTextToNumber(c.text), c.number) << c.text;
    // Both outputs start with other values, so the checks prove that they are reset.
    std::string text = "x";
    int number = -1;
    ReadFileVersion(programFolder + "/talvek.so", &text, &number);
    EXPECT_EQ(text, "");
    EXPECT_EQ(number, 0);
}

TEST_F(CompanionsTest, ShellFoldersAndRegistry)
{
    std::string folder;
    EXPECT_EQ(GetShellFolder("AppData", &folder), 1);
    EXPECT_EQ(folder, settingsFolder);
    EXPECT_EQ(GetShellFolder("appdata", &folder), 1);
    EXPECT_EQ(folder, settingsFolder);
    EXPECT_EQ(GetShellFolder("Personal", &folder), 1);
    EXPECT_EQ(folder, documentsFolder);
    // An unknown name returns 0 but still fills in a usable folder, that of the program.
    EXPECT_EQ(GetShellFolder("Autre", &folder), 0);
    EXPECT_EQ(folder, programFolder);

    // The store must be chosen before the association is written, so that the registry calls below
    // work on a file of this test.
    platform::RegistryKey::SetStoreFile(root + "/registry.ini");
    EXPECT_EQ(RegisterQueAssociation(), 1);
    std::string value;
    EXPECT_EQ(ReadRegistryString(platform::RegistryRoot::ClassesRoot, "\\.que", "", &value), 1);
    EXPECT_EQ(value, "Quorin");
    EXPECT_EQ(ReadRegistryString(platform::RegistryRoot::ClassesRoot, "Quorin\\Shell\\Open\\Command", "", &value), 1);
    // Only the end is checked, the place where the opened file's name goes, because the program's
    // path before it varies.
    EXPECT_EQ(value.substr(value.size() - 3), " %1");
    EXPECT_EQ(ReadRegistryString(platform::RegistryRoot::ClassesRoot, "absent", "", &value), 0);
    platform::RegistryKey::SetStoreFile("");
}

TEST_F(CompanionsTest, LinksInTexts)
{
    std::string link;
    EXPECT_EQ(FindUrlInText("voir http://exemple.fr/page ici", &link), 1);
    EXPECT_EQ(link, "http://exemple.fr/page");
    EXPECT_EQ(FindUrlInText("www.exemple.fr", &link), 1);
    EXPECT_EQ(link, "www.exemple.fr");
    // A bare page name counts as a link, yet the output keeps its previous value, which this
    // marker makes visible.
    link = "inchange";
    EXPECT_EQ(FindUrlInText("page.htm", &link), 1);
    EXPECT_EQ(link, "inchange");
    EXPECT_EQ(FindUrlInText("rien", &link), 0);
}

TEST_F(CompanionsTest, CopiesDoNotFollowLinks)
{
    WriteFile("source/a.txt", "a");
    WriteFile("source/sous/b.txt", "b");
    WriteFile("source/.cache/c.txt", "c");
    // The link points back to its own parent folder, so a copy that followed it would descend into
    // itself again and again.
    std::filesystem::create_directory_symlink(root + "/source", root + "/source/boucle");
    CopyFolderTree(root + "/source", root + "/cible", true);
    EXPECT_EQ(ReadFile(root + "/cible/a.txt"), "a");
    EXPECT_EQ(ReadFile(root + "/cible/sous/b.txt"), "b");
    EXPECT_FALSE(std::filesystem::exists(root + "/cible/.cache"));
    EXPECT_FALSE(std::filesystem::exists(root + "/cible/boucle"));

    WriteFile("etude/demo.que", "q");
    WriteFile("etude/demo.rep", "r");
    // The target folder does not exist yet and is not created by this call, hence 0. The same call
    // succeeds once the folder is there.
    EXPECT_EQ(CopyWithExtension(root + "/etude/demo.que", root + "/copie/autre.que", "rep"), 0);
    std::filesystem::create_directories(root + "/copie");
    EXPECT_EQ(CopyWithExtension(root + "/etude/demo.que", root + "/copie/autre.que", "rep"), 1);
    EXPECT_EQ(ReadFile(root + "/copie/autre.rep"), "r");
    // The study has no file with this extension, which also gives 0.
    EXPECT_EQ(CopyWithExtension(root + "/etude/demo.que", root + "/copie/autre.que", "ouv"), 0);

    // This file lists what belongs to the study. Files it names are copied, while autre.txt and
    // the photo lie in the same study folder but stay behind.
    WriteFile("etude/demo.hyp", "logo.png notes.txt demo.que");
    WriteFile("etude/logo.png", "png");
    WriteFile("etude/notes.txt", "n");
    WriteFile("etude/autre.txt", "o");
    WriteFile("etude/Images/photo.jpg", "j");
    WriteFile("etude/demo.hyp.txt", "");
    // Unlike the single copy above, this one creates its target folder itself.
    CopyStudyFiles(root + "/etude/demo.que", root + "/nouvelle/demo2.que");
    EXPECT_EQ(ReadFile(root + "/nouvelle/logo.png"), "png");
    EXPECT_EQ(ReadFile(root + "/nouvelle/notes.txt"), "n");
    EXPECT_FALSE(std::filesystem::exists(root + "/nouvelle/autre.txt"));
    // The study file is named in the list, yet it must not turn up under its old name in the new
    // folder.
    EXPECT_FALSE(std::filesystem::exists(root + "/nouvelle/demo.que"));
    EXPECT_FALSE(std::filesystem::exists(root + "/nouvelle/Images/photo.jpg")); // not named by the study
}

} // namespace
