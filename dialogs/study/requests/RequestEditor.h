#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"
#include "platform/win/WinTypes.h"
#include "ui/window/Window.h"

#include <functional>
#include <string>
#include <vector>

class Study;

// The controls of a study server request (action, format, form, view or
// table, and in the extended form the sample, variables, language and any
// further parameters), bound to the items of a host window at an id offset.
// Every change rebuilds the request text; a text read back sets the
// controls. Parameters it does not know survive through the "&&" item.
class RequestEditor
{
public:
    // Item offsets from the host's base id.
    enum Item : int
    {
        ActionLabel = 3, ActionList = 4,
        FormatLabel = 5, ResultsFormatList = 6, OtherFormatList = 7,
        ModifyCheck = 8,
        FormLabel = 9, FormList = 10,
        ViewLabel = 11, ViewList = 12,
        TableLabel = 13, TableList = 14,
        SampleLabel = 15, SampleList = 16,
        ProfileLabel = 17, ProfileEdit = 18,
        VariableLabel = 19, VariableList = 20,
        VariablesLabel = 21, VariablesEdit = 22,
        PagesList = 23,
        ListLabel = 24, ListList = 25,
        NavigationCheck = 26,
        KeyLabel = 27, KeyEdit = 28,
        ExtraLabel = 29, ExtraEdit = 30,
        LanguageLabel = 31, LanguageList = 32,
    };

    // Called with the new text after each change the user makes.
    using Changed = std::function<void(const String&)>;

    explicit RequestEditor(Study* study);

    // The language of a request with no language chosen: the interface's
    // current one, else the settings' first, else "FR".
    static String DefaultLanguage();

    // Fills the lists and selects their first entries; checks "Navigation".
    void Fill(const Window& host, int offset, bool extended);
    // The request text of the controls; with reread the controls then show it.
    String Build(bool reread);
    // Sets the controls from a request text.
    void Read(const String& text);
    // The host's command: true when it was one of the editor's items.
    bool OnCommand(platform::UINT id, platform::UINT code, const Changed& changed);

    // The language codes parallel to the language list.
    const Strings& GetLanguageCodes() const { return languageCodes; }

private:
    int Id(int item) const { return offset + item; }
    int Selection(int item) const { return host.GetComboSelection(Id(item)); }
    void Show(int item, bool show) const { host.ShowItem(Id(item), show); }
    int Count(int item) const;
    void FillList(int item, const Strings& texts) const;
    void PrepareChoice(int item);

    Study* study;
    Window host;
    int offset = 0;
    bool extended = false;
    bool reading = false;
    Strings languageCodes;
    // The server's list of the parameters its links carry encoded (cc).
    std::vector<std::string> hiddenParameters;
};
