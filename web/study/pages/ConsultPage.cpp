// The consultation of records one by one through a screen form.
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/SystemVariables.h"
#include "survey/Question.h"
#include "html/HTMLOutputStream.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"
#include "web/study/pages/FormPage.h"
#include "web/study/tables/SheetHtml.h"

namespace
{

const char* const ConsultNoRecord = "Aucune observation \xE0 afficher !";
// A hex escape takes in all the hex digits that follow it, so the literal is split after \xE8;
// joined, the d and e of the next word would be read as part of the code.
const char* const ConsultNoKey = "Requ\xEAte impossible, l'enqu\xEAte ne poss\xE8" "de pas de cl\xE9 !";

// Whether the options text switches on its part (from 0): '0' or a missing
// character switches it off.
bool ConsultPartOn(const std::string& options, std::size_t part)
{
    // A text too short for the part counts as off: with "10", part 0 is on, part 1 is off by its
    // '0' and part 2 by its absence.
    return part < options.size() && options[part] != '0';
}

// The request's sample goes when the page ends, whatever way it ends.
class ConsultSampleGuard
{
public:
    explicit ConsultSampleGuard(ServedStudy& study) : study(study) {}
    ConsultSampleGuard(const ConsultSampleGuard&) = delete;
    ConsultSampleGuard& operator=(const ConsultSampleGuard&) = delete;
    // Selecting the empty name undoes the sample, then the temporary profile is cleared. The study
    // is held by reference, so it has to outlive the guard.
    ~ConsultSampleGuard()
    {
        (void)study.SelectSample(std::string());
        if (Study* document = study.GetStudyDocument())
            document->ClearTemporaryProfile();
    }

private:
    ServedStudy& study;
};

} // namespace

// Needs a loaded database and a valid record counted from 0; ConsultPage checks both before the
// call.
std::string Server::ConsultHead(Study& document, const std::string& form, const std::string& options, int record,
                                bool modify)
{
    // The parts the options switch on, one character each: the record
    // navigation, the strata list, the record list, the print button.
    ConsultLinkFields base;
    base.form = form;
    base.sample = sample;
    base.sampleName = request->GetParameterText("samplename");
    base.variable = ParameterInteger(*request, "variable");
    // A part that is off gives an empty link. The command bar takes its links in another order
    // than the option characters: parts 1, 2, 0, then 3.
    auto link = [&](std::size_t part, const ConsultLinkFields& fields) {
        return ConsultPartOn(options, part) ? ConsultLink(Links(), answerForm, fields) : std::string();
    };
    ConsultLinkFields withOptions = base;
    withOptions.options = options;
    ConsultLinkFields strata = withOptions;
    strata.sample.clear();
    ConsultLinkFields printed = base;
    // One '0' for each of the parts 0 to 4, so the printed page shows neither the links nor the
    // record's own address.
    printed.options = "00000";
    std::string head = WriteCommandBar(link(1, strata), link(2, withOptions), link(0, withOptions), link(3, printed),
                                       std::string(), CurrentStratum(), record, base.variable,
                                       ParameterInteger(*request, "maxrecordlist"));
    // The record's own address, labelled with its key, for a reader to keep.
    const Question* key = document.database->FindQuestionBySystemKind(SystemKindKey);
    if (ConsultPartOn(options, 4) && !modify && key != nullptr)
    {
        // Built from fresh fields rather than from base, so the kept address holds the form and
        // the key but not the sample, variable or options of this visit.
        ConsultLinkFields own;
        own.form = form;
        own.key = ToStdString(key->GetValueText(record, -1));
        head += WriteHtml([&](HTMLOutputStream& html) {
            html.WriteTagWithAttributes(
                "a",
                FromStdString("href=\"" + EscapeLink(StudyURL(study->GetFile()) + ConsultLink(Links(), answerForm, own))
                              + "\""),
                false);
            html.WriteText(FromStdString(own.key));
            html.WriteTag("/a", true);
        });
    }
    return head;
}

std::string Server::ConsultPage()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Sheet* sheet = FindFormSheet(*document, sheetParameter);
    if (sheet == nullptr)
        return {};
    const std::string name = FormSheetName(*document, *sheet);
    const std::optional<StudySheet> described = study->FindQuerySheet(name);
    // Points into described, which must therefore stay alive until WrapPage has run.
    const StudySheet* wrapped = described ? &*described : nullptr;
    if (wrapped != nullptr)
        LoadSheetTemplate(*wrapped);
    // Made before the sample is selected, so the returns below, the message pages included, all
    // undo the selection.
    ConsultSampleGuard sampleGuard(*study);
    if (!study->SelectSample(sample))
        (void)study->SelectSample(std::string());

    // Addresses count records from 1, the code from 0. A key in the request takes precedence over
    // this number and over any move.
    int record = ParameterInteger(*request, "record") - 1;
    if (!context.key.empty())
        record = study->FindRecordByKey(context.key);
    else
    {
        // The navigation bar's links carry the move as "change".
        const int move = request->HasParameter("change") ? ParameterInteger(*request, "change")
                                                          : ParameterInteger(*request, "move");
        // With record=5 and change=1 the search starts at index 5 and goes forward; with record=1
        // and change=-1 it starts at 0, held there by max, and goes back. When it finds nothing,
        // the first active record is shown instead.
        const int moved = document->FindActiveObservation(std::max(record + move, 0), move < 0 ? -1 : 1);
        record = moved >= 0 ? moved : document->FindActiveObservation(0, 1);
    }
    // Catches a key that no record holds as well as a sample without active records.
    if (!document->database->IsValidRecord(record))
        return WriteMessagePage(ConsultNoRecord, 459);
    const bool modify = ParameterInteger(*request, "modify") != 0;
    const bool hasKey = document->database->FindQuestionBySystemKind(SystemKindKey) != nullptr;
    if (modify && !hasKey)
        return WriteMessagePage(ConsultNoKey, 457);

    const std::string options = request->GetParameterText("options");
    std::string head;
    if (ParameterInteger(*request, "print") != 0)
        head += "<script type=\"text/javascript\">\r\n\tparent.print();\r\n</script>\r\n";
    head += ConsultHead(*document, name, options, record, modify && hasKey);
    if (modify)
    {
        FormPageState state;
        state.reference = NewPostReference(*document);
        std::string scripts;
        const std::string body = WriteFormPage(*sheet, record, 0, state, scripts);
        return WrapPage(wrapped, head + body, answerForm, scripts, StyleSheetLinks(wrapped, context.css));
    }
    SheetPagesRequest pages;
    pages.sheet = name;
    pages.targetFile = NewStudyWorkFile("htm");
    pages.record = record;
    SheetPages written;
    const std::string body = WriteSheetHTML(*study, pages, written);
    return WrapPage(wrapped, head + body, answerForm, std::string(), StyleSheetLinks(wrapped, context.css));
}
