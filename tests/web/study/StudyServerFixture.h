#pragma once

#include "core/Service.h"
#include "tests/web/ServerTestSupport.h"
#include "tests/web/study/StudyDouble.h"
#include "web/study/Server.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// A study server over a fresh site tree with the study "Etudes/etude.hyp",
// opened as a StudyDouble that configure prepares; requests are served on
// the test's thread through an in-memory connection.
class StudyServerTest : public ::testing::Test
{
protected:
    StudyServerTest();

    // The whole reply to the request bytes.
    std::string Serve(const std::string& bytes, const std::string& client = "127.0.0.1");
    // The reply to "GET /<file>?<query>".
    std::string Get(const std::string& query, const std::string& file = "etude.hyp");
    // The Location header of a reply; empty when none.
    static std::string Location(const std::string& reply);
    // The status number of an error redirect; -1 when the reply is none.
    static int RedirectStatus(const std::string& reply);
    static std::string Body(const std::string& reply);
    StudyDouble& Opened(std::size_t i = 0) { return *opener.opened.at(i); }

    SiteTree site;
    FakeClock clock;
    Server server;
    StudyOpenerDouble opener;
    ScopedService<StudyOpener> installed{&opener};
    std::function<void(StudyDouble&)> configure;
    int lastStatus = 0;
};
