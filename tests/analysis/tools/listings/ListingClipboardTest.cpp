/*
 * Checks that a copied listing reaches other X clients as UTF-8, with an X server of its own and a
 * second connection to it. The main thread owns the clipboard and must keep dispatching messages,
 * so the reader runs on a worker thread while PumpWhile drives the queue until the future is
 * ready. The server lasts for the whole suite; the display is opened before a test and replaced by
 * a headless one after it, so it is gone before the server is deleted.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/listings/ListingView.h"
#include "core/text/String.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/Clipboard.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/win/Messages.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"
#include "tests/platform/display/XvfbServer.h"
#include "tests/support/LoadStretch.h"

#include <X11/Xlib.h>

#include <chrono>
#include <future>
#include <poll.h>

using namespace quorin;
using namespace quorin::tools;

namespace
{

// Another program reading CLIPBOARD as text/plain, as a paste would.
std::string ReadClipboardText(const std::string& displayName)
{
    ::Display* client = XOpenDisplay(displayName.c_str());
    if (!client)
        return "(no display)";
    ::Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(client, "LISTING_TEXT", False);
    XConvertSelection(client, XInternAtom(client, "CLIPBOARD", False),
                      XInternAtom(client, "text/plain;charset=utf-8", False), property, window, CurrentTime);
    XFlush(client);
    std::string result = "(no answer)";
    const auto until = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::seconds(30));
    while (std::chrono::steady_clock::now() < until)
    {
        XEvent event;
        // The check does not block, so the loop keeps control of the deadline; poll then waits at
        // most 20 ms for bytes on the connection before the next look.
        if (!XCheckTypedWindowEvent(client, window, SelectionNotify, &event))
        {
            pollfd descriptor{ConnectionNumber(client), POLLIN, 0};
            ::poll(&descriptor, 1, 20);
            continue;
        }
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // A refused conversion arrives with property None, which fails this comparison and leaves
        // "(no answer)" as the result. The length 1 << 20 counts 32-bit units, thus up to 4 MiB,
        // and True deletes the property once it is read whole.
        if (event.xselection.property == property &&
            XGetWindowProperty(client, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success && data)
        {
            result.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        break;
    }
    XDestroyWindow(client, window);
    XCloseDisplay(client);
    return result;
}

class ListingClipboardTest : public ToolsFixture
{
protected:
    static void SetUpTestSuite()
    {
        server = new XvfbServer;
        std::string reason;
        // A server that is not installed skips the tests, but one that is installed and does not
        // start fails them: the reason goes into the string that SetUp checks for that outcome.
        if (!server->Start({}, &reason))
            (XvfbServer::IsInstalled() ? startFailure : skipReason) = reason;
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ToolsFixture::SetUp();
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        ASSERT_TRUE(startFailure.empty()) << startFailure;
        auto display = platform::X11Display::Open(server->Name().c_str());
        ASSERT_NE(display, nullptr);
        platform::SetDisplay(std::move(display));
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        Listing() = ListingChoice();
    }
    void TearDown() override
    {
        CloseListing();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ToolsFixture::TearDown();
    }
    // Waiting on the future without dispatching would leave the reader's request unanswered until
    // its timeout, since the owner of a selection replies from its own message loop. get() also
    // rethrows whatever the worker threw.
    static std::string PumpWhile(std::future<std::string>& work)
    {
        while (work.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        {
            platform::MSG msg;
            if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
                platform::DispatchMessage(&msg);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return work.get();
    }
    static XvfbServer* server;
    static std::string skipReason;
    static std::string startFailure;
};

XvfbServer* ListingClipboardTest::server = nullptr;
std::string ListingClipboardTest::skipReason;
std::string ListingClipboardTest::startFailure;

TEST_F(ListingClipboardTest, WithoutASelectionTheClipboardHoldsTheListingTextInUtf8)
{
    AddQuestion({.type = 7, .name = "Ville", .codeLength = 8});
    Open();
    // The first literal is split after \xE9 because the following a is a hex digit and would be
    // taken into the escape; the t after \xE8 is not one.
    for (const char* town : {"Orl\xE9" "ans", "S\xE8te", "Lyon"})
        AppendObservation(RecordBuilder(doc).Code(0, town).Fields());
    PrepareObservations(doc);
    Listing().settings.questions = {0};
    Listing().settings.format = 2;
    ASSERT_EQ(RebuildListing(doc), 1);
    ASSERT_TRUE(WriteListingText(doc, Path("expected.txt")));
    const std::string cp1252 = ReadFile(Path("expected.txt"));
    // Confirms that the file holds the one-byte \xE8, so the expected text below really goes
    // through a conversion: in UTF-8 that letter takes two bytes.
    ASSERT_NE(cp1252.find("S\xE8te"), std::string::npos);
    const std::string expected = String::FromBytes(cp1252.data(), static_cast<int>(cp1252.size())).ToUTF8().GetText();

    CopyListingToClipboard(doc);
    const std::string name = server->Name();
    auto work = std::async(std::launch::async, [name] { return ReadClipboardText(name); });
    EXPECT_EQ(PumpWhile(work), expected);
    std::string own;
    ASSERT_TRUE(platform::Clipboard::GetText(&own));
    EXPECT_EQ(own, expected);
}

} // namespace
