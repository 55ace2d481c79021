#pragma once

#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/RtfWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The report link. The report output puts an element on the clipboard and
// asks for it to be pasted with a style; there is no word processor to drive
// here, so the link's commands ("[Rapportquorin.qvn_...()]") build a report
// document of the program's own, written as RTF and opened with the
// desktop's opener on its first save. The link keeps the sticky error and
// the 20-second limit of a command.
namespace quorin
{

inline constexpr int WordProcessorTimeoutMs = 20000;
inline constexpr int WordProcessorCommandFailed = 16393; // the conversation refused the command

// Paste codes of the report operations.
enum PasteCode : int
{
    PasteBlankLine = -1,
    PastePlain = 0,
    PasteBold = 1,
    PastePicture = 4,
    PasteHeading1 = 8,
    PasteHeading = 16,
    PasteHeading3 = 32,
    PasteTable = 4096,
};

// The element the last transfer put on the clipboard.
struct ClipboardElement
{
    std::string text;
    std::string html;
    std::vector<std::uint8_t> png;
    int width = 0;
    int height = 0;
    void Clear() { *this = ClipboardElement{}; }
};

ClipboardElement& LastClipboardElement();

// A clipboard session that keeps what is put through it, then hands it on.
class ReportClipboardTap : public ClipboardSession
{
public:
    explicit ReportClipboardTap(ClipboardSession* next) : next(next) {}
    bool Open() override;
    bool Empty() override;
    bool PutText(const std::string& text) override;
    bool PutHtml(const std::string& fragment) override;
    bool PutPicture(const platform::Bitmap& picture) override;
    void Close() override;

private:
    ClipboardSession* next;
};

struct WordProcessorState
{
    int lastError = 0;
    bool connected = false;
    RtfStyle style = RtfStyle::Normal;
    std::string pending; // the paragraph being built
    RtfDocument document;
    std::string documentPath;
    bool documentShown = false;
    std::vector<std::string> sentCommands; // every command as sent, "[...]"
};

WordProcessorState& WordProcessor();
// What opens the written report (the desktop's opener unless a test says).
std::function<bool(const std::string& path)>& ReportDocumentOpener();
// Shows a written document with that opener; when nothing could show it, the
// user is told where it was written. False then.
bool ShowWrittenDocument(const std::string& path);

// The macro sequence of a paste code (full command names, without brackets).
std::vector<std::string> PasteCommands(int pasteCode);

int WordProcessorBegin();
void WordProcessorEnd();
int WordProcessorConnect();
void WordProcessorDisconnect();
int WordProcessorExecute(const std::string& command);
int WordProcessorPaste(int pasteCode);
int WordProcessorNewDocument(const std::string& path);
int WordProcessorSave();
void WordProcessorShow();
int WordProcessorLastError();
// No word-processor templates exist here: both report that, and answer 0
// (the report template) or 1 with the outcome text (the text template).
int InstallReportMacroTemplates();
int InstallTextMacroTemplate(bool install, std::string& outcome);

// An HTML fragment of the clipboard (paragraphs and tables) as blocks.
void AppendHtmlFragment(RtfDocument& document, const std::string& fragment, RtfStyle style);

} // namespace quorin
