// The web form around its body: the form element, its hidden fields with
// the answers of the questions not shown, and the command bar.
#include "sheets/Sheet.h"

#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "objects/drawn/DrawnTexts.h"
#include "sheets/writers/AnswerFields.h"
#include "sheets/writers/PageServices.h"
#include "sheets/writers/PageWriterTexts.h"
#include "sheets/writers/PageWritingPass.h"
#include "sheets/writers/WebFormRequest.h"
#include "study/Study.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"
#include "html/UrlCoding.h"

#include <string>

using namespace pagewriter;

namespace
{
// The answered questions the written pages do not show, as "v" fields: the
// page-by-page protocol keeps earlier answers only there.
String AnswerFields(const Survey* survey, int observation, const Questions& shown)
{
    String fields;
    // The first callback tells which questions the pages show, the second writes a field for an
    // answer. Questions 3 and 7 answered with a and x give v3=a&v7=x.
    ForEachAnswerField(
        survey, observation, [&](const Question& question) { return shown.IndexOf(&question) >= 0; },
        [&](int number, const String& value) {
            if (!fields.IsEmpty())
                fields.AppendChar('&');
            fields.AppendChar('v');
            fields.AppendString(IntegerText(number));
            fields.AppendChar('=');
            // Encoding keeps an ampersand or equals sign inside an answer from being read as a
            // field boundary. The length is passed along, so the value is not cut at a zero byte.
            const std::string encoded =
                UrlEncode(std::string_view(value.GetText(), static_cast<std::size_t>(value.GetLength())));
            fields.AppendBytes(encoded.data(), static_cast<int>(encoded.size()));
        });
    return fields;
}

// Where the command bar goes and what its buttons say. At most one of top and bottom is set, since
// they depend on different toolbar values; commandBar means a script draws the bar in place of the
// buttons.
struct WebFormBar
{
    bool top = false;
    bool bottom = false;
    bool commandBar = false;
    String previous;
    String next;
    String send;
};
} // namespace

namespace
{
// Writes the bar as a table of one row: back button, progress, timer, and next or send button.
// With toolbar 2 only the timer cell remains. A negative request.page means the whole sheet is
// shown, which leaves out the back button, the progress and the next button.
void WriteWebFormButtons(Sheet& sheet, HTMLOutputStream& html, const WebFormRequest& request, const WebFormBar& bar,
                         bool showsQuestions)
{
    if (bar.bottom)
        html.WriteRule("style=\"margin-top:10px\"");
    html.WriteTagWithAttributes("table", "border=\"0\" style=\"margin-left:auto;margin-right:auto\"", true);
    html.WriteTag("tr", true);
    const int page = request.page;
    if (sheet.toolbar != 2)
    {
        html.WriteTag("td", false);
        // The value -1 makes OnValidate return before its checks, so a respondent can go back from
        // a page with incomplete answers.
        if (page > 0 && !sheet.noGoingBack)
            html.WriteSubmit(String(), bar.previous, "document.quorin.nextpage.value='-1'",
                             "class=\"button_navigation\"");
        html.WriteTag("/td", true);
        html.WriteTag("td", false);
        if (sheet.pageCount > 1 && page >= 0)
        {
            if (sheet.progress == 1)
                WritePageCounter(html, page, sheet.pageCount);
            else if (sheet.progress == 2)
                sheet.WriteProgressBar(html, page);
        }
        html.WriteTag("/td", true);
    }
    html.WriteTag("td", false);
    sheet.WriteTimer(html, request.elapsedSeconds, request.timeLimit);
    html.WriteTag("/td", true);
    if (sheet.toolbar != 2)
    {
        html.WriteTag("td", false);
        // On a sheet of three pages, pages 0 and 1 get the next button, and page 2 or a form with
        // the whole sheet gets the send button. Next sets nextpage to 0, while send leaves it
        // empty; both go through the checks in OnValidate.
        if (page >= 0 && page < sheet.pageCount - 1)
            html.WriteSubmit(String(), bar.next, "document.quorin.nextpage.value='0'", "class=\"button_navigation\"");
        else if (sheet.pageCount > 0 || showsQuestions)
            html.WriteSubmit(String(), bar.send, String(), "class=\"button_navigation\"");
        html.WriteTag("/td", true);
    }
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
    if (bar.top)
        html.WriteTag("hr/", true);
}

// Writes the hidden fields the form sends back. The page number goes out counted from one. The
// elapsed time is widened before it is multiplied, because an int would overflow from 24856
// seconds on, in just under seven hours.
void WriteWebFormFields(Sheet& sheet, HTMLOutputStream& html, const WebFormRequest& request, const String& commandBar,
                        const WebFormBar& bar)
{
    if (request.page >= 0)
    {
        html.WriteHiddenInput("page", IntegerText(request.page + 1));
        if (!request.pages.IsEmpty())
            html.WriteHiddenInput("pages", request.pages);
    }
    // Must exist although it starts empty: the navigation buttons assign to it and OnValidate
    // reads it.
    html.WriteHiddenInput("nextpage", String());
    html.WriteHiddenInput("basicID", String());
    html.WriteHiddenInput("dirty", request.dirty ? String("1") : String());
    // The elapsed time goes out in the unit its reader expects (days times 86400 per second).
    if (request.elapsedSeconds >= 0)
        html.WriteHiddenInput("elapsedtime", IntegerText(static_cast<long long>(request.elapsedSeconds) * 86400));
    // These texts are sent only when they are set, unlike the fields written outright below, which
    // go out even when empty.
    const std::pair<const char*, const String*> optional[] = {{"title", &request.title},
                                                              {"linkurl", &request.linkURL},
                                                              {"linktext", &request.linkText},
                                                              {"msg1", &request.message1},
                                                              {"msg2", &request.message2}};
    for (const auto& [name, value] : optional)
        if (!value->IsEmpty())
            html.WriteHiddenInput(name, *value);
    html.WriteHiddenInput("_constraint", request.constraint);
    html.WriteHiddenInput("_onexit", DrawnText(33352, "Attention, les données ne seront pas sauvegardées."));
    if (!commandBar.IsEmpty())
    {
        html.WriteHiddenInput("commandbar", commandBar);
        // The captions travel as one text in the fixed order previous, next, send, separated by
        // semicolons.
        html.WriteHiddenInput("commandtexts", bar.previous + ";" + bar.next + ";" + bar.send);
    }
    html.WriteHiddenInput("nbpages", IntegerText(sheet.pageCount));
}
} // namespace

// Returns the form element and hands the scripts for the page head back through headScripts. The
// body is produced first and put in place later, because writing it determines which scripts,
// hidden answers and container height the rest needs.
String Sheet::WriteWebForm(const WebFormRequest& request, String& headScripts, Strings& files)
{
    PageWritingPass writing(*this);
    Recalculate(false);
    // The parameters of the address become hidden fields. With save?a=1 the form posts to save and
    // a=1 stays in query, where the answers are joined to it.
    const int mark = request.action.FindChar('?');
    const String action = mark < 0 ? request.action : request.action.Left(mark);
    String query = mark < 0 ? String() : request.action.MidToEnd(mark + 1);
    WebFormBar bar;
    bar.top = !request.hideToolbar && toolbar == 0;
    // With toolbar 2 the bar holds only the timer, so it is left out when there is no time to
    // show.
    bar.bottom = !request.hideToolbar &&
                 (toolbar == 1 || (toolbar == 2 && showElapsedTime && request.elapsedSeconds >= 0));
    const bool exact = UsesPositionedLayout(request.flow, request.positioned);
    WebFormScripts scripts;
    int bottom = 0;
    // A bar at the top pushes the objects down by its height. This call also fills scripts.shown
    // and sets needsActiveContent and needsCalendar, so the scripts and the answer fields can only
    // be made after it.
    const String body = WriteWebFormBody(request, bar.top ? BarHeight : 0, scripts, files, bottom);
    headScripts = WritePageScripts(scripts.change, scripts.validation, needsActiveContent, needsCalendar);
    const String answers = AnswerFields(survey, request.observation, scripts.shown);
    if (!answers.IsEmpty())
        query += (query.IsEmpty() ? "" : "&") + answers;
    bar.previous = PageWriterText(*this, 33473, "Précédent");
    bar.next = PageWriterText(*this, 33502, "Suivant");
    bar.send = request.sendText;
    if (study && study->translation)
        bar.send = study->translation->Translate(bar.send);
    FormSkinTexts skin;
    // The bar of the request comes first, then that of the form skin. If neither has one, the
    // ordinary buttons are written.
    const String commandBar = !request.commandBar.IsEmpty() ? request.commandBar
                              : GetFormSkin(skin)           ? skin.commandBar
                                                            : String();
    bar.commandBar = !commandBar.IsEmpty();

    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    // The name is fixed, as the buttons and the page scripts reach the form through
    // document.quorin. A false result from OnValidate stops the submission.
    html.WriteTagWithAttributes("form",
                                String("method=\"post\" name=\"quorin\" action=\"%s\" onSubmit=\"return OnValidate()\"%s")
                                    .Format2(EscapeHtmlAttribute(action), FormDirectionAttributes()),
                                true);
    // On a sheet of three pages, page 1 asks for the next page, and page 2 or a form with the
    // whole sheet asks to save.
    const bool lastPage = request.page < 0 || request.page >= pageCount - 1;
    html.WriteRaw(GetPageServices().WriteRequestFields(
        query, {{"query", lastPage ? String("save") : String("page")},
                {"cs", survey ? survey->GetRecordFingerprint(true, true) : String()}}));
    WriteWebFormFields(*this, html, request, commandBar, bar);
    platform::Rect container = GetFullPageRect(0);
    // The whole sheet reaches to the end of its last page, a single page only to its lowest
    // object. The maximum keeps the page index at zero for a sheet without pages.
    container.bottom = request.page < 0 ? GetFullPageRect(std::max(pageCount - 1, 0)).bottom : bottom;
    if (bar.top || bar.bottom)
        container.bottom += BarHeight;
    // The relative position makes this element the origin for the absolutely positioned objects
    // and the bar inside it.
    if (exact)
    {
        const char* format =
            centreInBrowser
                ? "style=\"position: relative; width: %spx; height: %spx; margin-left: auto; margin-right: auto\"%s"
                : "style=\"position: relative; left: 0px; top: 0px; width: %spx; height: %spx\"%s";
        html.WriteTagWithAttributes(
            "div",
            String(format).Format3(IntegerText(container.Width()), IntegerText(container.Height()),
                                   FormDirectionAttributes().IsEmpty() ? String() : String(" dir=\"RTL\"")),
            true);
    }
    if (!bar.top)
        html.WriteRaw(body);
    if (bar.top || bar.bottom)
    {
        // A lower bar starts where the content ended: with content down to 600, the container was
        // extended to 600 plus BarHeight, and subtracting BarHeight gives 600 again.
        if (exact)
            html.WriteTagWithAttributes(
                "div",
                String("style=\"position: absolute; left: %spx; top: %spx; width: %spx; height: %spx\"")
                    .Format4(IntegerText(container.left), IntegerText(bar.top ? 0 : container.bottom - BarHeight),
                             IntegerText(container.Width()), IntegerText(BarHeight)),
                true);
        if (bar.commandBar)
        {
            // In the flow layout no element is open yet, so the script bar opens its own. The
            // closing test below covers the same cases: positioned layout or script bar.
            if (!exact)
                html.WriteTag("div", true);
            html.WriteTagWithAttributes("script", "type=\"text/javascript\"", true);
            html.WriteRaw("displayCommandBar();\r\n");
            html.WriteTag("/script", true);
        }
        else
            WriteWebFormButtons(*this, html, request, bar, scripts.shown.GetCount() > 0);
        if (exact || bar.commandBar)
            html.WriteTag("/div", true);
    }
    if (bar.top)
        html.WriteRaw(body);
    if (exact)
        html.WriteTag("/div", true);
    if (needsCalendar)
        WritePopupTable(html, "CalendarPopupID", "CalendarTableID");
    html.WriteTag("/form", true);
    return out;
}
