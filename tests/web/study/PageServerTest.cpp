// What the objects of a generated page read from the study server while it
// serves: the connection's parameters on their links, the addresses of views
// and of the study, the parent target of framed pages, and the call of their
// external scripts.
#include "tests/web/study/StudyServerFixture.h"

#include "core/text/StdString.h"
#include "objects/ObjectServices.h"
#include "objects/drawn/ExternalScripts.h"
#include "objects/drawn/TextBox.h"
#include "study/StudySettings.h"
#include "tests/support/PlainStudySettings.h"
#include "web/study/QueryTable.h"
#include "web/study/SheetPageServices.h"

#include <string>
#include <vector>

namespace
{

using PageServerSlots = StudyServerTest;

std::string Text(const String& text) { return ToStdString(text); }

TEST_F(PageServerSlots, InstalledWhileTheServerServesAndOnlyThen)
{
    EXPECT_EQ(Service<PageServer>::Find(), nullptr);
    EXPECT_EQ(Service<ExternalScripts>::Find(), nullptr);
    {
        ScopedSheetPageServices serving(server);
        EXPECT_NE(Service<PageServer>::Find(), nullptr);
        EXPECT_NE(Service<ExternalScripts>::Find(), nullptr);
    }
    EXPECT_EQ(Service<PageServer>::Find(), nullptr);
    EXPECT_EQ(Service<ExternalScripts>::Find(), nullptr);
}

// Read inside a query: each link of the page carries the request's language
// and session, views are the results query, the study its file's address.
TEST_F(PageServerSlots, LinksCarryTheConnectionOfTheQueryBeingServed)
{
    ScopedSheetPageServices serving(server);
    const PageServer& pages = *Service<PageServer>::Find();
    struct Seen
    {
        std::string query, view, viewAddress, study;
        bool parent = true;
    } seen;
    server.SetCommand(QueryConsult, [&](Server&) {
        seen.query = Text(pages.AddConnectionParameters(String("query=table&table=1"), false));
        seen.viewAddress = Text(pages.ViewAddress(2));
        seen.view = Text(pages.AddConnectionParameters(pages.ViewAddress(2), true));
        seen.parent = pages.UsesParentTarget();
        return std::string("ok");
    });
    ASSERT_EQ(Body(Get("query=consult&lang=EN&key=K9&style=2")), "ok");
    EXPECT_EQ(seen.query, "query=table&table=1&lang=EN&key=K9");
    EXPECT_EQ(seen.viewAddress, "query=results&view=2");
    EXPECT_EQ(seen.view, "query=results&view=2&lang=EN&style=2");
    EXPECT_FALSE(seen.parent) << "a consult page is not framed";

    // A framed table page opens its links in the parent frame.
    server.SetCommand(QueryTableQuery, [&](Server&) {
        seen.parent = pages.UsesParentTarget();
        return std::string("ok");
    });
    ASSERT_EQ(Body(Get("query=table&table=1")), "ok");
    EXPECT_TRUE(seen.parent);
    ASSERT_EQ(Body(Get("query=table&table=1&frames=0")), "ok");
    EXPECT_FALSE(seen.parent);

    // Between queries nothing is added.
    EXPECT_EQ(Text(pages.AddConnectionParameters(String("query=table"), false)), "query=table");
    EXPECT_FALSE(pages.UsesParentTarget());
}

// An object's external script is an outside address the server calls for
// the record, over http or https only; a leading "ok" of the reply goes.
TEST_F(PageServerSlots, ExternalScriptsAreCalledOverHttpOnly)
{
    PlainStudySettings settings;
    ScopedService<StudySettings> installedSettings(&settings);
    ScopedSheetPageServices serving(server);
    const ExternalScripts& scripts = *Service<ExternalScripts>::Find();
    std::vector<std::string> called;
    std::string reply;
    server.SetOutsideReader([&](const std::string& url, int) {
        called.push_back(url);
        return reply;
    });
    struct Case
    {
        const char* script;
        const char* reply;
        const char* result;
        bool calls;
    };
    const Case cases[] = {
        {"http://scripts.example/run?r=1", "ok12", "12", true},
        {"https://scripts.example/run", "OK", "", true},
        {"http://scripts.example/run", "refus\xE9", "refus\xE9", true},
        {"ftp://scripts.example/run", "ok1", "", false},
        {"file:///etc/passwd", "ok1", "", false},
        {"run.php", "ok1", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        LegendObject box(nullptr, KindTextBox);
        box.script = FromStdString(c.script);
        reply = c.reply;
        called.clear();
        std::string result = "-";
        server.SetCommand(QueryConsult, [&](Server&) {
            result = Text(scripts.Run(box, 0));
            return std::string("ok");
        });
        ASSERT_EQ(Body(Get("query=consult&key=K9secret")), "ok");
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(called.size(), c.calls ? 1u : 0u);
        if (c.calls)
        {
            EXPECT_EQ(called[0].rfind(c.script, 0), 0u) << called[0];
            EXPECT_EQ(called[0].find("K9secret"), std::string::npos) << "the session stays home";
        }
    }
    // No query, no call.
    LegendObject box(nullptr, KindTextBox);
    box.script = "http://scripts.example/run";
    called.clear();
    EXPECT_EQ(Text(scripts.Run(box, 0)), "");
    EXPECT_TRUE(called.empty());
}

} // namespace
