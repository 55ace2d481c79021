/*
 * Packs a text number, its French wording and its arguments into one message for the installed
 * service, and offers the placeholder filling that a service can use to build the final text.
 */
#include "analysis/shell/ShellMessages.h"

#include "core/Service.h"

namespace quorin
{

void ShowShellMessage(int textId, const char* frenchText, std::vector<std::string> arguments, MessageIcon icon)
{
    ShellMessage message;
    message.textId = textId;
    message.frenchText = frenchText;
    message.arguments = std::move(arguments);
    message.icon = icon;
    Service<ShellMessages>::Get().ShowMessage(message);
}

std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& arguments)
{
    std::string out;
    std::size_t next = 0;
    for (char c : text)
    {
        // Inserted arguments are not scanned again, so a '#' inside one stays. With the single
        // argument 3, "# of #" becomes "3 of #".
        if (c == '#' && next < arguments.size() && next < MaximumPlaceholders)
            out += arguments[next++];
        else
            out += c;
    }
    return out;
}

} // namespace quorin
