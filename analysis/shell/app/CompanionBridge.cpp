/*
 * Loads the companion library and calls its functions through a table of untyped pointers.
 * LoadCompanionBridge fills the table by name, and the wrappers take a pointer by its index, cast
 * it to its signature and answer 0, null or an empty text when it is not there. The table, the
 * library handle, the host window and the stage to reopen are statics shared by the whole program.
 * Texts filled by the library pass through local buffers of fixed size and are copied out before
 * the wrapper returns.
 */
#include "analysis/shell/app/CompanionBridge.h"

#include "analysis/shell/texts/Languages.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <vector>

namespace quorin
{

namespace
{

// The library's entry points as they are exported (C calling convention).
extern "C" {
using TextTextEntry = int (*)(const char*, const char*);
using TablesEntry = int (*)(const char*, int, int, int, int, const char*);
using TextEntry = int (*)(const char*);
using PublishEntry = int (*)(const char*, const char*, const char*, const char*, const char*);
using BasicEntry = int (*)(const char*, int, int, const char*);
using VoidEntry = int (*)();
using WindowEntry = void* (*)();
using ImportEntry = const char* (*)();
using SizeEntry = int (*)(void*);
using StagesEntry = int (*)(const char*, const char*, int, void*, char*, int*, const char*, const char*);
using GetInfosEntry = int (*)(int, char*, int*, char*, char*);
using SetInfosEntry = int (*)(int, const char*, int, const char*, const char*);
}

// Bound in this order at loading.
constexpr const char* EntryNames[CompanionEntryCount] = {
    "Quorin2TalvekConvert",        "Quorin2TalvekGetTranslations", "Quorin2TalvekSetTranslations",
    "Quorin2TalvekSample",         "Quorin2TalvekTables",          "Quorin2TalvekDownload",
    "Quorin2TalvekPublish",        "Quorin2TalvekBasic",           "Quorin2TalvekExit",
    "Quorin2TalvekGetWindow",      "Quorin2TalvekImport",          "Quorin2TalvekSetTitle",
    "Quorin2TalvekSetWindowSize",  "Quorin2TalvekStages",          "Quorin2TalvekUpdateLanguage",
    "Quorin2TalvekGetPublishInfos", "Quorin2TalvekSetPublishInfos",
};

// The values index EntryNames and the pointer table, so the order must be the same: Tables is 4,
// as is "Quorin2TalvekTables". A new entry needs a place in both lists and a higher
// CompanionEntryCount.
enum Entry
{
    Convert, GetTranslations, SetTranslations, Sample, Tables, Download, Publish, Basic, Exit, GetWindow,
    Import, SetTitle, SetWindowSize, Stages, UpdateLanguage, GetPublishInfos, SetPublishInfos,
};

// The pointers lead into the loaded library and are valid only as long as it stays loaded.
struct CompanionBridge
{
    platform::DynamicLibrary library;
    void* entries[CompanionEntryCount] = {};
};

CompanionBridge& Bridge()
{
    static CompanionBridge bridge;
    return bridge;
}

// Nothing checks the signature: the type given must match the exported function, or the call has
// undefined behaviour. An unbound entry gives a null function, which the wrappers test before
// calling.
template <typename Function> Function Bound(Entry entry)
{
    return reinterpret_cast<Function>(Bridge().entries[entry]);
}

// Returned by value; when its c_str() is passed directly in a call, the temporary text lives until
// that call has returned.
std::string PaperCode() { return GetLanguageCode(Languages().paperLanguage); }

// The most a text slot of the library holds.
constexpr std::size_t SlotSize = 512;

} // namespace

platform::HWND& HostWindow()
{
    static platform::HWND window = nullptr;
    return window;
}

int& StageToReopen()
{
    static int stage = 0;
    return stage;
}

int LoadCompanionBridge()
{
    // Starting from an empty table means that a failed load leaves no pointer from an earlier
    // library.
    UnloadCompanionBridge();
    // The debug-named library is never loaded: only the one the suite installs.
    CompanionBridge& bridge = Bridge();
    if (bridge.library.Load("talvek.dll") != platform::LibraryError::None)
        return 0;
    // A missing export does not make the load fail; the result is 1 whatever the lookups give, and
    // IsCompanionEntryBound tells what is there.
    for (int i = 0; i < CompanionEntryCount; ++i)
        bridge.entries[i] = bridge.library.GetSymbol(EntryNames[i]);
    return 1;
}

void UnloadCompanionBridge()
{
    CompanionBridge& bridge = Bridge();
    bridge.library.Free();
    // Without this the wrappers would still find non-null pointers and call into a library that is
    // gone.
    for (void*& entry : bridge.entries)
        entry = nullptr;
}

int IsCompanionBridgeLoaded() { return Bridge().library.IsLoaded() ? 1 : 0; }

// Counts the pointers now bound, so the answer is 0 after unloading.
int CountBoundEntryPoints()
{
    int count = 0;
    for (void* entry : Bridge().entries)
        count += entry != nullptr ? 1 : 0;
    return count;
}

// The name must match exactly, case included; an unknown name answers 0, like an entry that is not
// bound.
int IsCompanionEntryBound(const std::string& name)
{
    for (int i = 0; i < CompanionEntryCount; ++i)
        if (name == EntryNames[i])
            return Bridge().entries[i] != nullptr ? 1 : 0;
    return 0;
}

int Quorin2TalvekConvert(const std::string& source, const std::string& target)
{
    auto f = Bound<TextTextEntry>(Convert);
    return f ? f(source.c_str(), target.c_str()) : 0;
}

int Quorin2TalvekGetTranslations(const std::string& study, const std::string& textFile)
{
    auto f = Bound<TextTextEntry>(GetTranslations);
    return f ? f(study.c_str(), textFile.c_str()) : 0;
}

int Quorin2TalvekSetTranslations(const std::string& study, const std::string& textFile)
{
    auto f = Bound<TextTextEntry>(SetTranslations);
    return f ? f(study.c_str(), textFile.c_str()) : 0;
}

int Quorin2TalvekTables(const std::string& questionnaire, int stratum)
{
    auto f = Bound<TablesEntry>(Tables);
    // The three constants are fixed for every caller; only the questionnaire, the stratum and the
    // paper language vary.
    return f ? f(questionnaire.c_str(), 1, 1, stratum, 0, PaperCode().c_str()) : 0;
}

int Quorin2TalvekDownload(const std::string& study)
{
    auto f = Bound<TextEntry>(Download);
    return f ? f(study.c_str()) : 0;
}

int Quorin2TalvekPublish(const std::string& localFile, const std::string& target, const std::string& account,
                         const std::string& password, const std::string& remoteFolder)
{
    auto f = Bound<PublishEntry>(Publish);
    return f ? f(localFile.c_str(), target.c_str(), account.c_str(), password.c_str(), remoteFolder.c_str()) : 0;
}

int Quorin2TalvekBasic(const std::string& questionnaire, int mode, int question)
{
    auto f = Bound<BasicEntry>(Basic);
    return f ? f(questionnaire.c_str(), mode, question, PaperCode().c_str()) : 0;
}

int Quorin2TalvekExit()
{
    auto f = Bound<VoidEntry>(Exit);
    return f ? f() : 0;
}

platform::HWND Quorin2TalvekGetWindow()
{
    auto f = Bound<WindowEntry>(GetWindow);
    return f ? static_cast<platform::HWND>(f()) : nullptr;
}

std::string Quorin2TalvekImport()
{
    auto f = Bound<ImportEntry>(Import);
    // The returned characters belong to the library, so they are copied into a string at once;
    // null becomes an empty text.
    const char* path = f ? f() : nullptr;
    return path != nullptr ? std::string(path) : std::string();
}

int Quorin2TalvekSetTitle(const std::string& title)
{
    auto f = Bound<TextEntry>(SetTitle);
    return f ? f(title.c_str()) : 0;
}

int Quorin2TalvekSetWindowSize(platform::HWND mainWindow)
{
    auto f = Bound<SizeEntry>(SetWindowSize);
    return f ? f(mainWindow) : 0;
}

int Quorin2TalvekStages(const std::string& questionnaire, const std::string& stageDigits, int stage,
                        platform::HWND mainWindow, std::string& surveySlot, int workStage)
{
    auto f = Bound<StagesEntry>(Stages);
    if (!f)
        return 0;
    // Done only once the entry is known to exist, so a missing library leaves the host window as
    // it is.
    if (HostWindow() != nullptr)
        platform::ShowWindow(HostWindow(), platform::SW_SHOWNORMAL);
    std::vector<char> slot(SlotSize, '\0');
    // At most 511 characters go in; a longer text is cut. The buffer was filled with zeros, so the
    // copy is terminated although copy() adds no zero.
    surveySlot.copy(slot.data(), SlotSize - 1);
    // The library gets a copy of the work stage: what it writes there is not used.
    int stageCopy = workStage;
    const int result = f(questionnaire.c_str(), stageDigits.c_str(), stage, mainWindow, slot.data(), &stageCopy, "",
                         PaperCode().c_str());
    // Ends the text within the buffer even if the library used the whole slot, before it is read
    // back into the caller's string.
    slot[SlotSize - 1] = '\0';
    surveySlot = slot.data();
    // Keeps the caller's value, not stageCopy, and does so whatever the library answered. When the
    // entry is missing the earlier value stays.
    StageToReopen() = workStage;
    return result;
}

int Quorin2TalvekUpdateLanguage()
{
    auto f = Bound<VoidEntry>(UpdateLanguage);
    return f ? f() : 0;
}

// Both pointers must be valid, as they are written without a test once the entry is bound. When it
// is not, they are left untouched and 0 is returned.
int Quorin2TalvekGetPublishInfos(std::string* login, std::string* password)
{
    auto f = Bound<GetInfosEntry>(GetPublishInfos);
    if (!f)
        return 0;
    // The library also gives a server and a port, which are received here but not handed on.
    std::vector<char> server(SlotSize, '\0'), user(SlotSize, '\0'), secret(SlotSize, '\0');
    int port = 0;
    const int result = f(1, server.data(), &port, user.data(), secret.data());
    user[SlotSize - 1] = secret[SlotSize - 1] = '\0';
    *login = user.data();
    *password = secret.data();
    return result;
}

int Quorin2TalvekSetPublishInfos(const std::string& login, const std::string& password)
{
    auto f = Bound<SetInfosEntry>(SetPublishInfos);
    // The first argument is the same kind 1 that Quorin2TalvekGetPublishInfos asks for; the server
    // is sent empty.
    return f ? f(1, "", 80, login.c_str(), password.c_str()) : 0;
}

} // namespace quorin
