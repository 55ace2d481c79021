/*
 * Creates, opens, copies and removes a study's sheets. CreateSheet appends a sheet, styles it and
 * fills it from a question list, an objects XML text or a default choice. It then hands the sheet
 * to OpenSheet, which shows it if asked, refreshes its objects and marks the study modified;
 * AddSheet ends the same way for a copy. The sheets collection does the real work, and without one
 * the creating methods return null.
 */
#include "study/Study.h"

#include "core/Service.h"
#include "script/samples/SampleConditions.h"
#include "study/document/DocumentShell.h"
#include "study/StudyShellValues.h"
#include "survey/Survey.h"

#include <vector>

namespace
{

bool IsFormKind(int kind)
{
    return kind == 4 || kind == 5;
}

bool IsXMLText(const String& text)
{
    return text.FindText("<?xml") >= 0;
}

std::vector<Question*> ToVector(const Questions& questions)
{
    std::vector<Question*> list;
    for (Question* question : questions)
        list.push_back(question);
    return list;
}

// Pages and graphs hold one object per question; the other kinds place
// questions, gathered by group on forms.
void PlaceQuestions(StudySheets& sheets, Sheet& sheet, int kind, const Questions& questions)
{
    if (kind == 0 || kind == 2)
        sheets.AddObjects(sheet, ToVector(questions));
    else
        sheets.AddQuestions(sheet, ToVector(questions), IsFormKind(kind));
}

// Splits the text at ';' and places each item by itself. An item with '*' becomes one group
// object: "A;B*C" sends A through PlaceQuestions, then B and C together to AddGroupObject.
void PlaceQuestionList(StudySheets& sheets, Sheet& sheet, int kind, const Survey& survey, const String& text)
{
    StringTokens items(text.GetText(), ';');
    for (const String* item : items)
    {
        if (item->FindChar('*') < 0)
        {
            Questions questions;
            ParseQuestionList(*item, survey, questions);
            PlaceQuestions(sheets, sheet, kind, questions);
            continue;
        }
        Questions group;
        StringTokens parts(item->GetText(), '*');
        for (const String* part : parts)
            ParseQuestionList(*part, survey, group);
        // A group in which no part gave a question adds no object.
        if (group.GetCount() > 0)
            sheets.AddGroupObject(sheet, ToVector(group));
    }
}

void PlaceDefaultQuestions(StudySheets& sheets, Sheet& sheet, int kind, const Survey& survey)
{
    if (kind == 0)
        return;
    Questions questions;
    // Form kinds take every question in survey order; the others take what CollectQuestions
    // selects.
    if (IsFormKind(kind))
        for (int i = 0; i < survey.GetQuestionCount(); i++)
            questions.Add(survey.GetQuestion(i));
    else
        survey.CollectQuestions(31, questions);
    PlaceQuestions(sheets, sheet, kind, questions);
}

} // namespace

Sheet* Study::CreateSheet(int kind, int styleNumber, const String& settingsXML, int optionBits,
                          const String& questions, const String& objectsXML, bool layOut, bool show)
{
    if (!sheets)
        return nullptr;
    Sheet* sheet = sheets->AppendSheet(kind);
    if (!sheet)
        return nullptr;
    sheets->ApplyStyle(*sheet, styleNumber, optionBits);
    // Settings are read onto a sheet that already has its style. A text without an XML header is
    // skipped, so an empty one leaves the style as applied.
    if (IsXMLText(settingsXML))
        sheets->ReadSettingsXML(*sheet, settingsXML);
    if (IsFormKind(kind))
        sheets->ReadFormDescription(*sheet);
    // Kind 3 gets only its root node: questions, objectsXML and layOut have no effect on it.
    if (kind == 3)
        sheets->MakeRootNode(*sheet);
    else
    {
        const Survey* survey = GetSurvey();
        if (survey && !questions.IsEmpty())
            PlaceQuestionList(*sheets, *sheet, kind, *survey, questions);
        if (!objectsXML.IsEmpty() && IsXMLText(objectsXML))
            sheets->AddObjectsXML(*sheet, objectsXML);
        // Defaults are placed only when the caller passed neither questions nor objects; any
        // non-empty text in either one suppresses them.
        if (survey && questions.IsEmpty() && objectsXML.IsEmpty())
            PlaceDefaultQuestions(*sheets, *sheet, kind, *survey);
        sheets->FinishNewSheet(*sheet, layOut);
    }
    OpenSheet(*sheet, show);
    return sheet;
}

void Study::OpenSheet(Sheet& sheet, bool show)
{
    if (show)
    {
        // The study's only sheet, not shown yet, opens its first view at the
        // default place. The study server's studies have no document shell.
        const DocumentShell* views = Service<DocumentShell>::Find();
        // This has to come before ShowSheet, which opens the view and would otherwise use the
        // remembered place.
        if (sheets && sheets->GetCount() == 1 && !(views && views->IsSheetShown(sheet)))
            sheets->ForgetViewPlace(sheet);
        Service<StudyShellValues>::Get().ShowSheet(*this, sheet);
    }
    if (sheets)
        sheets->RefreshObjects(sheet);
    // The study counts as modified even when the sheet is not shown.
    SetModified(true, &sheet);
}

Sheet* Study::AddSheet(Sheet& model, const String& name, bool show)
{
    Sheet* sheet = sheets ? sheets->AppendCopy(model, name) : nullptr;
    if (sheet)
        OpenSheet(*sheet, show);
    return sheet;
}

void Study::DeleteSheet(Sheet* sheet)
{
    // Contains is asked before the pointer is dereferenced, so a null or foreign sheet is ignored.
    if (!sheets || !sheet || !sheets->Contains(sheet))
        return;
    // The study server's studies have no windows and no document shell.
    if (DocumentShell* shell = Service<DocumentShell>::Find())
        if (shell->IsSheetShown(*sheet))
            shell->CloseSheetView(*sheet);
    // Removal comes last, so that no open view is left on a sheet that is gone.
    sheets->RemoveSheet(sheet);
}

Sheet* Study::ShowGroupDetail(const Strings& questions)
{
    return sheets ? sheets->ShowGroupDetail(questions) : nullptr;
}
