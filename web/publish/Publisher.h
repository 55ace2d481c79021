#pragma once

#include "core/io/File.h"
#include "core/text/Strings.h"
#include "web/client/URL.h"
#include "web/publish/UploadFields.h"

#include <set>
#include <string>
#include <vector>

class Setup;
class SettingsStore;
class WaitCopyDialog;

// The options of one publication of a study and the copy or the uploads that
// carry it out, one file at a time. The wizard fills it; the study's publish
// operation prepares it and then calls the uploads in its own order. Every
// upload returns true on success; a failure has been said to the user and
// the caller stops.
class Publisher
{
public:
    // The settings are the program's (publication keys, online account,
    // recent servers) and the file store the section "Serveur" is read from.
    Publisher(bool local, bool forms, Setup& setup, SettingsStore& serverStore);

    // Destination.
    [[nodiscard]] bool PrepareDestination(const String& studyId, const String& localFingerprint, int questionCount,
                                          bool xml);
    [[nodiscard]] bool CreateLocalFolder();
    String GetStudyPath() const;
    URL GetStudyBaseURL() const;
    URL GetStudyURL(bool xml) const;
    URL GetPageURL(const String& page) const;
    String GetDestinationTitle() const;
    // The own server's address: its host ("http://" put in front when it has
    // no scheme) and the port unless it is the scheme's own.
    String GetOwnServerURL() const;
    bool IsOwnServer() const;

    // Uploads.
    [[nodiscard]] bool UploadFile(const File& file, const String& remoteName, const String& subPath,
                                  WaitCopyDialog* waitDialog, const String& where, const String& lang,
                                  const String& id, const String& mail, int nq);
    [[nodiscard]] bool UploadPage(const File& file, WaitCopyDialog* waitDialog);
    [[nodiscard]] bool UploadScriptFile(const File& file, WaitCopyDialog* waitDialog);
    [[nodiscard]] bool UploadStudyFile(const File& file, const String& remoteName, WaitCopyDialog* waitDialog,
                                       const String& lang, const String& id, const String& mail, int nq);
    [[nodiscard]] bool UploadSurveyData(const File& questionnaire, bool hasOpenAnswers, WaitCopyDialog* waitDialog,
                                        const String& lang, const String& id, const String& mail, int nq);
    [[nodiscard]] bool UploadPageWithLinks(const File& page, WaitCopyDialog* waitDialog);
    [[nodiscard]] bool UploadScriptWithLinks(const File& file, WaitCopyDialog* waitDialog);
    [[nodiscard]] bool UploadLinkedFiles(const File& page, WaitCopyDialog* waitDialog);
    [[nodiscard]] bool UploadScripts(const std::vector<File>& files, WaitCopyDialog* waitDialog);
    [[nodiscard]] bool UploadPages(const std::vector<File>& files, const File& baseFolder, WaitCopyDialog* waitDialog);
    [[nodiscard]] bool WriteAndUploadPages(const Strings& texts, const std::vector<File>& files,
                                           WaitCopyDialog* waitDialog);
    [[nodiscard]] bool UploadApplet(WaitCopyDialog* waitDialog);
    [[nodiscard]] bool UploadServerScript(WaitCopyDialog* waitDialog);

    // One upload of the file (field text, NUL, bytes) to the target: the POST
    // form to the target's ".hyp" form, else a PUT to the target itself, over
    // the TLS client when tls is set. True when the server answered 200.
    [[nodiscard]] static bool SendFile(const File& file, const URL& target, const String& fieldText, bool postForm,
                                       bool tls, int& status, String& answer);

    // Fields, in the order of the publication's record.
    bool local = false;
    bool forms = false;
    int presentation = 1;
    bool severalPages = true;
    int controlVariables[6] = {0, 0, 0, 0, 0, 0};
    int answersMode = 0;
    bool sendDictionaries = true;
    String comparison;
    String studyName;
    File copyTo;
    String pageName;
    String scriptPath;
    File homePage;
    URL baseURL;
    bool postForm = false;

    Setup& GetSetup() const { return setup; }
    SettingsStore& GetServerStore() const { return serverStore; }

private:
    // The account of the uploads ([Publication] Utilisateur and MotDePasse,
    // the online account's once the destination is prepared).
    String UploadUser() const;
    String UploadPassword() const;
    bool HostIsHttps() const;
    bool CopyLocally(const File& file, const File& target, WaitCopyDialog* waitDialog);
    bool UploadDataCopy(const File& source, const String& extension, bool study, WaitCopyDialog* waitDialog,
                        const String& lang, const String& id, const String& mail, int nq);

    Setup& setup;
    SettingsStore& serverStore;
    // Pages already sent (or being scanned) in this publication, so that a
    // cycle of links sends each once.
    std::set<std::string> pagesSent;
};

// The text of the differences between two record fingerprints; empty when
// they have the same structure.
String CompareFingerprints(const String& fingerprint1, const String& fingerprint2);

// The linked file that the attribute text names with that extension, in the
// page's folder: the name ends at "." ext followed by '"' or ')' and begins
// after the nearest '"', '(' or '/' before it. Empty when none.
File FindLinkedFile(const String& attributeText, const char* extension, const File& pageFolder);
