/*
 * Puts a translated text into the shared message buffer, then opens the box that shows it, so
 * nothing may write to that buffer between the two steps.
 */
#include "analysis/design/model/DesignerPrompts.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"

namespace quorin
{

namespace
{

void Prepare(const char* frenchUtf8, const std::vector<std::string>& arguments)
{
    // Translation comes before filling: the text is looked up with its placeholders intact, and
    // the arguments appear untranslated.
    MessageBuffer() = FillPlaceholders(TranslateScreenText(FrenchText(frenchUtf8), MessageBufferCapacity), arguments);
}

} // namespace

void ShowDesignerMessage(const char* frenchUtf8, const std::vector<std::string>& arguments)
{
    Prepare(frenchUtf8, arguments);
    (void)ShowMessage(0, 1);
}

bool AskDesignerYesNo(const char* frenchUtf8, const std::vector<std::string>& arguments)
{
    Prepare(frenchUtf8, arguments);
    return AskYesNo(0) == 1;
}

int AskDesignerYesNoCancel(const char* frenchUtf8, const std::vector<std::string>& arguments)
{
    Prepare(frenchUtf8, arguments);
    const int answer = AskYesNoCancel(0);
    // An answer of 0 is reported as cancel, so callers need to test only for 3.
    return answer == 0 ? 3 : answer;
}

} // namespace quorin
