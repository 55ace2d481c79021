/*
 * Builds the report by interpreting macro-style command strings against one shared state. A
 * transfer records its element through ReportClipboardTap, WordProcessorPaste turns a paste code
 * into commands, and WordProcessorExecute runs each of them on the state's RTF document. Plain
 * text collects in a pending paragraph until a line end, a picture, an HTML element or a save
 * flushes it. The first failed command disconnects the link and its error sticks, so later
 * commands do nothing until the link is connected again or ended. WordProcessorBegin or
 * WordProcessorConnect must therefore come before any command.
 */
#include "analysis/shell/transfer/WordProcessorLink.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/image/ImageCodecs.h"
#include "platform/sys/Process.h"

#include <cstdlib>

namespace quorin
{

namespace
{

constexpr const char* ReportModule = "Rapportquorin.";
// Counted without the two brackets that sentCommands adds.
constexpr std::size_t LongestCommand = 253;
constexpr int NotRespondingText = 13506;

std::string ReportCommand(const char* name) { return std::string(ReportModule) + name + "()"; }

// The whole paragraph takes the style in force now, not the one set when its text was pasted. An
// empty pending text adds a blank paragraph, so callers that do not want one test it first.
void FlushPendingParagraph(WordProcessorState& state)
{
    state.document.AddParagraph(state.pending, state.style);
    state.pending.clear();
}

// One pass from left to right, so decoded text is not decoded again: "&amp;lt;" gives "&lt;" and
// not "<".
std::string DecodeReportEntities(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '&')
        {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        // An ampersand with no semicolon within the next 8 characters is ordinary text and is
        // kept.
        if (end == std::string::npos || end - i > 8)
        {
            out += text[i];
            continue;
        }
        const std::string name = text.substr(i + 1, end - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "nbsp")
            out += ' ';
        else if (!name.empty() && name[0] == '#')
        {
            // Only decimal codes that fit one byte are kept: "#233" gives the byte 0xE9, while
            // "#8217" gives '?'. "#x41" also gives '?', because strtol stops at the x and returns
            // 0.
            const long code = std::strtol(name.c_str() + 1, nullptr, 10);
            out += code > 0 && code < 256 ? static_cast<char>(code) : '?';
        }
        else
        {
            out += text.substr(i, end - i + 1);
            continue;
        }
        // Stops on the semicolon, which the loop's step then passes.
        i = end;
    }
    return out;
}

// The text between tags, tags removed, entities decoded.
std::string ReportTextOf(const std::string& html)
{
    std::string text;
    bool inTag = false;
    for (const char c : html)
    {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    // Decoding comes after the tags are removed, so an encoded "&lt;b&gt;" stays visible text and
    // is not dropped as a tag.
    return DecodeReportEntities(text);
}

// The contents of each <tag ...>...</tag> in order.
std::vector<std::string> ReportElements(const std::string& html, const std::string& tag)
{
    std::vector<std::string> found;
    // Left without its '>' so that a tag with attributes is found too. The search is
    // case-sensitive.
    const std::string open = "<" + tag;
    const std::string close = "</" + tag + ">";
    std::size_t at = 0;
    while ((at = html.find(open, at)) != std::string::npos)
    {
        const std::size_t start = html.find('>', at);
        if (start == std::string::npos)
            break;
        const std::size_t end = html.find(close, start);
        // An element ends at the first closing tag after it, so one nested in another of the same
        // tag is not handled separately. An unclosed element ends the scan and keeps those found
        // so far.
        if (end == std::string::npos)
            break;
        found.push_back(html.substr(start + 1, end - start - 1));
        at = end + close.size();
    }
    return found;
}

// The piece after the last break stays pending, so the next paste continues the same paragraph.
// "a\r\nb" adds the paragraph "a" and leaves "b" pending.
void AppendPlainText(WordProcessorState& state, const std::string& text)
{
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = text.find_first_of("\r\n", start);
        state.pending += text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
            return;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        // A break at the very end does not flush: "a\r\n" leaves "a" pending for the qvn_crlf
        // command to finish. Flushing here as well would add a blank paragraph.
        if (start >= text.size())
            return;
        FlushPendingParagraph(state);
    }
}

// A picture wins over HTML, and HTML over plain text, when several flavours were put. Pending text
// is flushed before a picture or HTML so that it keeps its place ahead of them.
void PasteClipboardElement(WordProcessorState& state)
{
    const ClipboardElement& element = LastClipboardElement();
    if (!element.png.empty())
    {
        if (!state.pending.empty())
            FlushPendingParagraph(state);
        state.document.AddPicture(element.png, element.width, element.height);
        return;
    }
    if (!element.html.empty())
    {
        if (!state.pending.empty())
            FlushPendingParagraph(state);
        AppendHtmlFragment(state.document, element.html, state.style);
        return;
    }
    AppendPlainText(state, element.text);
}

bool SaveReportDocument(WordProcessorState& state, const std::string& path)
{
    // A given path is kept for later saves. An empty one means the path already known, and if
    // there is none Save fails.
    if (!path.empty())
        state.documentPath = path;
    if (!state.pending.empty())
        FlushPendingParagraph(state);
    if (!state.document.Save(state.documentPath))
        return false;
    if (!state.documentShown)
    {
        // Set whatever the opener answers: the file is already written, so a document that could
        // not be shown still counts as saved and is not reopened at each save.
        state.documentShown = true;
        (void)ShowWrittenDocument(state.documentPath);
    }
    return true;
}

// Runs one command on the report document: false when it is not one of the link's.
bool RunReportCommand(WordProcessorState& state, const std::string& command)
{
    // False also comes back when a save fails, so the caller treats an unknown command and a
    // failed save as the same error.
    const std::string module = ReportModule;
    if (command.compare(0, module.size(), module) != 0)
        return false;
    const std::string call = command.substr(module.size());
    const struct
    {
        const char* name;
        RtfStyle style;
    } styles[] = {{"qvn_normal()", RtfStyle::Normal},
                  {"qvn_gras()", RtfStyle::Bold},
                  {"qvn_titre1()", RtfStyle::Heading1},
                  {"qvn_titre2()", RtfStyle::Heading2},
                  {"qvn_titre3()", RtfStyle::Heading3}};
    for (const auto& s : styles)
        if (call == s.name)
        {
            // Only sets the state; the style takes effect at the next flush or HTML paste.
            state.style = s.style;
            return true;
        }
    if (call == "qvn_coller()")
    {
        PasteClipboardElement(state);
        return true;
    }
    if (call == "qvn_crlf()")
    {
        FlushPendingParagraph(state);
        return true;
    }
    if (call == "qvn_nouveau()")
    {
        // Clear drops the document's defined styles and markers along with its blocks.
        state.document.Clear();
        state.pending.clear();
        state.style = RtfStyle::Normal;
        return true;
    }
    if (call == "qvn_enreg()")
        return SaveReportDocument(state, "");
    const std::string saveAs = "qvn_enregsous(\"";
    // The length test keeps the closing quote and bracket from overlapping the opening part. For
    // qvn_enregsous("r.rtf") the call has 22 characters, so the path is the 22 - 15 - 2 = 5
    // characters from position 15. An empty name saves to the path already known.
    if (call.compare(0, saveAs.size(), saveAs) == 0 && call.size() >= saveAs.size() + 2 &&
        call.compare(call.size() - 2, 2, "\")") == 0)
        return SaveReportDocument(state, call.substr(saveAs.size(), call.size() - saveAs.size() - 2));
    return false;
}

void ReportNotResponding(int error)
{
    MessageBuffer() = LoadScreenString(NotRespondingText);
    // The arguments are cleared first, since clearing after the next line would lose the error
    // number.
    ClearMessageArguments();
    MessageArguments()[0] = std::to_string(error);
    FillPlaceholders(MessageBuffer());
    (void)ShowMessage(0, 1);
}

} // namespace

ClipboardElement& LastClipboardElement()
{
    // One element shared by the tap that fills it and the paste command that reads it.
    static ClipboardElement element;
    return element;
}

// Without a next session the tap answers true by itself, so the report can be built with no real
// clipboard behind it.
bool ReportClipboardTap::Open() { return next == nullptr || next->Open(); }

bool ReportClipboardTap::Empty()
{
    // Forgets every flavour of the previous transfer. An old picture left here would win over new
    // text in PasteClipboardElement.
    LastClipboardElement().Clear();
    return next == nullptr || next->Empty();
}

bool ReportClipboardTap::PutText(const std::string& text)
{
    // Recorded before the next session is asked, so the report can paste the text even if that
    // session refuses it.
    LastClipboardElement().text = text;
    return next == nullptr || next->PutText(text);
}

bool ReportClipboardTap::PutHtml(const std::string& fragment)
{
    LastClipboardElement().html = fragment;
    return next == nullptr || next->PutHtml(fragment);
}

bool ReportClipboardTap::PutPicture(const platform::Bitmap& picture)
{
    ClipboardElement& element = LastClipboardElement();
    element.png.clear();
    // An empty png means no picture, so a failed encoding leaves nothing half-written and the
    // paste falls back to HTML or text. The result of the encoding does not change what the tap
    // returns.
    if (platform::EncodePng(picture, element.png) != platform::ImageError::None)
        element.png.clear();
    element.width = picture.Width();
    element.height = picture.Height();
    return next == nullptr || next->PutPicture(picture);
}

void ReportClipboardTap::Close()
{
    if (next != nullptr)
        next->Close();
}

WordProcessorState& WordProcessor()
{
    static WordProcessorState state;
    return state;
}

std::function<bool(const std::string&)>& ReportDocumentOpener()
{
    static std::function<bool(const std::string&)> opener = [](const std::string& path) {
        return platform::OpenDocument(path) == platform::OpenResult::Opened;
    };
    return opener;
}

bool ShowWrittenDocument(const std::string& path)
{
    // The opener is called without a test, so whoever replaces it must set a callable function.
    if (ReportDocumentOpener()(path))
        return true;
    // The literal is split after \xE9 because the c that follows is a hex digit and would be read
    // as part of the escape.
    ShowShellMessage(0, "Le document a \xE9t\xE9 \xE9" "crit dans # : aucun programme n'a pu l'ouvrir.", {path});
    return false;
}

// The codes are bits and may be combined, each set bit adding its own style and paste. Code 8
// gives qvn_titre1, qvn_coller, qvn_crlf, qvn_normal; code 4096 gives qvn_coller, qvn_crlf,
// qvn_normal.
std::vector<std::string> PasteCommands(int pasteCode)
{
    const std::string normal = ReportCommand("qvn_normal");
    const std::string paste = ReportCommand("qvn_coller");
    // Must come before the bit tests: -1 has every bit set and would match them all. No qvn_crlf
    // is added for it.
    if (pasteCode == PasteBlankLine)
        return {normal, paste};
    std::vector<std::string> commands;
    if (pasteCode == 0)
        commands.insert(commands.end(), {normal, paste});
    if ((pasteCode & 4) != 0)
        commands.insert(commands.end(), {normal, paste});
    if ((pasteCode & 8) != 0)
        commands.insert(commands.end(), {ReportCommand("qvn_titre1"), paste});
    if ((pasteCode & 16) != 0)
        commands.insert(commands.end(), {ReportCommand("qvn_titre2"), paste});
    if ((pasteCode & 32) != 0)
        commands.insert(commands.end(), {ReportCommand("qvn_titre3"), paste});
    if ((pasteCode & 1) != 0)
        commands.insert(commands.end(), {ReportCommand("qvn_gras"), paste});
    if ((pasteCode & 4096) != 0)
        commands.push_back(paste);
    // The line end comes before the return to normal, because the paragraph takes the style in
    // force when it is flushed. The other way round, a heading would come out as normal text.
    commands.insert(commands.end(), {ReportCommand("qvn_crlf"), normal});
    return commands;
}

int WordProcessorConnect()
{
    WordProcessorState& state = WordProcessor();
    // Connecting is what clears a sticky error. Text still pending is discarded, while the
    // document and its path are kept.
    state.lastError = 0;
    state.connected = true;
    state.style = RtfStyle::Normal;
    state.pending.clear();
    return state.lastError;
}

void WordProcessorDisconnect() { WordProcessor().connected = false; }

int WordProcessorBegin()
{
    // The report document needs no macro template: it is connected at once.
    (void)WordProcessorConnect();
    return 1;
}

void WordProcessorEnd()
{
    WordProcessorDisconnect();
    WordProcessor().lastError = 0;
}

int WordProcessorExecute(const std::string& command)
{
    WordProcessorState& state = WordProcessor();
    // After a failure, commands are neither recorded nor run, and the same error comes back.
    if (state.lastError != 0)
        return state.lastError;
    // An empty or overlong command is skipped without becoming an error.
    if (command.empty() || command.size() > LongestCommand)
        return 0;
    // Recorded before it runs, so a failing command is in the list too.
    state.sentCommands.push_back("[" + command + "]");
    if (!state.connected || !RunReportCommand(state, command))
        state.lastError = WordProcessorCommandFailed;
    if (state.lastError != 0)
    {
        // The user sees one message per failure, since later calls return at the sticky test
        // above. The command may refer to the shared message buffer, which the message overwrites,
        // so it must not be read after this.
        WordProcessorDisconnect();
        ReportNotResponding(state.lastError);
    }
    return state.lastError;
}

int WordProcessorPaste(int pasteCode)
{
    // The results can be ignored: once one command fails the rest return at once, and the error is
    // read at the end.
    for (const std::string& command : PasteCommands(pasteCode))
        (void)WordProcessorExecute(command);
    return WordProcessor().lastError;
}

int WordProcessorNewDocument(const std::string& path)
{
    (void)WordProcessorExecute(ReportCommand("qvn_nouveau"));
    MessageBuffer() = ReportModule;
    MessageBuffer() += "qvn_enregsous(\"#\")";
    // Clearing must come before the path is set as argument 0, which takes the place of the # in
    // the command.
    ClearMessageArguments();
    MessageArguments()[0] = path;
    FillPlaceholders(MessageBuffer());
    return WordProcessorExecute(MessageBuffer());
}

int WordProcessorSave() { return WordProcessorExecute(ReportCommand("qvn_enreg")); }

void WordProcessorShow()
{
    WordProcessorState& state = WordProcessor();
    if (!state.documentPath.empty())
        (void)ShowWrittenDocument(state.documentPath);
}

int WordProcessorLastError() { return WordProcessor().lastError; }

int InstallReportMacroTemplates() { return 0; }

int InstallTextMacroTemplate(bool, std::string& outcome)
{
    outcome = TranslateScreenText(
        FrenchText("Les macro-commandes du traitement de textes ne sont pas disponibles sur ce système."));
    return 1;
}

// Takes paragraphs and tables in the order they appear; text outside them is not carried over. The
// style applies to paragraphs only. An element without its closing tag ends the reading and keeps
// the blocks already added.
void AppendHtmlFragment(RtfDocument& document, const std::string& fragment, RtfStyle style)
{
    std::size_t at = 0;
    while (at < fragment.size())
    {
        const std::size_t paragraph = fragment.find("<p", at);
        const std::size_t table = fragment.find("<table", at);
        if (paragraph == std::string::npos && table == std::string::npos)
            break;
        // Whichever starts first is taken. A paragraph inside a table therefore belongs to its
        // cell, because the table is consumed up to its closing tag.
        if (table == std::string::npos || (paragraph != std::string::npos && paragraph < table))
        {
            const std::size_t end = fragment.find("</p>", paragraph);
            const std::size_t start = fragment.find('>', paragraph);
            if (end == std::string::npos || start == std::string::npos)
                break;
            document.AddParagraph(ReportTextOf(fragment.substr(start + 1, end - start - 1)), style);
            at = end + 4;
            continue;
        }
        const std::size_t end = fragment.find("</table>", table);
        if (end == std::string::npos)
            break;
        std::vector<std::vector<std::string>> rows;
        // "<tr><td>a</td><td>b</td></tr>" gives one row with the cells "a" and "b".
        for (const std::string& row : ReportElements(fragment.substr(table, end - table), "tr"))
        {
            std::vector<std::string> cells;
            for (const std::string& cell : ReportElements(row, "td"))
                cells.push_back(ReportTextOf(cell));
            rows.push_back(std::move(cells));
        }
        document.AddTable(rows);
        at = end + 8;
    }
}

} // namespace quorin
