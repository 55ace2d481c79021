/*
 * Tests the loading of the scanner module, its use around the scanner dialog and the copy of its
 * page image, with a stub module in place of a real engine. ScannerFolder builds a program folder
 * with the module and points the stub's log into it. RecordingScannerDialog stands in for the
 * dialog and notes what the module had logged by then. The folder must be set up before anything
 * loads the library, and the log is then compared with the calls expected.
 */
#include "script/study/ScannerLibrary.h"

#include "core/Service.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/KnownFolders.h"
#include "tests/survey/SurveyFilesSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

// A program folder whose Modules folder holds the given test module as
// "Lumeth.so" (none with a null module), and a log of the module's calls.
class ScannerFolder
{
public:
    explicit ScannerFolder(const char* module)
    {
        // One folder per test: the tests of a binary run in parallel processes.
        folder = std::filesystem::path(SUITE_OUTPUT_DIR) /
                 (std::string("scanner_program_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes the module and log left by an earlier run. It also matters within one test: the
        // folder name depends on the test alone, so two cases in a loop share it, and the stub
        // would append to the old log.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Modules");
        if (module)
            std::filesystem::copy_file(module, folder / "Modules" / "Lumeth.so");
        log = (folder / "calls.txt").string();
        // Set before the module is loaded, so that its very first call is already logged. The last
        // argument replaces a value that is already there.
        setenv("SCAN_STUB_LOG", log.c_str(), 1);
        platform::SetProgramFolder(folder.string());
    }
    ~ScannerFolder()
    {
        // Unloading comes first, while the log variable is still set, so a call made to the module
        // at that point would still reach this folder's log.
        UnloadScannerLibrary();
        platform::SetProgramFolder("");
        unsetenv("SCAN_STUB_LOG");
        // One test sets this variable in its body; clearing it here keeps it from reaching the
        // next test in the same process.
        unsetenv("SCAN_STUB_NO_IMAGE");
    }
    // Reads the file anew each time, so it can be called in the middle of a run. If nothing was
    // logged the file does not exist, the stream fails and the result is empty.
    std::string Calls() const
    {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
    std::string log;
};

// Records each dialog run with the calls the module had seen by then.
class RecordingScannerDialog : public ScannerDialogRunner
{
public:
    // Keeps a reference, so the ScannerFolder must be declared before the dialog and outlive it.
    explicit RecordingScannerDialog(const ScannerFolder& folder) : folder(folder), installed(this) {}
    void RunScannerDialog() override
    {
        runs++;
        // The state is stored now because the library may be unloaded by the time the test can
        // look.
        loadedDuringRun = IsScannerLibraryLoaded();
        callsDuringRun = folder.Calls();
    }
    const ScannerFolder& folder;
    int runs = 0;
    bool loadedDuringRun = false;
    std::string callsDuringRun;

private:
    // Declared last, so it is constructed after the recording fields and destroyed before them.
    ScopedService<ScannerDialogRunner> installed;
};

const char* const MissingMessage = "La lecture automatique des questionnaires n'est pas installée.";

} // namespace

TEST(ScannerLibrary, AFullModuleIsInitialisedOnceAndDoneOnceAroundTheDialog)
{
    ScannerFolder folder(TEST_SCAN_STUB);
    RecordingScannerDialog dialog(folder);
    surveyfiles::RecordingPrompts prompts;
    EXPECT_TRUE(RunScannerDataEntry());
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_TRUE(dialog.loadedDuringRun);
    // ScanDone is absent here and present in the next check, which places it after the dialog has
    // closed.
    EXPECT_EQ(dialog.callsDuringRun, "ScanInit\n");
    EXPECT_EQ(folder.Calls(), "ScanInit\nScanDone\n");
    EXPECT_FALSE(IsScannerLibraryLoaded());
    EXPECT_TRUE(prompts.Errors().empty());
}

TEST(ScannerLibrary, AMissingOrIncompleteModuleShowsTheMessageAndNoDialog)
{
    struct Case
    {
        const char* module;
        const char* what;
    };
    // The first case has no file to load. The second has a file that loads but lacks one entry
    // point, which must be refused just the same.
    const Case cases[] = {{nullptr, "no module"}, {TEST_SCAN_STUB_PARTIAL, "no ScanFindFrame"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScannerFolder folder(c.module);
        RecordingScannerDialog dialog(folder);
        surveyfiles::RecordingPrompts prompts;
        EXPECT_FALSE(RunScannerDataEntry());
        EXPECT_EQ(dialog.runs, 0);
        // Comparing the whole list also checks that the message is shown once and not repeated.
        EXPECT_EQ(prompts.Errors(), std::vector<std::string>{MissingMessage});
        EXPECT_FALSE(IsScannerLibraryLoaded());
        // A refused module is never initialised.
        EXPECT_EQ(folder.Calls(), "");
    }
}

TEST(ScannerLibrary, EveryEntryPointIsBoundByName)
{
    ScannerFolder folder(TEST_SCAN_STUB);
    // An ASSERT, since the pointers read below mean nothing if the load failed.
    ASSERT_TRUE(LoadScannerLibrary(ScannerLibraryName));
    const ScannerBinding& b = GetScannerBinding();
    // The pointers have different function types, so they are cast to void* to be checked in one
    // loop.
    const void* const entries[] = {
        reinterpret_cast<void*>(b.ScanInit), reinterpret_cast<void*>(b.ScanDone),
        reinterpret_cast<void*>(b.ScanSetWnd), reinterpret_cast<void*>(b.ScanInitRec),
        reinterpret_cast<void*>(b.ScanSelect), reinterpret_cast<void*>(b.ScanSetForceSettings),
        reinterpret_cast<void*>(b.ScanAcquire), reinterpret_cast<void*>(b.ScanAcquireToFilename),
        reinterpret_cast<void*>(b.ScanLoadImage), reinterpret_cast<void*>(b.ScanSaveImage),
        reinterpret_cast<void*>(b.ScanClear), reinterpret_cast<void*>(b.ScanClearAll),
        reinterpret_cast<void*>(b.ScanFindFrame), reinterpret_cast<void*>(b.ScanGetBackground),
        reinterpret_cast<void*>(b.ScanGetErr), reinterpret_cast<void*>(b.ScanGetNativeSize),
        reinterpret_cast<void*>(b.ScanGetScanCode), reinterpret_cast<void*>(b.ScanScanRect),
        reinterpret_cast<void*>(b.ScanScanOval), reinterpret_cast<void*>(b.ScanScanLine),
        reinterpret_cast<void*>(b.ScanScanField), reinterpret_cast<void*>(b.ScanMapRect),
        reinterpret_cast<void*>(b.ScanMapReverseRect), reinterpret_cast<void*>(b.ScanAdjustRect),
        reinterpret_cast<void*>(b.ScanAdjustOval), reinterpret_cast<void*>(b.ScanGetImageSize),
        reinterpret_cast<void*>(b.ScanGetCorner), reinterpret_cast<void*>(b.ScanGetDC),
        reinterpret_cast<void*>(b.ScanPaintImage), reinterpret_cast<void*>(b.ScanGetShowedIcon),
        reinterpret_cast<void*>(b.ScanSetModelCorrection), reinterpret_cast<void*>(b.ScanGetModelCorrection),
        reinterpret_cast<void*>(b.ScanGetPalette), reinterpret_cast<void*>(b.ScanGetScannerModel)};
    // Guards the list itself: an entry added or dropped above without changing this number fails
    // here.
    EXPECT_EQ(std::size(entries), 34u);
    for (std::size_t i = 0; i < std::size(entries); i++)
        EXPECT_NE(entries[i], nullptr) << i;
    // Calls through one pointer as well, since a pointer that is not null could still lead to the
    // wrong function.
    ScanPoint size{};
    b.ScanGetImageSize(&size);
    EXPECT_EQ(size.x, 3);
    EXPECT_EQ(size.y, 2);
}

TEST(ScannerLibrary, ThePageImageComesBackAsPixelsThatThePainterKeeps)
{
    ScannerFolder folder(TEST_SCAN_STUB);
    EXPECT_EQ(CopyScannerPageImage(), nullptr); // not loaded
    ASSERT_TRUE(LoadScannerLibrary(ScannerLibraryName));
    std::shared_ptr<platform::Bitmap> page = CopyScannerPageImage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Width(), 3);
    ASSERT_EQ(page->Height(), 2);
    // The rows without their padding pixel. If the copy took rows of 3 pixels instead of following
    // the stride, the padding would land at (0, 1). The third pixel has alpha 0x80, so a copy that
    // forced full opacity would fail too.
    const std::uint32_t expected[2][3] = {{0xFF112233u, 0xFF445566u, 0x80FF0000u},
                                          {0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(page->GetPixel(x, y), expected[y][x]) << x << "," << y;

    // The library stays loaded, so this null comes from the module having no image, unlike the
    // first one above.
    setenv("SCAN_STUB_NO_IMAGE", "1", 1);
    EXPECT_EQ(CopyScannerPageImage(), nullptr);
}
