#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Sheet;
class Study;

// "Dupliquer la vue": the copy's name (proposed by the view) and whether the
// copy becomes the active sheet, remembered for the run.
class SheetCopyDialog : public Dialog
{
public:
    explicit SheetCopyDialog(const String& proposedName);

    const String& GetName() const { return name; }
    bool ActivatesCopy() const { return RememberedActivation(); }
    static bool& RememberedActivation();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    String name;
};

// "Gestionnaire de vues" / "Gestionnaire de formulaires": shows, hides,
// deletes, renames, re-files and reorders the study's views (kinds 0 to 3)
// or forms (4 and 5) on working lists that only OK applies.
class SheetsDialog : public Dialog
{
public:
    SheetsDialog(Study& study, bool forms);

    // The working lists, in the dialog's order.
    const std::vector<Sheet*>& GetWorkingSheets() const { return sheets; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void FillLines(int select);
    void OnLineChosen();
    void UpdateButtons();
    void OnNameTyped();
    void OnKindChosen();
    void OnTick(bool ticked);
    void OnDelete();
    void OnMove(int step);
    int SelectedLine() const;
    int KindOfChoice(int choice) const { return forms ? choice + 4 : choice; }

    Study& study;
    bool forms;
    std::vector<Sheet*> sheets;
    std::vector<int> kinds;
    std::vector<String> names;
    std::vector<bool> ticks;
};

// "Importer une vue" / "Importer un formulaire": copies the ticked views or
// forms of another study into the current one. Without any of the family
// in the source, it says so and ends as cancelled.
class SheetsImportDialog : public Dialog
{
public:
    SheetsImportDialog(Study& source, Study& target, bool forms);

    // Copies one sheet of another study into the target: a new sheet with its
    // settings and objects, a new identifier and a name unique in its kind,
    // opened and current. Null when the target has no sheet list.
    static Sheet* ImportSheet(Study& target, Sheet& source);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    Study& source;
    Study& target;
    bool forms;
    std::vector<Sheet*> offered;
};
