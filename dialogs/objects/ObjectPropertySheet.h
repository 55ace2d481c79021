#pragma once

#include "core/text/String.h"
#include "shell/view/ViewObjectProperties.h"

#include <memory>
#include <vector>

class ObjectFieldsPage;
class Sheet;

// The tab captions of the property sheet of an object kind, in page order
// (empty for a kind that has none).
std::vector<const char*> ObjectPageCaptions(unsigned kind);
// The caption of the sheet of that kind ("Propriétés des légendes" ...).
String ObjectSheetTitle(unsigned kind);

// The pages of one kind's sheet over the sheet's objects, and the page it
// opens on: the tab of that caption, else the kind's remembered page.
class ObjectPropertySheet
{
public:
    ObjectPropertySheet(Sheet& sheet, unsigned kind, const String& pageName);
    ~ObjectPropertySheet();

    // The modal run; OK applies every page shown to the objects concerned
    // (the selected objects of the kind, or all of them when none is
    // selected) and marks the study modified when one changed.
    int Run();

    int GetStartPage() const { return startPage; }
    int GetPageCount() const { return static_cast<int>(pages.size()); }
    ObjectFieldsPage& GetPage(int index) const { return *pages[static_cast<size_t>(index)]; }
    bool IsSelectionOnly() const { return selectedOnly; }

    // The page each kind opened on last (kept for the run).
    static int& RememberedPage(unsigned kind);

protected:
    // The modal run of the assembled sheet (tests drive it).
    virtual int RunSheet(class PropSheet& propertySheet);

private:
    Sheet& sheet;
    unsigned kind;
    bool selectedOnly = false;
    int startPage = 0;
    std::vector<std::unique_ptr<ObjectFieldsPage>> pages;
};

// The launchers of the view's property commands.
class StudyObjectProperties : public ViewObjectProperties
{
public:
    bool Open(Sheet& sheet, unsigned kind, const String& page) override;
};
