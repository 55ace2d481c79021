/*
 * Turns the state of the open study into the choice panels shown beside a framed page, and into
 * the command bar. The panel writers and the bar writer follow one path: collect texts and links
 * from the study document into a plain ChoicePanel or CommandBar, then hand it to a function that
 * returns the HTML. An entry's position matters throughout, because the current entry is marked by
 * its index, so texts, links and indexes must be filled in the same order. Where a document is
 * needed and there is none, the answer is an empty string.
 */
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "html/HtmlCharset.h"
#include "web/study/PageWrapper.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"
#include "web/study/tables/ChoicePanel.h"
#include "web/study/tables/CommandBar.h"
#include "web/study/tables/RecordNavigation.h"


namespace
{

// The texts of the strata lists: the whole sample, then each profile.
std::vector<std::string> StrataTexts(const Study& document)
{
    // The position in this vector is the number used as "sample" in the links. With two profiles
    // the texts are 0 for the whole sample, 1 for profiles[0] and 2 for profiles[1], so the order
    // must not change.
    std::vector<std::string> texts;
    texts.push_back(ToStdString(document.DescribeSample(nullptr, true)));
    for (int i = 1; i <= document.GetProfileCount(); ++i)
        texts.push_back(ToStdString(document.DescribeSample(document.profiles[i - 1], true)));
    return texts;
}

// Gives the condition held by the temporary profile, or an empty string when the document has no
// such profile.
std::string TypedStratumCondition(const Study& document)
{
    return document.temporaryProfile != nullptr ? ToStdString(document.temporaryProfile->expression) : std::string();
}

} // namespace

std::string Server::PanelHeadText() const
{
    return ToStdString(GetHtmlCharsetMetaTag()) + StyleSheetLinks(nullptr, context.css);
}

// Queries are passed through untouched; what is added here comes from the document: strata texts,
// record count, active records and the record search. It answers an empty string without a study,
// a document or a database.
std::string Server::WriteCommandBar(const std::string& strataQuery, const std::string& recordQuery,
                                    const std::string& moveQuery, const std::string& printQuery,
                                    const std::string& deleteQuery, int currentStratum, int record, int listQuestion,
                                    int listLimit)
{
    Study* document = study != nullptr ? study->GetStudyDocument() : nullptr;
    if (document == nullptr || !document->database)
        return {};
    CommandBar bar;
    bar.address = StudyURL(study->GetFile());
    bar.strataQuery = strataQuery;
    bar.recordQuery = recordQuery;
    bar.moveQuery = moveQuery;
    bar.printQuery = printQuery;
    bar.deleteQuery = deleteQuery;
    bar.strata = StrataTexts(*document);
    bar.currentStratum = currentStratum;
    bar.typedCondition = TypedStratumCondition(*document);
    // The lambda keeps a plain pointer to the document, so the bar must not outlive this call.
    bar.find = [document](int start, int step) { return document->FindActiveObservation(start, step); };
    bar.recordCount = document->database->GetRecordCount();
    Array<int> list;
    document->ListActiveObservations(list);
    bar.selected.assign(list.begin(), list.end());
    // listQuestion counts from 1 while GetQuestion counts from 0: 3 reads question 2. Zero or a
    // number past the last question leaves the bar without a label function.
    const Question* labelled = listQuestion >= 1 && listQuestion <= document->database->GetQuestionCount()
                                   ? document->database->GetQuestion(listQuestion - 1)
                                   : nullptr;
    if (labelled != nullptr)
        bar.label = [labelled](int entry) { return ToStdString(labelled->GetValueText(entry, -1)); };
    bar.listLimit = listLimit;
    return WriteCommandBarHtml(bar, record);
}

// Works without a study too: the address is then empty and the links consist of the query alone.
std::string Server::WriteTablesPanel(int currentKind, const std::string& sampleText)
{
    // The index here is the table number written in the link, so this order must match TableKind
    // in ServerTables.cpp. The last text is cut in two because a hex escape takes in all hex
    // digits after it, and the "e" would become part of the character code.
    static const char* const kinds[] = {"Variables", "Observations", "Fiches", "R\xE9sum\xE9", "Liste structur\xE9" "e"};
    ChoicePanel panel;
    panel.heading = "Tables";
    panel.headText = PanelHeadText();
    const std::string address = study != nullptr ? StudyURL(study->GetFile()) : std::string();
    for (int kind = 0; kind < 5; ++kind)
    {
        TableLinkFields fields;
        fields.table = kind;
        fields.sample = sampleText;
        fields.target = target;
        panel.entries.push_back({kinds[kind], address + TableLink(Links(), answerForm, layout, frames, fields)});
    }
    panel.current = currentKind;
    return WriteChoicePanelHtml(panel);
}

// Lists the whole sample, the profiles, then an entry for another stratum. A currentStratum that
// is negative or past the last profile counts as a typed condition, and the panel then gets rows
// for typing one.
std::string Server::WriteStrataPanel(const std::string& queryText, int currentStratum)
{
    Study* document = study != nullptr ? study->GetStudyDocument() : nullptr;
    if (document == nullptr)
        return {};
    ChoicePanel panel;
    panel.heading = "Strates";
    panel.headText = PanelHeadText();
    const std::string address = StudyURL(study->GetFile());
    const LinkSettings links = Links();
    const std::vector<std::string> texts = StrataTexts(*document);
    for (std::size_t i = 0; i < texts.size(); ++i)
        panel.entries.push_back(
            {texts[i], address + PropagateSessionParameters(links, queryText + "&sample=" + std::to_string(i), false)});
    // While a typed stratum is current (negative number) this entry gets an empty address instead
    // of a link to itself.
    panel.entries.push_back({"Autre strate...", currentStratum < 0 ? std::string()
                                                                   : address + PropagateSessionParameters(
                                                                                   links, queryText + "&sample=-1", false)});
    const bool typed = currentStratum < 0 || currentStratum >= static_cast<int>(texts.size());
    // The entry for another stratum comes right after the texts, so its index is texts.size().
    // With two profiles there are three texts: stratum 2 marks entry 2, and -1 marks entry 3.
    panel.current = typed ? static_cast<int>(texts.size()) : currentStratum;
    if (typed)
        panel.tableTail = TypedChoiceRows("sample", TypedStratumCondition(*document),
                                          "parent.location='" + address + queryText + "&sample=");
    else
        panel.afterTable = "<p>\r\n";
    // Appended rather than assigned, to keep the paragraph tag set just above when no condition is
    // typed. The count is read from the document now, so callers build this panel while their
    // sample is still selected.
    panel.afterTable += "<center>" + EscapeText(SelectedCountText(document->CountObservations())) + "</center>\r\n";
    return WriteChoicePanelHtml(panel);
}

// currentList counts from 1, with -1 for a typed template and 0 for no list. typedList is used
// just in the -1 case.
std::string Server::WriteListsPanel(const std::string& queryText, int currentList, const std::string& typedList)
{
    Study* document = study != nullptr ? study->GetStudyDocument() : nullptr;
    if (document == nullptr)
        return {};
    ChoicePanel panel;
    panel.heading = "Listes structur\xE9" "es";
    panel.headText = PanelHeadText();
    const std::string address = StudyURL(study->GetFile()) + queryText;
    const int count = document->structuredLists.GetCount();
    for (int i = 0; i < count; ++i)
        panel.entries.push_back({ToStdString(document->structuredLists.GetAt(i)), address + "&text=" + std::to_string(i + 1)});
    panel.entries.push_back({"Autre liste...", currentList == -1 ? std::string() : address + "&text=-1"});
    // With three lists, list 2 marks entry 1 and -1 marks entry 3, the one for another list. A
    // currentList of 0 gives -1, which is no entry's index.
    panel.current = currentList == -1 ? count : currentList - 1;
    if (currentList == -1)
        panel.tableTail = TypedChoiceRows("text", typedList, "parent.location='" + address + "&text=");
    return WriteChoicePanelHtml(panel);
}

std::string Server::WriteViewsPanel(const std::string& queryText, const std::string& currentView)
{
    Study* document = study != nullptr ? study->GetStudyDocument() : nullptr;
    if (document == nullptr || !document->sheets)
        return {};
    ChoicePanel panel;
    panel.heading = "Vues";
    panel.headText = PanelHeadText();
    const std::string address = StudyURL(study->GetFile());
    const LinkSettings links = Links();
    // Counts the numbered views alone, not the sheets. If the second of three sheets is not a
    // numbered view, the third gets view=1 although its sheet index is 2.
    int position = 0;
    std::vector<std::string> names;
    for (int i = 0; i < document->sheets->GetCount(); ++i)
    {
        const Sheet* sheet = document->sheets->GetAt(i);
        if (sheet == nullptr || !IsNumberedView(*sheet))
            continue;
        const String name = document->sheets->GetName(sheet);
        panel.entries.push_back(
            {ToStdString(name), address + ReplaceLinkParameter(links, queryText, "view", std::to_string(position))});
        // Filled in step with the entries, so that an index found among the names is also the
        // index of the entry to mark.
        names.push_back(ToStdString(name));
        ++position;
    }
    panel.current = CurrentViewEntry(names, currentView);
    return WriteChoicePanelHtml(panel);
}
