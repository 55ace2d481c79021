/*
 * Tests the clipboard first on its own, then with a system backend played by a fake, and last the
 * block of offsets that wraps HTML for other programs. The clipboard is reached through static
 * calls, so its contents and backend outlive a test: each test that uses them starts by emptying
 * it, and the one that installs a backend takes it out again.
 */
#include "platform/display/Clipboard.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform;

namespace
{

// A system clipboard played by the test: what another program holds.
class FakeSystem final : public ClipboardBackend
{
public:
    void Claim() override
    {
        ++claims;
        owned = true;
    }
    bool OwnsClipboard() override { return owned; }
    bool Fetch(ClipboardFormat format, std::string* utf8) override
    {
        // Only text is offered, and an empty foreignText means that the other program holds
        // nothing. On false the output is left as it was.
        if (format != ClipboardFormat::Text || foreignText.empty())
            return false;
        *utf8 = foreignText;
        return true;
    }
    int claims = 0;
    bool owned = false;
    std::string foreignText;
};

} // namespace

TEST(Clipboard, InProcessFormats)
{
    Clipboard::Empty();
    std::string out;
    EXPECT_FALSE(Clipboard::GetText(&out));
    EXPECT_FALSE(Clipboard::HasText());
    ASSERT_TRUE(Clipboard::SetText("Caf\xC3\xA9 \xE2\x80\x93 ok"));
    ASSERT_TRUE(Clipboard::SetHtml("<b>gras</b>"));
    // The formats stand side by side: the text set earlier is still there after the HTML and this
    // one. The length is given because the data starts with a zero byte.
    ASSERT_TRUE(Clipboard::SetPrivate("Quorin table", std::string("\0\1\2", 3)));
    EXPECT_FALSE(Clipboard::SetPrivate("", "x"));
    ASSERT_TRUE(Clipboard::GetText(&out));
    EXPECT_EQ(out, "Caf\xC3\xA9 \xE2\x80\x93 ok");
    ASSERT_TRUE(Clipboard::GetHtml(&out));
    EXPECT_EQ(out, "<b>gras</b>");
    ASSERT_TRUE(Clipboard::GetPrivate("Quorin table", &out));
    EXPECT_EQ(out, std::string("\0\1\2", 3));
    EXPECT_FALSE(Clipboard::GetPrivate("Other", &out));
    ASSERT_TRUE(Clipboard::SetText("")); // an empty text is still a text
    EXPECT_TRUE(Clipboard::GetText(&out));
    EXPECT_EQ(out, "");
    Clipboard::Empty();
    EXPECT_FALSE(Clipboard::GetHtml(&out));
    EXPECT_FALSE(Clipboard::GetPrivate("Quorin table", &out));
}

TEST(Clipboard, SystemBackendClaimsAndForeignContents)
{
    FakeSystem system;
    Clipboard::SetBackend(&system);
    Clipboard::Empty();
    ASSERT_TRUE(Clipboard::SetText("ours"));
    ASSERT_TRUE(Clipboard::SetPrivate("Quorin table", "rows"));
    // Two texts were set and two claims counted, so each Set call claims the system clipboard,
    // while Empty does not.
    EXPECT_EQ(system.claims, 2);
    std::string out;
    ASSERT_TRUE(Clipboard::GetText(&out));
    EXPECT_EQ(out, "ours");

    // Another program copies: its text is read, our own formats are gone.
    system.owned = false;
    system.foreignText = "theirs";
    // From here GetText has to go through Fetch of the backend, while ReadOwn, which looks at our
    // own contents alone, finds nothing.
    Clipboard::OwnershipLost();
    ASSERT_TRUE(Clipboard::GetText(&out));
    EXPECT_EQ(out, "theirs");
    EXPECT_FALSE(Clipboard::GetPrivate("Quorin table", &out));
    EXPECT_FALSE(Clipboard::GetHtml(&out));
    EXPECT_FALSE(Clipboard::ReadOwn(ClipboardFormat::Text, &out));
    // The backend is a local object of this test, so it is detached before it goes out of scope.
    Clipboard::SetBackend(nullptr);
    Clipboard::Empty();
}

TEST(Clipboard, HtmlBlockOffsets)
{
    struct Case
    {
        std::string fragment;
        int startHtml, endHtml, startFragment, endFragment;
    };
    // Offsets count bytes. The fragment starts at 134, and its end marker follows 2 bytes after
    // it: 134 + 10 + 2 = 146. The third fragment has 10 characters but 12 bytes, so its marker is
    // at 148; counting characters would give 146.
    const Case cases[] = {
        {"0123456789", 97, 182, 111, 146},
        {"", 97, 172, 111, 136},
        {"<p>\xC3\xA9t\xC3\xA9</p>", 97, 184, 111, 148},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fragment);
        const std::string block = MakeHtmlClipboardBlock(c.fragment);
        // Reads the eight characters after the key as a decimal number, so leading zeros do no
        // harm.
        auto number = [&block](const char* key) { return std::stoi(block.substr(block.find(key) + std::strlen(key), 8)); };
        EXPECT_EQ(number("StartHTML:"), c.startHtml);
        EXPECT_EQ(number("EndHTML:"), c.endHtml);
        EXPECT_EQ(number("StartFragment:"), c.startFragment);
        EXPECT_EQ(number("EndFragment:"), c.endFragment);
        EXPECT_EQ(static_cast<int>(block.size()), c.endHtml);
        EXPECT_EQ(block.compare(static_cast<std::size_t>(c.startHtml), 6, "<html>"), 0);
        // The offset points at the marker comment itself, 23 bytes before the fragment.
        EXPECT_EQ(block.compare(static_cast<std::size_t>(c.startFragment), 17, "<!--StartFragment"), 0);
        EXPECT_EQ(block.compare(static_cast<std::size_t>(c.endFragment), 15, "<!--EndFragment"), 0);
        EXPECT_EQ(block.substr(134, c.fragment.size()), c.fragment);
        EXPECT_EQ(block.substr(block.size() - 7), "</html>");
    }
}
