/*
 * Lets tests drive modal dialogs they do not create themselves, and builds small studies with
 * screen forms. An answer waits in a single shared slot until a timer, ticking inside the dialog's
 * own message loop, finds an active window and hands it over. For studies, MakeStudyDatabase has
 * to run before AddScreenForm, which uses the database and the sheet list it creates.
 */
#include "FormDialogTestSupport.h"

#include "forms/question/InputObject.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "survey/files/DBase.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace formstest {

namespace {

std::function<void(Window&)>& PendingDialogAnswer()
{
    static std::function<void(Window&)> answer;
    return answer;
}

void AnswerActiveDialog(platform::HWND, platform::UINT, platform::UINT_PTR id, platform::DWORD)
{
    platform::HWND active = platform::GetActiveWindow();
    // Returning here leaves the timer running, so a tick that comes before the dialog is active is
    // simply followed by another try.
    if (active == nullptr || !PendingDialogAnswer())
        return;
    (void)platform::KillTimer(nullptr, id);
    Window dialog(active);
    // The slot is emptied before the call because the answer may itself queue one for a further
    // dialog; clearing it afterwards would lose that one.
    auto answer = std::move(PendingDialogAnswer());
    PendingDialogAnswer() = nullptr;
    answer(dialog);
}

} // namespace

void AnswerNextDialog(std::function<void(Window&)> answer)
{
    PendingDialogAnswer() = std::move(answer);
    (void)platform::SetTimer(nullptr, 0, 1, AnswerActiveDialog);
}

void ForgetDialogAnswer() { PendingDialogAnswer() = nullptr; }

void NotifyControl(Window& dialog, int id, unsigned code)
{
    (void)platform::SendMessage(dialog.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(dialog.GetItem(id).GetHandle()));
}

void PressButton(Window& dialog, int id) { NotifyControl(dialog, id, platform::BN_CLICKED); }

std::vector<std::string> MessageBoxTexts()
{
    std::vector<std::string> texts;
    for (const platform::MessageBoxRecord& box : platform::GetMessageBoxLog())
        texts.push_back(box.text);
    return texts;
}

String PlainResultsSetup::FormatLength(int length) const { return String(std::to_string(length).c_str()); }
int PlainResultsSetup::ParseLength(const String& text) const { return std::atoi(text.GetText()); }
// The number of decimals is ignored: std::to_string writes six, so 12.5 becomes "12.500000".
String PlainResultsSetup::FormatPercent(double value, int) const { return String(std::to_string(value).c_str()); }
double PlainResultsSetup::ParsePercent(const String& text) const { return std::atof(text.GetText()); }

void MakeStudyDatabase(Study& study)
{
    study.database = std::make_unique<DBase>(File(""), String(""));
    study.sheets = std::make_unique<SheetList>(&study);
}

InputObject* AddQuestionObject(Sheet& sheet, Survey* survey, const char* question, int place)
{
    auto made = std::make_unique<InputObject>(&sheet);
    // Taken before the move, which leaves the unique_ptr empty; the sheet owns the object from
    // then on.
    InputObject* object = made.get();
    sheet.AttachObject(std::move(made));
    object->survey = survey;
    object->AddName(question);
    // Place 1 runs from 210 to 310. Recompute comes last because the survey, the question and the
    // rectangles must be set first.
    object->rect = {10, 10 + 200 * place, 300, 110 + 200 * place};
    object->trackRect = object->rect;
    object->Recompute();
    return object;
}

Sheet* AddScreenForm(Study& study, const char* name, const std::vector<const char*>& questions)
{
    // The cast relies on the SheetList stored by MakeStudyDatabase. The list owns the form, and
    // the returned pointer only refers to it.
    Sheet* form = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
    if (name[0] != '\0')
        SetLanguageText(form->names, name);
    form->kind = 5;
    form->pageCount = 1;
    form->confirmChanges = false;
    int place = 0;
    for (const char* question : questions)
        (void)AddQuestionObject(*form, study.database.get(), question, place++);
    return form;
}

} // namespace formstest
