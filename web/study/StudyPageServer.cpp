/*
 * Answers what generated pages ask about links and addresses. Each call reads the Server's present
 * state through the reference, so the same object follows whichever query is current. Where
 * server.study is null, the framed target is refused, the query is returned unchanged and the
 * study's address is built from its name.
 */
#include "web/study/StudyPageServer.h"

#include "core/text/StdString.h"
#include "objects/Object.h"
#include "web/study/QueryLinks.h"
#include "web/study/QueryTable.h"
#include "web/study/ServedStudy.h"
#include "web/study/Server.h"
#include "web/study/StudyFiles.h"

#include <string>

bool StudyPageServer::UsesParentTarget() const { return server.study != nullptr && server.InFramedTablePage(); }

String StudyPageServer::AddConnectionParameters(const String& query, bool viewForm) const
{
    // Between queries there is no connection to carry.
    if (server.study == nullptr)
        return query;
    ConnectionForm form;
    form.view = viewForm;
    form.answerForm = server.answerForm;
    form.layout = server.layout;
    form.frames = server.frames;
    // The leading :: picks the free function; without it the name would find this two-argument
    // method.
    return FromStdString(::AddConnectionParameters(server.Links(), ToStdString(query), form));
}

String StudyPageServer::ViewAddress(int position) const
{
    return FromStdString("query=" + std::string(QueryName(QueryResults)) + "&view=" + std::to_string(position));
}

String StudyPageServer::StudyQueryAddress(const ObjectStudy& study) const
{
    if (server.study != nullptr)
        return FromStdString(StudyURL(server.study->GetFile()));
    return study.GetName() + ".hyp?";
}

String StudyExternalScripts::Run(const Object& object, int record) const
{
    return FromStdString(server.RunExternalScript(record, ToStdString(object.script)));
}
