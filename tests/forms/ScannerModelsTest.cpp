/*
 * Checks the text, file name and number rules behind scanning, mostly without a survey or a
 * dialog. Scanner models are read from lines of a name and paired corrections, with an empty line
 * between two groups, and go to the engine only when the selection is valid. The other tests cover
 * how image names are numbered and how typed settings are limited.
 */
#include "FakeScanEngine.h"
#include "FormsTestSupport.h"

#include "core/io/InputStream.h"
#include "forms/scanner/ScannerFileNames.h"
#include "forms/scanner/ScannerModels.h"
#include "forms/scanner/ScannerSettingRules.h"

#include <filesystem>

using namespace formstest;

namespace
{

TEST(ScannerModelsTest, LinesGiveNamesAndEvenCorrections)
{
    ScannerModels models;
    // Corrections are kept in pairs, so the odd 3 after "M;1;2" is dropped. No empty line occurs,
    // so all three models belong to the first group.
    models.ReadText("M;1;2;3\r\nN\r\nP;-4;5\r\n");
    ASSERT_EQ(models.models.size(), 3u);
    EXPECT_EQ(Str(models.models[0].name), "M");
    EXPECT_EQ(models.models[0].corrections, (std::vector<int>{1, 2}));
    EXPECT_TRUE(models.models[1].corrections.empty());
    EXPECT_EQ(models.models[2].corrections, (std::vector<int>{-4, 5}));
    EXPECT_EQ(models.firstGroupCount, 3);
}

TEST(ScannerModelsTest, GroupsRoundTripWithOneEmptyLine)
{
    struct Case
    {
        const char* read;
        const char* written;
        int firstGroup;
    };
    // Several empty lines shrink to one, and bare LF is read but written as CR LF. A single group
    // is still followed by the empty line, and a leading empty line means a first group of 0
    // models.
    const Case cases[] = {
        {"A;1;2\r\n\r\nB;3;4\r\n", "A;1;2\r\n\r\nB;3;4\r\n", 1},
        {"A\r\n\r\n\r\nB\r\n", "A\r\n\r\nB\r\n", 1},
        {"A\nB\n", "A\r\nB\r\n\r\n", 2},
        {"\r\nA\r\n", "\r\nA\r\n", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.read);
        ScannerModels models;
        models.ReadText(c.read);
        EXPECT_EQ(models.firstGroupCount, c.firstGroup);
        EXPECT_EQ(Str(models.WriteText()), c.written);
    }
}

TEST(ScannerModelsTest, FilesLoadAndSaveAndAMissingFileLeavesNoModel)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "scanner-models";
    std::filesystem::create_directories(folder);
    const String path = (folder / "Scanners.txt").string().c_str();
    ScannerModels models;
    models.ReadText("A;1;2\r\n\r\nB;3;4\r\n");
    ASSERT_TRUE(models.Save(path));
    ScannerModels read;
    read.Load(path);
    EXPECT_EQ(Str(read.WriteText()), "A;1;2\r\n\r\nB;3;4\r\n");
    String bytes;
    // Compares the raw bytes as well, since Load alone would also accept changed line ends.
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(Str(bytes), "A;1;2\r\n\r\nB;3;4\r\n");
    // Loaded into an object that already holds two models, so a missing file must clear them too.
    read.Load((folder / "absent.txt").string().c_str());
    EXPECT_TRUE(read.models.empty());
}

TEST(ScannerModelsTest, OnlyASelectionInRangeReachesTheEngine)
{
    ScannerModels models;
    models.ReadText("A;1;2\r\nB;3;4;5;6\r\n");
    // With two models, -1 and 2 are the values just outside the valid range.
    const struct
    {
        int selected;
        bool called;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selected);
        FakeScanEngine::Get().Reset();
        models.selected = c.selected;
        models.ApplySelected(FakeScanEngine::Get().Binding());
        EXPECT_EQ(!FakeScanEngine::Get().log.empty(), c.called);
        if (c.called)
        {
            EXPECT_EQ(FakeScanEngine::Get().corrections, models.models[static_cast<std::size_t>(c.selected)].corrections);
        }
    }
}

TEST(ScannerFileNamesTest, NextPrescannedImage)
{
    // The number keeps its width, so 009 gives 010, and grows when needed, so 99 gives 100. A name
    // without a number gets 1. The dot in "/d.1" belongs to the folder and isn't taken for an
    // extension.
    const struct
    {
        const char* from;
        const char* next;
    } cases[] = {
        {"/d/scan009.tif", "/d/scan010.tif"}, {"/d/scan.tif", "/d/scan1.tif"}, {"/d/p07.bmp", "/d/p08.bmp"},
        {"/d/p99.bmp", "/d/p100.bmp"},         {"/d.1/scan", "/d.1/scan1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(NextScannedImageName(c.from)), c.next) << c.from;
}

TEST(ScannerFileNamesTest, PageImagesAndTheirFolder)
{
    // Observation and page are counted from 0 in the program and from 1 in the name: 5 and 1
    // become 6 and 2.
    EXPECT_EQ(Str(ScannedPageImageName(128, 5, 1)), "128.6.2.bmp");
    EXPECT_EQ(Str(FailedPageImageName(9, 5, 7)), "~09.05.07.bmp");
    // An empty setting means "Scanner" beside the study, a relative one is joined to the study
    // folder and an absolute one is used as it is.
    EXPECT_EQ(Str(ScannedImageFolder("", "/etudes/e1")), "/etudes/e1/Scanner");
    EXPECT_EQ(Str(ScannedImageFolder("Pages", "/etudes/e1/")), "/etudes/e1/Pages");
    EXPECT_EQ(Str(ScannedImageFolder("/var/pages", "/etudes/e1")), "/var/pages");
}

TEST(ScannerSettingRulesTest, TypedValuesAreBroughtIntoRange)
{
    EXPECT_EQ(ScannerLowThreshold(ScannerPercentFromText("60")), 50);
    EXPECT_EQ(ScannerLowThreshold(ScannerPercentFromText("-5")), 0);
    EXPECT_EQ(ScannerLowThreshold(ScannerPercentFromText("20 %")), 20);
    EXPECT_EQ(ScannerHighThreshold(ScannerPercentFromText("30")), 50);
    EXPECT_EQ(ScannerHighThreshold(ScannerPercentFromText("120")), 100);
    EXPECT_EQ(ScannerHighThreshold(ScannerPercentFromText("95%")), 95);
    EXPECT_EQ(ScannerResolutionFromText("72"), 100);
    EXPECT_EQ(ScannerResolutionFromText("300"), 300);
    // Text without a number ends at the lower limit of 100.
    EXPECT_EQ(ScannerResolutionFromText("abc"), 100);
}

} // namespace
