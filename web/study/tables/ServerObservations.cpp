/*
 * Answers a request for the observations table, as a page or as an export.
 * Server::WriteObservationsTable first narrows the requested rights and applies the posted edits,
 * then lists, sorts and pages the records, so the answer shows the data after the edits. It
 * gathers everything in an ObservationsPage, whose callbacks give keys, links and cell attributes
 * on demand, and passes it to WriteObservationsHtml. CSV and text exports leave this path once
 * columns and records are known.
 */
#include "web/study/Server.h"

#include "core/io/InputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/text/StdString.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/formats/TableCellFormats.h"
#include "script/samples/SampleConditions.h"
#include "study/Study.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "html/ParameterList.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/exports/ValueText.h"
#include "web/study/tables/AnswerHtml.h"
#include "web/study/tables/ObservationsTable.h"

#include <algorithm>
#include <memory>
#include <ctime>

namespace
{

// The "formats" element of a request's keyed XML text; null when the text
// is empty or holds no such list.
std::shared_ptr<TableCellFormats> ReadRequestCellFormats(const std::string& text)
{
    if (text.empty())
        return nullptr;
    const String xml = FromStdString(text);
    BufferInputStream input(xml);
    XMLPropertyReader reader(input);
    auto formats = std::make_shared<TableCellFormats>();
    // The first "formats" element decides: when it cannot be read or is empty the answer is null,
    // and later elements are not looked at.
    while (reader.ReadNode())
        if (reader.GetStartName().Compare("formats", false) == 0)
            return formats->ReadRequestXML(reader) && !formats->IsEmpty() ? formats : nullptr;
    return nullptr;
}


// The rights the request asks for, narrowed to what the study grants the
// request's login: editing and appending at level 1, deleting at level 1
// with its code; without key question nothing can be edited or deleted.
ObservationRights GrantedObservationRights(const Study& document, const std::string& options,
                                           const std::string& login, bool hasKey)
{
    // Each editing right starts from the request's options and is only combined with further
    // conditions, so a login can take a right away but not add one that was not asked for.
    // Appending needs no key question, because a new record is not looked up by key.
    ObservationRights rights = ParseObservationRights(options);
    const String typed = FromStdString(login);
    const bool level1 = document.CheckLogin(1, typed, false) == 1;
    const bool level1Code = document.CheckLogin(1, typed, true) == 1;
    rights.modify = rights.modify && level1 && hasKey;
    rights.append = rights.append && level1;
    rights.remove = rights.remove && level1Code && hasKey;
    return rights;
}

StudyRequest ObservationStudyRequest(const std::string& fields, const std::string& client)
{
    StudyRequest request = StudyRequest::FromText(fields);
    request.address = FromStdString(client);
    request.arrival = static_cast<std::int64_t>(std::time(nullptr));
    return request;
}

// The records of every "del" field's key, ascending, each once.
std::vector<int> RecordsToDelete(const HTTPRequest& request, const Survey& survey)
{
    std::vector<int> records;
    const ParameterList& parameters = request.Parameters();
    for (std::size_t i = 0; i < parameters.Count(); ++i)
    {
        if (!EqualFolded(parameters.NameAt(i), "del"))
            continue;
        // A key that matches no record gives a negative number and is skipped, so the other
        // deletions still go ahead.
        const int record = survey.FindRecordByKey(FromStdString(parameters.ValueAt(i)));
        if (record >= 0)
            records.push_back(record);
    }
    // std::unique drops only neighbouring duplicates, hence the sort: 7, 2, 7 becomes 2, 7, 7 and
    // then 2, 7. ApplyObservationEdits also relies on the ascending order.
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

} // namespace

// Runs modifications, then the append, then deletions, each under its own right. The rights must
// already be narrowed by the caller, since no login is checked here.
void Server::ApplyObservationEdits(Study& document, const ObservationRights& rights, bool appendAsked)
{
    Survey& survey = *document.database;
    const std::string modified = request->GetParameterText("modified");
    if (rights.modify && !modified.empty())
        document.SaveFieldsFromRequest(ObservationStudyRequest(modified, request->clientAddress));
    if (rights.append && appendAsked)
    {
        // Inserting at the record count puts the new record after the last one, so existing
        // records keep their numbers.
        const int record = survey.InsertRecord(survey.GetRecordCount());
        // The sender has no fields, only the client's address and the time of arrival, because the
        // new record has no posted answers yet.
        const StudyRequest sender = ObservationStudyRequest(std::string(), request->clientAddress);
        document.SaveRecord(record, 255, false, false, true, 0, &sender);
    }
    if (rights.remove)
    {
        const std::vector<int> records = RecordsToDelete(*request, survey);
        // Deletes from the highest number down, so the numbers still to come stay valid. With 2
        // and 7, deleting 2 first would move record 7 to 6 and the next call would hit the wrong
        // one.
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            survey.DeleteRecord(*it);
        // Announced once after the whole batch, and not at all when no key matched.
        if (!records.empty())
            document.AnswersChanged(true);
    }
}

std::vector<const Question*> Server::ObservationColumns(const Survey& survey)
{
    std::vector<const Question*> columns;
    // A valid "variable" wins over the "variables" list. It counts from 1, so 3 selects the
    // question at index 2; 0 or a number beyond the last question falls through to the list.
    const int variable = ParameterInteger(*request, "variable");
    if (variable >= 1 && variable <= survey.GetQuestionCount())
        return {survey.GetQuestion(variable - 1)};
    Questions listed;
    ParseQuestionList(FromStdString(request->GetParameterText("variables")), survey, listed);
    for (int i = 0; i < listed.GetCount(); ++i)
        columns.push_back(listed[i]);
    // When the list yields no question, the table shows them all.
    if (columns.empty())
        for (int i = 0; i < survey.GetQuestionCount(); ++i)
            columns.push_back(survey.GetQuestion(i));
    return columns;
}

std::string Server::WriteObservationsTable()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Survey& survey = *document->database;
    const Question* key = survey.FindQuestionBySystemKind(SystemKindKey);
    const ObservationRights rights =
        GrantedObservationRights(*document, request->GetParameterText("options"), context.login, key != nullptr);
    const bool appendAsked = request->GetParameterText("append") == "*";
    // Must come before the records are listed, otherwise the page or export would miss an appended
    // record and still hold the numbers of deleted ones.
    ApplyObservationEdits(*document, rights, appendAsked);

    ObservationsPage page;
    page.rights = rights;
    page.headers = ParseObservationHeaders(request->GetParameterText("headers"));
    page.keyQuestion = key;
    Array<int> list;
    document->ListActiveObservations(list);
    Questions sortQuestions;
    ParseQuestionList(FromStdString(request->GetParameterText("sort")), survey, sortQuestions);
    page.descending = ParameterInteger(*request, "order") < 0;
    page.sortQuestion = sortQuestions.GetCount() > 0 ? sortQuestions[0] : nullptr;
    if (page.sortQuestion != nullptr)
        page.sortQuestion->SortRecords(list, !page.descending, 0, nullptr);
    page.records.assign(list.begin(), list.end());
    // Without a sort question a negative "order" still counts: it reverses the list as the study
    // gave it. With one, SortRecords has already been given the direction.
    if (page.sortQuestion == nullptr && page.descending)
        std::reverse(page.records.begin(), page.records.end());
    page.columns = ObservationColumns(survey);
    page.allColumns = static_cast<int>(page.columns.size()) == survey.GetQuestionCount();
    // Fills numbers in step with columns, each being the question's place in the survey plus 1.
    // Columns at indexes 3 and 1 give 4 and 2.
    for (const Question* column : page.columns)
        for (int i = 0; i < survey.GetQuestionCount(); ++i)
            if (survey.GetQuestion(i) == column)
                page.numbers.push_back(i + 1);

    // Exports return before paging, so they hold the whole sorted selection and not one page of
    // it.
    if (answerForm == AnswerCsv)
        return ExportCSV(page.columns, page.records, page.headers.recordNumber, ReadItemMode(*request) == ItemLabels);
    if (answerForm == AnswerText || answerForm == AnswerXls)
        return ExportText(page.columns, page.records, answerForm == AnswerXls ? "xls" : "txt");

    const int count = static_cast<int>(page.records.size());
    page.rows = ObservationRowsPerPage(tableCellBudget, static_cast<int>(page.columns.size()), count);
    // The page is the half-open range from first to end. With 50 records, 20 rows and first at 40,
    // end is the smaller of 50 and 60, so ten rows are shown.
    page.first = std::max(0, ParameterInteger(*request, "first"));
    page.end = std::min(count, page.first + page.rows);
    if (rights.append && appendAsked)
    {
        // After an append the last rows replace the requested page: 95 records with 20 rows give
        // 75 to 95. With fewer records than rows, first stays at 0.
        page.end = count;
        page.first = std::max(0, count - page.rows);
    }
    // A start beyond the list, such as 80 of 50, is pulled back to 50 and equals end, which gives
    // an empty page and no index out of range.
    page.first = std::min(page.first, count);
    page.itemMode = ReadItemMode(*request);
    page.length = ParameterInteger(*request, "length");
    page.grouping = document->thousandsSeparator != 0;
    page.translation = document->translation;
    page.address = StudyURL(study->GetFile());
    page.formTarget = frames ? "_parent" : "";
    page.linkTarget = !target.empty() ? target : frames ? std::string("_parent") : std::string();
    page.imagesURL = siteImagesURL;
    // Keys have a fixed style of their own, so the key put in links does not change with the
    // page's item mode, grouping or translation.
    const ValueTextStyle keyStyle{ItemLabels, false, nullptr};
    page.key = [key, keyStyle](int record) {
        return key != nullptr ? ToStdString(ExportValueText(*key, record, keyStyle)) : std::to_string(record + 1);
    };
    const LinkSettings links = Links();
    const std::string form = request->GetParameterText("form");
    const std::string andQuery = request->GetParameterText("and");
    const bool print = request->GetParameterText("print") == "1";
    const bool anchor = ParameterInteger(*request, "anchor") != 0;
    const int linkForm = answerForm;
    const std::string address = page.address;
    const bool consult = page.headers.consultKeyLinks;
    const auto keyOf = page.key;
    // Captures copies, including the key function, so the callback does not refer back to the page
    // object.
    page.recordLink = [=](int record) {
        return address + (consult ? ConsultKeyLink(links, linkForm, form, keyOf(record), print, anchor, andQuery)
                                  : ModifyLink(links, linkForm, form, true, keyOf(record), andQuery));
    };
    // Parallel to the columns: the question named like the column plus "_style", or null when
    // there is none. The callback below indexes both lists with the same column number.
    std::vector<const Question*> styles;
    for (const Question* column : page.columns)
        styles.push_back(survey.FindQuestion(column->GetName() + "_style"));
    // A request's formats replace the study's own; their conditions run only
    // when they are single expressions, and their attributes are filtered
    // like a "_style" answer's.
    std::shared_ptr<TableCellFormats> requestFormats = ReadRequestCellFormats(request->GetParameterText("formattable"));
    // One object serves all cells and is shared with the callback, which resets it to the cell's
    // record before any condition is evaluated.
    auto cellVariables = std::make_shared<ResultsCellVariables>(&survey, &document->statistics, nullptr, -1);
    const std::vector<const Question*> columns = page.columns;
    page.cellAttributes = [styles, requestFormats, cellVariables, document, columns](int record, std::size_t column) {
        const Question* style = styles[column];
        // A non-empty "_style" answer of this record takes precedence, and the formats are then
        // not evaluated for the cell.
        const String own = style != nullptr ? style->GetValueText(record, -1) : String();
        if (!own.IsEmpty())
            return ToStdString(SafeCellAttributes(own));
        cellVariables->ResetRecord(record);
        ResultCell cell;
        cell.question = columns[column];
        cell.record = record;
        cell.variables = cellVariables.get();
        return ToStdString(SafeCellAttributes(document->GetCellFormatStyle(cell, 0, 0, requestFormats.get())));
    };
    // The link repeats the request's own selection and sort fields but sets no "first", in line
    // with exports not being paged.
    if (!rights.noDownload)
    {
        TableLinkFields fields;
        fields.table = 1;
        fields.sample = sample;
        fields.target = target;
        fields.variable = ParameterInteger(*request, "variable");
        fields.variables = request->GetParameterText("variables");
        fields.sort = request->GetParameterText("sort");
        fields.order = ParameterInteger(*request, "order");
        fields.headers = request->GetParameterText("headers");
        page.downloadHref = address + TableLink(links, AnswerCsv, layout, false, fields);
    }
    page.hiddenInputs = ObservationHiddenInputs(rights);
    return WriteObservationsHtml(page);
}

std::string Server::ObservationHiddenInputs(const ObservationRights& rights)
{
    std::string inputs = WriteHiddenParameters(Links(), *request, {{"modified", nullptr}, {"append", nullptr}, {"del", nullptr}});
    // The empty inputs for edits are written only with the matching right, so a form without the
    // right does not offer the field.
    if (rights.modify)
        inputs += "<input type=\"hidden\" name=\"modified\" value=\"\">\r\n";
    if (rights.append)
        inputs += "<input type=\"hidden\" name=\"append\" value=\"\">\r\n";
    // Added only when the request lacks the field, so that the form does not carry the same name
    // twice.
    for (const char* name : {"variable", "sort", "order", "first"})
        if (!request->HasParameter(name))
            inputs += std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"\">\r\n";
    return inputs;
}
