#pragma once

#include "objects/ObjectServices.h"
#include "objects/drawn/ExternalScripts.h"

class Server;

// What the objects of a generated page ask the study server, read from its
// current query (on the worker of generated pages, as the query is): links
// completed with the connection's parameters, the views' and the study's
// addresses, the parent target of framed pages.
class StudyPageServer : public PageServer
{
public:
    explicit StudyPageServer(Server& server) : server(server) {}

    bool UsesParentTarget() const override;
    String AddConnectionParameters(const String& query, bool viewForm) const override;
    // The results query of the view at that position among the sheets of kinds 0 to 3.
    String ViewAddress(int position) const override;
    String StudyQueryAddress(const ObjectStudy& study) const override;

private:
    Server& server;
};

// The objects' external scripts, called by the study server for the record
// over its outside-link road (http and https only).
class StudyExternalScripts : public ExternalScripts
{
public:
    explicit StudyExternalScripts(Server& server) : server(server) {}

    String Run(const Object& object, int record) const override;

private:
    Server& server;
};
