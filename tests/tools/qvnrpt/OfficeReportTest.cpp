/*
 * Checks the making of an RTF document from a list of views at three depths: the function that
 * builds the text, the copy that writes the document and hands its path to an opener, and the
 * entry exported by a loadable module. The tests write small input files, run one of these and
 * look at the returned text, the answer code or the files left behind. They share no state, since
 * each works in a folder of its own that is emptied first. Input is written and read in binary
 * mode so that line ends and code page bytes stay exact.
 */
#include "tools/qvnrpt/OfficeReport.h"

#include "platform/modules/ReportModuleApi.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

// Empties the folder before making it again, so a document left by an earlier run cannot satisfy a
// check. A name must belong to one test: a second call with it erases the first one's files.
std::filesystem::path ReportFolder(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteReportBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // code under test reads them.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadReportBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The smallest PNG header: signature and IHDR of a 2 x 3 picture (its
// check sum left at zero).
std::string SmallPng()
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length must be given because the literal holds zero bytes, where a plain conversion
    // would stop. It is 4 (length) + 4 (type) + 13 (header data) + 4 (check sum) = 25.
    bytes += std::string("\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x03\x08\x06\0\0\0"
                         "\0\0\0\0",
                         25);
    return bytes;
}

} // namespace

TEST(OfficeReport, TheDocumentHoldsTheListsTextsAndPictures)
{
    const std::filesystem::path folder = ReportFolder("office_report");
    WriteReportBytes(folder / "texte.txt", "Ligne {1}\r\nR\xE9sultat\\fin");
    WriteReportBytes(folder / "image.png", SmallPng());
    const std::string list = "textes=Vue;" + (folder / "texte.txt").string() + "\r\n" +
                             "html=Vue;" + (folder / "page.htm").string() + "\r\n" + "Vue;" +
                             (folder / "image.png").string() + "\r\n" + "Vue;" + (folder / "absent.emf").string() +
                             "\r\n";
    const std::string rtf = BuildOfficeReport(list);
    // Searching backwards from position 0 can only match at the very start, so this is a test of
    // the prefix.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    // CR LF becomes one paragraph mark, braces and the backslash are escaped, and the byte E9 is
    // written as a hexadecimal escape.
    EXPECT_NE(rtf.find("Ligne \\{1\\}\\par\nR\\'e9sultat\\\\fin"), std::string::npos) << rtf;
    // The size 2 by 3 comes from the picture's own header, and the data is the file in
    // hexadecimal, from its first bytes 89 50 4E 47.
    EXPECT_NE(rtf.find("{\\pict\\pngblip\\picw2\\pich3\n89504e47"), std::string::npos) << rtf;
    // Pages and missing files add nothing.
    EXPECT_EQ(rtf.find("page.htm"), std::string::npos);
    EXPECT_EQ(rtf.find("emfblip"), std::string::npos);
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(rtf.back(), '\n');
}

TEST(OfficeReport, TheCopyAnswersWhatTheOpeningGave)
{
    const std::filesystem::path folder = ReportFolder("office_copy");
    WriteReportBytes(folder / "texte.txt", "Bonjour");
    const std::filesystem::path list = folder / "etude.txt";
    WriteReportBytes(list, "textes=Vue;" + (folder / "texte.txt").string() + "\r\n");
    std::string opened;
    // Makes an opener that notes the path it gets and gives a fixed answer. The answer is captured
    // by value because the parameter is gone when the opener is called.
    const auto opener = [&opened](bool answer) {
        return [&opened, answer](const std::string& document) {
            opened = document;
            return answer;
        };
    };
    EXPECT_EQ(CopyListToOffice(list.string(), "/x/etude.hyp", 1, opener(true)), 0);
    // The document lands beside the list, not in the study's folder /x.
    EXPECT_EQ(opened, (folder / "etude.rtf").string());
    EXPECT_NE(ReadReportBytes(folder / "etude.rtf").find("Bonjour"), std::string::npos);
    EXPECT_EQ(CopyListToOffice(list.string(), "/x/etude.hyp", 1, opener(false)), 3);
    // Cleared so that the last check proves the opener was not called for a list that cannot be
    // read.
    opened.clear();
    EXPECT_EQ(CopyListToOffice((folder / "absent.txt").string(), "", 0, opener(true)), 1);
    EXPECT_TRUE(opened.empty());
}

TEST(OfficeReport, TheModuleExportsTheEntry)
{
    // Immediate binding makes an unresolved symbol fail here, with a message, rather than at the
    // first call.
    void* module = dlopen(TEST_REPORT_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto entry = reinterpret_cast<RPT_CopyToMSOfficeFunction>(dlsym(module, "RPT_CopyToMSOffice"));
    ASSERT_NE(entry, nullptr);
    // A list that does not exist: a failure other than 2 and 3, and no document.
    const std::filesystem::path folder = ReportFolder("office_module");
    EXPECT_EQ(entry((folder / "absent.txt").c_str(), "", 0), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.rtf"));
    // The entry's address is valid only while the module is loaded, so closing comes after the
    // last call.
    dlclose(module);
}
