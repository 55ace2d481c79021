#pragma once

// The real talvek program run as the study server of a copy of the sample
// study, and the sample's respondents as a browser drives them: the entry
// page, then each page posted back with "1" for every control and the
// respondent's mark in the open question.

#include "tests/web/ServerTestSupport.h"

#include <string>
#include <vector>
#include <sys/types.h>

// The thank-you text of the sample study's last page.
extern const char* const SampleThanks;

// The request's reply, read until the server closes the connection, at most
// `seconds` of silence; empty when nothing could be sent.
std::string SampleExchange(int port, const std::string& request, int seconds);
// The body of a 200 reply, else empty.
std::string SampleReplyBody(const std::string& reply);
// The value of a hidden field of a page, empty when it has none.
std::string SampleHidden(const std::string& html, const std::string& name);
// One respondent through the sample form's three pages: true when the last
// reply thanked. Each reply may keep the server silent `seconds` at most.
bool SampleRespondent(int port, const std::string& mark, int seconds);

// Starts the real talvek as the study server of `site` (its root, settings
// and temporary folder there; standard error to its "stderr.txt"), with the
// environment's extra entries: the process, -1 when it could not start.
pid_t SpawnTalvekServer(const SiteTree& site, const std::vector<std::string>& extraEnvironment = {});

class SampleStudyServer
{
public:
    // The server's tree below `parent` (the temporary folder when empty).
    explicit SampleStudyServer(const std::string& parent = {});
    ~SampleStudyServer();
    SampleStudyServer(const SampleStudyServer&) = delete;
    SampleStudyServer& operator=(const SampleStudyServer&) = delete;

    // A fresh copy of the sample study, without the answers of a former run.
    void CopySampleStudy() const;
    // Starts the server and waits until it answers (or ends, or `seconds`
    // pass); false when it does not answer. The sanitizers' options of this
    // process go to the server too.
    bool Start(int seconds);
    // Whether the server process is still running.
    bool Running();
    // How the server ended, once it did: "exit N" or "signal N" ("" while
    // it runs).
    std::string Ending() const { return ending; }
    // SIGTERM, and the exit status once it ended (128 + the signal of a
    // death, -1 when it did not end within `seconds`).
    int Stop(int seconds);
    void Kill();
    // The observations table, as the study's manager would read it.
    std::string ObservationsTable(int seconds) const;
    // The server's process while it runs, else -1.
    pid_t Pid() const { return pid; }
    // What the server wrote on its standard error.
    std::string Errors() const { return site.Read("stderr.txt"); }

    SiteTree site;
    int port = 0;

private:
    bool Reap(bool wait);

    pid_t pid = -1;
    int status = 0;
    std::string ending;
};
