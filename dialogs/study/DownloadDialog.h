#pragma once

#include "platform/gdi/GdiObjects.h"
#include "ui/window/DialogBases.h"

class Setup;
class Study;

// "Importer": the answers of the study collected elsewhere (the online
// service, another survey server, or an answers file of the entry
// programs), handed to the document to complete or replace its answers.
class DownloadDialog : public Dialog
{
public:
    enum Source
    {
        SourceOnline = 0,
        SourceServer = 1,
        SourceFile = 2,
    };

    DownloadDialog(Setup& setup, Study& study, bool replaceAllowed);

    // The source shown first, for the rest of the run.
    static int& RememberedSource();
    // The address of the study on a server: base, login's folder, online
    // name as folder and file, then the download query after the head every
    // study request carries (its language first).
    static String MakeServerAddress(const String& base, const String& login, const String& password,
                                    const String& onlineName, bool xml, const String& studyId,
                                    const String& language);
    // "http://host[:port]": the plain scheme added to a bare host, the port
    // left out when it is the scheme's default.
    static String MakeServerBase(const String& host, int port);

    // Answers files kept with the study.
    static constexpr int KeptFiles = 4;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // The document's download of the answers (tests record it).
    virtual void Download(const String& address, bool replace);

private:
    void ApplySource();
    int GetSource() const;
    void ChooseFile();
    void KeepFile(const String& path);
    bool UsesXmlForm() const;

    Setup& setup;
    Study& study;
    bool replaceAllowed;
    platform::FontHandle sourcesFont;
};
