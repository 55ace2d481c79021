/*
 * Checks File both as text, where made-up paths are split, joined, resolved and shortened, and as
 * a handle on real files that are created, copied, moved, listed and deleted. Tables of cases run
 * under SCOPED_TRACE, which names the failing case. The disk tests build their files in a
 * ScratchFolder and confirm results with stat or by reading bytes back as well as through File.
 * The current directory belongs to the whole process, so tests that change it end by changing it
 * back.
 */
#include "core/io/File.h"

#include "core/io/FileSystem.h"
#include "tests/core/io/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Flattens a list so that one comparison checks the number, order and text of its elements: "a"
// followed by an empty string gives "a|".
std::string Join(const Strings& list)
{
    std::string out;
    for (int i = 0; i < list.GetCount(); i++)
        out += (i ? "|" : "") + std::string(list[i]->GetText());
    return out;
}

File FileAt(const std::string& text)
{
    return File(text.c_str());
}

// Fixes the separator to a backslash, so MakeRelative answers "..\a\x.que" even for a path that
// starts with "/home".
File Windows(const char* text)
{
    return File(text, '\\');
}
}

// Both slashes separate, even mixed, and what follows the last one is the name: "dir\" gives a
// directory and an empty name. A doubled separator inside a path keeps an empty directory. Two at
// the start mark a server root, but only if another separator follows it: "\\srv" alone yields
// three empty parts.
TEST(FileTest, SplitPath)
{
    struct Case
    {
        const char* path;
        const char* root;
        const char* directories;
        const char* name;
    } cases[] = {
        {"C:\\a\\b\\c.txt", "C:", "a|b", "c.txt"},
        {"\\\\srv\\share\\d.txt", "\\\\srv", "share", "d.txt"},
        {"c.txt", "", "", "c.txt"},
        {"\\\\srv", "", "", ""},
        {"\\\\srv\\", "\\\\srv", "", ""},
        {"a\\\\b", "", "a|", "b"},
        {"..\\x.rep", "", "..", "x.rep"},
        {"C:", "C:", "", ""},
        {"/home/u/x.que", "/", "home|u", "x.que"},
        {"/x.que", "/", "", "x.que"},
        {"a/b\\c", "", "a|b", "c"},
        {"dir\\", "", "dir", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The outputs start filled, so an empty result proves that SplitPath cleared them; the
        // list too must be replaced, not added to.
        String root("?"), name("?");
        Strings directories;
        directories.Add("?");
        File(c.path).SplitPath(&root, &directories, &name);
        EXPECT_STREQ(root.GetText(), c.root);
        EXPECT_EQ(Join(directories), c.directories);
        EXPECT_STREQ(name.GetText(), c.name);
        File(c.path).SplitPath(nullptr, nullptr, nullptr);
    }
}

// The extension starts after the last dot of the name, so c.tar.gz gives gz. A dot in a folder
// does not count: "a.b\c" has none.
TEST(FileTest, PartsOfAPath)
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
        const char* withoutExtension;
    } cases[] = {
        {"C:\\c.txt", "C:", "c.txt", "txt", "C:\\c"},
        {"a\\b.txt", "a", "b.txt", "txt", "a\\b"},
        {"a.b\\c", "a.b", "c", "", "a.b\\c"},
        {"c.tar.gz", "", "c.tar.gz", "gz", "c.tar"},
        {"\\\\srv\\share\\d.txt", "\\\\srv\\share", "d.txt", "txt", "\\\\srv\\share\\d"},
        {"/home/u/x.que", "/home/u", "x.que", "que", "/home/u/x"},
        {"/x.que", "/", "x.que", "que", "/x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        File path(c.path, c.path[0] == '/' ? '/' : '\\');
        EXPECT_STREQ(path.GetDirectory().GetText(), c.directory);
        EXPECT_STREQ(path.GetName().GetText(), c.name);
        EXPECT_STREQ(path.GetExtension().GetText(), c.extension);
        EXPECT_STREQ(path.GetPathWithoutExtension().GetText(), c.withoutExtension);
    }
    EXPECT_TRUE(File("x.QUE").HasExtension("que"));
    // The comparison ignores accents as well as case: é in the path matches the plain e asked for.
    EXPECT_TRUE(File(Literal("x.Qué")).HasExtension("que"));
    EXPECT_FALSE(File("x.rep").HasExtension("que"));
    EXPECT_EQ(File("C:\\a\\b.txt").GetDrive(), "C:");
}

// The separator of the latest Append holds for the whole path: "a" appended with a backslash, then
// "b" with a slash, gives "a/b".
TEST(FileTest, AppendSetsTheSeparator)
{
    File path;
    path.Append("a", '\\');
    EXPECT_EQ(path, "a");
    path.Append("b", '/');
    EXPECT_EQ(path, "a/b");
    EXPECT_EQ(path.GetSeparator(), '/');
    File root("/");
    root.Append("x", '/');
    EXPECT_EQ(root, "/x");
}

// Each ".." takes one folder off the base, and steps beyond the root are dropped: three of them
// from "C:\x\y" stop at "C:\z.txt". A path with a root of its own ignores the base, and an empty
// path stays empty rather than becoming the base.
TEST(FileTest, MakeAbsolute)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* result;
    } cases[] = {
        {"..\\z.txt", "C:\\x\\y", "C:\\x\\z.txt"},
        {".\\z.txt", "C:\\x\\y", "C:\\x\\y\\z.txt"},
        {"D:\\z.txt", "C:\\x\\y", "D:\\z.txt"},
        {"..\\..\\..\\z.txt", "C:\\x\\y", "C:\\z.txt"},
        {"a\\.\\..\\z.txt", "C:\\x", "C:\\x\\a\\z.txt"},
        {"z.txt", "\\\\srv\\share", "\\\\srv\\share\\z.txt"},
        {"", "C:\\x", ""},
        {"/home/u/x.que", "C:\\x", "/home/u/x.que"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(Windows(c.path).MakeAbsolute(File(c.base)).GetText(), c.result);
    }
    // A stored relative path against a Linux folder.
    EXPECT_EQ(File("..\\data\\s.rep").MakeAbsolute(File("/home/u/study")), "/home/u/data/s.rep");
    EXPECT_EQ(File("s.rep").MakeAbsolute(File("/")), "/s.rep");
}

// Folders shared by both paths are left out, then comes one ".." for each base folder that
// remains: from "C:\a\d", the path "C:\a\b\c.txt" climbs out of d and goes down into b. Case does
// not matter in the match. A path on another drive comes back unchanged.
TEST(FileTest, MakeRelative)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* result;
    } cases[] = {
        {"C:\\a\\b\\c.txt", "C:\\a\\d", "..\\b\\c.txt"},
        {"D:\\b.txt", "C:\\a\\d", "D:\\b.txt"},
        {"c:\\A\\d\\e.txt", "C:\\a\\d", "e.txt"},
        {"C:\\a\\d\\e\\f.txt", "C:\\a\\d", "e\\f.txt"},
        {"/home/u/a/x.que", "/home/u/b", "..\\a\\x.que"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(Windows(c.path).MakeRelative(File(c.base)).GetText(), c.result);
    }
    EXPECT_EQ(File("/home/u/a/x.que").MakeRelative(File("/home/u/b")), "../a/x.que");
}

// The full path has 30 characters, so a limit of 30 changes nothing. Below that, folders give way
// to "...": three goes first (28 characters left), then four (23), then two (19), while the drive,
// first folder and name stay.
TEST(FileTest, AbbreviatePath)
{
    File path = Windows("C:\\one\\two\\three\\four\\name.txt");
    EXPECT_EQ(path.AbbreviatePath(30), path);
    EXPECT_EQ(path.AbbreviatePath(29), "C:\\one\\two\\...\\four\\name.txt");
    EXPECT_EQ(path.AbbreviatePath(27), "C:\\one\\two\\...\\name.txt");
    EXPECT_EQ(path.AbbreviatePath(22), "C:\\one\\...\\name.txt");
    // Still too long: the shortest form is cut as any text is.
    EXPECT_EQ(path.AbbreviatePath(10), String("C:\\one\\...\\name.txt").Abbreviate(10));
}

// The first letter of a part is raised if plain and the rest lowered, so é stays small. A path
// starting with a slash is left as it is, since on Linux another case may name another file.
TEST(FileTest, NormalizePathCase)
{
    String path = Literal("c:\\PROGRAM files\\éTUDE");
    NormalizePathCase(path);
    EXPECT_EQ(path, Literal("C:\\Program files\\étude"));
    String linux("/home/User/Study.QUE");
    NormalizePathCase(linux);
    EXPECT_EQ(linux, "/home/User/Study.QUE");
}

TEST(FileTest, ExistsAndSize)
{
    ScratchFolder folder;
    File file = FileAt(folder.Write("a.txt", "12345"));
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.GetSize(), 5);
    EXPECT_FALSE(FileAt(folder.path).Exists()) << "a directory counts as absent";
    EXPECT_FALSE(FileAt(folder / "missing.txt").Exists());
    EXPECT_EQ(FileAt(folder / "missing.txt").GetSize(), 0);
    EXPECT_FALSE(File().Exists());
}

TEST(FileTest, StoredPathsFindFilesWhateverTheirCase)
{
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "Study").c_str(), 0700), 0);
    folder.Write("Study/Data.REP", "abc");
    File stored(folder.path.c_str());
    // The stored form differs from the disk in both slashes and case, yet Exists and GetSize must
    // reach Study/Data.REP.
    stored.Append("study\\data.rep", '\\');
    EXPECT_TRUE(stored.Exists());
    EXPECT_EQ(stored.GetSize(), 3);

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    EXPECT_TRUE(File("STUDY\\data.rep").Exists());
    EXPECT_FALSE(File("STUDY\\other.rep").Exists());
    ASSERT_EQ(chdir(cwd), 0);
}

TEST(FileTest, CreateEmptyCopyMoveDelete)
{
    ScratchFolder folder;
    File source = FileAt(folder.Write("s.txt", "content"));
    File copy((folder / "c.txt").c_str());
    ASSERT_TRUE(copy.CreateEmpty());
    EXPECT_EQ(copy.GetSize(), 0);
    ASSERT_TRUE(source.CopyTo(copy));
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "c.txt"), "content");
    EXPECT_FALSE(source.CopyTo(source)) << "copying a file onto itself must not empty it";
    EXPECT_EQ(source.GetSize(), 7);

    // Onto a folder that does not exist: false, the path stays.
    File moving = source;
    EXPECT_FALSE(moving.Move(File((folder / "no/such/t.txt").c_str()), true));
    EXPECT_EQ(moving, source);
    // Onto an existing file without replacing: false, both kept.
    EXPECT_FALSE(moving.Move(copy, false));
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "c.txt"), "content");
    EXPECT_TRUE(source.Exists());

    File target((folder / "t.txt").c_str(), '/');
    // Move makes the object name its new place. source is a separate File that keeps the old path,
    // so it can show that the file has left.
    ASSERT_TRUE(moving.Move(target, false));
    EXPECT_EQ(moving, target);
    EXPECT_FALSE(source.Exists());
    EXPECT_TRUE(target.Exists());
    ASSERT_TRUE(moving.Move(copy, true));
    EXPECT_EQ(ScratchFolder::ReadAll(folder / "c.txt"), "content");

    EXPECT_TRUE(copy.Delete());
    EXPECT_FALSE(copy.Exists());
    EXPECT_FALSE(copy.Delete());
}

TEST(FileTest, CreateDirectories)
{
    ScratchFolder folder;
    File deep((folder / "a/b/c").c_str());
    EXPECT_TRUE(deep.CreateDirectories());
    struct stat info;
    EXPECT_EQ(stat((folder / "a/b/c").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_TRUE(deep.CreateDirectory()) << "an existing directory counts as created";
    File blocked = FileAt(folder.Write("file", "x"));
    EXPECT_FALSE(File((folder / "file/sub").c_str()).CreateDirectories());
    EXPECT_FALSE(blocked.CreateDirectory());
}

TEST(FileTest, ListFilesAndDirectories)
{
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder / "sub/deeper").c_str(), 0700), 0);
    folder.Write("b.que", "");
    folder.Write("a.rep", "");
    folder.Write(".hidden", "");
    folder.Write("sub/c.QUE", "");
    folder.Write("sub/deeper/d.txt", "");
    // The link leads back to the top folder; a recursive listing that followed it would meet the
    // same files again.
    ASSERT_EQ(symlink(folder.path.c_str(), (folder / "sub/loop").c_str()), 0);
    const std::string p = folder.path;

    EXPECT_EQ(Join(File(p.c_str()).ListFiles(false)), p + "/.hidden|" + p + "/a.rep|" + p + "/b.que");
    EXPECT_EQ(Join(File(p.c_str()).ListFiles(true)), p + "/.hidden|" + p + "/a.rep|" + p + "/b.que|" + p +
                                                         "/sub/c.QUE|" + p + "/sub/deeper/d.txt");
    // A path ending in '*' is a pattern, matched without regard to case.
    EXPECT_EQ(Join(File((p + "/*.que*").c_str()).ListFiles(false)), p + "/b.que");
    EXPECT_EQ(Join(File((p + "/sub/*.que*").c_str()).ListFiles(false)), p + "/sub/c.QUE");
    EXPECT_EQ(Join(File((p + "/*.*").c_str()).ListFiles(false)), Join(File(p.c_str()).ListFiles(false)));
    EXPECT_EQ(Join(File(p.c_str()).ListDirectories(false)), p + "/sub");
    // The link is listed as a directory but not entered, so nothing appears below loop.
    EXPECT_EQ(Join(File(p.c_str()).ListDirectories(true)),
              p + "/sub|" + p + "/sub/deeper|" + p + "/sub/loop");
    EXPECT_EQ(File((p + "/none").c_str()).ListFiles(true).GetCount(), 0);
}

// A number at the end of the name, before the extension, is raised by one. Leading zeros are lost,
// so report007 becomes report8, and a name without digits gets 1.
TEST(FileTest, MakeUniqueNumbersTheName)
{
    ScratchFolder folder;
    struct Case
    {
        const char* existing;
        const char* expected;
    } cases[] = {
        {"report.txt", "report1.txt"},
        {"report7.txt", "report8.txt"},
        {"report007.txt", "report8.txt"},
        {"noext", "noext1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.existing);
        File path = FileAt(folder.Write(c.existing, "x"));
        EXPECT_EQ(path.MakeUnique(), File((folder / c.expected).c_str()));
    }
    // report.txt still stands from the table's first case; with report1.txt taken too, counting
    // goes on to 2.
    folder.Write("report1.txt", "x");
    EXPECT_EQ(File((folder / "report.txt").c_str()).MakeUnique(), File((folder / "report2.txt").c_str()));
    File free((folder / "free.txt").c_str());
    EXPECT_EQ(free.MakeUnique(), free);
}

TEST(FileTest, UniqueNamesAndTemporaryFiles)
{
    String a = File::MakeUniqueName("~");
    String b = File::MakeUniqueName("~");
    EXPECT_NE(a, b);
    ASSERT_GE(a.GetLength(), 3);
    EXPECT_EQ(a[0], '~');
    for (int i = 1; i < a.GetLength(); i++)
        EXPECT_TRUE((a[i] >= '0' && a[i] <= '9') || (a[i] >= 'a' && a[i] <= 'f')) << a.GetText();

    // MakeTempFile creates the file and does not merely name it. Both file and folder must be open
    // to their owner alone.
    File temp = File::MakeTempFile();
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_TRUE(temp.Exists());
    EXPECT_EQ(temp.GetName()[0], '~');
    struct stat info;
    ASSERT_EQ(stat(temp.GetText(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    File folder = temp.GetDirectory();
    EXPECT_EQ(folder, GetRunTempFolder());
    ASSERT_EQ(stat(folder.GetText(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_NE(File::MakeTempFile(), temp);
}

TEST(FileTest, CleanTempFilesRemovesOnlyThisRunsFolder)
{
    ScratchFolder other;
    // The name starts with "~" as temporary files do, so it checks that cleaning goes by folder
    // and not by name.
    File neighbour = FileAt(other.Write("~other", "kept"));
    File temp = File::MakeTempFile();
    ASSERT_FALSE(temp.IsEmpty());
    File folder = temp.GetDirectory();
    CleanTempFiles();
    struct stat info;
    EXPECT_NE(stat(folder.GetText(), &info), 0);
    EXPECT_TRUE(neighbour.Exists());
    // A later temporary file gets a new private folder.
    File again = File::MakeTempFile();
    EXPECT_TRUE(again.Exists());
    CleanTempFiles();
}

TEST(FileTest, CurrentDirectory)
{
    ScratchFolder folder;
    File before = File::GetCurrentDirectory();
    ASSERT_FALSE(before.IsEmpty());
    char resolved[4096];
    // The system reports the current directory with links resolved, so the scratch path is
    // resolved too before the two are compared.
    ASSERT_NE(realpath(folder.path.c_str(), resolved), nullptr);
    ASSERT_TRUE(File(resolved).SetCurrentDirectory());
    EXPECT_EQ(File::GetCurrentDirectory(), resolved);
    EXPECT_FALSE(File((folder / "missing").c_str()).SetCurrentDirectory());
    ASSERT_TRUE(before.SetCurrentDirectory());
}

TEST(FileTest, MoveAcrossFileSystemsCopiesFirst)
{
    ScratchFolder folder;
    char pattern[] = "/dev/shm/core-io-move-XXXXXX";
    struct stat here;
    struct stat there;
    if (!mkdtemp(pattern))
        GTEST_SKIP() << "no second file system to move to";
    std::string other = pattern;
    // Equal device numbers mean one file system, where a plain rename would do and the copying
    // would go untested, so the test is skipped.
    if (stat(folder.path.c_str(), &here) != 0 || stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev)
    {
        rmdir(other.c_str());
        GTEST_SKIP() << "no second file system to move to";
    }
    File source = FileAt(folder.Write("s.txt", "moved bytes"));
    File target = FileAt(other + "/t.txt");
    File moving = source;
    ASSERT_TRUE(moving.Move(target, false));
    EXPECT_EQ(moving, target);
    EXPECT_FALSE(source.Exists());
    EXPECT_EQ(ScratchFolder::ReadAll(other + "/t.txt"), "moved bytes");

    File back = FileAt(folder.Write("s.txt", "second"));
    EXPECT_FALSE(back.Move(target, false)) << "an existing target is kept";
    EXPECT_EQ(ScratchFolder::ReadAll(other + "/t.txt"), "moved bytes");
    EXPECT_TRUE(back.Move(target, true));
    EXPECT_EQ(ScratchFolder::ReadAll(other + "/t.txt"), "second");
    // rmdir succeeds only on an empty folder, so once t.txt is gone it also detects any file the
    // moves left behind.
    unlink((other + "/t.txt").c_str());
    EXPECT_EQ(rmdir(other.c_str()), 0) << "no staging copy may be left behind";
}
