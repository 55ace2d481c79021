#include "core/io/FileSystem.h"
#include "core/io/FolderListings.h"
#include "core/text/String.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{

namespace fs = std::filesystem;

std::string Resolve(const std::string& path) { return ToNativePath(String(path.c_str())); }

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// Waits until the folder's last change lies more than the look-ups' tenth of a
// second back: it has settled, as the folders of a running server's studies have.
void Settle(const fs::path& folder)
{
    for (;;)
    {
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const long long last = std::max(Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim));
        if (Nanoseconds(now) - last > 150000000LL)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

class FolderListingsTest : public ::testing::Test
{
protected:
    FolderListingsTest()
    {
        root = fs::path(SUITE_OUTPUT_DIR) / "folder-listings" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "Etudes");
        std::ofstream(root / "Etudes" / "Enquete.hyp") << "x";
    }
    ~FolderListingsTest() override { fs::remove_all(root); }

    fs::path root;
};

// The look-ups of a settled folder read it once; whatever changes its entries
// afterwards is seen at the next look-up, also a change that puts the
// modification time back as it was.
TEST_F(FolderListingsTest, ASettledFolderIsReadOnceAndAgainWhenItChanges)
{
    const fs::path studies = root / "Etudes";
    const std::string s = studies.string();
    Settle(studies);
    EXPECT_EQ(Resolve(s + "/ENQUETE.HYP"), s + "/Enquete.hyp");
    const long read = folderlistings::FoldersRead();
    struct
    {
        std::string asked;
        std::string found;
    } const unchanged[] = {
        {s + "/enquete.HYP", s + "/Enquete.hyp"},
        {s + "/enqueteEN.txt", s + "/enqueteEN.txt"},
        {s + "/absent/deeper.txt", s + "/absent/deeper.txt"},
    };
    for (const auto& c : unchanged)
        EXPECT_EQ(Resolve(c.asked), c.found) << c.asked;
    EXPECT_EQ(folderlistings::FoldersRead(), read) << "the kept listing answered";

    std::ofstream(studies / "EnqueteEN.txt") << "y";
    Settle(studies);
    EXPECT_EQ(Resolve(s + "/enqueteEN.txt"), s + "/EnqueteEN.txt") << "an entry added";
    fs::rename(studies / "EnqueteEN.txt", studies / "ENQUETEen.TXT");
    Settle(studies);
    EXPECT_EQ(Resolve(s + "/enqueteEN.txt"), s + "/ENQUETEen.TXT") << "an entry renamed";

    // The modification time put back as it was: the status change time still moves.
    struct stat before;
    ASSERT_EQ(stat(studies.c_str(), &before), 0);
    fs::remove(studies / "ENQUETEen.TXT");
    timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, studies.c_str(), times, 0), 0);
    EXPECT_EQ(Resolve(s + "/enqueteEN.txt"), s + "/enqueteEN.txt") << "an entry removed";
}

// A folder read within a tenth of a second of its last change may change
// again in the same tick of the file system's clock without its times showing
// it: it is read again at each look-up until it has settled. (Its modification
// time a day ahead keeps it so, however slowly the test runs.)
TEST_F(FolderListingsTest, AFolderJustChangedIsReadAgainAtEachLookUp)
{
    const fs::path studies = root / "Etudes";
    struct stat info;
    ASSERT_EQ(stat(studies.c_str(), &info), 0);
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_sec += 86400;
    ASSERT_EQ(utimensat(AT_FDCWD, studies.c_str(), times, 0), 0);
    const std::string s = studies.string();
    const long before = folderlistings::FoldersRead();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Resolve(s + "/enquete.hyp"), s + "/Enquete.hyp");
    EXPECT_EQ(folderlistings::FoldersRead(), before + 3);
}

// Missing folders are looked up from the deepest folder that is there: its
// listing, kept, answers for the rest of the path.
TEST_F(FolderListingsTest, AMissingFolderIsAnsweredFromTheFolderAboveIt)
{
    fs::create_directories(root / "Fichiers" / "FR");
    std::ofstream(root / "Fichiers" / "FR" / "TalvekFR.txt") << "z";
    for (const fs::path& folder : {root / "Fichiers" / "FR", root / "Fichiers", root / "Etudes", root})
        Settle(folder);
    const std::string r = root.string();
    const struct
    {
        std::string asked;
        std::string found;
    } cases[] = {
        {r + "/fichiers/fr/talvekfr.txt", r + "/Fichiers/FR/TalvekFR.txt"},
        {r + "/Fichiers/FR/TalvekEN.txt", r + "/Fichiers/FR/TalvekEN.txt"},
        {r + "/Fichiers/EN/TalvekEN.txt", r + "/Fichiers/EN/TalvekEN.txt"},
        {r + "/Ailleurs/FR/TalvekFR.txt", r + "/Ailleurs/FR/TalvekFR.txt"},
        {r + "/etudes/Absent/x", r + "/Etudes/Absent/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.asked), c.found) << c.asked;
    const long read = folderlistings::FoldersRead();
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.asked), c.found) << c.asked;
    EXPECT_EQ(folderlistings::FoldersRead(), read) << "the kept listings answered the second time";
}

} // namespace
