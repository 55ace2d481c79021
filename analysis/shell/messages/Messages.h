#pragma once

#include <array>
#include <cstddef>
#include <string>

// Messages, warnings and questions of the analysis program. Texts come from
// the string table by message number or from the two shared message
// buffers; '#' placeholders are filled in order from MessageArguments. Boxes
// are owned by GetDialogOwner and captioned with the program title.
namespace quorin
{

// The message buffers hold 32,001 bytes in the program: at most 32,000 characters.
inline constexpr std::size_t MessageBufferCapacity = 32000;
inline constexpr int MessageArgumentCount = 256;
// Where the message groups start in the string table.
inline constexpr int MessageTextBase = 848;      // ShowMessage and AskYesNo 1 to 999
inline constexpr int SecondMessageTextBase = 976; // ShowMessage 1000 and above, less 1000
inline constexpr int ConfirmTextBase = 304;      // ConfirmYesNo

struct MessageState
{
    std::string messageBuffer;
    std::string secondMessageBuffer;
    std::string questionBuffer;
    std::array<std::string, MessageArgumentCount> arguments;
    std::string programTitle = "Quorin";
    bool soundsEnabled = true;
    bool debugMode = false;
    int lastSoundKind = -1; // the last sound played, -1 none (what a test listens for)
};

MessageState& Messages();
inline std::string& MessageBuffer() { return Messages().messageBuffer; }
inline std::string& SecondMessageBuffer() { return Messages().secondMessageBuffer; }
inline std::array<std::string, MessageArgumentCount>& MessageArguments() { return Messages().arguments; }
// Every yes/no question is answered yes at once while set ([OPTIONS] CONFIRMER = 1).
bool& SilentMode();

// Text by number: -1 the second buffer, 0 the message buffer, 1 to 999 string
// 848 + n, from 1000 string 976 + n - 1000. Style 0 no icon, 1 the
// exclamation icon; other styles show nothing. The box's result (0 when not shown).
int ShowMessage(int number, int style);
// 1 Yes, 2 anything else; 1 at once in silent mode.
int AskYesNo(int number);
// 1 Yes, 2 No, 3 Cancel, 0 anything else; 1 at once in silent mode.
int AskYesNoCancel(int number);
// String 304 + n (non-zero n) asked on the message buffer: 1 Yes, 0 otherwise.
int ConfirmYesNo(int number);
// Asked even in silent mode: 1 Yes, 2 No, 3 Cancel.
int AskSaveQuestionnaire();

// Replaces each '#' by the next argument, in order; after 256 placeholders
// the rest of the text is dropped. The result is cut to capacity characters.
void FillPlaceholders(std::string& text, std::size_t capacity = MessageBufferCapacity);
void ClearMessageArguments();

// Kind 0 the information sound; 1, 2 and 7 the warning; 3, 5 and 6 the error;
// others nothing. Only when sounds are on.
void PlayAlertSound(int kind);
bool IsDebugMode();
int DebugMessage(const std::string& text);
// The system's text for the last error of the calling thread.
void ReportSystemError(std::string& buffer);

// "trace.txt" in the user's documents folder, created empty when absent.
bool OpenTraceFile();
std::string TraceFilePath();
// Appends CR LF, the text, a tab and the date and time "dd/mm/yy hh:mm".
void AppendTrace(const std::string& text);

} // namespace quorin
