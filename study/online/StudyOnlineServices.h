#pragma once

#include "core/text/Strings.h"

#include <cstdint>
#include <vector>

// What the study's on-line services call of the layers above them. The
// callers pass the first two in; the third is a service slot (core/Service.h)
// that the import layer installs at start-up.

class DBase;
class Report;
class Sheet;
class Study;

// The calculation of a form's submit button, run on the observation that a
// post filled (the page objects implement it).
class AnswerCalculation
{
public:
    virtual ~AnswerCalculation() = default;
    // True when the calculation changed the observation; message takes what
    // it has to say.
    virtual bool RunCalculation(Study& study, int observation, String& message) = 0;
};

// One finished exchange of the study server.
struct ServerExchange
{
    std::int64_t time = 0;     // seconds since 1970
    std::int64_t duration = 0; // milliseconds
    std::int64_t received = 0; // bytes
    std::int64_t sent = 0;     // bytes
};

// The study server's state that its information page reports.
class ServerInfoSource
{
public:
    virtual ~ServerInfoSource() = default;
    virtual String GetProgramVersion() const = 0;
    // The program file, for its modification time; empty when unknown.
    virtual String GetProgramFile() const = 0;
    // The "Hôte" and "URLComptesASPX" settings of "Serveur".
    virtual String GetHost() const = 0;
    virtual String GetAccountsUrl() const = 0;
    // Seconds since 1970.
    virtual std::int64_t GetStartTime() const = 0;
    virtual std::int64_t GetNow() const = 0;
    virtual std::vector<ServerExchange> GetExchanges() const = 0;
    // "FR" when none is set.
    virtual String GetLanguageCode() const = 0;
    // The names of the program's style sheets of one sheet kind.
    virtual Strings GetStyleSheetNames(int /*kind*/) const { return Strings(); }
};

// Fetches a survey (questionnaire, answers and open answers) from an FTP,
// HTTP or file address into local files.
class NetSurveyImporter
{
public:
    virtual ~NetSurveyImporter() = default;
    // The local questionnaire file of the fetched survey; false when it
    // cannot be fetched.
    [[nodiscard]] virtual bool ImportNetSurvey(const String& address, String& questionnaire) = 0;
};

class Sheet;

// What the take-away wizard chose (kinds 3 operator folder, 4 entry program,
// 5 viewing program, 6 handheld entry program).
struct TakeAwayChoice
{
    int kind = 4;
    // The operator page's "Emporter les réponses de l'étude".
    bool withAnswers = false;
    // The operator posts' stage digits ("2" entry, "3" consultation and
    // modification, "5" results, in that order), "Importer" and "Partage des fichiers".
    String stages;
    bool importAllowed = false;
    bool sharedFiles = false;
    // Kind 4: answers returned by e-mail to the address through the server.
    bool mailReturn = false;
    String mailAddress;
    String smtpServer;
    // Kind 6: "ARM", "MIPS", "PPC", "SH3" or "SH4".
    String processor = "ARM";
};

// The program pieces that the take-away uses: the shell's module folder, the
// sheets' parameter text and the wizard's pages. The shell installs it as a
// service slot at start-up.
class TakeAwayServices
{
public:
    virtual ~TakeAwayServices() = default;
    // The file of that name in the program's "Modules" folder.
    virtual String GetModuleFile(const String& name) const = 0;
    // The sheet's "[Params]" text for a single-file program.
    virtual String WriteSheetParams(Sheet& sheet, const String& studyId, const String& mailAddress,
                                    const String& smtpServer) = 0;
    // The wizard's pages; false unless it was finished.
    virtual bool RunWizard(Study& study, Sheet* sheet, TakeAwayChoice& choice) = 0;
    // The destination asked with the proposed path; empty when cancelled.
    virtual String AskDestination(const String& proposed) = 0;
};

// The publication that the publishing wizard set up and that sends the
// study's files to the host (the web publishing layer implements it and
// hands it to Document::PublishCopy).
class PublicationSession
{
public:
    virtual ~PublicationSession() = default;
    virtual bool IsFormMode() const = 0;
    virtual String GetPageName() const = 0;
    // Control variables by switch (0 key, 1 entry date, 2 save date, 3
    // change date, 4 duration, 5 identity): 0 off, 1 asked, 2 present.
    virtual int GetControlSwitch(int which) const = 0;
    // The base address the shortcut pages forward to.
    virtual String GetBaseUrl() const = 0;
    [[nodiscard]] virtual bool Prepare(const String& studyId, const String& structure, int questions, bool xml) = 0;
    // The copy dialog with the observation count and the size of the files
    // the study refers to; false unless confirmed. It sets the answers mode
    // (0 initialise the server's files, 1 keep the server's answers, 2 send
    // the local ones) and whether those files go too.
    [[nodiscard]] virtual bool ShowCopyDialog(int observations, std::int64_t totalBytes) = 0;
    virtual int GetAnswersMode() const = 0;
    virtual bool SendsReferencedFiles() const = 0;
    // Asks the host to close the study it serves (the reply does not count).
    virtual void RequestClose() = 0;
    [[nodiscard]] virtual bool Connect() = 0;
    [[nodiscard]] virtual bool SendQuestionnaire(const String& file, int questions) = 0;
    // A file under the remote name, into the host's scripts folder when asked.
    [[nodiscard]] virtual bool SendFile(const String& local, const String& remoteName, bool scriptsFolder) = 0;
    // The address opened once the study is published (the host's management
    // page, which may carry its password: it is never logged).
    virtual String GetOpenAddress() const = 0;

    // The summary page's line on the destination: its description and, in
    // parentheses, its location; empty when there is nothing to say.
    virtual String GetDestinationText() const { return String(); }
    // The host's management page without any password, for the summary's
    // link; empty when the destination has none (the online service).
    virtual String GetManagementAddress() const { return String(); }
    // The online service's accounts page for the user's own account, for the
    // summary's link: its login in the query, never its password; empty for
    // an own server, the service's test account or a local export.
    virtual String GetServiceAccountAddress() const { return String(); }
    // True when the summary page is opened at the end instead of the host's
    // management page (the online service's test account has none to open).
    virtual bool OpensSummaryPage() const { return false; }

    // The pages step of a local export, which writes the study's pages into
    // its folder itself; a host publication has none (the host writes its
    // pages), hence these defaults.
    virtual bool IsLocalExport() const { return false; }
    // Before the copy: the pages written and kept for SendPages (a report's
    // when one is given, else in form mode a form's, else a view's); false
    // when none could be.
    [[nodiscard]] virtual bool WritePages(Study& /*study*/, Sheet* /*sheet*/, Report* /*report*/) { return true; }
    // After connecting: the folders of a form's pages, then the applet when
    // the presentation is one.
    [[nodiscard]] virtual bool PrepareFolders() { return true; }
    [[nodiscard]] virtual bool SendApplet() { return true; }
    // The pages kept by WritePages and their files, written and sent.
    [[nodiscard]] virtual bool SendPages() { return true; }
};
