// The applet pages: the applet element and its page frame, the page
// pictures as parameters, the view of one sheet or of a list of sheets, and
// the applet form.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "sheets/writers/AnswerFields.h"
#include "sheets/writers/AppletFormRequest.h"
#include "sheets/writers/AppletPages.h"
#include "sheets/writers/PageServices.h"
#include "sheets/writers/PageWriterTexts.h"
#include "sheets/writers/PageWritingPass.h"
#include "sheets/writers/WebFormRequest.h"
#include "survey/Survey.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"

namespace
{
// The objects' parameters as param tags, their names after a prefix.
class AppletParameterTags : public ParameterSink
{
public:
    // The stream is held by reference and must outlive this sink; the prefix is copied.
    AppletParameterTags(HTMLOutputStream& out, const String& namePrefix) : html(out), prefix(namePrefix) {}
    void Add(const String& name, const String& value) override { html.WriteParam(prefix + name, value); }

private:
    HTMLOutputStream& html;
    String prefix;
};

String AppletArchive()
{
    // A program without these settings names the default archive.
    const PageWriterSettings* settings = Service<PageWriterSettings>::Find();
    return settings ? settings->GetAppletArchive() : DefaultAppletArchive();
}

// Gives null without a roles service, so the form then writes no input parameters.
SheetInput* AppletInput(Object& object)
{
    const SheetObjectRoles* roles = Service<SheetObjectRoles>::Find();
    return roles ? roles->AsInput(object) : nullptr;
}
} // namespace

// For the value 0x336699 the low byte 99 is red, so red first gives "996633" and blue first gives
// "336699".
String AppletColourHex(int colour, bool redFirst)
{
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    static const char digits[] = "0123456789ABCDEF";
    const int parts[3] = {redFirst ? red : blue, green, redFirst ? blue : red};
    String text;
    for (const int part : parts)
    {
        text += digits[(part >> 4) & 0xF];
        text += digits[part & 0xF];
    }
    return text;
}

void Sheet::WriteAppletTag(HTMLOutputStream& html, const String& target, bool loadingMessage, bool printButton)
{
    const platform::Rect content = GetContentRect(0);
    // The applet is taller than the page content: 600 pixels become 616 with toolbar 2 and 624
    // with the other values, 0 included.
    const int height = content.Height() + (toolbar == 2 ? 16 : 24);
    // The archive comes from the settings: escaped as an attribute value.
    html.WriteTagWithAttributes(
        "applet",
        String("code=\"TalvekApplet.class\" width=\"%spx\" height=\"%spx\" archive=\"%s\"%s mayscript")
            .Format4(IntegerText(content.Width()), IntegerText(height), EscapeHtmlAttribute(AppletArchive()),
                     String(" codebase=\"/\"")),
        true);
    html.WriteParam("bkcolor", AppletColourHex(GetBackgroundColour(), true));
    // Toolbar 0 and progress 1 are not written, so a missing parameter stands for those values.
    if (toolbar != 0)
        html.WriteParam("toolbar", IntegerText(toolbar));
    if (progress != 1)
        html.WriteParam("progress", IntegerText(progress));
    if (noGoingBack)
        html.WriteParam("previous", "0");
    if (!target.IsEmpty())
        html.WriteParam("target", target);
    if (loadingMessage)
        html.WriteParam("msg3", PageWriterText(*this, 33364, "Chargement en cours..."));
    if (printButton)
        html.WriteParam("btn1", PageWriterText(*this, 33410, "Imprimer"));
}

// Opens a table, a row and a cell and leaves them open; the result must be followed by
// EndAppletPage, which closes them.
String Sheet::BeginAppletPage(bool printScript) const
{
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    html.WriteTagWithAttributes("table", "width=\"100%\" height=\"100%\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\"",
                                true);
    html.WriteTag("tr", true);
    html.WriteTagWithAttributes("td", "align=\"center\" valign=\"center\"", false);
    html.WriteScriptLink("/AC_RunActiveContent.js");
    if (printScript)
        html.WriteScriptLink("/print.js");
    return out;
}

void Sheet::EndApplet(HTMLOutputStream& html) const
{
    // The message lies inside the applet element, where a browser that cannot run applets shows it
    // instead.
    html.WriteText(PageWriterText(*this, 33529, "Votre navigateur n'est pas configuré pour exécuter cette application java."));
    html.WriteRaw("\r\n");
    html.WriteTag("/applet", true);
}

String Sheet::EndAppletPage() { return "</td>\r\n</tr>\r\n</table>\r\n"; }

void Sheet::WritePagePictureParameters(HTMLOutputStream& html, const String& prefix, int observation, int page,
                                       Strings& files)
{
    // Callers that hold a pass on this sheet can come here because the lock is re-entrant.
    PageWritingPass pass(*this);
    Recalculate(false);
    const SheetPageServices& services = GetPageServices();
    for (int i = 0; i < pageCount; ++i)
    {
        // Each page gets a parameter, and "." marks one without a picture. With three pages and
        // page 1 asked for, page1 and page3 are "." and page2 names the picture.
        String path = ".";
        if (page < 0 || page == i)
        {
            // The random digits keep a picture's name from being guessed out of another one's.
            const String name = File::MakeUniqueName("_") + RandomHexDigits16() + prefix + IntegerText(i + 1);
            path = DrawPageImage(services.MapStudyFile(*this, name), observation, i);
        }
        // Drawing can also give an empty path or "."; such a page is written as "." and adds
        // nothing to the file list.
        const bool written = !path.IsEmpty() && path != ".";
        html.WriteParam("page" + prefix + IntegerText(i + 1), written ? services.GetImageURL(path) : String("."));
        // The list takes the path of the file itself, while the page carries the address made from
        // it.
        if (written)
            files.AddString(path);
    }
}

String Sheet::WriteAppletView(const String& prefix, int observation, Strings& files)
{
    PageWritingPass pass(*this);
    String markup;
    BufferOutputStream buffer(markup);
    HTMLOutputStream html(buffer);
    WriteAppletTag(html, String(), true, true);
    // The pictures go without the prefix, which is put on the objects' parameters only.
    WritePagePictureParameters(html, String(), observation, -1, files);
    AppletParameterTags tags(html, prefix);
    int counter = 0;
    WriteObjectParameters(tags, counter, observation, -1);
    EndApplet(html);
    // Only the applet element goes through the script; the table around it stays ordinary markup.
    return BeginAppletPage(true) + WriteAppletScript(markup) + EndAppletPage();
}

String WriteSheetsAppletViews(const std::vector<Sheet*>& sheets, const String& prefix, int observation,
                              Strings& files)
{
    if (sheets.empty())
        return String();
    // The first sheet stands for the whole list: its size, colour and toolbar settings shape the
    // applet, and its texts are used.
    Sheet& first = *sheets.front();
    // This pass covers the first sheet only. Each sheet takes its own pass when its pictures are
    // written.
    PageWritingPass pass(first);
    String markup;
    BufferOutputStream buffer(markup);
    HTMLOutputStream html(buffer);
    if (prefix.IsEmpty())
    {
        first.WriteAppletTag(html, String(), true, true);
        for (std::size_t n = 0; n < sheets.size(); ++n)
            html.WriteParam("view" + IntegerText(static_cast<int>(n) + 1), sheets[n]->GetName());
    }
    // The sheet's number and an underscore go before the page number: without a prefix, page 3 of
    // the second sheet is "page2_3".
    for (std::size_t n = 0; n < sheets.size(); ++n)
        sheets[n]->WritePagePictureParameters(html, prefix + IntegerText(static_cast<int>(n) + 1) + "_", observation,
                                              -1, files);
    // With a prefix no applet element was opened, so the bare parameters are returned without an
    // end tag or a frame.
    if (!prefix.IsEmpty())
        return markup;
    first.EndApplet(html);
    return first.BeginAppletPage(true) + Sheet::WriteAppletScript(markup) + Sheet::EndAppletPage();
}

void WriteAppletErrorTexts(const Sheet& sheet, const std::function<void(const String&, const String&)>& write)
{
    // The position in this table makes the number in the name, so a new text belongs at the end;
    // put elsewhere it would renumber those after it.
    static const struct
    {
        int id;
        const char* french;
    } errors[] = {{33494, "Saisie obligatoire."},
                  {33408, "Il y a trop de modalités cochées."},
                  {33435, "Le nombre est incorrect."},
                  {33433, "Le nombre doit être un entier."},
                  {33430, "Le nombre doit être dans l'intervalle %s, %s."},
                  {33432, "Le nombre doit être supérieur à %s."},
                  {33431, "Le nombre doit être inférieur à %s."},
                  {33425, "Le caractère '*' est illégal."},
                  {33426, "Le caractère '|' est illégal."},
                  {33427, "Le code doit être de longueur"},
                  {33373, "Date / heure incorrecte."}};
    int n = 1;
    for (const auto& error : errors)
        write("err" + IntegerText(n++), PageWriterText(sheet, error.id, error.french));
}

String Sheet::WriteAppletForm(const AppletFormRequest& request, Strings& files)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    ObjectList fields;
    CollectFormFields(fields);
    // A sheet without form fields is shown as a plain view of all its pages, whatever page was
    // asked for, and the request's other texts are not used.
    if (fields.empty())
        return WriteAppletView(String(), request.observation, files);
    const int page = request.page;
    String markup;
    BufferOutputStream buffer(markup);
    HTMLOutputStream html(buffer);
    WriteAppletTag(html, request.target, false, false);
    html.WriteParam("script", request.action);
    // The table points into the request instead of copying its strings, and the loop below leaves
    // out those that are empty.
    const std::pair<const char*, const String*> optional[] = {{"title", &request.title},
                                                              {"linkurl", &request.linkURL},
                                                              {"linktext", &request.linkText},
                                                              {"msg1", &request.message1},
                                                              {"msg2", &request.message2}};
    for (const auto& [name, value] : optional)
        if (!value->IsEmpty())
            html.WriteParam(name, *value);
    html.WriteParam("msg3", PageWriterText(*this, 33364, "Chargement en cours..."));
    html.WriteParam("msg4", PageWriterText(*this, 33389, "Enregistrement en cours..."));
    if (page >= 0)
        html.WriteParam("msg5", PageWriterText(*this, 33516, "Traitement en cours..."));
    html.WriteParam("btn1", request.sendText);
    WriteAppletErrorTexts(*this, [&](const String& name, const String& text) { html.WriteParam(name, text); });
    if (!request.error.IsEmpty())
        html.WriteParam("error", request.error);
    if (page >= 0)
    {
        // The request counts pages from 0 and the applet's parameter from 1, so page 0 is written
        // as "1". A form with all its pages has neither parameter.
        html.WriteParam("page", IntegerText(page + 1));
        if (!request.pages.IsEmpty())
            html.WriteParam("pages", request.pages);
    }
    // The flags are changed after the pass has saved them, so its destructor puts them back on
    // every return.
    SetOutputRendering(true);
    // Script visibility is on only while the pictures of a form with all its pages are drawn, and
    // it is off again before the objects' parameters are written.
    SetScriptVisibility(page < 0);
    {
        // The inner block ends the applet drawing mode right after the pictures, before any object
        // writes its parameters.
        ScopedAppletDrawing applet;
        WritePagePictureParameters(html, String(), request.observation, page, files);
    }
    SetScriptVisibility(false);
    AppletParameterTags tags(html, String());
    int counter = 0;
    WriteObjectParameters(tags, counter, request.observation, page);
    // This counts all the questions, while the "v" parameters below exist only for answered ones.
    // Without a survey it is 0 and no answers follow.
    html.WriteParam("nvars", IntegerText(survey ? survey->GetQuestionCount() : 0));
    ForEachAnswerField(
        survey, request.observation, [](const Question&) { return false; },
        [&](int number, const String& value) { html.WriteParam("v" + IntegerText(number), value); });
    // The counter lives outside the loop so that one numbering can run through all the fields
    // written.
    int questionCounter = 0;
    // Routing is left to the applet only when it holds every page; a form served page by page
    // passes false.
    const bool routing = enableRouting && page < 0;
    for (Object* object : fields)
    {
        // Fields of other pages are passed over before the input is looked up, so they do not
        // touch the question counter.
        if (page >= 0 && object->pageIndex != page)
            continue;
        if (const SheetInput* input = AppletInput(*object))
        {
            // The left and top come from the field's own page, so that its position can be taken
            // relative to that page's picture.
            const platform::Rect content = GetContentRect(object->pageIndex);
            input->WriteAppletParameters(html, questionCounter, request.observation, object->pageIndex, routing,
                                         content.left, content.top);
        }
    }
    EndApplet(html);
    // The frame leaves out the print script, in keeping with the applet tag above, which was
    // written without a print button.
    return BeginAppletPage(false) + WriteAppletScript(markup) + EndAppletPage();
}
