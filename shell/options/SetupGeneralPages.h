#pragma once

#include "ui/window/DialogBases.h"

#include <vector>

class Setup;
class Study;

// The pages of the general options. Each fills its controls when it opens
// and stores them when the sheet's OK runs its apply step; Cancel stores
// nothing.

// "Nombres" (33151): decimals of values and percentages, thousands
// separator, decimal character; kept in the settings and in the study.
class SetupNumbersPage : public PropPage
{
public:
    SetupNumbersPage(Setup& setup, Study* study);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    Setup& setup;
    Study* study;
};

// "Texte" (33153): variable numbering, truncation and line-break lengths
// (200 stands for none).
class SetupTextPage : public PropPage
{
public:
    explicit SetupTextPage(Setup& setup);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    void EnableEdits();
    Setup& setup;
};

// "Répertoires" (33148): the user's media folders after the program's five.
class SetupDirectoriesPage : public PropPage
{
public:
    explicit SetupDirectoriesPage(Setup& setup);

    const std::vector<String>& GetFolders() const { return folders; }
    int GetSelectedFolder() const { return selected; }

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    void Fill();
    void OnSelectionChange();
    void OnEditChange();
    void OnAdd();
    void OnRemove();

    Setup& setup;
    std::vector<String> folders;
    int selected = -1;
    bool filling = false;
};

// "Interface" (33149): the full-screen operator module.
class SetupDisplayPage : public PropPage
{
public:
    explicit SetupDisplayPage(Setup& setup);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    Setup& setup;
};
