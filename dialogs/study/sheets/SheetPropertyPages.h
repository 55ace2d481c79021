#pragma once

#include "study/profiles/Profile.h"
#include "ui/controls/SelectColor.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Question;
class Sheet;
class SheetList;

// "Nom": the view's name, its folder (kind 0 to 3) and, when the study's
// sheet list is given, its sub-folder.
class SheetSetupPage : public PropPage
{
public:
    SheetSetupPage(SheetList* list, Sheet& sheet);

    bool OnApply() override;

protected:
    bool OnInitDialog() override;

private:
    void FillSubFolders();

    SheetList* list;
    Sheet& sheet;
};

// "Taille": the page format (paper or screen size, orientation, margins),
// the background and the screen options. It works on a copy of the sheet's
// size until OK.
class SheetSizePage : public PropPage
{
public:
    explicit SheetSizePage(Sheet& sheet);

    bool OnApply() override;
    int GetPaperCode() const { return paper; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

protected:
    bool OnInitDialog() override;

private:
    bool IsScreenList() const;
    void FillSizes();
    void OnSizeChosen();
    void ShowDimensions();
    void OnDimensionTyped();
    void OnOrientation(int chosen);
    void OnBackgroundRule();
    void OnNavigationRule();
    void OnBrowsePicture();

    Sheet& sheet;
    int paper;
    int width;
    int height;
    int orientation;
    SelectColor colourButton;
};

// "Calcul": the sheet's own profile (edited on a copy), its weighting
// question and rounded counts.
class SheetRulesPage : public PropPage
{
public:
    explicit SheetRulesPage(Sheet& sheet);

    bool OnApply() override;
    const Profile& GetProfileCopy() const { return profile; }

protected:
    bool OnInitDialog() override;

private:
    void OnProfileRule();
    void OnWeightingRule();
    void ShowDescription();
    void OnModify();

    Sheet& sheet;
    Profile profile;
    std::vector<Question*> numericQuestions;
};

// The size list entries: paper codes (with their names) and screen codes;
// the last of each list is its custom size (68, 74).
struct SheetSizeEntry
{
    int code;
    const char* name;
};
const std::vector<SheetSizeEntry>& SheetPaperSizes();
const std::vector<SheetSizeEntry>& SheetScreenSizes();
// The width and height of a code in tenths of a millimetre; the custom codes
// keep the given ones.
void GetSheetSizeOfCode(int code, int orientation, int& width, int& height);
