/*
 * Lets the dialog edit a copy of the current code, returned after OK; other endings return
 * nothing.
 */
#include "dialogs/study/CodeListRunner.h"

#include "dialogs/study/InputCodeDialog.h"
#include "platform/win/WinConstants.h"

std::optional<String> CodeListRunner::Run(Dictionary& codes, const String& current)
{
    String code = current;
    InputCodeDialog dialog(codes, code);
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return std::nullopt;
    return code;
}
