#pragma once

#include <string>
#include <vector>

// What the utilities show the user. The message functions of the analysis
// program (text by number, '#' placeholders filled in order, the box) are
// installed from above; the utilities only name the text and its arguments.
namespace quorin
{

enum class MessageIcon
{
    None,
    Warning,
};

struct ShellMessage
{
    int textId = 0;
    // The French text of that number, for a service that has no table yet.
    const char* frenchText = "";
    std::vector<std::string> arguments;
    MessageIcon icon = MessageIcon::None;
};

class ShellMessages
{
public:
    virtual ~ShellMessages() = default;
    virtual void ShowMessage(const ShellMessage& message) = 0;
    // The open-file dialog of the program: true with the chosen path.
    virtual bool ChooseFileToOpen(const std::string& title, const std::string& proposedName,
                                  const std::string& filter, const std::string& startFolder,
                                  std::string* chosen) = 0;
    // The user holds the keys that ask to locate a companion file again.
    virtual bool IsLocateKeyHeld() = 0;
};

// Shows the message through the installed service (required).
void ShowShellMessage(int textId, const char* frenchText, std::vector<std::string> arguments,
                      MessageIcon icon = MessageIcon::None);

// The most placeholders one text fills.
inline constexpr std::size_t MaximumPlaceholders = 256;

// The text with each '#' replaced by the next argument (a '#' past the last
// argument, or past the 256th, stays as it is).
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& arguments);

} // namespace quorin
