// The page after a record was saved: the study's after-save action.
#include "web/study/Server.h"

#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "html/HTMLOutputStream.h"
#include "html/UrlCoding.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"
#include "web/study/exports/ValueText.h"
#include "web/study/pages/FormPage.h"

#include <algorithm>

namespace
{

// The actions by their place; any other number is "message".
enum AfterSaveAction : int
{
    // The studies and forms hold these numbers, so an action must keep its value. AfterSaveKind
    // also relies on the first and last names being the ends of the range.
    AfterConfirm = 0, AfterMessage = 1, AfterFile = 2, AfterUrl = 3, AfterForm = 4, AfterScript = 5,
    AfterScriptPost = 6
};

// A number outside 0 to 6 becomes AfterMessage, so 9 shows the message.
int AfterSaveKind(int type) { return type >= AfterConfirm && type <= AfterScriptPost ? type : AfterMessage; }

// Adds query fields to an address with the right joint: "p" and "x=1" give "p?x=1", "p?a=2" gives
// "p?a=2&x=1", and "p?" gives "p?x=1" with no second mark.
std::string AfterSaveJoined(const std::string& url, const std::string& fields)
{
    if (url.empty())
        return fields;
    const std::size_t mark = url.find('?');
    if (mark == std::string::npos)
        return url + "?" + fields;
    const char last = url.back();
    return last == '?' || last == '&' ? url + fields : url + "&" + fields;
}

// The answers recall: every question but the key, its number, label and answer.
void WriteAfterSaveRecall(HTMLOutputStream& html, const Study& document, int record)
{
    // The caller must pass a document that has a database.
    const DBase& survey = *document.database;
    ValueTextStyle style;
    style.translation = document.translation;
    html.WriteTag("p", true);
    html.WriteTagWithAttributes("table", "border=\"1\"", true);
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
    {
        const Question* question = survey.GetQuestion(i);
        // The number shown is the question's place in the survey, so skipping the key leaves a
        // gap: with the key in first place the list starts at 2.
        if (question == nullptr || question->GetSystemKind() == SystemKindKey)
            continue;
        html.WriteTag("tr", false);
        html.WriteTag("td", false);
        html.WriteText(IntegerText(i + 1) + ". " + question->GetLabel(document.translation));
        html.WriteTag("/td", false);
        html.WriteTag("td", false);
        html.WriteText(ExportValueText(*question, record, style));
        html.WriteTag("/td", false);
        html.WriteTag("/tr", true);
    }
    html.WriteTag("/table", true);
}

// What to do after a save: the form's own action when it has one, else the
// action chosen when the study was published.
struct AfterSaveChoice
{
    int action = AfterMessage;
    // Its meaning depends on the action: for AfterConfirm, 1 adds the print button and the answers
    // recall; for AfterForm it selects the form.
    int number = -1;
    // The text of the link under AfterConfirm. Under AfterForm, "html" asks for the full layout
    // and any other text for the image layout.
    std::string linkText;
    // Kept as it was entered; AfterSavePage expands its fields.
    std::string url;
    bool showKey = false;
    String confirmText;
    // Also the fallback page of actions that have no address or form to go to.
    String thanks;
    // A form's own 2 stays 2, while the study's 2 becomes 1; values below the first form become 0.
    int formIndex = 0; // among the study's screen forms
};

AfterSaveChoice ChooseAfterSave(Study& document, Sheet& sheet)
{
    AfterSaveChoice choice;
    // -1 marks a form without an action of its own. The choice is made once for the whole set, so
    // a form's action is not paired with the study's address or number; only empty texts fall back
    // to the study's.
    const bool own = sheet.linkAction != -1;
    choice.action = AfterSaveKind(own ? sheet.linkAction : document.afterSaveType);
    choice.number = own ? sheet.linkParam1 : document.afterSaveParam1;
    choice.linkText = ToStdString(own ? sheet.linkParam2 : document.afterSaveParam2);
    choice.url = ToStdString(own ? sheet.linkURL : document.afterSaveUrl);
    choice.showKey = own ? sheet.linkShowKey : document.showKey != 0;
    // An empty text of the form's stands for the default message, as the study's does.
    choice.confirmText = own && !sheet.linkEditText.IsEmpty() ? sheet.linkEditText : document.confirmText;
    const String ownThanks = own ? GetLanguageText(sheet.linkEditTexts, document.GetSurvey()) : String();
    choice.thanks = !ownThanks.IsEmpty() ? ownThanks : GetLanguageText(document.messages, document.GetSurvey());
    // The form's list counts its forms from 0, the publishing's from 1.
    choice.formIndex = own ? std::max(choice.number, 0) : (choice.number > 0 ? choice.number - 1 : 0);
    return choice;
}

void WriteAfterSaveLink(HTMLOutputStream& html, const std::string& url, const std::string& text)
{
    // The address is escaped here for the attribute, so callers pass it unescaped.
    html.WriteTagWithAttributes("a", FromStdString("href=\"" + EscapeLink(url) + "\""), false);
    html.WriteText(FromStdString(text));
    html.WriteTag("/a", true);
}

} // namespace

// Runs after the record is stored, since keys, answers and fields are read back from it. Cases
// that answer the request themselves return "*"; the others return a wrapped page. A case that
// finds no target breaks out of the switch and ends on the message page.
std::string Server::AfterSavePage(Sheet& sheet, int record)
{
    Study& document = *study->GetStudyDocument();
    const AfterSaveChoice choice = ChooseAfterSave(document, sheet);
    const int action = choice.action;
    const int number = choice.number;
    const std::string& linkText = choice.linkText;
    std::string url = choice.url;
    // An empty address stays empty, because the cases below test for that; session parameters
    // added to it would make it look filled.
    if (!url.empty())
        url = PropagateSessionParameters(Links(), ExpandRequestFields(url, record), false);
    const std::optional<StudySheet> described = study->FindQuerySheet(FormSheetName(document, sheet));
    // Points into described, which must therefore live until the page is wrapped.
    const StudySheet* wrapped = described ? &*described : nullptr;
    switch (action)
    {
    case AfterFile:
    case AfterUrl:
        // Without an address there is nothing to redirect to, so the message is shown.
        if (url.empty())
            break;
        request->Redirect(url);
        return "*";
    case AfterScript:
        // The saved answers travel as query fields added to the address.
        request->Redirect(AfterSaveJoined(url, ToStdString(document.BuildAnswerQuery(record))));
        return "*";
    case AfterScriptPost:
    {
        // The browser posts the form again to the address.
        std::string location;
        // The address becomes a header line, where a line break would end the header early, so
        // those characters are left out.
        for (const char c : url)
            if (c != '\r' && c != '\n' && c != '\0')
                location.push_back(c);
        // Status 307 makes the browser keep the method and body of its request; with 303 it would
        // switch to GET and lose the fields.
        request->WriteStatusLine(307);
        request->WriteHeader("Location", location);
        request->EndHead();
        return "*";
    }
    case AfterForm:
        if (Sheet* form = FindFormSheet(document, std::to_string(choice.formIndex)))
        {
            layout = linkText == "html" ? LayoutFull : LayoutImages;
            // The page must refer to the record just saved, so its key is set before the form is
            // written.
            context.key = ToStdString(document.GetObservationKey(record));
            FormPageState state;
            std::string head;
            // WriteFormPage also receives head, so it must run before WrapPage, which takes both
            // texts.
            const std::string body = WriteFormPage(*form, record, 0, state, head);
            return WrapPage(wrapped, body, answerForm, head, StyleSheetLinks(wrapped, context.css));
        }
        break;
    case AfterConfirm:
    {
        const std::string key = ToStdString(document.GetObservationKey(record));
        const bool hasKey = document.database->FindQuestionBySystemKind(SystemKindKey) != nullptr;
        const std::string body = WriteHtml([&](HTMLOutputStream& html) {
            html.WriteTagWithAttributes("h1", "align=\"center\"", false);
            html.WriteText(document.GetTitle());
            html.WriteTag("/h1", true);
            html.WriteTag("p", true);
            html.WriteTag("h3", false);
            html.WriteText(choice.confirmText);
            html.WriteTag("/h3", true);
            // The number and the link need a key question in the survey as well as the setting;
            // without a key the modify link would name no record.
            if (hasKey && choice.showKey)
            {
                // The literal is cut after the second \xE9 because a hexadecimal escape takes in
                // every hexadecimal digit that follows, and the "e" of "enregistr" is one.
                html.WriteText(FromStdString("Votre observation a \xE9t\xE9 enregistr\xE9" "e sous le n\xB0 " + key + ". "));
                WriteAfterSaveLink(html, StudyURL(study->GetFile()) + "query=modify&key=" + UrlEncode(key),
                                   "Modifier");
            }
            html.WriteTag("form", true);
            html.WriteTag("table", false);
            html.WriteTag("tr", false);
            if (number == 1)
            {
                html.WriteTag("td", false);
                html.WriteButton(String(), "Imprimer", "javaScript:window.print()", "class=\"button_action\"");
                html.WriteTag("/td", false);
            }
            html.WriteTag("td", false);
            html.WriteButton(String(), "Quitter", "javaScript:window.close()", "class=\"button_action\"");
            html.WriteTag("/td", false);
            html.WriteTag("/tr", false);
            html.WriteTag("/table", true);
            html.WriteTag("/form", true);
            // The recall comes after the closed form, under the same condition as the print
            // button, so the printed page holds the answers.
            if (number == 1)
                WriteAfterSaveRecall(html, document, record);
            // Without a link text the address itself is shown.
            if (!url.empty())
                WriteAfterSaveLink(html, url, linkText.empty() ? url : linkText);
        });
        return WrapPage(wrapped, body, answerForm, std::string(), StyleSheetLinks(wrapped, context.css));
    }
    // AfterMessage arrives here, and with it the unknown numbers that AfterSaveKind has turned
    // into it.
    default:
        break;
    }
    // "message", and what has nothing to go to.
    const std::string message = ExpandRequestFields(ToStdString(choice.thanks), record);
    return WrapPage(wrapped, message, answerForm, std::string(), StyleSheetLinks(wrapped, context.css));
}
