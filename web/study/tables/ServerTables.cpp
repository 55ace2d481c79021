#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/DBase.h"
#include "web/html/HTMLOutputStream.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"
#include "web/study/tables/RecordCard.h"
#include "web/study/tables/RecordNavigation.h"
#include "web/study/tables/StructuredList.h"
#include "script/SampleConditions.h"
#include "survey/Question.h"

#include <algorithm>
#include "web/study/tables/VariablesTable.h"

namespace
{

enum TableKind : int
{
    TableVariables = 0, TableObservations = 1, TableRecordCard = 2, TableSummary = 3, TableStructuredList = 4
};

} // namespace

std::string Server::WriteVariablesTable()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    return WriteHtml([&](HTMLOutputStream& html) {
        WriteVariablesTableHtml(html, *document->database, document->GetTitle(), document->translation);
    });
}

std::string Server::WriteRecordNavigationBar(const std::string& query, int record, bool page)
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    RecordNavigation bar;
    bar.find = [document](int start, int step) { return document->FindActiveObservation(start, step); };
    bar.recordCount = document->database->GetRecordCount();
    bar.selectedCount = document->CountObservations();
    bar.prefix = std::string(page ? "parent.location='" : "location='") + StudyURL(study->GetFile());
    bar.query = query;
    const LinkSettings links = Links();
    bar.complete = [links](const std::string& link) { return PropagateSessionParameters(links, link, false); };
    const std::string body = WriteRecordNavigationHtml(bar, record, page);
    if (!page)
        return body;
    return WriteHtml([&](HTMLOutputStream& html) {
        html.BeginPage(String(), FromStdString(StyleSheetLinks(nullptr, context.css)), std::nullopt, String());
        html.WriteRaw(FromStdString(body));
        html.EndPage(true);
    });
}

std::string Server::WriteRecordCard(int& record, int change)
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    const int found = document->FindActiveObservation(record < 0 ? 0 : record, change < 0 ? -1 : 1);
    record = found >= 0 ? found : document->FindActiveObservation(0, 1);
    if (answerForm == AnswerCsv)
        return ExportRecordCSV(record);
    if (answerForm == AnswerText || answerForm == AnswerXls)
        return ExportRecordText(record, answerForm == AnswerXls ? "xls" : "txt");
    std::string bar;
    if (!frames)
    {
        TableLinkFields fields;
        fields.table = TableRecordCard;
        fields.sample = sample;
        fields.target = target;
        bar = WriteRecordNavigationBar(TableLink(Links(), answerForm, layout, frames, fields), record, false);
    }
    RecordCardStyle style;
    style.itemMode = ReadItemMode(*request);
    style.grouping = document->thousandsSeparator != 0;
    style.translation = document->translation;
    const std::string form = request->GetParameterText("form");
    const std::string andQuery = request->GetParameterText("and");
    const std::string address = StudyURL(study->GetFile());
    const LinkSettings links = Links();
    const int linkForm = answerForm;
    style.keyLink = [=](const String& key) {
        return FromStdString(address + ModifyLink(links, linkForm, form, true, ToStdString(key), andQuery));
    };
    style.linkTarget = FromStdString(!target.empty() ? target : frames ? std::string("_parent") : std::string());
    return bar + WriteHtml([&](HTMLOutputStream& html) {
               WriteRecordCardHtml(html, *document->database, document->GetTitle(), record, style);
           });
}

std::string Server::WriteStructuredList(int& listNumber)
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    const String text = ChooseStructuredTemplate(FromStdString(request->GetParameterText("text")),
                                                 document->structuredLists, listNumber);
    if (text.IsEmpty())
        return {};
    Array<int> list;
    document->ListActiveObservations(list);
    Questions sortQuestions;
    ParseQuestionList(FromStdString(request->GetParameterText("sort")), *document->database, sortQuestions);
    const bool descending = ParameterInteger(*request, "order") < 0;
    const Question* sortBy = sortQuestions.GetCount() > 0 ? sortQuestions[0] : nullptr;
    if (sortBy != nullptr)
        sortBy->SortRecords(list, !descending, 0, nullptr);
    std::vector<int> records(list.begin(), list.end());
    if (sortBy == nullptr && descending)
        std::reverse(records.begin(), records.end());
    if (answerForm == AnswerText || answerForm == AnswerXls)
        return ExportTemplateText(ToStdString(text), records,
                                  sortBy != nullptr ? std::vector<const Question*>{sortBy}
                                                    : std::vector<const Question*>{},
                                  answerForm == AnswerXls ? "xls" : "txt");
    StructuredListRows rows;
    rows.records = std::move(records);
    rows.groupBy = sortBy;
    rows.translation = document->translation;
    const std::string templateText = ToStdString(text);
    rows.expand = [this, &templateText](int record) {
        return FromStdString(ExpandRequestFields(templateText, record));
    };
    return WriteHtml([&](HTMLOutputStream& html) { WriteStructuredListHtml(html, rows); });
}

std::string Server::FlushPage()
{
    if (!study->SaveAnswers(false))
        return WriteMessagePage("Les r\xE9ponses n'ont pas pu \xEAtre enregistr\xE9" "es", 500);
    return AnswerLinkOk();
}

std::string Server::TablePage(int kind)
{
    if (!study->SelectSample(sample))
        (void)study->SelectSample(std::string());
    std::string table;
    switch (kind)
    {
    case TableVariables:
        table = WriteVariablesTable();
        break;
    case TableRecordCard:
    {
        int record = ParameterInteger(*request, "record") - 1;
        table = WriteRecordCard(record, ParameterInteger(*request, "change"));
        break;
    }
    case TableStructuredList:
    {
        int listNumber = 0;
        table = WriteStructuredList(listNumber);
        break;
    }
    default:
        // The observations table and the summary are not written yet; any
        // other kind has no table.
        table.clear();
        break;
    }
    (void)study->SelectSample(std::string());
    if (table.empty() || table == "*" || answerForm != AnswerHtml)
        return table;
    return WrapPage(nullptr, table, answerForm, std::string(), StyleSheetLinks(nullptr, context.css));
}
