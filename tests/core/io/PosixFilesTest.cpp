/*
 * Checks the path functions as pure text operations, with tables of inputs and expected results.
 * MakeAbsolute joins and normalizes, and LexicallyInside then judges its result against the
 * folder. The forms that avoid a copy are compared with the functions that return a new string,
 * both by value and by address.
 */
#include "core/io/PosixFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct PathCase
{
    const char* folder;
    const char* relative;
    const char* absolute; // MakeAbsolute(folder, relative)
    bool inside;          // LexicallyInside(folder, absolute)
};

TEST(PosixFiles, PathsResolveLexicallyAndBackslashIsAnOrdinaryByte)
{
    // For "a/../../site2/x" the path goes /srv/site/a, /srv/site, /srv and ends at /srv/site2/x.
    // It begins with the same text as the folder but is not inside it.
    const PathCase cases[] = {
        {"/srv/site", "a/b.htm", "/srv/site/a/b.htm", true},
        {"/srv/site/", "./a//b.htm", "/srv/site/a/b.htm", true},
        {"/srv/site", "", "/srv/site", true},
        {"/srv/site", "../other/x", "/srv/other/x", false},
        {"/srv/site", "a/../../site2/x", "/srv/site2/x", false},
        {"/srv/site", "../../../../etc/passwd", "/etc/passwd", false},
        {"/srv/site", "/etc/passwd", "/etc/passwd", false},
        // Neither a drive nor a separator on this system.
        {"/srv/site", "C:\\x\\..\\..\\y", "/srv/site/C:\\x\\..\\..\\y", true},
        {"/", "a", "/a", true},
    };
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.relative);
        const std::string absolute = posix_files::MakeAbsolute(c.folder, c.relative);
        EXPECT_EQ(absolute, c.absolute);
        // The folder is normalized first because one row has it with a trailing slash, while the
        // absolute path is already in normal form.
        EXPECT_EQ(posix_files::LexicallyInside(posix_files::Normalize(c.folder), absolute), c.inside);
    }
    EXPECT_EQ(posix_files::Normalize(""), "/");
    EXPECT_FALSE(posix_files::LexicallyInside("/srv/site", "/srv/sitex/a"));
}

// Paths already normal come back as they are; every other form is rebuilt.
TEST(PosixFiles, NormalizeKeepsNormalPathsAndRebuildsTheOthers)
{
    // Only a component that is exactly one or two dots is special, so ".hidden", "a..b" and "c."
    // stay. A ".." at the root is dropped, and a relative path is taken from the root.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},
        {"/a", "/a"},
        {"/srv/site/page.htm", "/srv/site/page.htm"},
        {"/srv/.hidden/x", "/srv/.hidden/x"},
        {"/srv/site/", "/srv/site"},
        {"//srv//site", "/srv/site"},
        {"/srv/./site", "/srv/site"},
        {"/srv/site/.", "/srv/site"},
        {"/srv/site/..", "/srv"},
        {"/..", "/"},
        {"srv/site", "/srv/site"},
        {".", "/"},
        {"/a/b/../../..", "/"},
        {"/a..b/c.", "/a..b/c."},
    };
    for (const auto& [path, normal] : cases)
    {
        EXPECT_EQ(posix_files::Normalize(path), normal) << path;
        // The forms without a copy: the path itself when it is normal already.
        const std::string given = path;
        // The returned reference may point into this string, so it has to live as long as form is
        // used.
        std::string storage;
        const std::string& form = posix_files::NormalForm(given, storage);
        EXPECT_EQ(form, normal) << path;
        // Comparing addresses shows whether a copy was made: the caller's own string must come
        // back exactly when it was normal already.
        EXPECT_EQ(&form == &given, given == normal) << path;
    }
}

// The system forms without a copy give what ToOsPath and Normalize give, and
// the path itself only when neither would change it.
TEST(PosixFiles, SystemFormsAgreeWithTheirFunctions)
{
    // The rows cover a path that is plain and normal, one that needs normalizing, one with a byte
    // outside ASCII, one with both, and the root. The expected values come from ToOsPath and
    // Normalize themselves, so this checks agreement and not the conversion.
    const char* const cases[] = {"/srv/site/page.htm", "/srv//site/", "/srv/caf\xe9.htm", "/srv/../caf\xe9/",
                                 "/"};
    for (const char* path : cases)
    {
        SCOPED_TRACE(path);
        const std::string given = path;
        std::string storage;
        const std::string& os = posix_files::OsForm(given, storage);
        EXPECT_EQ(os, posix_files::ToOsPath(given));
        EXPECT_EQ(&os == &given, os == given);
        std::string normalStorage;
        const std::string& normalOs = posix_files::NormalOsForm(given, normalStorage);
        EXPECT_EQ(normalOs, posix_files::ToOsPath(posix_files::Normalize(given)));
        EXPECT_EQ(&normalOs == &given, normalOs == given);
    }
}

TEST(PosixFiles, HiddenComponentsAndNameParts)
{
    EXPECT_TRUE(posix_files::HasHiddenComponent("/s", "/s/.upload-a.txt.XYZ"));
    EXPECT_TRUE(posix_files::HasHiddenComponent("/s", "/s/a/.git/config"));
    EXPECT_FALSE(posix_files::HasHiddenComponent("/s/.site", "/s/.site/a.htm")); // only below the folder
    EXPECT_FALSE(posix_files::HasHiddenComponent("/s", "/s/a.b/c"));
    // A dot in a folder name starts no extension; with several dots in the file name, the last one
    // counts.
    EXPECT_EQ(posix_files::Extension("/a.b/c"), "");
    EXPECT_EQ(posix_files::Extension("/a/c.tar.gz"), "gz");
    EXPECT_EQ(posix_files::ExtensionOf("/a/c.tar.gz"), "gz");
    EXPECT_EQ(posix_files::ExtensionOf("/a.b/c"), "");
    EXPECT_EQ(posix_files::WithoutExtension("/a.b/c"), "/a.b/c");
    EXPECT_EQ(posix_files::WithoutExtension("/a/c.htm"), "/a/c");
    EXPECT_EQ(posix_files::Directory("/a/c.htm"), "/a");
    // The root is kept as "/", whereas a name without a slash has an empty directory.
    EXPECT_EQ(posix_files::Directory("/c.htm"), "/");
    EXPECT_EQ(posix_files::Directory("c.htm"), "");
}

} // namespace
