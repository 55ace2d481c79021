/*
 * Exercises the block and file helpers, the block test on raw memory and the others on files
 * written under the fixture's root. Each test prepares its files, calls the helpers and compares
 * return codes, file contents and positions. Result conventions differ between helpers: opening
 * gives 0 for success, existence checks give 1 for yes, and lengths use -1 for failure. Message
 * boxes are recorded in the fixture's messages.shown, so a test can also prove that a call stayed
 * silent.
 */
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/MemoryBlocks.h"

#include "ShellTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <cstring>
#include <filesystem>

using namespace quorin;

namespace
{

TEST(MemoryBlocksTest, BlocksAlwaysEndInZero)
{
    char* block = AllocBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0);
    // Appending an empty or null text adds nothing and reports the text length, 0 here and 7 once
    // "bonjour" is in. A real append reports the size with the closing zero, so the 7 letters give
    // 8.
    EXPECT_EQ(AppendToBlock("", &block), 0);
    EXPECT_EQ(AppendToBlock(nullptr, &block), 0);
    EXPECT_EQ(AppendToBlock("bonjour", &block), 8);
    EXPECT_EQ(AppendToBlock("", &block), 7);
    EXPECT_STREQ(block, "bonjour");
    ResizeBlock(&block, 5);
    EXPECT_STREQ(block, "bonjo");
    // The count caps what is taken: 3 characters of "urnee" turn "bonjo" into "bonjourn".
    AppendCharsToBlock("urnee", &block, 3);
    EXPECT_STREQ(block, "bonjourn");
    // A count larger than the text stops at its closing zero, so 4 adds just the one "!".
    AppendCharsToBlock("!", &block, 4);
    EXPECT_STREQ(block, "bonjourn!");
    // The source comes first: "bonj" goes to position 2. A plain forward byte copy would read back
    // letters it had just written and give "bobobo".
    CopyBytes(block, block + 2, 4); // overlapping ranges
    EXPECT_STREQ(block, "bobonjrn!");
    FreeBlock(&block);
    EXPECT_EQ(block, nullptr);
    // The first call set the pointer to null, and a second free of that null pointer must be
    // harmless.
    FreeBlock(&block);
}

class FileUtilitiesTest : public ShellFixture
{
};

TEST_F(FileUtilitiesTest, SeekModes)
{
    const std::string path = WriteFile("f.bin", std::string(100, 'a'));
    FileHandle handle;
    ASSERT_EQ(OpenExistingFile(path, handle), 0);
    struct Case
    {
        int mode;
        int offset;
        int result;
        std::int64_t position;
    };
    // The cases share one handle, so each starts where the previous one ended. Mode 2 counts back
    // from the end and ignores the sign of the offset: 100 - 10 = 90 both times. Mode 1 stays at
    // 30 whatever the offset, a step before the start fails and leaves 100, and the unknown mode 7
    // reports success without moving.
    const Case cases[] = {
        {2, 10, 1, 90}, {2, -10, 1, 90}, {0, 30, 1, 30}, {1, 5, 1, 30}, {2, 0, 1, 100}, {2, 200, 0, 100}, {7, 1, 1, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " offset " << c.offset);
        EXPECT_EQ(SeekFile(handle, c.mode, c.offset), c.result);
        EXPECT_EQ(handle.GetPosition(), c.position);
    }
    char buffer[20];
    int count = 20;
    // Ten bytes before the end, a request for 20 bytes still succeeds with 0, and count is
    // rewritten to the 10 bytes really read.
    ASSERT_EQ(SeekFile(handle, 2, 10), 1);
    EXPECT_EQ(ReadFileBlock(handle, &count, buffer), 0);
    EXPECT_EQ(count, 10);
    CloseFile(handle);
}

TEST_F(FileUtilitiesTest, OpenExistingFileReportsMissingFilesOnly)
{
    FileHandle handle;
    // An empty name fails like a missing file but shows no message, so the message checked below
    // comes from the second call alone.
    EXPECT_EQ(OpenExistingFile("", handle), 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(OpenExistingFile(Path("absent.que"), handle), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 13054);
    EXPECT_EQ(messages.shown[0].text, "'" + Path("absent.que") + "' introuvable");
}

TEST_F(FileUtilitiesTest, OpenExistingFileFindsStoredWindowsPathsWithoutRegardToCase)
{
    WriteFile("Enquetes/Demo.QUE", "x");
    FileHandle handle;
    // The stored path differs from the real one in its separator and in the case of both folder
    // and file, and must still open on a case-sensitive file system.
    EXPECT_EQ(OpenExistingFile(Path("enquetes\\demo.que"), handle), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FileUtilitiesTest, LengthsAndExistence)
{
    WriteFile("vide.txt", "");
    WriteFile("dix.txt", "0123456789");
    std::filesystem::create_directories(Path("dossier"));
    // A folder has no length, and -1 keeps it apart from an empty file, whose length is 0.
    EXPECT_EQ(GetFileLength(Path("dossier")), -1);
    EXPECT_EQ(GetFileLength(Path("vide.txt")), 0);
    EXPECT_EQ(GetFileLength(Path("dix.txt")), 10);
    EXPECT_EQ(GetFileLength(""), -1);
    EXPECT_EQ(GetFileLength(Path("absent")), -1);
    EXPECT_EQ(FileExists(Path("dossier")), 0);
    EXPECT_EQ(FileExists(Path("vide.txt")), 1);
    // The type is compared without regard to case: "TXT" finds the two .txt files.
    EXPECT_EQ(FolderHasFileOfType(root, "TXT"), 1);
    EXPECT_EQ(FolderHasFileOfType(root, "que"), 0);
}

TEST_F(FileUtilitiesTest, WriteAtOffsetsAndAppends)
{
    const std::string path = WriteFile("f.txt", "abcdef");
    // Offsets count from 0, so offset 1 overwrites "bc" in place and keeps the rest. Offset -1
    // means the end of the file.
    EXPECT_EQ(WriteFileBytesAt("XY", 2, path, 1), 2);
    EXPECT_EQ(WriteFileBytesAt("!!", 2, path, -1), 2);
    EXPECT_EQ(ReadFile(path), "aXYdef!!");
    // A count of 0 does not even open: a missing file gives no message.
    EXPECT_EQ(WriteFileBytesAt("zz", 0, Path("absent.txt"), 0), 0);
    EXPECT_TRUE(messages.shown.empty());
    char buffer[8] = {};
    // Three bytes from offset 5 of "aXYdef!!" are "f!!". The buffer starts zeroed, which ends the
    // string for the comparison.
    EXPECT_EQ(ReadFileBytesAt(buffer, 3, path, 5), 3);
    EXPECT_STREQ(buffer, "f!!");
    AppendTextToFile("fin", path);
    AppendTextToFile("", path);
    EXPECT_EQ(ReadFile(path), "aXYdef!!fin");
}

TEST_F(FileUtilitiesTest, AppendFileRangeAndWholeFiles)
{
    const std::string target = WriteFile("cible.txt", "<");
    const std::string source = WriteFile("Source.txt", "0123456789");
    // The end of the range is left out: 2 to 5 copies "234". An end of -1 runs to the end of the
    // file, so 8 adds "89".
    AppendFileRange(target, source, 2, 5);
    AppendFileRange(target, source, 8, -1);
    EXPECT_EQ(ReadFile(target), "<23489");
    // The same file under another case: nothing happens.
    AppendFileRange(source, Path("SOURCE.TXT"), 0, -1);
    EXPECT_EQ(ReadFile(source), "0123456789");
    const std::string big = WriteFile("big.txt", std::string(40000, 'b'));
    AppendFileToFile(target, big);
    EXPECT_EQ(GetFileLength(target), 6 + 40000);
    // One byte beyond the file's length leaves room for the zero after its ten characters.
    std::string whole(static_cast<std::size_t>(GetFileLength(source)) + 1, '\0');
    EXPECT_EQ(ReadWholeFile(source, whole.data()), 1);
    EXPECT_STREQ(whole.c_str(), "0123456789");
    EXPECT_EQ(ReadWholeFile(Path("absent"), whole.data()), 0);
}

TEST_F(FileUtilitiesTest, ReplaceInFile)
{
    // A missing file gives -1, apart from the 0 of a search without a match, and must not be
    // created by the attempt.
    EXPECT_EQ(ReplaceInFile(Path("absent.txt"), "a", "b", true), -1);
    EXPECT_FALSE(std::filesystem::exists(Path("absent.txt")));
    const std::string path = WriteFile("t.txt", "un \xE9t\xE9 ETE ete");
    // With the last argument false, case and accents are both ignored, so all three spellings
    // match. With true the upper-case "HIVER" below matches nothing.
    EXPECT_EQ(ReplaceInFile(path, "ete", "hiver", false), 3);
    EXPECT_EQ(ReadFile(path), "un hiver hiver hiver");
    EXPECT_EQ(ReplaceInFile(path, "HIVER", "x", true), 0);
    EXPECT_EQ(ReadFile(path), "un hiver hiver hiver");
}

TEST_F(FileUtilitiesTest, AFailedRewriteLeavesTheFileAsItWas)
{
    const std::string original = "aaaaa";
    const std::string path = WriteFile("t.txt", original);
    int result = 0;
    {
        // Five long replacements go far beyond 64 bytes, so the rewrite fails while writing. The
        // inner scope ends the limit before the file is read back.
        const testsupport::FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Holds());
        result = ReplaceInFile(path, "a", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", true);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadFile(path), original);
    // The failed rewrite must leave no temporary file in the folder either.
    for (const auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".qvn"), std::string::npos) << entry.path();
}

TEST_F(FileUtilitiesTest, TemporaryNamesAndCopies)
{
    std::string first;
    std::string second;
    EXPECT_NE(MakeTempFileName(&first), 0u);
    EXPECT_NE(MakeTempFileName(&second), 0u);
    EXPECT_NE(first, second);
    // The files exist already, so a name is reserved as soon as it is made and the second call
    // cannot return the same one.
    for (const std::string& name : {first, second})
    {
        EXPECT_EQ(std::filesystem::path(name).filename().string().rfind("qvn", 0), 0u) << name;
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
    }
    const std::string source = WriteFile("a.txt", "contenu");
    EXPECT_NE(CopyFileOver(Path("b.txt"), source), 0);
    EXPECT_EQ(ReadFile(Path("b.txt")), "contenu");
    EXPECT_EQ(DeleteNamedFile(Path("b.txt")), 1);
    EXPECT_EQ(DeleteNamedFile(Path("b.txt")), 0);
    EXPECT_EQ(DeleteNamedFile(""), 0);
    // Success is 0 here, and a file that already has contents is emptied.
    EXPECT_EQ(CreateEmptyFile(source), 0);
    EXPECT_EQ(GetFileLength(source), 0);
}

TEST_F(FileUtilitiesTest, FileDatesAndFreeSpace)
{
    const std::string path = WriteFile("d.txt", "x");
    std::string text;
    double value = 0;
    EXPECT_EQ(GetFileDateText(path, &text, &value), 1);
    EXPECT_EQ(text.size(), 19u);
    EXPECT_GT(value, 40000.0); // after the year 2009
    EXPECT_EQ(GetFileDateText(root, &text, &value), 0);

    const long long free = GetFreeDiskSpace(path);
    // The result is capped at 2147483647, so larger disks compare exactly. Below the cap, 64 MiB
    // of tolerance allows for other programs writing between the two readings.
    const std::uintmax_t real = std::filesystem::space(root).available;
    if (real < 2147483647ULL)
        EXPECT_NEAR(static_cast<double>(free), static_cast<double>(real), 64.0 * 1024 * 1024);
    else
        EXPECT_EQ(free, 2147483647LL);
    EXPECT_NE(free, 100000000LL);
    // The file and its folders do not exist yet, so the answer must come from the disk that would
    // hold them.
    EXPECT_EQ(GetFreeDiskSpace(Path("pas/encore/fait.rep")), free);
}

TEST_F(FileUtilitiesTest, CanOpenFileReportsOnRequest)
{
    const std::string path = WriteFile("ok.txt", "x");
    EXPECT_EQ(CanOpenFile(path, true, true), 1);
    EXPECT_EQ(CanOpenFile(Path("absent.txt"), false, false), 0);
    EXPECT_TRUE(messages.shown.empty());
    // Only the last argument differs from the silent call above: it decides whether a failure
    // shows a message.
    EXPECT_EQ(CanOpenFile(Path("absent.txt"), false, true), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 9001);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
}

} // namespace
