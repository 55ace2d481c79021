/*
 * Answers the frame's questions about the open studies and the active sheet, and turns its open,
 * new, close and end-edit requests into calls on the shared study list, the sheet's view or the
 * application's first document template. The queries keep no copy of what they read: they look up
 * the list or the active sheet again at each call and fall back to zero, false or an empty value
 * when nothing is there. Script runs use that same first template, so studies they open are made
 * like those opened from the menus.
 */
#include "shell/app/StudyDesktop.h"

#include "core/Service.h"
#include "platform/framework/Application.h"
#include "platform/framework/DocumentTemplate.h"
#include "script/study/ScriptBasic.h"
#include "sheets/Sheet.h"
#include "shell/frame/QuestionnaireViewFactory.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "study/document/Document.h"
#include "study/StudyScriptOpener.h"
#include "study/Study.h"
#include "study/document/StudyTemplate.h"
#include "survey/Survey.h"
#include "ui/sys/ShellServices.h"
#include "ui/texts/Translation.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"

platform::DocumentTemplate* StudyDesktop::GetTemplate() const
{
    // The list stays empty until a template is added, which WinApp::StartDesktop does before it
    // opens anything; until then this gives null and OpenStudy and NewStudy do nothing.
    const auto& templates = application.GetDocumentTemplates();
    return templates.empty() ? nullptr : templates.front().get();
}

void ScriptBasicRunner::RunFile(const File& file)
{
    const auto& templates = application.GetDocumentTemplates();
    if (templates.empty())
        return;
    // Declared before the scoped registration so that it outlives it: locals are destroyed in
    // reverse order.
    StudyScriptOpener opener(*templates.front());
    ScopedService<ScriptDocumentOpener> opening(&opener);
    // The engine reports its own errors in a message box.
    (void)ScriptBasic().RunFile(file);
}

int StudyDesktop::GetOpenCount() const { return GetStudies().GetCount(); }

bool StudyDesktop::CloseAll() { return GetStudies().CloseAll(); }

bool StudyDesktop::CloseStudy(int index)
{
    Studies& studies = GetStudies();
    // The index comes from a menu command id less 35077, so id 35080 asks for index 3; with two
    // studies open that is refused here.
    if (index < 0 || index >= studies.GetCount())
        return false;
    return studies.GetAt(index)->CloseIfAllowed();
}

bool StudyDesktop::OpenStudy(const String& path)
{
    platform::DocumentTemplate* documents = GetTemplate();
    return documents != nullptr && OpenStudyDocument(*documents, File(path)) != nullptr;
}

void StudyDesktop::NewStudy()
{
    // An empty File asks for a study that has no file yet.
    if (platform::DocumentTemplate* documents = GetTemplate())
        (void)OpenStudyDocument(*documents, File());
}

int StudyDesktop::GetActiveStudyQuestionCount() const
{
    Studies& studies = GetStudies();
    if (studies.GetCount() == 0)
        return 0;
    // The last study in the list counts as the active one, whatever window has the focus.
    const Survey* survey = studies.GetAt(studies.GetCount() - 1)->GetSurvey();
    return survey != nullptr ? survey->GetQuestionCount() : 0;
}

bool StudyDesktop::HasActiveSheet() const { return GetActiveSheet() != nullptr; }

int StudyDesktop::GetActiveSheetKind() const
{
    const Sheet* sheet = GetActiveSheet();
    return sheet ? sheet->kind : 0;
}

int StudyDesktop::GetActiveSheetPageCount() const
{
    const Sheet* sheet = GetActiveSheet();
    return sheet ? sheet->pageCount : 0;
}

int StudyDesktop::CountActiveSheetObjects(int kindMask) const
{
    const Sheet* sheet = GetActiveSheet();
    return sheet ? sheet->CountObjects(static_cast<unsigned>(kindMask), false, false) : 0;
}

// The header and trailer objects (the mask's) count only when nothing else is selected.
bool StudyDesktop::GetSelectionRect(platform::Rect& rect) const
{
    const Sheet* sheet = GetActiveSheet();
    if (!sheet)
        return false;
    rect = sheet->GetObjectsRect(0, true, false);
    if (rect.IsEmpty())
        rect = sheet->GetObjectsRect(0, true, true);
    // With no active sheet rect is left untouched, but past that point it has been overwritten
    // even when the result is false.
    return !rect.IsEmpty();
}

platform::Point StudyDesktop::GetPageTopLeft(int y) const
{
    const Sheet* sheet = GetActiveSheet();
    if (!sheet)
        return platform::Point{0, 0};
    // Only the page that holds y matters: any y within one page gives the same corner.
    const platform::Rect page = sheet->GetFullPageRect(sheet->PageOfY(y));
    return platform::Point{page.left, page.top};
}

// The current sample of the active sheet's study.
String StudyDesktop::DescribeSample() const
{
    const Sheet* sheet = GetActiveSheet();
    const Study* study = sheet ? sheet->GetStudy() : nullptr;
    return study ? study->GetCurrentSampleTitle(true) : String();
}

bool StudyDesktop::IsQuestionnaireWindowActive() const
{
    const QuestionnaireViewFactory* views = Service<QuestionnaireViewFactory>::Find(); // none in tests of the frame
    return views && views->GetActiveQuestionnaireStudy() != nullptr;
}

bool StudyDesktop::IsEditingInPlace() const
{
    const View* view = FindSheetView(GetActiveSheet());
    return view && view->IsEditingText();
}

void StudyDesktop::EndEdit()
{
    if (View* view = FindSheetView(GetActiveSheet()))
        view->EndEdit(true);
}

// The message is translated while it still holds its %s and the path goes in afterwards, so the
// text looked up is the same for every file.
void DesktopPageOpener::Open(const File& file)
{
    if (ShellOpen(file))
        return;
    // Nothing opened it (no browser, no opener): the user is told where it is.
    String text = Literal("Aucun programme n'a pu ouvrir ce fichier. Il se trouve ici :\n%s");
    (void)TranslateText(text);
    (void)platform::MessageBox(nullptr, text.Format1(file).GetText(), "", platform::MB_OK | platform::MB_ICONINFORMATION);
}

bool IsQuestionOfOpenStudy(const String& name)
{
    // Studies without a survey are skipped, and the first match ends the search.
    Studies& studies = GetStudies();
    for (int i = 0; i < studies.GetCount(); ++i)
        if (const Survey* survey = studies.GetAt(i)->GetSurvey())
            if (survey->FindQuestion(name) != nullptr)
                return true;
    return false;
}
