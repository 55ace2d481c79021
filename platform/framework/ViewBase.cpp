/*
 * Ties a view to its frame and document: it starts at the size of the frame's client area, offers
 * commands to itself before its document, and has the document drop it on destruction.
 */
#include "platform/framework/ViewBase.h"

#include "platform/framework/DocumentBase.h"
#include "platform/win/Windows.h"

namespace platform {

ViewBase::~ViewBase()
{
    if (document)
        document->RemoveView(this);
}

bool ViewBase::Create(HWND frame, UINT id)
{
    Rect client;
    GetClientRect(frame, &client);
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, client, frame, id);
}

bool ViewBase::RouteCommand(UINT id, CommandState* update)
{
    if (OnCmdMsg(id, update))
        return true;
    return document && document->OnCmdMsg(id, update);
}

} // namespace platform
