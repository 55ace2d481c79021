#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"
#include "survey/Question.h"

// What the server asks of a web form page (Sheet::WriteWebForm).
struct WebFormRequest
{
    String prefix;         // put into the names of the picture files
    int observation = -1;  // -1 for a new one
    int page = -1;         // from 0, -1 for all pages
    bool flow = false;
    bool positioned = false;
    bool images = false;   // cards and other objects not drawn as pictures
    String pages;          // the "pages" field
    bool clientConditions = false; // hidden objects shown and hidden in the browser
    bool hideToolbar = false;
    bool dirty = false;
    String commandBar;
    String constraint;
    int elapsedSeconds = -1; // -1 when the sheet shows no elapsed time
    int timeLimit = 0;
    String action;         // the post's address, possibly with a query
    String title;
    String sendText;
    String message1;
    String message2;
    String linkURL;
    String linkText;
};

// What the web form body hands to the form around it.
struct WebFormScripts
{
    String change;      // lines of the change script
    String validation;  // lines of the validation script
    Questions shown;    // the questions the written input objects show
};

// The texts of a form skin that the web form uses.
struct FormSkinTexts
{
    String commandBar; // a command bar definition for the page's scripts
    String htmlCode;   // HTML put into the page's head
};

// The default of "Applet" of "Fichiers".
String DefaultAppletArchive();

// The program's settings that the page writers read, with the skins. Looked
// up with Find: a program without them writes with the defaults below.
class PageWriterSettings
{
public:
    virtual ~PageWriterSettings() = default;
    // "SéparateurHTTP" of "MiseAuPoint".
    virtual String GetHttpSeparator() const = 0;
    // The skin of that name in the settings' list or loaded from its file; false when none.
    virtual bool FindFormSkin(const String& name, FormSkinTexts& skin) const = 0;
    // "Applet" of "Fichiers": the applet's archive.
    virtual String GetAppletArchive() const { return DefaultAppletArchive(); }
};

// The default of "SéparateurHTTP".
String DefaultHttpSeparator();
// " dir=\"RTL\" lang=\"AR\"" (or "HE") for a right-to-left interface language, else empty.
String FormDirectionAttributes();
