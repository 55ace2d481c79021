#pragma once

#include "platform/gdi/GdiObjects.h"
#include "ui/window/DialogBases.h"

class Setup;
class Study;

// The pages of the statistics options. With a study they show the
// statistics settings in force and store each value both there and in the
// program-wide defaults ("Seuils", "Calculs"); without one, the defaults only.

// A statistics page: its item 3, the title, in bold; its note (0: none) in blue.
class SetupStatisticsPage : public PropPage
{
public:
    SetupStatisticsPage(const char* templateName, int noteId) : PropPage(templateName), noteId(noteId) {}

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    int noteId;
    platform::FontHandle titleFont;
};

// "Seuils" (33154): the TS, S and PS thresholds of the three kinds of relation.
class SetupThresholdsPage : public SetupStatisticsPage
{
public:
    SetupThresholdsPage(Setup& setup, Study* study);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    Setup& setup;
    Study* study;
};

// "Calculs stricts" (33152).
class SetupStrictPage : public SetupStatisticsPage
{
public:
    SetupStrictPage(Setup& setup, Study* study);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    void EnableRules();
    Setup& setup;
    Study* study;
};

// "Principaux éléments" (33150).
class SetupMainItemsPage : public SetupStatisticsPage
{
public:
    SetupMainItemsPage(Setup& setup, Study* study);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    Setup& setup;
    Study* study;
};
