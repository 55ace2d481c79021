/*
 * Shows the program's message boxes and questions, fills their placeholders, and keeps the debug
 * and trace output. The texts, arguments and flags live in the one MessageState behind Messages(),
 * so a caller that builds its own text fills the arguments, runs FillPlaceholders on a buffer, and
 * then asks for message 0 or -1. Box is the common way out for the messages and questions, while
 * DebugMessage goes round it. Several questions load their text into the shared message buffer and
 * so replace what it held.
 */
#include "analysis/shell/messages/Messages.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileNames.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"

#include <cerrno>
#include <cstring>

namespace quorin
{

namespace
{

int Box(const std::string& text, unsigned type)
{
    return platform::MessageBox(GetDialogOwner(), text.c_str(), Messages().programTitle.c_str(), type);
}

// The text of a question number: -1 and 0 the buffers, from 1 the group at base.
std::string QuestionText(int number, int base)
{
    // The two buffers have to be tested before the sum: with base 848, number 5 gives string 853,
    // but 0 would give the unrelated string 848.
    if (number == -1)
        return SecondMessageBuffer();
    if (number == 0)
        return MessageBuffer();
    return LoadScreenString(base + number);
}

} // namespace

MessageState& Messages()
{
    static MessageState state;
    return state;
}

// Returns a reference into the current settings, so assigning to it changes the setting itself.
bool& SilentMode() { return CurrentSettings().silentMode; }

int ShowMessage(int number, int style)
{
    std::string text;
    // Number 5 loads string 848 + 5 = 853, and number 1003 loads 976 + 3 = 979.
    if (number == -1)
        text = SecondMessageBuffer();
    else if (number == 0)
        text = MessageBuffer();
    else if (number < 1000)
        text = LoadScreenString(MessageTextBase + number);
    else
        text = LoadScreenString(SecondMessageTextBase + number - 1000);
    if (style != 0 && style != 1)
        return 0;
    return Box(text, platform::MB_OK | (style == 1 ? platform::MB_ICONEXCLAMATION : 0));
}

int AskYesNo(int number)
{
    // The silent answer comes before any text is loaded, so the question buffer keeps its former
    // content.
    if (SilentMode())
        return 1;
    // A number below -1 loads nothing and asks what questionBuffer already holds.
    if (number >= -1)
        Messages().questionBuffer = QuestionText(number, MessageTextBase);
    return Box(Messages().questionBuffer, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES ? 1 : 2;
}

int AskYesNoCancel(int number)
{
    if (SilentMode())
        return 1;
    if (number != 0)
        MessageBuffer() = LoadScreenString(MessageTextBase + number);
    switch (Box(MessageBuffer(), platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION))
    {
    case platform::IDYES: return 1;
    case platform::IDNO: return 2;
    case platform::IDCANCEL: return 3;
    default: return 0;
    }
}

int ConfirmYesNo(int number)
{
    if (SilentMode())
        return 1;
    // Number 0 asks the text the caller has put in the message buffer; other numbers overwrite
    // that buffer.
    if (number != 0)
        MessageBuffer() = LoadScreenString(ConfirmTextBase + number);
    return Box(MessageBuffer(), platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES ? 1 : 0;
}

int AskSaveQuestionnaire()
{
    MessageBuffer() = LoadScreenString(1517);
    const int answer = Box(MessageBuffer(), platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    switch (answer)
    {
    case platform::IDYES: return 1;
    case platform::IDNO: return 2;
    case platform::IDCANCEL: return 3;
    default: return answer;
    }
}

void FillPlaceholders(std::string& text, std::size_t capacity)
{
    // A growing copy: the arguments may be long (imported labels), the result
    // is cut to what the destination holds.
    std::string out;
    out.reserve(text.size());
    int filled = 0;
    for (char c : text)
    {
        if (c != '#')
        {
            out += c;
            continue;
        }
        // A 257th placeholder has no argument left, so copying ends there instead of reading past
        // the array.
        if (filled == MessageArgumentCount)
            break;
        // The argument goes to the output and is not scanned again, so a '#' inside it stays as
        // text: "# (#)" with "A#" and "B" gives "A# (B)".
        out += MessageArguments()[filled++];
    }
    if (out.size() > capacity)
        out.resize(capacity);
    text.swap(out);
}

void ClearMessageArguments()
{
    for (std::string& argument : MessageArguments())
        argument.clear();
}

void PlayAlertSound(int kind)
{
    if (!Messages().soundsEnabled)
        return;
    switch (kind)
    {
    case 0: case 1: case 2: case 3: case 5: case 6: case 7:
        // Noted only for a kind that rings with sounds on; otherwise the former value stays.
        Messages().lastSoundKind = kind;
        platform::Beep(); // one bell for the three system sounds
        break;
    default:
        break;
    }
}

bool IsDebugMode() { return Messages().debugMode; }

int DebugMessage(const std::string& text)
{
    if (!IsDebugMode())
        return 0;
    return platform::MessageBox(nullptr, text.c_str(), "debug", platform::MB_OK);
}

void ReportSystemError(std::string& buffer)
{
    // Saved first, because a later library call may change errno.
    const int error = errno;
    buffer = std::strerror(error);
}

std::string TraceFilePath()
{
    std::string folder;
    GetShellFolder("Personal", &folder);
    return JoinPath(folder, "trace.txt");
}

bool OpenTraceFile()
{
    const std::string path = TraceFilePath();
    if (FileExists(path) != 1)
        CreateEmptyFile(path);
    // Asked again after the creation, so the result tells whether the file is really there; no
    // handle is kept open.
    return FileExists(path) == 1;
}

void AppendTrace(const std::string& text)
{
    if (!OpenTraceFile())
        return;
    // The line break comes before the entry, so the file ends without one and the next entry
    // begins on its own line.
    const std::string line = "\r\n" + text + "\t" + FormatNowStamp();
    AppendTextToFile(line.c_str(), TraceFilePath());
}

} // namespace quorin
