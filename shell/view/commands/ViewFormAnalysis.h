#pragma once

class Sheet;

// "Analyse du formulaire..." of the view (its plain mode, "Fermer" only):
// the form dialogs lie above the shell, so the program installs it as
// Service<ViewFormAnalysis> (required when the command runs).
class ViewFormAnalysis
{
public:
    virtual ~ViewFormAnalysis() = default;
    virtual void Analyse(Sheet& sheet) = 0;
};
