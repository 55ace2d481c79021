/*
 * Puts chosen parts of the questionnaire on the sheet, as titles alone or with the questions they
 * contain. The list has one line per entry of the survey header's parts, in the same order, so a
 * line number serves as the part's index when drawing and when reading the selection. OK notes the
 * bottom of the existing objects, adds the new ones and then places them from that position.
 */
#include "dialogs/study/insertion/InsertTitlesDialog.h"

#include "core/que/QuestionnaireRecords.h"
#include "dialogs/study/insertion/InsertPanelDialog.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/controls/TwoColumnItem.h"
#include "ui/draw/DC.h"
#include "sheets/Sheet.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace
{

enum InsertTitlesControl
{
    TitlesWithQuestions = 4,
    TitlesAlone = 5,
    TitlesList = 6,
};

// Remembered until the program ends.
int insertTitlesChoice = TitlesWithQuestions;

} // namespace

InsertTitlesDialog::InsertTitlesDialog(Sheet& sheet) : Dialog("IDD_INSERT_TITLES"), sheet(sheet) {}

bool InsertTitlesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings lines;
    if (const Survey* survey = sheet.GetSurvey())
        for (const titrerec& part : survey->GetHeader().parts)
            lines.Add(survey->GetPartLabel(part).GetText());
    const platform::HWND list = GetItem(TitlesList).GetHandle();
    FillListBox(list, lines);
    if (lines.GetCount() > 0)
        (void)platform::SendMessage(list, platform::LB_SETSEL, 1, 0);
    CheckRadio(TitlesWithQuestions, TitlesAlone, insertTitlesChoice);
    return true;
}

void InsertTitlesDialog::DrawEntry(DC& dc, const platform::Rect& rect, int line, bool selected)
{
    const Survey* survey = sheet.GetSurvey();
    // An empty owner-drawn list box can ask for item -1, which the line < 0 test turns away.
    if (survey == nullptr || line < 0 || line >= static_cast<int>(survey->GetHeader().parts.size()))
        return;
    const titrerec& part = survey->GetHeader().parts[static_cast<std::size_t>(line)];
    DrawTwoColumnItem(dc, rect, selected, boldFont, survey->GetPartLabel(part), &regularFont,
                      survey->GetPartInstruction(part), 50);
}

platform::LRESULT InsertTitlesDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        // For WM_DRAWITEM, lParam points to the DRAWITEMSTRUCT. Returning 1 reports the item as
        // drawn; other owner-drawn controls fall through to the base.
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (static_cast<int>(item.CtlID) == TitlesList && item.hDC != nullptr)
        {
            DC dc(ToOwnerDrawItem(item), false);
            DrawEntry(dc, item.rcItem, static_cast<int>(item.itemID), (item.itemState & platform::ODS_SELECTED) != 0);
            return 1;
        }
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void InsertTitlesDialog::OnOK()
{
    Survey* survey = sheet.GetSurvey();
    const platform::HWND list = GetItem(TitlesList).GetHandle();
    std::vector<const titrerec*> chosen;
    if (survey)
        for (std::size_t i = 0; i < survey->GetHeader().parts.size(); ++i)
            if (platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(i), 0) > 0)
                chosen.push_back(&survey->GetHeader().parts[i]);
    const bool withQuestions = !IsItemChecked(TitlesAlone);
    insertTitlesChoice = withQuestions ? TitlesWithQuestions : TitlesAlone;
    // Measured before anything is added; afterwards the new objects could count in the rectangle.
    const int bottom = sheet.GetObjectsRect(0, false, true).bottom;
    bool added = false;
    if (withQuestions)
    {
        // Every question that lies in a chosen part, with the part titles as the sheet inserts them.
        std::vector<Question*> questions;
        for (int place = 0; survey && place < survey->GetQuestionCount(); ++place)
            if (std::any_of(chosen.begin(), chosen.end(), [place](const titrerec* part) {
                    // Premiere is included and Derniere is not: a part with 3 and 6 takes the
                    // questions at places 3, 4 and 5. Going through places and not parts keeps
                    // survey order and adds a question once even if two chosen parts cover it.
                    return place >= part->Premiere && place < part->Derniere;
                }))
                questions.push_back(survey->GetQuestion(place));
        if (!questions.empty())
        {
            sheet.AddQuestions(questions, sheet.autoformat7 != 0, sheet.autoformat8 != 0, false);
            added = true;
        }
    }
    else
        added = sheet.InsertPartTitles(chosen, false, false);
    // With nothing added, the sheet is neither rearranged nor scrolled, but the dialog still
    // closes.
    if (added)
    {
        sheet.PlaceObjects(0, bottom, true); // from the page of the bottom: the method's number is no area
        ScrollSheetToFirstSelected(sheet);
    }
    Dialog::OnOK();
}
