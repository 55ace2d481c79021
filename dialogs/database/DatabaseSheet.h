#pragma once

#include "core/text/String.h"
#include "dialogs/study/start/StudyIconButtons.h"
#include "study/profiles/Profile.h"
#include "ui/grid/GridCtrl.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

class DBaseProperties;
class Samples;
class Setup;
class Study;
class Survey;

// The font of the database lists: a face and a size in points.
struct DatabaseListFont
{
    String face;
    int points = 8;
};

// The rows of every grid of the database sheet are shaded every second row.
constexpr platform::ColorRef DatabaseShadedRow = 0xFEF3ED; // RGB(237, 243, 254)

// A page of the database sheet: a grid on control 3 and the export commands
// of the sheet's page menu.
class DBasePage : public PropPage
{
public:
    // What activating the page does to the sheet's sample controls.
    enum class SampleControls
    {
        Hide,
        Show,
        Keep
    };

    DBasePage(Study& study, int resource);

    virtual void CopyText();
    virtual void SaveText();
    virtual void PrintText();
    // The grid's cells, TAB between the cells of a row, each row ended by CR LF.
    virtual bool GetText(String& text);
    virtual bool HasGrid() const { return true; }
    virtual bool IsInSheet() const { return sheet != nullptr; }
    virtual void Refresh() {}
    virtual SampleControls GetSampleControls() const { return SampleControls::Show; }

    GridCtrl& GetGrid() { return grid; }
    void SetDatabaseSheet(DBaseProperties* owner) { sheet = owner; }
    // The sheet's offset taken when the page was made.
    platform::Size GetOffset() const { return offset; }

    // The cells of a grid in the page text form.
    static String GridText(const GridCtrl& grid);

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    // The samples that select the shown observations: the sheet's, else the study's.
    void CollectSamples(Samples& samples) const;
    // Sets a grid up as the pages' grids are: the list font of the settings,
    // white cells, one fixed row and column (when asked), not editable.
    void PrepareGrid(GridCtrl& grid, bool fixedColumn) const;
    // The settings' font of the database lists (Arial 8 without settings).
    DatabaseListFont GetListFont() const;
    static void ShadeRows(GridCtrl& grid);
    static void FitColumns(GridCtrl& grid, int widest);
    // The question's name as the lists show it.
    String ListedName(const class Question& question) const;
    // Closes the whole sheet (a cancelled computation).
    void CloseSheet();
    // Gives the page's controls the sheet's offset: the grid grows by it, the
    // controls right of the grid move right and those below it move down.
    virtual void ApplyOffset();
    void GrowItem(int id, int dx, int dy);
    void MoveItemBy(int id, int dx, int dy);

    Study& study;
    Survey* survey;
    DBaseProperties* sheet = nullptr;
    GridCtrl grid;
    platform::Size offset{0, 0};
};

// The database sheet: the pages over the study's survey, with a row of
// controls that chooses the shown observations (the study's current profile
// and the sheet's own filter) and the page menu.
class DBaseProperties : public PropSheet
{
public:
    static constexpr int PageMenuButton = 128;
    static constexpr int StrataButton = 129;
    static constexpr int FilterButton = 130;
    static constexpr int ClearFilterButton = 131;
    static constexpr int StatusText = 132;
    // The status is written in blue (0x00BBGGRR).
    static constexpr platform::ColorRef StatusColour = 0xFF0000;
    // The pictures of the row's icon buttons (OK, the page menu, the filter and clearing it).
    static constexpr unsigned CloseIcon = 32950;
    static constexpr unsigned PageMenuIcon = 32937;
    static constexpr unsigned FilterIcon = 33022;
    static constexpr unsigned ClearFilterIcon = 33030;
    // The band above the tabs that holds the row, in dialog units: with the
    // sheet's own margin of 7 the tabs begin 3.5 vertical base units (28) below the top.
    static constexpr int RowBand = 21;

    // setup may be null: the commands that need the settings are then off.
    DBaseProperties(Study& study, Setup* setup, int startPage);

    void AddDatabasePage(DBasePage* page);
    void GetSamples(Samples& list) const;
    void RefreshPages();
    void UpdateStatus(bool show);
    // The status text as written in control 132.
    String MakeStatus() const;

    Study& GetStudy() const { return study; }
    Setup* GetSetup() const { return setup; }
    Profile& GetFilter() { return filter; }
    bool IsFilterActive() const { return filter.active != 0; }
    // The change of the tab control's size by the sheet's placement (over the
    // main view, or maximised with the full-screen option), by which the pages
    // enlarge their grids; (0, 0) while the sheet keeps its own size.
    platform::Size GetOffset() const { return offset; }
    // Shared by the observation and observations pages: categories as numbers.
    bool& CategoriesAsNumbers() { return asNumbers; }
    // The sheet ends as cancelled (a page's computation was stopped).
    void Abandon();
    bool WasAbandoned() const { return abandoned; }

    void ChooseStratum(int entry);
    void SetFilter(const Profile& profile);
    void ClearFilter();
    void RunPageCommand(int command);
    // The picture button of the row of that id (OK, 128, 130, 131), or null.
    const IconButton* FindIconButton(int control) const { return icons.Find(control); }

protected:
    bool OnInitDialog() override;
    bool PreTranslateMessage(platform::MSG& msg) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void PlaceSheet();
    void CreateButtonRow();
    void ShowStrataMenu();
    void EditFilter();
    void ShowPageMenu();
    DBasePage* GetActiveDatabasePage() const;

    Study& study;
    Setup* setup;
    Profile filter;
    bool asNumbers = false;
    bool abandoned = false;
    platform::Size offset{0, 0};
    std::vector<DBasePage*> databasePages;
    StudyIconButtons icons;
};

// The full sheet (variables, observations, observation, structured list,
// summary) opened on a page (1 the observations, 3 the list); editable lets
// the observations be changed. Runs it modally.
void ShowDatabaseSheet(Study& study, int startPage, bool editable, Setup* setup);
// The sheet with the relations page only.
void ShowRelationsSheet(Study& study, Setup* setup);
