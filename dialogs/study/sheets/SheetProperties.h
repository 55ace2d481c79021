#pragma once

class PropSheet;
class Sheet;
class SheetList;

// The property sheet of one sheet, without an Apply button: "Propriétés de
// la vue" (name, size and computation pages) or, for a printed or screen
// form, "Propriétés du formulaire" (the form's use, size, entry, constraints
// and Internet pages). Each shown page applies its values on OK; Cancel
// changes nothing. The caller keeps the page index between runs.
class SheetProperties
{
public:
    // The list is the study's sheets (null from the style pages: no sub-folder).
    SheetProperties(SheetList* list, Sheet& sheet, int page);
    virtual ~SheetProperties() = default;

    // The modal run; gives IDOK or IDCANCEL.
    int Run();
    // The page that was active when the window closed.
    int GetActivePage() const { return activePage; }
    static int PageCount(const Sheet& sheet);

protected:
    // The modal run of the assembled sheet (tests drive it).
    virtual int RunSheet(PropSheet& propertySheet);

private:
    SheetList* list;
    Sheet& sheet;
    int activePage;
};
