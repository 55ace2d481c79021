#pragma once

#include "core/io/File.h"
#include "core/text/String.h"
#include "platform/win/WinTypes.h"
#include "ui/window/Window.h"

#include <functional>
#include <memory>

class Browser;
class Samples;
class Study;

// The controls of a structured list, shared by the database sheet's page
// "Liste de valeurs" and the dialog "Liste structurée": the saved
// definitions (5), build (6), edit (7), save (8) and remove (9) buttons, the
// sort question (10) and order (11). The list is written to a temporary file
// of its own and shown by the program's viewer over control 3; the desktop's
// browser can open the same file.
class DBaseListControls
{
public:
    static constexpr int Definitions = 5;
    static constexpr int Build = 6;
    static constexpr int Edit = 7;
    static constexpr int Save = 8;
    static constexpr int Remove = 9;
    static constexpr int Sort = 10;
    static constexpr int Order = 11;
    static constexpr int PageArea = 3;
    // The sheet's page: "Ouvrir dans le navigateur".
    static constexpr int OpenOutside = 13;
    static constexpr platform::UINT_PTR EditorTimer = 1;

    // collect gives the samples of the listed observations at each build.
    DBaseListControls(Study& study, bool numbered, std::function<void(Samples&)> collect);
    ~DBaseListControls();
    DBaseListControls(const DBaseListControls&) = delete;
    DBaseListControls& operator=(const DBaseListControls&) = delete;

    // Fills the controls of the host once it is made; opens the editor 100 ms
    // later when the study has no saved definition, else builds a small survey's list.
    void Start(const Window& host);
    // The font the list is written in (none: the viewer's).
    void SetListFont(const String& face, int points)
    {
        fontFace = face;
        fontPoints = points;
    }

    void FillDefinitions();
    void TakeTypedDefinition();
    void TakeChosenDefinition();
    bool RebuildWhenSmall();
    void Rebuild();
    bool BuildPage(String& html);
    void SavePage();
    void CopyPage();
    // Prints the page shown (printer or PDF file, as asked).
    void PrintPage();
    // Hands the page's file to the desktop's browser.
    void OpenPageOutside();
    // The viewer, null until Start made it (or when it could not be made).
    Browser* GetBrowser() const { return browser.get(); }
    void EditDefinition();
    void SaveDefinition();
    void RemoveDefinition();
    // The host's timer message: true when it was the editor's.
    bool OnTimer(platform::UINT_PTR id);

    String definition;
    const File& GetPageFile() const { return page; }

private:
    Study& study;
    bool numbered;
    std::function<void(Samples&)> collect;
    File page;
    Window host;
    std::unique_ptr<Browser> browser;
    String fontFace;
    int fontPoints = 0;
};
