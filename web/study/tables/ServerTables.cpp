/*
 * Answers the table pages of a study: variables, observations, record card, summary and structured
 * list. TablePage is the entry: it selects the requested sample, calls the writer for the kind,
 * wraps HTML answers and, in frames, passes them to TableFrameset, which stores the page and its
 * panels as work files. The record card and structured list writers change the number they are
 * given, and the frameset uses that result to mark the right entry. The selection lives in the
 * shared study, so the table and its panels must be written before TablePage resets it.
 */
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "html/HTMLOutputStream.h"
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
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include "web/study/tables/Frameset.h"
#include "web/study/tables/SummaryTables.h"
#include "web/study/tables/VariablesTable.h"
#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/numeric/StatisticN.h"
#include "stats/StatisticRules.h"
#include "stats/hooks/Sample.h"

namespace
{

// These values travel in links as the table number and index the names in WriteTablesPanel.
// TablePage checks its range with the first and last of them, so a new kind needs changes in all
// these places.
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

// With page true the bar is a whole HTML page for its own frame, and its links act on the parent
// window. With page false it is a fragment to put above a card, and its links act on the window
// itself.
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
    // The link settings are captured by value, so the function does not depend on this local
    // variable.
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

// record counts from 0 and is replaced by the record really shown, which TableFrameset then needs
// for the navigation bar. A negative change searches backwards; zero and positive values search
// forwards.
std::string Server::WriteRecordCard(int& record, int change)
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    const int found = document->FindActiveObservation(record < 0 ? 0 : record, change < 0 ? -1 : 1);
    // When the search finds nothing in that direction, for instance past the last active record,
    // it starts again from the beginning and takes the first active record.
    record = found >= 0 ? found : document->FindActiveObservation(0, 1);
    if (answerForm == AnswerCsv)
        return ExportRecordCSV(record);
    if (answerForm == AnswerText || answerForm == AnswerXls)
        return ExportRecordText(record, answerForm == AnswerXls ? "xls" : "txt");
    std::string bar;
    // In frames the bar has its own panel, made by TableFrameset, so adding it here would show it
    // twice.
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
    // Copied to a local because naming the member inside the lambda would capture this instead of
    // the value.
    const int linkForm = answerForm;
    style.keyLink = [=](const String& key) {
        return FromStdString(address + ModifyLink(links, linkForm, form, true, ToStdString(key), andQuery));
    };
    // An explicit target wins. Otherwise links in a framed page go to the parent, so that they
    // replace the whole frameset and not just one frame, and links in an unframed page get no
    // target.
    style.linkTarget = FromStdString(!target.empty() ? target : frames ? std::string("_parent") : std::string());
    return bar + WriteHtml([&](HTMLOutputStream& html) {
               WriteRecordCardHtml(html, *document->database, document->GetTitle(), record, style);
           });
}

// listNumber is an output: the number of the stored list from 1, -1 for a typed template, or 0
// when no template was chosen. The frameset reads it to mark the lists panel.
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
    // Just the first question of "sort" is used, both to order the records and to group them.
    const Question* sortBy = sortQuestions.GetCount() > 0 ? sortQuestions[0] : nullptr;
    // Sorting puts records with equal answers side by side. WriteStructuredListHtml relies on
    // this, since it starts a new table whenever the answer changes.
    if (sortBy != nullptr)
        sortBy->SortRecords(list, !descending, 0, nullptr);
    std::vector<int> records(list.begin(), list.end());
    // Without a sort question a descending order simply reverses the list: 3, 7, 9 becomes 9, 7,
    // 3. With one, SortRecords has already applied the direction, and reversing again would undo
    // it.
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
    // Holds templateText by reference, so that string must live until the rows are written at the
    // end of this function.
    rows.expand = [this, &templateText](int record) {
        return FromStdString(ExpandRequestFields(templateText, record));
    };
    return WriteHtml([&](HTMLOutputStream& html) { WriteStructuredListHtml(html, rows); });
}


namespace
{

// The rules of the summary: texts counted by their length, and the answers of
// questions a filter leaves out not counted as missing.
StatisticRules SummaryRules()
{
    StatisticRules rules;
    rules.textMode = 2;
    rules.ignoreNotConcerned = 2;
    return rules;
}

// Works in two passes, because the number of category columns is shared by the section and must be
// known before the first row is built.
SummarySection SummaryOfClosedQuestions(Study& document, const Samples& samples, const StatisticRules& rules)
{
    SummarySection section;
    section.title = "Questions ferm\xE9" "es";
    section.headers = {"Non r\xE9ponse"};
    section.nowrapFrom = 1;
    Questions questions;
    document.database->CollectQuestions(7, questions);
    std::vector<StatisticF*> statistics;
    int columns = 0;
    for (int i = 0; i < questions.GetCount(); ++i)
    {
        // The cast gives null when there is no statistic or it is of another type. The null is
        // stored all the same, so that statistics[i] still belongs to questions[i] in the second
        // pass.
        auto* statistic = dynamic_cast<StatisticF*>(document.statistics.GetStatisticX(samples, *questions[i], rules));
        statistics.push_back(statistic);
        // The widest question sets the width, up to 6: questions with 3 and 9 categories give 3
        // and then 6 columns. The second pass stops at the same 6, and the two limits must agree.
        if (statistic != nullptr)
            columns = std::max(columns, std::min(statistic->GetCategoryCount(), 6));
    }
    section.blankHeaders = columns;
    const bool grouping = document.thousandsSeparator != 0;
    for (int i = 0; i < questions.GetCount(); ++i)
    {
        SummaryRow row;
        row.name = ToStdString(questions[i]->GetName());
        std::vector<std::string> texts;
        if (StatisticF* statistic = statistics[static_cast<std::size_t>(i)])
        {
            row.cells.push_back(ToStdString(FormatRoundedNumber(statistic->GetMissingWeight(), grouping)));
            Vector percentages;
            statistic->GetPercentages(0, percentages);
            // A text reads "label (count ; percentage)". Labels, counts and percentages are read
            // with the same index, and categories after the sixth are not shown.
            for (int c = 0; c < statistic->GetCategoryCount() && c < 6; ++c)
                texts.push_back(ToStdString(statistic->GetLabels().GetAt(c)) + " ("
                                + ToStdString(FormatRoundedNumber(statistic->GetCounts()[c], grouping)) + " ; "
                                + ToStdString(document.FormatPercent(percentages[c])) + ")");
        }
        else
            row.cells.emplace_back();
        for (std::string& cell : SummaryModalityCells(texts, columns))
            row.cells.push_back(std::move(cell));
        section.rows.push_back(std::move(row));
    }
    return section;
}

// Serves two sections. With texts true the rows have two cells, and with texts false they have
// six; the cells must follow the order of the headers chosen here.
SummarySection SummaryOfNumbers(Study& document, const Samples& samples, const StatisticRules& rules, bool texts)
{
    SummarySection section;
    if (texts)
    {
        section.title = "Questions ouvertes";
        section.headers = {"Non r\xE9ponse", "Longueur"};
    }
    else
    {
        section.title = "Questions num\xE9riques et \xE9" "chelles";
        section.headers = {"Non r\xE9ponse", "Moyenne", "Ecart-type", "Min", "Max", "Somme"};
    }
    Questions questions;
    document.database->CollectQuestions(texts ? 32 : 24, questions);
    const bool grouping = document.thousandsSeparator != 0;
    for (int i = 0; i < questions.GetCount(); ++i)
    {
        const Question& question = *questions[i];
        SummaryRow row;
        row.name = ToStdString(question.GetName());
        StatisticN* statistic = document.statistics.GetStatisticN(samples, question, rules);
        if (statistic == nullptr)
        {
            // A question without a statistic keeps its row, with one empty cell per header, so the
            // columns still line up.
            row.cells.resize(section.headers.size());
            section.rows.push_back(std::move(row));
            continue;
        }
        row.cells.push_back(ToStdString(FormatRoundedNumber(statistic->GetMissingWeight(), grouping)));
        // For text questions this mean falls under "Longueur", as the rules count texts by their
        // length.
        row.cells.push_back(ToStdString(document.FormatNumber(statistic->Mean())));
        // Adds the four cells after the mean, which makes six with the missing weight, as many as
        // the numeric headers.
        if (!texts)
        {
            row.cells.push_back(ToStdString(document.FormatNumber(statistic->StandardDeviation())));
            row.cells.push_back(ToStdString(document.FormatValue(statistic->Minimum(), &question)));
            row.cells.push_back(ToStdString(document.FormatValue(statistic->Maximum(), &question)));
            row.cells.push_back(ToStdString(document.FormatValue(statistic->WeightedSum(), &question)));
        }
        section.rows.push_back(std::move(row));
    }
    return section;
}

} // namespace

std::string Server::WriteSummaryTables()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Samples samples;
    document->GetActiveSamples(samples);
    // The three sections share the same samples and rules, so their figures describe the same set
    // of records.
    const StatisticRules rules = SummaryRules();
    std::vector<SummarySection> sections;
    sections.push_back(SummaryOfClosedQuestions(*document, samples, rules));
    sections.push_back(SummaryOfNumbers(*document, samples, rules, false));
    sections.push_back(SummaryOfNumbers(*document, samples, rules, true));
    return WriteSummaryTablesHtml(ToStdString(document->GetTitle()), sections);
}

// Saves the answers and reports the outcome: the plain success answer, or a message page with
// status 500 when saving fails.
std::string Server::FlushPage()
{
    if (!study->SaveAnswers(false))
        return WriteMessagePage("Les r\xE9ponses n'ont pas pu \xEAtre enregistr\xE9" "es", 500);
    return AnswerLinkOk();
}

// Answers an empty string for a kind outside 0 to 4, before anything is selected. Past that check
// the function must run to its end, where the selection is reset; a return added in between would
// leave this request's sample on the study.
std::string Server::TablePage(int kind)
{
    if (kind < TableVariables || kind > TableStructuredList)
        return {};
    if (!study->SelectSample(sample))
        (void)study->SelectSample(std::string());
    std::string table;
    // From 1 in the request to 0 here. Both this and listNumber are passed by reference and may
    // come back changed.
    int record = ParameterInteger(*request, "record") - 1;
    int listNumber = 0;
    switch (kind)
    {
    case TableVariables:
        table = WriteVariablesTable();
        break;
    case TableObservations:
        table = WriteObservationsTable();
        break;
    case TableRecordCard:
        table = WriteRecordCard(record, ParameterInteger(*request, "change"));
        break;
    case TableSummary:
        table = WriteSummaryTables();
        break;
    default:
        table = WriteStructuredList(listNumber);
        break;
    }
    std::string answer = table;
    // Empty answers, the answer "*" and forms other than HTML go back exactly as the writer gave
    // them.
    if (!table.empty() && table != "*" && answerForm == AnswerHtml)
    {
        answer = WrapPage(nullptr, table, answerForm, std::string(), StyleSheetLinks(nullptr, context.css));
        if (frames)
            answer = TableFrameset(kind, answer, record, listNumber);
    }
    (void)study->SelectSample(std::string());
    // Runs after the frameset is built, because the strata panel reads the temporary profile for
    // its typed condition.
    if (Study* document = study->GetStudyDocument())
        document->ClearTemporaryProfile();
    return answer;
}

// Turns the sample text into the entry number of the strata panel. With three profiles, an empty
// text gives 0, "2" gives 2, and "4", "2x" or a typed condition give -1.
int Server::CurrentStratum() const
{
    if (sample.empty())
        return 0;
    char* end = nullptr;
    const long number = std::strtol(sample.c_str(), &end, 10);
    Study* document = study->GetStudyDocument();
    // The whole text must be a number, hence the test that parsing stopped at the terminator. The
    // comparison is done on the long value, so a huge number is refused before the cast to int.
    if (end != nullptr && *end == 0 && number >= 0 && document != nullptr && number <= document->GetProfileCount())
        return static_cast<int>(number);
    return -1;
}

// Writes the text to a new work file and answers its URL, or an empty string when writing failed.
// An empty text still makes a file, so an empty panel does not count as a failure.
std::string Server::StoreWorkPage(const std::string& html)
{
    const std::string file = NewStudyWorkFile("htm");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << html;
    // Closing flushes what is still buffered, so the stream is tested after it; a test before
    // could miss an error such as a full disk.
    out.close();
    return out ? FileURL(LeafOf(file)) : std::string();
}

// Panels go in the order tables, strata, then the one special to the kind. The rows text must have
// one share per panel: two by default, three for the record card and the structured list.
std::string Server::TableFrameset(int kind, const std::string& page, int record, int listNumber)
{
    TableLinkFields fields;
    fields.table = kind;
    fields.target = target;
    // Built without the sample, because WriteStrataPanel appends its own "&sample=" to this query.
    const std::string query = TableLink(Links(), answerForm, layout, frames, fields);
    std::vector<std::string> panels = {StoreWorkPage(WriteTablesPanel(kind, sample)),
                                       StoreWorkPage(WriteStrataPanel(query, CurrentStratum()))};
    const char* rows = "rows=30%,70% framespacing=1";
    if (kind == TableRecordCard)
    {
        TableLinkFields barFields = fields;
        // The navigation bar moves within the current sample, so its link does carry it.
        barFields.sample = sample;
        panels.push_back(StoreWorkPage(WriteRecordNavigationBar(TableLink(Links(), answerForm, layout, frames, barFields),
                                                                record, true)));
        rows = "rows=30%,60%,10% framespacing=1";
    }
    else if (kind == TableStructuredList)
    {
        const std::string text = request->GetParameterText("text");
        // The typed template is passed on when it is the current choice; for a stored list the
        // text holds just its number.
        panels.push_back(StoreWorkPage(WriteListsPanel(query, listNumber, listNumber == -1 ? text : std::string())));
        rows = "rows=30%,40%,30% framespacing=1";
    }
    const std::string main = StoreWorkPage(page);
    for (const std::string& file : panels)
        if (file.empty())
            return WriteMessagePage("Erreur d'\xE9" "criture", 500);
    if (main.empty())
        return WriteMessagePage("Erreur d'\xE9" "criture", 500);
    return WriteFramesetHtml(study->GetTitle(), "cols=20%,80% framespacing=5", rows, panels, main);
}
