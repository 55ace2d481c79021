#pragma once

#include "ui/window/DialogBases.h"

class Setup;
class Study;

// The pages of the statistics options. With a study they show the
// statistics settings in force and store each value both there and in the
// program-wide defaults ("Seuils", "Calculs"); without one, the defaults only.

// "Seuils" (33154): the TS, S and PS thresholds of the three kinds of relation.
class SetupThresholdsPage : public PropPage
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
class SetupStrictPage : public PropPage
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
class SetupMainItemsPage : public PropPage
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
