#pragma once

#include "core/io/File.h"
#include "core/text/Strings.h"

#include <vector>

class DBase;
class PropSheet;
class Setup;

// The first import wizard: the kind of source ("Associer une base de
// données": a data file, web data or an ODBC data source), the kind of web
// source and its page (a site to explore, a file of links, a page search, a
// survey to download) and a text file's format. The pages press Finish once
// the source is complete; Choose then stores it in the database (data
// source and source options) and empties the survey file.
class ImportSourceWizard
{
public:
    virtual ~ImportSourceWizard() = default;
    // True when a data source was chosen; a cancel leaves none. folder is
    // where the file questions open and becomes the chosen file's folder.
    bool Choose(DBase& database, File& folder);

protected:
    // The modal run of the assembled wizard (tests drive it).
    virtual int RunWizard(PropSheet& wizard);
};

// The choices the pages remember for this run (initial values: a data file,
// a site exploration, depth 5, all the words, 100 pages).
struct ImportSourceChoices
{
    int sourceKind = 0;
    int webKind = 0;
    int depth = 5;
    int searchMode = 0;
    int searchLimit = 100;
};
ImportSourceChoices& GetImportSourceChoices();

// What the web import keeps in the program's settings file: the recent
// addresses ("URL1" ..., newest first) and the search engine asked
// ("MoteurRecherche" of "MiseAuPoint"). The program installs
// SetupImportWebSettings as Service<ImportWebSettings> with the study
// dialogs; tests install a double.
class ImportWebSettings
{
public:
    virtual ~ImportWebSettings() = default;
    virtual std::vector<String> GetRecentUrls() const = 0;
    virtual void SetRecentUrls(const std::vector<String>& urls) = 0;
    // "http://host[:port]".
    virtual String GetSearchEngine() const = 0;
};

// The values of the loaded settings, written back with them at exit.
class SetupImportWebSettings : public ImportWebSettings
{
public:
    explicit SetupImportWebSettings(Setup& setup) : setup(setup) {}
    std::vector<String> GetRecentUrls() const override;
    void SetRecentUrls(const std::vector<String>& urls) override;
    String GetSearchEngine() const override;

private:
    Setup& setup;
};

// The recent addresses, newest first.
Strings GetRecentImportUrls();
// Puts an address at the front of the recent addresses (once, at most four).
void AddRecentImportUrl(const String& url);

// Asks again for the login of a survey source whose options kept the user
// name only (the password is never stored): the survey page alone, its
// address and user name filled in. False when cancelled, the source unchanged.
bool AskNetSurveyLogin(DBase& database);

// An address without the user and password it may hold ("ftp://u:p@host/x"
// gives "ftp://host/x", user "u" and password "p").
String SplitImportUrlLogin(const String& url, String& user, String& password);

// A page or an Internet shortcut picked among the favourites: a ".url"
// file gives its [InternetShortcut] URL (at most 255 characters), any other
// file its path; empty when nothing was picked.
String ChooseFavourite();

// The address of an Internet shortcut file, empty when it has none.
String ReadInternetShortcut(const File& file);
