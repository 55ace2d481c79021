// The identification form of the entry page, for studies that identify
// their respondents before a new record.
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "html/HTMLOutputStream.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"

// An empty message is the plain first request for the identifier. The sheet named in the request
// serves only to find the page's wrapping, and the form is written even when there is none.
std::string Server::WriteInputIdentification(const std::string& message)
{
    Study& document = *study->GetStudyDocument();
    const std::optional<StudySheet> described = study->FindQuerySheet(sheetParameter);
    const StudySheet* wrapped = described ? &*described : nullptr;
    // The typed identifier and password are asked again, never carried.
    const std::string hidden = WriteHiddenParameters(Links(), *request, {{"keyid", nullptr}, {"pwd", nullptr}});
    // The study's own form, when it has one, is given the message here. The message is therefore
    // written separately below only if this comes back empty, or it would appear twice.
    const std::string ownForm = study->WriteIdentificationForm(1, message, "keyid");
    // Without a named question or a loaded database there is no label to show, and a fixed text
    // takes its place.
    const Question* identifier =
        document.identifierVariable.IsEmpty() || !document.database
            ? nullptr
            : document.database->FindQuestion(document.identifierVariable);
    // The directory checks a password with the identifier.
    const bool withPassword = document.identifierSource == 2;
    // The address carries no query of its own; the request's other parameters travel in the hidden
    // fields inside the form.
    const std::string action = StudyURL(study->GetFile());
    const std::string form = WriteHtml([&](HTMLOutputStream& html) {
        if (!message.empty() && ownForm.empty())
        {
            html.WriteText(FromStdString(message));
            html.WriteTag("br/", true);
        }
        html.WriteTagWithAttributes("form", FromStdString("method=\"post\" name=\"quorin\" action=\"" + action + "\""),
                                    true);
        html.WriteRaw(FromStdString(hidden));
        if (!ownForm.empty())
            html.WriteRaw(FromStdString(ownForm));
        else
        {
            html.WriteText(identifier != nullptr ? identifier->GetLabel(document.translation)
                                                 : String("Identificateur de saisie :"));
            html.WriteTag("br/", true);
            // The box starts empty even after a refusal. Its name must stay the "keyid" also
            // passed to the study's own form.
            html.WriteTextInput("keyid", String(), 0, 0, false, String());
            // FormPagesNewRecord reads the password under this name.
            if (withPassword)
                html.WritePasswordInput("pwd", String(), 0, 0, String());
            html.WriteTag("p", true);
            html.WriteSubmit(String(), "Valider", String(), "class=\"button_navigation\"");
        }
        html.WriteTag("/form", true);
    });
    return WrapPage(wrapped, form, answerForm, std::string(), StyleSheetLinks(wrapped, context.css));
}
