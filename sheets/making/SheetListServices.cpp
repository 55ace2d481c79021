// The steps of a new sheet's making that the study leaves to the sheets, and
// the survey's renames and new category labels reaching every sheet.
#include "sheets/SheetList.h"

#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "survey/Question.h"
#include "survey/Survey.h"

// All the questions as one object: an input object on forms, else one card.
void SheetList::AddGroupObject(Sheet& sheet, const std::vector<Question*>& questions)
{
    std::vector<Question*> known;
    for (Question* question : questions)
        if (question)
            known.push_back(question);
    if (!known.empty())
        sheet.AddQuestionsAsOneObject(known);
}

void SheetList::MakeRootNode(Sheet& sheet) { (void)sheet.AddRootNode(); }

// Entry objects reloaded from their questions on forms, the sheet recalculated,
// every object selected and, with layOut, arranged: placed on tables, trees and
// forms, organised on pages and graphs.
void SheetList::FinishNewSheet(Sheet& sheet, bool layOut)
{
    if (sheet.IsForm())
        for (const auto& object : sheet.GetObjects())
            if (object->GetKind() == KindEntry)
                object->ReloadFromQuestion();
    (void)sheet.Recalculate(true);
    sheet.SelectObjects(0, false, true);
    if (!layOut)
        return;
    if (sheet.kind == 0 || sheet.kind == 2)
        sheet.OrganiseObjects(0, nullptr, true);
    else
        sheet.PlaceObjects(0, 0, true); // from the top: the method's number is no area
    // The selection only said what to arrange: a new view opens with nothing
    // selected, so that a first key or drag does not act on every card.
    sheet.DeselectAll();
}

void SheetList::RefreshObjects(Sheet& sheet) { sheet.MarkObjectsForLayout(); }

// Called before the question takes its new name, so the survey still finds it by the old one.
void SheetList::RenameVariable(const String& oldName, const String& newName)
{
    for (const auto& sheet : sheets)
    {
        Survey* survey = sheet->GetSurvey();
        if (Question* question = survey ? survey->FindQuestion(oldName) : nullptr)
            sheet->RenameQuestion(*question, newName);
    }
}

void SheetList::ChangeModalities(Question& question, const Strings& newLabels)
{
    for (const auto& sheet : sheets)
        sheet->CodeLabelsChanged(question, newLabels);
}
