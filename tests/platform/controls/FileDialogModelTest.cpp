/*
 * Checks the functions behind a file dialog without opening one: parsing filters, matching
 * patterns, resolving paths, splitting and joining typed names, and listing folders. Most tests
 * walk a table of inputs and expected results. The listing test builds a small folder tree in the
 * run's temp folder and then compares listings, file and folder checks and the choice of a
 * starting folder against it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/io/FileSystem.h"
#include "platform/controls/dialogs/FileDialogModel.h"

using namespace platform::filedialog;

namespace {

TEST(FileDialogModel, FiltersInBothForms)
{
    struct Case
    {
        const char* text;
        // Used only for the trace, where strlen would stop at the first zero byte. The parser gets
        // just the pointer, and 0 here means an ordinary string.
        size_t length; // with the zero bytes of the classic form
        std::vector<FileFilter> expected;
    };
    // The literal's own terminator follows the last written \0, which makes the double zero that
    // ends the classic form.
    const char classic[] = "Textes\0*.txt\0Tout\0*.*\0";
    // Patterns are split at semicolons and trimmed, empty ones are dropped and their case is kept.
    // A label without patterns gives no filter, whether it comes last ("Seul") or is followed by
    // an empty field ("Vide"). In that second case parsing goes on to the next pair.
    const Case cases[] = {
        {"Questionnaires (*.que)|*.que|Tous|*.*||", 0, {{"Questionnaires (*.que)", {"*.que"}}, {"Tous", {"*.*"}}}},
        {"Donn\xE9" "es|*.dat; *.DAT2 ;|", 0, {{"Donn\xE9" "es", {"*.dat", "*.DAT2"}}}},
        {"Sans fin|*.a|Seul", 0, {{"Sans fin", {"*.a"}}}},
        {"Vide||Apr\xE8s|*.b||", 0, {{"Apr\xE8s", {"*.b"}}}},
        {classic, sizeof classic, {{"Textes", {"*.txt"}}, {"Tout", {"*.*"}}}},
        {"", 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text, c.length ? c.length : std::strlen(c.text)));
        std::vector<FileFilter> got = ParseFileFilters(c.text);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].label, c.expected[i].label);
            EXPECT_EQ(got[i].patterns, c.expected[i].patterns);
        }
    }
    EXPECT_TRUE(ParseFileFilters(nullptr).empty());
}

TEST(FileDialogModel, PatternsMatchWithoutRegardToCase)
{
    struct Case
    {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // *.* matches names without a dot too, and ? stands for exactly one character, so
    // rapport12.txt has one too many. *a*a*a* needs three separate letters, which "aa" can't
    // supply. Case is also ignored for accented letters, here the bytes C9 and E9.
    const Case cases[] = {
        {"Enquete.QUE", "*.que", true}, {"enquete.que", "*.QUE", true},  {"enquete.quex", "*.que", false},
        {"Makefile", "*.*", true},      {"a.b.c", "*.c", true},          {"rapport1.txt", "rapport?.txt", true},
        {"rapport12.txt", "rapport?.txt", false}, {"x", "*", true},      {"", "?", false},
        {"\xC9TUDE.que", "\xE9tude.*", true},     {"aaa", "*a*a*a*", true}, {"aa", "*a*a*a*", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches);
    }
    // An empty pattern list means no filtering, so any name passes.
    EXPECT_TRUE(MatchesAnyPattern("a.txt", {}));
    EXPECT_TRUE(MatchesAnyPattern("a.txt", {"*.que", "*.txt"}));
    EXPECT_FALSE(MatchesAnyPattern("a.doc", {"*.que", "*.txt"}));
}

TEST(FileDialogModel, PathsAreResolvedAndTakenApart)
{
    struct Case
    {
        const char* folder;
        const char* name;
        const char* resolved;
        const char* parent;
    };
    // An absolute name replaces the folder, while an empty one resolves to the folder itself.
    // Going up stops at the root: three steps up from "/" still give "/", which is also its own
    // parent.
    const Case cases[] = {
        {"/home/ana", "a.que", "/home/ana/a.que", "/home/ana"},
        {"/home/ana", "../bob/./b.que", "/home/bob/b.que", "/home/bob"},
        {"/home/ana", "/tmp//x", "/tmp/x", "/tmp"},
        {"/", "../../..", "/", "/"},
        {"/a", "", "/a", "/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        EXPECT_EQ(ResolvePath(c.folder, c.name), c.resolved);
        EXPECT_EQ(ParentFolder(c.resolved), c.parent);
    }
    EXPECT_EQ(FolderChain("/a/b/c"), (std::vector<std::string>{"/", "/a", "/a/b", "/a/b/c"}));
    EXPECT_EQ(FolderChain("/"), (std::vector<std::string>{"/"}));
    EXPECT_EQ(NameOf("/a/b.que"), "b.que");
    EXPECT_EQ(NameOf("/"), "/");
    EXPECT_EQ(ExtensionOf("b.que"), "que");
    // A leading dot marks a hidden name and doesn't start an extension.
    EXPECT_EQ(ExtensionOf(".profile"), "");
    EXPECT_EQ(ExtensionOf("Makefile"), "");
}

TEST(FileDialogModel, NameListsWithQuotes)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> names;
    };
    // Without quotes the whole trimmed text is one name, so blanks inside it don't separate names.
    // Quotes are needed for several names, and a quote left open runs to the end of the text.
    const Case cases[] = {
        {"  a b.que ", {"a b.que"}},
        {"\"a b.que\" \"c.que\"", {"a b.que", "c.que"}},
        {"\"seul.que\"", {"seul.que"}},
        {"\"ouvert", {"ouvert"}},
        {"   ", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitNameList(c.text), c.names);
    }
    EXPECT_EQ(JoinNameList({"a.que"}), "a.que");
    EXPECT_EQ(JoinNameList({"a.que", "b c.que"}), "\"a.que\" \"b c.que\"");
    EXPECT_EQ(SplitNameList(JoinNameList({"a.que", "b c.que"})), (std::vector<std::string>{"a.que", "b c.que"}));
}

TEST(FileDialogModel, ListsFoldersFirstWithoutHiddenEntries)
{
    namespace fs = std::filesystem;
    fs::path root = fs::path(GetRunTempFolder().GetText()) / "model-listing";
    // Removes what an earlier run may have left, as the listings are compared in full.
    fs::remove_all(root);
    for (const char* folder : {"zeta", "Alpha", ".cache"})
        fs::create_directories(root / folder);
    // The accented name is written to disk in UTF-8, as the two bytes C3 89, and is expected back
    // from the listing as the single byte C9.
    for (const char* file : {"b.que", "A.QUE", "c.txt", ".cachee.que", "\xC3\x89tude.que"})
        std::ofstream(root / file) << "x";
    std::string folder = root.string();
    // Puts folders in brackets so that one list comparison checks order, names and kind together.
    auto names = [&](const std::vector<std::string>& patterns) {
        std::vector<std::string> out;
        for (const FolderEntry& e : ListFolder(folder, patterns))
            out.push_back((e.folder ? "[" : "") + e.name + (e.folder ? "]" : ""));
        return out;
    };
    // Patterns filter files only: both folders stay although neither matches *.que. The hidden
    // .cachee.que is left out even though it does match.
    EXPECT_EQ(names({"*.que"}), (std::vector<std::string>{"[Alpha]", "[zeta]", "A.QUE", "b.que", "\xC9tude.que"}));
    EXPECT_EQ(names({}), (std::vector<std::string>{"[Alpha]", "[zeta]", "A.QUE", "b.que", "c.txt", "\xC9tude.que"}));
    // A folder that can't be listed gives an empty result, not an exception. The same goes for
    // asking for the subfolders of a file below.
    EXPECT_TRUE(ListFolder(folder + "/absent", {}).empty());
    std::vector<std::string> subFolders;
    for (const FolderEntry& e : ListSubFolders(folder))
        subFolders.push_back(e.folder ? e.name : "not a folder: " + e.name);
    EXPECT_EQ(subFolders, (std::vector<std::string>{"Alpha", "zeta"}));
    EXPECT_TRUE(ListSubFolders(folder + "/b.que").empty());
    EXPECT_TRUE(IsFolder(folder + "/Alpha"));
    EXPECT_FALSE(IsFolder(folder + "/b.que"));
    EXPECT_TRUE(IsExistingFile(folder + "/b.que"));
    EXPECT_FALSE(IsExistingFile(folder + "/Alpha"));
    EXPECT_EQ(StartFolder(folder.c_str(), ""), folder);
    EXPECT_EQ(StartFolder(nullptr, "x.que"), CurrentFolder());
    EXPECT_EQ(CurrentFolder(), ResolvePath("/", std::filesystem::current_path().string()));
    // When the wanted folder doesn't exist, the folder part of the file name is used. x.que itself
    // needn't exist, only zeta.
    EXPECT_EQ(StartFolder((folder + "/absent").c_str(), folder + "/zeta/x.que"), folder + "/zeta");
}

} // namespace
