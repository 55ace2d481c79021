/*
 * Checks what reaches the clipboard when the shell copies text, pictures and files. A recording
 * session is installed as the clipboard service, and its operations add to a single list, so a
 * comparison covers the emptying, the formats and their order together. The conversion to HTML,
 * the header in front of it and the scaling of pictures are also called directly, with results
 * worked out in advance.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/HtmlConversion.h"
#include "platform/display/Clipboard.h"

using namespace quorin;

namespace
{

// A clipboard session that records what each operation put, and may be held.
class RecordingSession : public ClipboardSession
{
public:
    bool Open() override
    {
        // Attempts are counted before the answer is known, so a refused opening counts too.
        opens++;
        return !held;
    }
    bool Empty() override
    {
        puts.push_back("empty");
        return true;
    }
    bool PutText(const std::string& text) override
    {
        puts.push_back("text:" + text);
        return true;
    }
    bool PutHtml(const std::string& fragment) override
    {
        puts.push_back("html:" + fragment);
        return true;
    }
    bool PutPicture(const platform::Bitmap& picture) override
    {
        // Only the width is kept, so a bitmap of 10 by 5 reads "picture:10".
        puts.push_back("picture:" + std::to_string(picture.Width()));
        return true;
    }
    void Close() override {}
    bool held = false;
    int opens = 0;
    std::vector<std::string> puts;
};

class ClipboardTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A sound left by an earlier test would let the beep check pass without a beep.
        Messages() = MessageState();
    }
    RecordingSession session;
    // Declared after the session on purpose: members are destroyed in reverse order, so the
    // service is withdrawn before the session goes.
    ScopedService<ClipboardSession> installed{&session};
};

TEST_F(ClipboardTest, TabSeparatedTextBecomesTablesAndParagraphs)
{
    const std::string table = "<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\">";
    struct Case
    {
        const char* name;
        std::string text;
        std::string html;
    };
    // A line with a tab is a table row, and neighbouring rows share one table. Other lines gather
    // into a paragraph, with breaks for the blank lines inside it, and an empty line between two
    // tables becomes an empty paragraph. Accented letters and markup characters turn into numeric
    // references: byte 0xE9 is 233, and an ampersand is padded to 038.
    const Case cases[] = {
        {"title, table, note", "Titre\r\na\tb\r\nNote\r\n",
         "<p>Titre</p>" + table + "<tr><td>a</td><td>b</td></tr></table><p>Note</p>"},
        {"two rows", "a\tb\r\nc\td\r\n", table + "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"},
        {"last line without break", "x\ty", table + "<tr><td>x</td><td>y</td></tr></table>"},
        {"empty line between tables", "a\tb\r\n\r\nc\td\r\n",
         table + "<tr><td>a</td><td>b</td></tr></table><p></p>" + table + "<tr><td>c</td><td>d</td></tr></table>"},
        {"blank lines inside a paragraph", "un\r\n\r\ndeux\r\na\tb",
         "<p>un<br><br>deux</p>" + table + "<tr><td>a</td><td>b</td></tr></table>"},
        {"references", "\xE9t\xE9\t& < > \"\r\n^w1^w\t\r\n",
         table + "<tr><td>&#233;t&#233;</td><td>&#038; &#060; &#062; &#034;</td></tr><tr><td>&#</td><td></td></tr></table>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> html = TextToHtml(c.text);
        ASSERT_TRUE(html.has_value());
        EXPECT_EQ(*html, c.html);
    }
    EXPECT_FALSE(TextToHtml("sans tabulation\r\nni table\r\n").has_value());
    // The sum is 50 characters for the opening tag, 29 for each row and 8 for the closing tag. The
    // header test uses the same size.
    EXPECT_EQ(std::string(table + "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>").size(), 116u);
}

TEST_F(ClipboardTest, TheHeaderOffsetsMatchTheFragment)
{
    for (std::size_t size : {0u, 116u, 1000u, 123456u})
    {
        SCOPED_TRACE(size);
        const std::string fragment(size, 'f');
        const std::string block = platform::MakeHtmlClipboardBlock(fragment, platform::HtmlBlockLayout::Bare);
        // The header is always 151 bytes because its offsets are padded to nine digits. With
        // unpadded numbers its length would depend on the values it states. A fragment of 116
        // bytes ends at 267, written 000000267.
        ASSERT_EQ(block.size(), 151 + size);
        EXPECT_EQ(block.substr(151), fragment);
        char end[16];
        std::snprintf(end, sizeof end, "%09zu", 151 + size);
        EXPECT_EQ(block.substr(0, 151), "Version:1.0\r\nStartHTML:000000151\r\nEndHTML:" + std::string(end) +
                                            "\r\nStartFragment:000000151\r\nEndFragment:" + end +
                                            "\r\nStartSelection:000000151\r\nEndSelection:" + end + "\r\n");
    }
}

TEST_F(ClipboardTest, TextCopiesWithItsHtmlFlavourOnlyWithTabs)
{
    CopyTextToClipboard("a\tb\r\n");
    EXPECT_EQ(session.puts.size(), 3u);
    EXPECT_EQ(session.puts[0], "empty");
    EXPECT_EQ(session.puts[1], "text:a\tb\r\n");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(session.puts[2].rfind("html:<table", 0), 0u);
    session.puts.clear();
    CopyTextToClipboard("ligne\r\n");
    EXPECT_EQ(session.puts, (std::vector<std::string>{"empty", "text:ligne\r\n"}));
    session.puts.clear();
    // An empty text does not even empty the clipboard, so earlier content stays.
    CopyTextToClipboard("");
    EXPECT_TRUE(session.puts.empty());
}

TEST_F(ClipboardTest, AHeldClipboardBeepsAndChangesNothing)
{
    session.held = true;
    // The text has a tab and would give three entries if the clipboard opened.
    CopyTextToClipboard("a\tb");
    EXPECT_TRUE(session.puts.empty());
    EXPECT_EQ(Messages().lastSoundKind, 1);
}

TEST_F(ClipboardTest, PictureExtentsAreScaled)
{
    // The longer side is brought to 32000 unless that takes a factor above 30. So 2000 is
    // multiplied by 16, 100 stops at 3000, and 64000 is halved, which turns its height of 100 into
    // 50.
    struct Case
    {
        int width, height, scaledWidth, scaledHeight;
    };
    // 1000 x 500 would need a factor of 32: the cap of 30 holds it at 30000 x 15000.
    for (const Case& c : {Case{2000, 1000, 32000, 16000}, Case{1000, 500, 30000, 15000}, Case{100, 50, 3000, 1500},
                          Case{64000, 100, 32000, 50}})
    {
        SCOPED_TRACE(c.width);
        PictureRecord record{8, c.width, c.height, nullptr};
        EXPECT_TRUE(ScalePictureExtents(record));
        EXPECT_EQ(record.widthExtent, c.scaledWidth);
        EXPECT_EQ(record.heightExtent, c.scaledHeight);
    }
    // The bitmap is valid, so only the zero width can stop the copy.
    PictureRecord empty{8, 0, 50, platform::Bitmap::Create(4, 4)};
    CopyMetafilePictureToClipboard(empty, true);
    EXPECT_EQ(session.opens, 0); // a zero extent does not touch the clipboard
}

TEST_F(ClipboardTest, PictureFormatsFollowThePreference)
{
    PictureRecord record{8, 1000, 500, platform::Bitmap::Create(10, 5)};
    // With 0 the clipboard is emptied but receives no picture. With 6 the same picture is put
    // twice.
    Prefs().copieimage = 0;
    CopyResultPicture(record);
    EXPECT_EQ(session.puts, (std::vector<std::string>{"empty"}));
    session.puts.clear();
    Prefs().copieimage = 6;
    CopyResultPicture(record);
    EXPECT_EQ(session.puts, (std::vector<std::string>{"empty", "picture:10", "picture:10"}));
    // The preference is shared, so it is left at 3 for the tests that follow.
    Prefs().copieimage = 3;
}

TEST_F(ClipboardTest, AFileIsCopiedFromItsOffset)
{
    const std::string path = WriteFile("resultat.txt", "0123456789");
    CopyFileToClipboard(path, 4);
    EXPECT_EQ(session.puts, (std::vector<std::string>{"empty", "text:456789"}));
    session.puts.clear();
    // A missing file still empties the clipboard, unlike the empty text above.
    CopyFileToClipboard(root + "/absent.txt", 0);
    EXPECT_EQ(session.puts, (std::vector<std::string>{"empty"}));
}

} // namespace
