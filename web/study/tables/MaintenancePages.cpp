// Study maintenance commands: a results sheet's legend text changed, a
// script run over the records of a sample; and the panel page of a form.
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "objects/drawn/TextBox.h"
#include "script/runtime/Basic.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/runtime/ScriptLock.h"
#include "sheets/Sheet.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/pages/FormPage.h"
#include "web/study/tables/SheetHtml.h"

#include <fstream>
#include <iterator>

namespace
{

// The whole file, or nothing when it cannot be read.
bool MaintenanceReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

std::string Server::EditLegend()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->sheets)
        return {};
    const std::string name = study->FindResultsSheet(sheetParameter);
    Sheet* sheet = name.empty() ? nullptr : document->sheets->FindByName(FromStdString(name));
    if (sheet == nullptr || sheet->kind != 3)
        return {};
    auto* legend = dynamic_cast<LegendObject*>(sheet->FindObjectByName(FromStdString(request->GetParameterText("id"))));
    if (legend == nullptr)
        return {};
    legend->SetText(FromStdString(request->GetParameterText("text")));
    legend->Invalidate();
    if (!study->Save())
        return WriteMessagePage("Le fichier n'a pas pu \xEAtre cr\xE9\xE9", 500);
    return AnswerLinkOk();
}

std::string Server::ExecutePage()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    // The script: the named file of the study's folder when it reads, else "code".
    std::string script;
    const std::string file = request->GetParameterText("file");
    const std::string path = file.empty() ? std::string() : FindRequestFile({FolderOf(study->GetFile())}, file);
    if (path.empty() || !MaintenanceReadFile(path, script))
        script = request->GetParameterText("code");
    // A refused condition selects no record to run on.
    const bool selected = study->SelectSample(sample);
    if (selected && !script.empty())
    {
        std::lock_guard<std::recursive_mutex> language(ScriptLock());
        Samples samples;
        document->GetActiveSamples(samples);
        QuorinBasic program;
        Basic::LoadFormula(program, FromStdString(script));
        QuorinBasicVariables table(document->database.get(), &document->statistics, &samples, 0, true);
        table.Reset(nullptr, -1);
        // The script may assign any question of the record.
        table.anyQuestionWritable = true;
        while (table.WriteBack(true))
            if (samples.Accepts(table.currentRecord))
                (void)Basic::Execute(program, table, -1);
    }
    (void)study->SelectSample(std::string());
    document->ClearTemporaryProfile();
    document->AnswersChanged(true);
    return AnswerLinkOk();
}

std::string Server::PanelPage()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr)
        return {};
    Sheet* sheet = FindFormSheet(*document, sheetParameter);
    if (sheet == nullptr)
        return {};
    const std::string name = FormSheetName(*document, *sheet);
    const std::optional<StudySheet> described = study->FindQuerySheet(name);
    const StudySheet* wrapped = described ? &*described : nullptr;
    if (wrapped != nullptr)
        LoadSheetTemplate(*wrapped);
    // The applet for the java form, the positioned page for the layouts
    // "no" and "yes", else every page in one document.
    SheetPagesRequest pages;
    pages.sheet = name;
    pages.targetFile = NewStudyWorkFile("htm");
    pages.presentation = answerForm == AnswerJava ? 2 : 0;
    pages.pageMode = layout == LayoutNone || layout == LayoutFull ? 1 : 0;
    pages.record = ParameterInteger(*request, "record") - 1;
    pages.anchors = ParameterInteger(*request, "anchor") != 0;
    pages.conditions = request->GetParameterText("conditions") != "0";
    SheetPages written;
    const std::string body = WriteSheetHTML(*study, pages, written);
    if (body.empty())
        return {};
    return WrapPage(wrapped, body, answerForm, std::string(), StyleSheetLinks(wrapped, context.css));
}
