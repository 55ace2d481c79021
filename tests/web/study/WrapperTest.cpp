/*
 * Pins the bytes of served pages and the naming rules around them. Parts fills a WrapParts with
 * recognisable markers, and the wrapper tests pass it through WrapPage and compare what comes out;
 * the others check link tags, server addresses, leaf names, folders and random ids on fixed
 * inputs. The HTML character set and the interface translation outlive a single test, so
 * PlainPageBytes and the language test put them back when done.
 */
#include "web/study/PageWrapper.h"

#include "core/io/FileSystem.h"
#include "html/HtmlCharset.h"
#include "ui/texts/Translation.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace
{

// Every text is distinct, so an expected page shows where each part lands and in what order. The
// ampersand in the title shows escaping: it must come out as "A &amp;amp; B" in the page source.
WrapParts Parts(std::string_view pageTemplate)
{
    WrapParts parts;
    parts.body = "<p>corps</p>";
    parts.styleLinks = "[styles]";
    parts.scriptLinks = "[scripts]";
    parts.headText = "[head]";
    parts.signature = "[sig]";
    parts.title = "A & B";
    parts.pageTemplate = pageTemplate;
    return parts;
}

TEST(PageWrapper, FixedHeadLinesByteForByte)
{
    SetHtmlCharset("windows-1252");
    EXPECT_EQ(FixedHeadLines(), "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\"/>\r\n"
                                "<meta http-equiv=\"expires\" content=\"0\"/>\r\n"
                                "<meta http-equiv=\"pragma\" content=\"no-cache\"/>\r\n"
                                "<meta http-equiv=\"Cache-Control\" content=\"no-cache, no-store, must-revalidate\"/>\r\n"
                                "<meta name=\"robots\" content=\"noindex, nofollow\"/>\r\n"
                                "<meta name=\"viewport\" content=\"width=device-width\"/>\r\n");
}

TEST(PageWrapper, TemplatePlaceholders)
{
    struct Case
    {
        const char* name;
        std::string pageTemplate;
        std::string expected;
    };
    const std::string parts = "[styles][scripts][head]<p>corps</p>[sig]";
    // The templates also cover matching and line ends: marks and closing tags are found whatever
    // their case, a lone \n comes out as \r\n, and a template ending in a closing tag without a
    // line break gains one. With nothing to replace, the parts follow the last line and no line
    // break is added after them.
    const Case cases[] = {
        {"title and lower-case body placeholder", "<title>TitreQuorin</title>\r\n<div>pagequorin</div>\r\n",
         "<title>A &amp; B</title>\r\n<div>" + parts + "</div>\r\n"},
        {"before the closing body tag", "<html><body>x\n</body></html>", "<html><body>x\r\n" + parts + "</body></html>\r\n"},
        {"before the closing html tag", "<html>\r\n</HTML>", "<html>\r\n" + parts + "</HTML>\r\n"},
        {"no placeholder: appended", "<p>a</p>", "<p>a</p>\r\n" + parts},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapPage(Parts(c.pageTemplate)), c.expected);
    }
}

TEST(PageWrapper, TemplateMarksFollowTheInterfaceLanguage)
{
    // An English interface names the marks in English; its templates use those.
    const String table = GetRunTempFolder() + "/wrapper-marks-en.txt";
    {
        // The stream lives in its own block so that it is flushed and closed before
        // LoadInterfaceTranslation reads the file. Each line pairs the French mark with its
        // English one, separated by a tab.
        std::ofstream out(table.GetText(), std::ios::binary);
        out << "PageQuorin\tQuorinPage\nTitreQuorin\tQuorinTitle\nOrientationQuorin\tQuorinDirection\n";
    }
    LoadInterfaceTranslation("EN", table);
    WrapParts parts = Parts("<html QuorinDirection>\r\n<title>quorintitle</title>\r\n<div>QuorinPage</div>\r\n");
    parts.direction = "dir=\"RTL\"";
    const std::string page = WrapPage(parts);
    // The page is already in hand, so the reset cannot change it; without the reset, later tests
    // would look for the English marks in templates that use the French ones.
    ResetTranslations();
    EXPECT_EQ(page, "<html dir=\"RTL\">\r\n<title>A &amp; B</title>\r\n<div>[styles][scripts][head]<p>corps</p>[sig]</div>\r\n");
}

TEST(PageWrapper, AnswersOtherThanPagesAreNeverWrapped)
{
    // For these forms the body comes back alone: the template, the links, the head text and the
    // signature are all left out, even though the template holds a valid body mark.
    for (int form : {AnswerXml, AnswerCsv, AnswerText, AnswerXls})
    {
        WrapParts parts = Parts("<html>PageQuorin</html>");
        parts.answerForm = form;
        EXPECT_EQ(WrapPage(parts), "<p>corps</p>");
    }
}

TEST(PageWrapper, PlainPageHasHeadAndBodyAttributes)
{
    SetHtmlCharset("windows-1252");
    StudySheet sheet;
    sheet.kind = 5;
    sheet.centred = true;
    // The colour is written in the order of its hexadecimal digits, so 0x10A0FF becomes #10A0FF
    // with no swap of red and blue. PlainPageBytes shows the contrast: a sheet with neither kind
    // nor centred set gets bgcolor alone, without margins or style.
    sheet.backgroundColour = 0x10A0FF;
    WrapParts parts = Parts("");
    parts.sheet = &sheet;
    parts.answerForm = AnswerJava;
    const std::string page = WrapPage(parts);
    EXPECT_NE(page.find("<title>A &amp; B</title>"), std::string::npos) << page;
    EXPECT_NE(page.find(FixedHeadLines() + "[styles][scripts][head]"), std::string::npos) << page;
    EXPECT_NE(page.find("<body bgcolor=\"#10A0FF\" leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" "
                        "marginheight=\"0\" style=\"text-align:center\">"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<p>corps</p>[sig]"), std::string::npos);
}

// The whole plain page, byte for byte, in both character sets.
TEST(PageWrapper, PlainPageBytes)
{
    StudySheet sheet;
    sheet.backgroundColour = 0xFFFFFF;
    WrapParts parts = Parts("");
    parts.sheet = &sheet;
    parts.direction = "dir=\"ltr\"";
    parts.headText = "[t\xE9te]";
    // The head text is given in windows-1252, where \xE9 is one byte. It passes unchanged under
    // that character set and becomes the two bytes C3 A9 under UTF-8.
    const std::pair<const char*, const char*> charsets[] = {{"windows-1252", "[t\xE9te]"}, {"UTF-8", "[t\xC3\xA9te]"}};
    for (const auto& [charset, head] : charsets)
    {
        SCOPED_TRACE(charset);
        SetHtmlCharset(charset);
        EXPECT_EQ(WrapPage(parts), "<html dir=\"ltr\">\r\n<head>\r\n<title>A &amp; B</title>\r\n" + FixedHeadLines() +
                                       "[styles][scripts]" + head + "</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n"
                                       "<p>corps</p>[sig]</body>\r\n</html>\r\n");
    }
    SetHtmlCharset("windows-1252");
}

TEST(PageWrapper, StyleAndScriptLinks)
{
    StudySheet sheet;
    sheet.skinStyleSheet = "skin.css";
    const std::string base = "<link rel=\"stylesheet\" type=\"text/css\" href=\"/talvek.css\"/>\r\n";
    // A null sheet is accepted and leaves just the base link. Otherwise the order is base, skin,
    // then the request's own css, so that later sheets can override earlier ones.
    EXPECT_EQ(StyleSheetLinks(nullptr, ""), base);
    EXPECT_EQ(StyleSheetLinks(&sheet, "/x.css"), base + "<link rel=\"stylesheet\" type=\"text/css\" href=\"skin.css\"/>\r\n"
                                                   "<link rel=\"stylesheet\" type=\"text/css\" href=\"/x.css\"/>\r\n");
    // Markup in the request's css is never written.
    EXPECT_EQ(StyleSheetLinks(nullptr, "x\"><script>"), base);
    // Script names gain a leading slash, and a quote inside a name is escaped so that it cannot
    // end the src attribute.
    EXPECT_EQ(ScriptLinks({"talvek.js", "a\"b.js"}),
              "<script type=\"text/javascript\" src=\"/talvek.js\"></script>\r\n"
              "<script type=\"text/javascript\" src=\"/a&quot;b.js\"></script>\r\n");
}

TEST(PageWrapper, ServerURL)
{
    EXPECT_EQ(GetServerURL("h", 8080), "http://h:8080");
    EXPECT_EQ(GetServerURL("h", 80), "http://h");
    EXPECT_EQ(GetServerURL("https://h", 443), "https://h");
    EXPECT_EQ(GetServerURL("https://h", 8443), "https://h:8443");
}

TEST(StudyFiles, SafeLeafNames)
{
    // "a\x01" "b" is split in two because a hexadecimal escape takes every hex digit that follows;
    // joined, it would read as \x01b, a single character.
    const std::pair<const char*, bool> cases[] = {
        {"modele.htm", true}, {"", false},        {".", false},         {"..", false}, {"../x.htm", false},
        {"a/b", false},       {"a\\b", false},    {"a\x01" "b", false}, {"_x.csv", true}};
    for (const auto& [name, safe] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(SafeLeafName(name), safe);
    }
    // The explicit length keeps the zero byte in the string; built from a plain literal it would
    // stop there and the check would see just "a".
    EXPECT_FALSE(SafeLeafName(std::string("a\0b", 3)));
}

TEST(StudyFiles, PagesFolderAndWorkFiles)
{
    // The study's folder below the studies root is repeated below the pages root: acc/s gives
    // /r/Pages/acc/s. A trailing slash on the root makes no difference, and a study outside the
    // root keeps its own folder.
    EXPECT_EQ(StudyPagesFolder("/r/Etudes/acc/s/e.hyp", "/r/Etudes", "/r/Pages"), "/r/Pages/acc/s");
    EXPECT_EQ(StudyPagesFolder("/r/Etudes/e.hyp", "/r/Etudes/", "/r/Pages"), "/r/Pages");
    EXPECT_EQ(StudyPagesFolder("/elsewhere/e.hyp", "/r/Etudes", "/r/Pages"), "/elsewhere");
    const std::string first = NewStudyWorkFileName("etude", "csv");
    const std::string second = NewStudyWorkFileName("etude", "csv");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("_etude", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 4), ".csv");
    EXPECT_EQ(StudyURL("/r/Etudes/etude.hyp"), "etude.hyp?");
}

TEST(StudyFiles, RandomIdUsesTheThirtySixDigits)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        const std::string id = RandomId();
        ASSERT_EQ(id.size(), 5u);
        for (char c : id)
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << id;
        seen.insert(id);
    }
    // Five characters out of 36 give 60,466,176 ids, so even one repeat in 200 draws is rare; the
    // bound of 190 leaves room for chance while still catching a generator that keeps repeating
    // itself.
    EXPECT_GT(seen.size(), 190u);
}

} // namespace
