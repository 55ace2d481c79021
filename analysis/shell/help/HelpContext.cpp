#include "analysis/shell/help/HelpContext.h"

#include <vector>

namespace quorin
{

namespace
{

// Dialogs nest a few levels deep; a deeper push is not kept.
constexpr std::size_t StackCapacity = 64;

std::vector<std::string>& Stack()
{
    static std::vector<std::string> stack;
    return stack;
}

std::string& Current()
{
    static std::string current;
    return current;
}

} // namespace

void PushHelpContext(const std::string& name)
{
    std::string context = name.rfind("IDD", 0) == 0 ? name.substr(std::min<std::size_t>(4, name.size())) : name;
    if (context.size() > HelpContextLength)
        context.resize(HelpContextLength);
    Current() = context;
    if (Stack().size() < StackCapacity)
        Stack().push_back(context);
}

void PopHelpContext()
{
    if (!Stack().empty())
        Stack().pop_back();
    Current() = Stack().empty() ? std::string() : Stack().back();
}

const std::string& CurrentHelpContext() { return Current(); }

int HelpContextDepth() { return static_cast<int>(Stack().size()); }

void SetStageHelpContext(int stage)
{
    Stack().clear();
    switch (stage)
    {
    case 0: PushHelpContext("INFOQUES"); break;
    case 1: PushHelpContext("INFOSAIS"); break;
    case 2: PushHelpContext("INFOTRAI"); break;
    default: PushHelpContext("INFORIEN"); break;
    }
}

} // namespace quorin
