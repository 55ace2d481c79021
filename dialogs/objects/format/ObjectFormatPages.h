#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/format/FontGroup.h"
#include "ui/controls/SelectColor.h"

// "Affichage" of drawn objects: the border (style 0, width 1, colour 2) on
// owner-drawn lists; the derived pages add their fonts and lines.
class ObjectFormatPage : public ObjectPage
{
public:
    static constexpr int StyleId = 3;
    static constexpr int WidthId = 4;
    static constexpr int ColourId = 5;

    ObjectFormatPage(ObjectProperties& owner, const char* templateName);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // The items of the border style list, and its enable rule.
    virtual void FillStyles();
    virtual void Refresh();
    // Draws the page's own owner-drawn item; false when it is none of them.
    virtual bool DrawOwnItem(const platform::DRAWITEMSTRUCT& item);
    static void FillItems(const Window& page, int combo, int count);

    SelectColor borderColour;
};

// Text boxes and external objects: one font group (face 5, size 6, style 7,
// alignment 8, background 10, text colour 9).
class LegendFormatPage : public ObjectFormatPage
{
public:
    static constexpr int FontBaseId = 6;

    explicit LegendFormatPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    // A page on its own template holding this one's controls.
    LegendFormatPage(ObjectProperties& owner, const char* templateName);
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    FontGroup& GetFont() { return font; }

private:
    FontGroup font;
};

// Titles: the fonts of the part's name and of its description, one shown at
// a time by the "Nom" / "Description" list (remembered for the run).
class TitleFormatPage : public ObjectFormatPage
{
public:
    static constexpr int PartId = 6;
    static constexpr int NameBaseId = 7;
    static constexpr int DescriptionBaseId = 17;

    explicit TitleFormatPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    static int& RememberedPart();

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void ShowPart();

    FontGroup name;
    FontGroup description;
};

// Shapes: the fill, the line (pen style 0, width 1, colour 2) and the
// border shown while the shape is selected (6 to 8).
class ShapeFormatPage : public ObjectFormatPage
{
public:
    static constexpr int FillId = 6;
    static constexpr int AlternativeId = 7;
    static constexpr int AlternativeWidthId = 8;
    static constexpr int AlternativeColourId = 9;
    static constexpr int HintId = 10;

    explicit ShapeFormatPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void FillStyles() override;
    void Refresh() override;
    bool DrawOwnItem(const platform::DRAWITEMSTRUCT& item) override;

private:
    SelectColor fill;
    SelectColor alternativeColour;
};

// Relations: the text font, the text along the line, the line (pen style 5,
// width 6, colour 7) and its arrow heads (8); a hand-chosen colour or width
// turns the sheet's automatic relation colouring or width off on OK.
class RelationFormatPage : public ObjectFormatPage
{
public:
    static constexpr int FontBaseId = 6;
    static constexpr int AlongId = 16;
    static constexpr int PenId = 17;
    static constexpr int LineWidthId = 18;
    static constexpr int LineColourId = 19;
    static constexpr int ArrowId = 20;

    explicit RelationFormatPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void Refresh() override;
    bool DrawOwnItem(const platform::DRAWITEMSTRUCT& item) override;

private:
    FontGroup font;
    SelectColor lineColour;
    int colouring = 0;
    bool widthBySignificance = false;
};
