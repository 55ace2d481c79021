#pragma once

#include "core/text/String.h"

class Sheet;
class Study;

// The study dialogs the view's insertion commands open: the insertion
// dialogs (which add their objects to the sheet themselves), the file and
// picture choosers, the automatic-legend dialog, the external-library
// chooser and the tips. Installed by the program as
// Service<ViewInsertDialogs> where those dialogs live; tests install a double.
class ViewInsertDialogs
{
public:
    enum class Insertion
    {
        FlatTables,            // the variables dialog, flat-tables template
        Questions,             // the variables dialog, questions template
        CrossTables,
        MeansAndCorrelations,
        GroupOfQuestions,
        Characteristics,       // mode 0
        CharacteristicsSecond, // mode 1
        OtherGroup,            // the group dialog, mode 0
        GroupSecond,           // the group dialog, mode 1
        Parts,
    };

    virtual ~ViewInsertDialogs() = default;
    // The modal dialog on the sheet; false when it was cancelled.
    virtual bool RunInsertion(Sheet& sheet, Insertion which) = 0;
    // A picture file (empty: none chosen); the title is empty for the default one.
    virtual String AskImageFile(const String& title) = 0;
    // The study's pickers of the insert commands, each giving the file in the
    // form the study stores it (a file from outside its folders offered to
    // be copied beside it); empty when none is chosen. A picture through the
    // picture dialog ("Sélectionner une illustration") or the open dialog; a
    // shape from the graphic-shape chooser; a media file of a kind: 0 video,
    // sound or animation, 1 sound, 2 video, 3 animation.
    virtual String ChoosePicture(const Study* study, bool fromPictureDialog) = 0;
    virtual String ChooseShape(const Study* study) = 0;
    virtual String ChooseMedia(const Study* study, int kind) = 0;
    // The automatic-legend dialog; false when cancelled.
    virtual bool AskAutomaticText(Sheet& sheet, String& text, bool& inHeader) = 0;
    // An external-object library from the modules folder; empty when none.
    virtual String ChooseExternLibrary() = 0;
    // The tips dialog on one topic of the tips file.
    virtual void ShowTip(const String& topic) = 0;
};
