/*
 * Swaps in the installed URL reader for one test, checks that a local file comes back byte for
 * byte and that failures return false, then reinstalls the earlier service.
 */
#include "web/client/StudyUrlReader.h"

#include "core/Service.h"
#include "study/StudyServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(StudyUrlReader, ReadsFilesAndRefusesUnknownSchemes)
{
    UrlReader* before = Service<UrlReader>::Find();
    InstallUrlReader();
    UrlReader& reader = Service<UrlReader>::Get();
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "url-reader";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "page.txt").string();
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // ReadURL opens the file.
    std::ofstream(file, std::ios::binary) << "Bonjour\r\n";
    String text;
    ASSERT_TRUE(reader.ReadURL(file.c_str(), text));
    EXPECT_EQ(std::string(text.GetText()), "Bonjour\r\n");
    EXPECT_FALSE(reader.ReadURL("gopher://127.0.0.1/x", text));
    EXPECT_FALSE(reader.ReadURL((folder / "absent.txt").string().c_str(), text));
    Service<UrlReader>::Install(before);
}
