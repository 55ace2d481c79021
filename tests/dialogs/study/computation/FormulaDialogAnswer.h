#pragma once

#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/computation/BasicDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"
#include "core/text/String.h"

#include <functional>
#include <memory>
#include <string>

namespace formulatest {

// What the formula dialog showed when it opened, and whether it came.
struct FormulaDialogSeen
{
    bool opened = false;
    std::string text;
    bool closed = false;
    std::string message; // the message line of a refused text
};

// Answers the formula dialog that the next click opens: the text typed over
// the shown one (unless null), then the button; a dialog that stays open
// after OK (a refused text) is cancelled, and the record says so.
// `during` runs while the dialog is up.
inline std::shared_ptr<FormulaDialogSeen> AnswerFormulaDialog(const char* typed, int button = platform::IDOK,
                                                              std::function<void()> during = nullptr)
{
    auto seen = std::make_shared<FormulaDialogSeen>();
    const std::string text = typed ? typed : "";
    const bool type = typed != nullptr;
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([seen, text, type, button, during] {
        Window dialog(platform::GetActiveWindow());
        if (dialog.GetText() != Literal("Calcul"))
            return;
        seen->opened = true;
        seen->text = dialog.GetItemText(BasicDialog::FormulaEdit).ToUTF8().GetText();
        if (during)
            during();
        if (type)
            dialog.SetItemText(BasicDialog::FormulaEdit, Literal(text.c_str()));
        dialogtest::Driven<Dialog>::Click(dialog, button);
        seen->closed = platform::IsDialogEnded(dialog.GetHandle());
        if (seen->closed)
            return;
        seen->message = dialog.GetItemText(BasicDialog::MessageLine).ToUTF8().GetText();
        dialogtest::Driven<Dialog>::Click(dialog, platform::IDCANCEL);
    });
    return seen;
}

} // namespace formulatest
