// What the main every test binary shares does for a test gone wrong.
#include "core/Service.h"
#include "core/UserPrompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

class Unanswered
{
public:
    virtual ~Unanswered() = default;
};

// ctest runs a binary in parts: the abort names the test that was running,
// which the buffered lines of GoogleTest lost with the process did not.
TEST(TestBinaryMainDeathTest, AnAbortNamesTheTestThatWasRunning)
{
    EXPECT_DEATH(Service<Unanswered>::Get(),
                 "service not installed: .*Unanswered.*stopped by signal SIGABRT.*during the test "
                 "TestBinaryMainDeathTest.AnAbortNamesTheTestThatWasRunning");
}

// A question or message of the data engine that no test answers fails the
// test that reached it, and the binary goes on.
TEST(TestBinaryMain, AQuestionNobodyAnswersFailsTheTestThatAskedIt)
{
    bool answer = true;
    EXPECT_NONFATAL_FAILURE(answer = Service<UserPrompts>::Get().Ask(String("Continuer ?"), false),
                            "the program asked: Continuer ?");
    EXPECT_FALSE(answer);
    EXPECT_NONFATAL_FAILURE(Service<UserPrompts>::Get().ShowError(String("Fichier absent")),
                            "the program showed the error: Fichier absent");
    EXPECT_NONFATAL_FAILURE(Service<UserPrompts>::Get().ShowWarning(String("Attention")),
                            "the program showed the warning: Attention");
}

// Temporaries go to a folder of this process under the build folder.
TEST(TestBinaryMain, TheTemporaryFolderLiesInTheBuildFolder)
{
    const char* folder = std::getenv("TMPDIR");
    ASSERT_NE(folder, nullptr);
    const std::string build = std::filesystem::weakly_canonical(SUITE_OUTPUT_DIR).parent_path().parent_path().string();
    EXPECT_EQ(std::string(folder).rfind(build + "/tmp/", 0), 0u) << folder << " under " << build;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::temp_directory_path(), std::filesystem::path(folder));
}

} // namespace
