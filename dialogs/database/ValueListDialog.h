#pragma once

#include "core/io/File.h"
#include "dialogs/database/DatabaseListControls.h"
#include "ui/window/DialogBases.h"

#include <memory>

class Object;
class Samples;
class Sheet;
class Study;
class Survey;

// "Texte de la liste structurée" (32803): the survey's question names and
// the definition with its line breaks; OK writes the definition back.
class DBaseListEditDialog : public Dialog
{
public:
    DBaseListEditDialog(Survey* survey, String& definition, bool numbered);

    // One line per question, "name : [name]", then a line of 80 minus signs.
    static String CompleteRecord(const Survey& survey);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void InsertChosenName();

    Survey* survey;
    String& definition;
    bool numbered;
};

// "Liste structurée" (32802): a structured list of the survey's values for
// the observations of a sheet's objects or profiles, written to the dialog's
// own temporary file and shown by the program's viewer; the page menu (12)
// saves, prints, copies it or opens it in the desktop's browser.
class DBaseListDialog : public Dialog
{
public:
    // object: the object whose samples and questions are listed, or null for the sheet's.
    DBaseListDialog(Study& study, Sheet& sheet, Object* object, bool numbered);
    ~DBaseListDialog() override;

    const String& GetDefinition() const { return controls->definition; }
    const File& GetPageFile() const { return controls->GetPageFile(); }
    DBaseListControls& GetControls() { return *controls; }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void ShowPageMenu();

    std::unique_ptr<Samples> samples;
    std::unique_ptr<DBaseListControls> controls;
};

// Installs the list as Service<ViewValueList> for the view's command.
void InstallValueListDialog();
