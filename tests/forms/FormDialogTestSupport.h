#pragma once

// What the tests of the form dialogs share: dialogs driven from their
// start-up or from a timer of the modal loop they run, the plain result
// settings that cards read, and studies with screen forms.

#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/formats/TableStyle.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"
#include "ui/window/Window.h"

#include "core/text/String.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class InputObject;
class Sheet;
class Study;
class Survey;

namespace formstest {

// Answers the next modal dialog from a timer of the loop it runs, so that
// dialogs made inside the code under test can be driven.
void AnswerNextDialog(std::function<void(Window&)> answer);
// Drops an answer that no dialog took.
void ForgetDialogAnswer();

// A click on the dialog's button, or a notification of its control.
void PressButton(Window& dialog, int id);
void NotifyControl(Window& dialog, int id, unsigned code);

// The texts of the recorded message boxes, in order.
std::vector<std::string> MessageBoxTexts();

// A dialog checked once its start-up is done, then ended with End unless
// the check ended it; a dialog that ended during its start-up is not checked.
template <class Base, platform::INT_PTR End = platform::IDOK> class CheckedDialog : public Base
{
public:
    using Base::Base;
    std::function<void(CheckedDialog&)> check;
    bool shown = false;

protected:
    bool OnInitDialog() override
    {
        const bool result = Base::OnInitDialog();
        if (platform::IsDialogEnded(this->Window::GetHandle()))
            return result;
        shown = true;
        if (check)
            check(*this);
        if (!platform::IsDialogEnded(this->Window::GetHandle()))
            this->EndDialog(End);
        return result;
    }
};

// The result settings the cards read, plain.
class PlainResultsSetup : public ResultsSetup
{
public:
    String FormatLength(int length) const override;
    int ParseLength(const String& text) const override;
    String FormatPercent(double value, int decimals) const override;
    double ParsePercent(const String& text) const override;
    int GetPercentDecimals() const override { return 1; }
    int GetValueDecimals() const override { return 2; }
};

class PlainResultSettings : public ResultSettings
{
public:
    std::vector<TableStyle>& GetTableStyles() override { return styles; }
    const std::vector<std::uint32_t>& GetColourList() const override { return colours; }
    int GetPaletteCount() const override { return 0; }
    std::vector<std::uint32_t> GetPaletteColours(int) const override { return {}; }
    std::uint32_t GetBuiltInColour(int index) const override { return static_cast<std::uint32_t>(index); }
    String GetLanguageCode() const override { return "FR"; }
    String FindMediaFile(const String&) const override { return String(); }

    std::vector<TableStyle> styles;
    std::vector<std::uint32_t> colours;
};

// The study's survey (a database file of no path, no observation) and its
// empty list of sheets.
void MakeStudyDatabase(Study& study);
// A question object asking the question, the place-th from the top of the
// page (100 pixels high, 200 apart), laid out.
InputObject* AddQuestionObject(Sheet& sheet, Survey* survey, const char* question, int place);
// A one-page screen form of the study named so (no name when empty), one
// question object per question, changes not confirmed.
Sheet* AddScreenForm(Study& study, const char* name, const std::vector<const char*>& questions);

} // namespace formstest
