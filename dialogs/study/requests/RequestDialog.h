#pragma once

#include "core/text/String.h"
#include "dialogs/study/requests/RequestEditor.h"
#include "ui/window/DialogBases.h"

class Study;

// "Requête": a study server request edited through every control of the
// request editor; after OK the edited text is GetRequest().
class RequestDialog : public Dialog
{
public:
    RequestDialog(const String& request, Study* study);

    const String& GetRequest() const { return request; }
    RequestEditor& GetEditor() { return editor; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void OnOK() override;

private:
    String request;
    String edited;
    RequestEditor editor;
};
