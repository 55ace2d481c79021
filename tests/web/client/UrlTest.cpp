/*
 * Pins down how URLs are split, cleaned and opened, mostly through small tables of input and
 * expected text. Splitting needs no network, and the stream test uses a temporary file, so the
 * results depend on the local machine alone.
 */
#include "web/client/URL.h"

#include "core/io/OutputStream.h"
#include "core/text/StdString.h"
#include "web/client/InternetClient.h"

#include <gtest/gtest.h>

namespace
{

TEST(URL, SplitTable)
{
    struct Case
    {
        const char* text;
        const char* head;
        const char* path;
        int port;
    };
    const Case cases[] = {
        {"http://h:8080/a/b", "http://h", "a/b", 8080},
        {"http://h/a:81", "http://h", "a", 81},
        {"C:\\dir\\f.txt", "", "C:\\dir\\f.txt", 0},
        {"https://host/a/b.txt", "https://host", "a/b.txt", 0},
        {"http://host", "http://host", "", 0},
        {"http://host:99", "http://host", "", 99},
        {"ftp:\\\\srv\\x\\y", "ftp:\\\\srv", "x\\y", 0},
        {"http://h/q?a=1:x", "http://h", "q?a=1:x", 0},
        {"mailto:x", "", "mailto:x", 0},
        {"/local/file.txt", "", "/local/file.txt", 0},
        {"http://h:99999999999/x", "http://h", "x", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The odd starting values show that each output is written even when its part is absent.
        String head = "unchanged";
        File path;
        int port = -5;
        SplitURL(c.text, &head, &path, &port);
        EXPECT_EQ(ToStdString(head), c.head);
        EXPECT_EQ(ToStdString(path), c.path);
        EXPECT_EQ(port, c.port);
        SplitURL(c.text, nullptr, nullptr, nullptr); // every out may be left out
    }
}

TEST(URL, Parts)
{
    URL url("http://h:8080/a/b");
    EXPECT_EQ(ToStdString(url.GetSchemeAndHost()), "http://h");
    EXPECT_EQ(ToStdString(url.GetHost()), "h");
    EXPECT_EQ(ToStdString(url.GetScheme()), "http");
    EXPECT_EQ(ToStdString(url.GetPath()), "a/b");
    EXPECT_EQ(url.GetPort(), 8080);
    EXPECT_EQ(url.GetSeparator(), '/');
    URL local("C:\\dir\\f.txt");
    EXPECT_EQ(ToStdString(local.GetHost()), "");
    EXPECT_EQ(ToStdString(local.GetScheme()), "");
    EXPECT_EQ(ToStdString(GetURLPath("https://x/y/z")), "y/z");
}

TEST(URL, MakeUrlName)
{
    // Accents are folded, capitals lowered, and the spaces, degree sign and brackets dropped.
    EXPECT_EQ(ToStdString(MakeUrlName(Literal("Étude n°2 (2012)"))), "etuden22012");
    EXPECT_EQ(ToStdString(MakeUrlName("A.b&C-d_e/f g")), "a.b&c-d_efg");
    EXPECT_EQ(ToStdString(MakeUrlName("")), "");
}

TEST(URL, PostUrlTakesTheFormExtension)
{
    EXPECT_EQ(ToStdString(GetPostURL("http://h/etudes/etude.que")), "http://h/etudes/etude.hyp");
    EXPECT_EQ(ToStdString(GetPostURL("http://h/etudes/etude")), "http://h/etudes/etude.hyp");
    // The dots of a bare host are not taken for an extension, so ".hyp" is appended.
    EXPECT_EQ(ToStdString(GetPostURL("http://h.example.org")), "http://h.example.org.hyp");
    EXPECT_EQ(ToStdString(GetPostURL("etude.que")), "etude.hyp");
}

TEST(URL, OpenStreamBySchemes)
{
    EXPECT_EQ(URL::OpenStream("mailto:x"), nullptr);
    EXPECT_EQ(URL::OpenStream("gopher://h/x"), nullptr);
    File temp = File::MakeTempFile();
    ASSERT_FALSE(temp.IsEmpty());
    {
        // The inner block destroys the output stream before the file is opened for reading.
        FileOutputStream out;
        ASSERT_TRUE(out.Create(temp));
        ASSERT_EQ(out.Write("abc", 3), 3);
    }
    for (const String& text : {String(temp), "file://" + temp})
    {
        SCOPED_TRACE(text.GetText());
        std::unique_ptr<InputStream> stream = URL::OpenStream(text);
        ASSERT_NE(stream, nullptr);
        char buffer[8] = {};
        EXPECT_EQ(stream->Read(buffer, sizeof buffer), 3);
        EXPECT_EQ(std::string(buffer, 3), "abc");
    }
    EXPECT_EQ(URL::OpenStream(temp + ".missing"), nullptr);
    EXPECT_TRUE(temp.Delete());
}

} // namespace
