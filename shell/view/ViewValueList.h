#pragma once

class Object;
class Sheet;
class View;

// "Liste de valeurs...": the structured list of the survey's values for the
// sheet's objects (or one object). The dialog lies above the shell, so the
// program installs it as Service<ViewValueList> (required when the command runs).
class ViewValueList
{
public:
    virtual ~ViewValueList() = default;
    virtual void Show(Sheet& sheet, Object* object) = 0;
};

// The view's command 35029: the list for the view's sheet.
void ShowViewValueList(View& view, int);
