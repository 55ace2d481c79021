/*
 * Builds the temporary surroundings of the shell tests and takes them down again. The fixtures are
 * stacked: each SetUp() runs its base first and then adds its own part, and each TearDown()
 * removes that part before calling its base. Much of what they change is global to the process,
 * such as environment variables, shell paths and the message box log, so whatever SetUp() changes
 * has to be undone or replaced for the next test.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"

#include "TestShellResources.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Display.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// Saves the old value with a leading "=", or an empty text if the variable was not set. TearDown()
// can then tell the two apart: a variable that was set but empty is saved as "=" and set to empty
// again, an unset one is removed.
void SetVariable(const char* name, const std::string& value, std::vector<std::pair<std::string, std::string>>& saved)
{
    const char* old = std::getenv(name);
    // The old value is copied before setenv(), which may invalidate the pointer from getenv().
    saved.emplace_back(name, old != nullptr ? std::string("=") + old : std::string());
    setenv(name, value.c_str(), 1);
}

} // namespace

void ShellFixture::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorin-shell-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so the pattern becomes the name of the new folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    programFolder = root + "/program";
    documentsFolder = root + "/documents";
    std::filesystem::create_directories(programFolder);
    std::filesystem::create_directories(documentsFolder);
    SetVariable("XDG_CONFIG_HOME", root + "/config", savedEnvironment);
    SetVariable("XDG_DOCUMENTS_DIR", documentsFolder, savedEnvironment);
    SetVariable("HOME", root + "/home", savedEnvironment);
    settingsFolder = root + "/config/Quorin";
    platform::SetProgramFolder(programFolder);

    quorin::ShellPaths& paths = quorin::Paths();
    paths.programFolder = programFolder;
    paths.appDataFolder = settingsFolder;
    paths.quorinIniPath = root + "/Quorin.ini";
    paths.talvekIniPath = root + "/Talvek.ini";
    quorin::CurrentSettings() = quorin::Settings();
    quorin::CurrentSettings().colours = quorin::DefaultColours();
    installed = new ScopedService<quorin::ShellMessages>(&messages);
}

void ShellFixture::TearDown()
{
    // Held by pointer so that the recorder can be withdrawn here, before the paths and folders go.
    delete installed;
    platform::SetProgramFolder("");
    // Runs backwards so that a variable saved twice would end with its oldest value.
    for (auto it = savedEnvironment.rbegin(); it != savedEnvironment.rend(); ++it)
    {
        if (it->second.empty())
            unsetenv(it->first.c_str());
        else
            setenv(it->first.c_str(), it->second.c_str() + 1, 1);
    }
    quorin::Paths() = quorin::ShellPaths();
    std::error_code ignored;
    // A test may have tightened the permissions, which could stop the removal. Errors go to an
    // error code, so neither call throws for a file system error.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root, ignored);
}

std::string ShellFixture::WriteFile(const std::string& relative, const std::string& content)
{
    const std::string path = Path(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps line ends and single-byte accents as given. The temporary stream closes at
    // the end of the statement, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Takes a full path, unlike WriteFile(). A file that cannot be opened reads as an empty text.
std::string ShellFixture::ReadFile(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void HeadlessShellFixture::SetUp()
{
    ShellFixture::SetUp();
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    quorin::RegisterQuorinBundle();
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(false);
}

void HeadlessShellFixture::TearDown()
{
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(true);
    ShellFixture::TearDown();
}

platform::INT_PTR PlainDialogProc(platform::HWND, platform::UINT message, platform::WPARAM, platform::LPARAM)
{
    return message == platform::WM_INITDIALOG ? 1 : 0;
}

void ControlsDialogFixture::SetUp()
{
    HeadlessShellFixture::SetUp();
    resources::RegisterTestShellResources();
    dialog = platform::CreateDialogParam(nullptr, "IDD_TEST_CONTROLS", nullptr, PlainDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
}

void ControlsDialogFixture::TearDown()
{
    // The window goes first, while the surroundings it was created in still stand.
    platform::DestroyWindow(dialog);
    HeadlessShellFixture::TearDown();
}
