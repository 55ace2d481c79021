#pragma once

#include "core/text/String.h"

class InputChecks;
class Question;
class Translation;

// The answer checks of one question, as lines of the page's validation
// function (each ended by CR LF). A failed check shows its message through
// the page script's Alert and makes the validation return false. These run
// in the respondent's browser only: the server checks posted answers itself.
class WebAnswerChecks
{
public:
    // reference: "quorin.v<N>"; objectId: the object's id on the page;
    // entryChecks: the sheet's option "Activer les contrôles de saisie".
    WebAnswerChecks(const Question& question, const String& reference, const String& objectId,
                    const Translation* translation, bool entryChecks);

    // The drop-down and list checks: severalInList for a multiple list,
    // severalDropDowns for one drop-down per answer slot, else one control.
    void AddChoiceChecks(bool severalInList, bool severalDropDowns);
    void AddSliderChecks();
    // plain: check boxes or radio buttons (else rank boxes and pictograms);
    // written only for the first row of a question spread over a table.
    void AddGridChecks(const InputChecks& checks, bool plain, int placedChecks, int onlyElement);
    void AddOpenFieldChecks();

    const String& GetScript() const { return script; }

    // A number as a script literal: "." as the decimal point whatever the
    // settings, no exponent for ordinary values.
    static String FormatScriptNumber(double value);

private:
    bool IsMissingAnswerChecked() const;
    void Line(const String& text);
    void Line(const char* text);
    // The tabs, then Alert(...) with the message (or the question's own text).
    void AlertLine(const char* tabs, const String& message);
    String Message(const char* frenchText) const;
    void FailBlock(const String& test, const String& message);
    void AddNumberChecks(const String& value);
    void AddCodeChecks(const String& value);

    const Question& question;
    String reference;
    String objectId;
    const Translation* translation;
    bool entryChecks;
    bool ownAlert;
    String ownAlertText;
    String script;
};
