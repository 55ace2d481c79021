// Texts of the page writers.
#include "sheets/writers/PageWriterTexts.h"

#include "core/Service.h"
#include "objects/drawn/DrawnTexts.h"
#include "sheets/Sheet.h"
#include "sheets/writers/WebFormRequest.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "ui/texts/Translation.h"

String PageWriterText(const Sheet& sheet, int id, const char* french)
{
    const String text = DrawnText(id, french);
    const Study* study = sheet.GetStudy();
    // The translation works on the text the string table gave, not on the French text passed in.
    if (study && study->translation)
        return study->translation->Translate(text);
    return text;
}

String DefaultAppletArchive() { return "TalvekApplet.jar"; }

String DefaultHttpSeparator() { return "<table><tr><td height=\"1\"></td></tr></table>"; }

String FormDirectionAttributes()
{
    // Without settings the interface is the default left-to-right one.
    const StudySettings* settings = Service<StudySettings>::Find();
    const String code = settings ? settings->GetCurrentLanguageCode() : String();
    // Arabic and Hebrew are the two languages that turn a form right to left; others add nothing.
    // The leading space lets the result follow a tag name or another attribute directly.
    if (code.Compare("AR", false) == 0 || code.Compare("HE", false) == 0)
        return " dir=\"RTL\" lang=\"" + code.ToUpper() + "\"";
    return String();
}
