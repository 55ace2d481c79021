/*
 * Builds a report through the word processor link and checks both the commands it logs and the RTF
 * file it writes. Each paste code becomes a fixed series of macro commands in sentCommands, while
 * the pasted content comes from a clipboard tap filled beforehand. ExtractRtfText turns the saved
 * file back into plain text for the comparison. The fixture begins the link on a cleared state and
 * records the documents that would be opened; an error stays in force from the failing command
 * until WordProcessorEnd.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/transfer/RtfWriter.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "platform/win/MessageBox.h"

#include <cctype>
#include <fstream>
#include <sstream>

using namespace quorin;

namespace
{

// The readable text of an RTF document, in order: control words dropped,
// \par and \row as line ends, \cell as a tab, \'hh as its byte, pictures skipped.
std::string ExtractRtfText(const std::string& rtf)
{
    std::string out;
    // The brace depth of the group being skipped, or -1 when text is read. It serves the font
    // table as well as pictures.
    int pictureDepth = -1;
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i)
    {
        const char c = rtf[i];
        if (c == '{')
        {
            ++depth;
            continue;
        }
        if (c == '}')
        {
            // Compared before depth is lowered, while it still is the depth of the group now
            // closing. Groups nested inside a skipped one lie deeper and do not end the skipping.
            if (depth == pictureDepth)
                pictureDepth = -1;
            --depth;
            continue;
        }
        if (c == '\\')
        {
            // An escaped brace is text and must not reach the depth count, so this comes before
            // the control words are read.
            if (i + 1 < rtf.size() && (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}'))
            {
                if (pictureDepth < 0)
                    out += rtf[i + 1];
                ++i;
                continue;
            }
            // Two hex digits give one byte: \'E9 adds the byte 0xE9. The step of 3 here and the
            // loop's own step pass all four characters.
            if (i + 3 < rtf.size() && rtf[i + 1] == '\'')
            {
                if (pictureDepth < 0)
                    out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
                i += 3;
                continue;
            }
            // A control word is its letters, an optional number and one space that belongs to it.
            // In "\par Oui" the word is par, the space is swallowed and the text goes on with
            // "Oui".
            std::size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            const std::string word = rtf.substr(i + 1, end - i - 1);
            while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-'))
                ++end;
            if (end < rtf.size() && rtf[end] == ' ')
                ++end;
            if (word == "pict")
                pictureDepth = depth;
            else if (pictureDepth < 0 && (word == "par" || word == "row"))
                out += '\n';
            else if (pictureDepth < 0 && word == "cell")
                out += '\t';
            else if (pictureDepth < 0 && word == "fonttbl")
                pictureDepth = depth;
            // The loop adds 1, so reading goes on at end.
            i = end - 1;
            continue;
        }
        // Raw line breaks in the file are only layout; the document's line ends come from \par and
        // \row.
        if (c == '\n' || c == '\r' || pictureDepth >= 0)
            continue;
        out += c;
    }
    return out;
}

class ReportLinkTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        // Cleared before WordProcessorBegin, so that no error or command log of an earlier test
        // remains.
        WordProcessor() = WordProcessorState{};
        LastClipboardElement().Clear();
        ReportDocumentOpener() = [this](const std::string& path) {
            opened.push_back(path);
            return true;
        };
        ASSERT_EQ(WordProcessorBegin(), 1);
    }
    void TearDown() override
    {
        // The link is ended before its state is replaced.
        WordProcessorEnd();
        WordProcessor() = WordProcessorState{};
        HeadlessShellFixture::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(ReportLinkTest, PasteCodesSendTheirMacroSequences)
{
    struct Case
    {
        int code;
        std::vector<std::string> names;
    };
    // The usual series is a style, the paste, a line break and the return to normal. Code 4096
    // sends no style first, and -1 sends neither the break nor the final return.
    const Case cases[] = {
        {16, {"qvn_titre2", "qvn_coller", "qvn_crlf", "qvn_normal"}},
        {4096, {"qvn_coller", "qvn_crlf", "qvn_normal"}},
        {-1, {"qvn_normal", "qvn_coller"}},
        {0, {"qvn_normal", "qvn_coller", "qvn_crlf", "qvn_normal"}},
        {1, {"qvn_gras", "qvn_coller", "qvn_crlf", "qvn_normal"}},
        {4, {"qvn_normal", "qvn_coller", "qvn_crlf", "qvn_normal"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        // The log grows with every command, so it is emptied to hold the series of this code
        // alone.
        WordProcessor().sentCommands.clear();
        EXPECT_EQ(WordProcessorPaste(c.code), 0);
        std::vector<std::string> expected;
        for (const std::string& name : c.names)
            expected.push_back("[Rapportquorin." + name + "()]");
        EXPECT_EQ(WordProcessor().sentCommands, expected);
    }
}

TEST_F(ReportLinkTest, AFailedCommandStopsTheRestWithTheSameError)
{
    const int error = WordProcessorExecute("Rapportquorin.qvn_inconnu()");
    EXPECT_NE(error, 0);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_NE(platform::GetMessageBoxLog()[0].text.find("(" + std::to_string(error) + ")"), std::string::npos);
    // Taken after the failure: the paste and the save must return the stored error without adding
    // to the log.
    const std::size_t sent = WordProcessor().sentCommands.size();
    EXPECT_EQ(WordProcessorPaste(16), error);
    EXPECT_EQ(WordProcessorSave(), error);
    EXPECT_EQ(WordProcessor().sentCommands.size(), sent);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u); // shown once
    WordProcessorEnd();
    // Ending the link clears the stored error.
    EXPECT_EQ(WordProcessorLastError(), 0);
}

TEST_F(ReportLinkTest, LongOrEmptyCommandsAreNotSent)
{
    EXPECT_EQ(WordProcessorExecute(""), 0);
    // A command of this length is dropped without an error: the result is 0 and nothing is logged.
    EXPECT_EQ(WordProcessorExecute(std::string(254, 'x')), 0);
    EXPECT_TRUE(WordProcessor().sentCommands.empty());
}

TEST_F(ReportLinkTest, ANewDocumentIsSavedAsThePathGiven)
{
    const std::string path = Path("documents/rapport.rtf");
    EXPECT_EQ(WordProcessorNewDocument(path), 0);
    const std::vector<std::string> expected = {"[Rapportquorin.qvn_nouveau()]",
                                               "[Rapportquorin.qvn_enregsous(\"" + path + "\")]"};
    EXPECT_EQ(WordProcessor().sentCommands, expected);
    // With the start position 0, rfind tests only whether the file begins with this text.
    EXPECT_EQ(ReadFile(path).rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(opened, std::vector<std::string>{path});
}

TEST_F(ReportLinkTest, AShortReportIsWrittenInOrder)
{
    // Each paste below takes what the tap received last, so the tap is emptied and filled again
    // before each one.
    ReportClipboardTap tap(nullptr);
    const std::string path = Path("documents/rapport.rtf");
    ASSERT_EQ(WordProcessorNewDocument(path), 0);
    (void)tap.Empty();
    (void)tap.PutText("Satisfaction g\xE9n\xE9rale");
    EXPECT_EQ(WordProcessorPaste(PasteHeading), 0);
    (void)tap.Empty();
    (void)tap.PutText("Oui\t12\r\nNon\t3\r\n");
    (void)tap.PutHtml("<table border=\"1\"><tr><td>Oui</td><td>12</td></tr><tr><td>Non &amp; NSP</td><td>3</td></tr></table>");
    // The tap holds the table as text and as HTML. The saved file has "Non & NSP", which only the
    // HTML contains, so the HTML is preferred.
    EXPECT_EQ(WordProcessorPaste(PasteTable), 0);
    (void)tap.Empty();
    (void)tap.PutText("Les clients {satisfaits} dominent.");
    EXPECT_EQ(WordProcessorPaste(PastePlain), 0);
    EXPECT_EQ(WordProcessorSave(), 0);
    const std::string text = ExtractRtfText(ReadFile(path));
    // Every cell ends in a tab, also the last of a row, and the empty line after the table comes
    // from the line break sent after the paste. The accents and the braces must survive being
    // escaped and read back.
    EXPECT_EQ(text, "Satisfaction g\xE9n\xE9rale\nOui\t12\t\nNon & NSP\t3\t\n\nLes clients {satisfaits} dominent.\n");
    EXPECT_EQ(opened.size(), 1u); // opened on the first save only
}

TEST_F(ReportLinkTest, PicturesGoInAsPng)
{
    RtfDocument document;
    // Four bytes are no complete picture: they are written as hex digits without being decoded,
    // and the size is the one passed in.
    document.AddPicture({0x89, 'P', 'N', 'G'}, 10, 5);
    const std::string rtf = document.ToRtf();
    EXPECT_NE(rtf.find("{\\pict\\pngblip\\picw10\\pich5"), std::string::npos);
    EXPECT_NE(rtf.find("89504e47"), std::string::npos);
}

TEST_F(ReportLinkTest, TheTextTemplateIsReportedAsNotAvailable)
{
    std::string outcome;
    // The explanation is returned in outcome, so the caller has to look there and not only at the
    // result.
    EXPECT_EQ(InstallTextMacroTemplate(true, outcome), 1);
    EXPECT_NE(outcome.find("pas disponibles"), std::string::npos);
    EXPECT_EQ(InstallReportMacroTemplates(), 0);
}

} // namespace
