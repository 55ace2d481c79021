#pragma once

#include "core/io/File.h"
#include "study/online/StudyOnlineServices.h"

#include <mutex>
#include <vector>

// Fetches a survey installed on a distant server: its questionnaire and,
// beside it, its answers and open answers, into three files of this run's
// temporary folder sharing one name (".que", ".rep", ".ouv"). The address
// is an FTP (anonymous), HTTP or HTTPS address, or a local path ("file:" or
// no scheme); any other scheme fetches nothing.
class NetSurveyFetch : public NetSurveyImporter
{
public:
    NetSurveyFetch() = default;
    NetSurveyFetch(const NetSurveyFetch&) = delete;
    NetSurveyFetch& operator=(const NetSurveyFetch&) = delete;
    // The files of the last fetch are deleted.
    ~NetSurveyFetch() override;

    // False when the questionnaire cannot be fetched; missing answers or open
    // answers are no failure. The files of the previous fetch, which its
    // caller has read by now, are deleted first.
    [[nodiscard]] bool ImportNetSurvey(const String& address, String& questionnaire) override;
    // The same with an FTP login (an empty user logs in anonymously); error
    // gets the FTP client's reason when the questionnaire cannot come.
    [[nodiscard]] bool ImportNetSurvey(const String& address, const String& user, const String& password,
                                       String& questionnaire, String& error);
    void DeleteFetchedFiles();

private:
    std::mutex lock; // guards fetched
    std::vector<File> fetched;
};

// The address of the survey's files without extension: the scheme, host and
// port, "/" and the path without its extension; a local path without its
// extension.
String NetSurveyRemoteBase(const String& address);

// The name a survey fetched from the address is saved under: the last
// non-empty part of the address's path without its extension (and, past a
// host, without query or anchor), else the host.
String NetSurveyName(const String& address);

// Installs the fetch as the study's NetSurveyImporter (a static instance).
void InstallNetSurveyImporter();
