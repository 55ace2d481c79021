#pragma once

#include "core/text/String.h"

class Object;

// What a data-entry form does for the click action of a shape, text box,
// outside object or media object; the form dialog implements it.
class FormClickTarget
{
public:
    virtual ~FormClickTarget() = default;
    virtual void PlayMedia(Object& object) = 0;                       // 0 on a media object
    virtual void Finish() = 0;                                         // 1
    virtual void Cancel() = 0;                                         // 2
    virtual void PrintRecord() = 0;                                    // 3
    virtual void MoveToRecord(int code, const String& keyQuestion, Object& object) = 0; // 4
    virtual void PreviousPage() = 0;                                   // 5
    virtual void NextPage() = 0;                                       // 6
    // 7, with a valid 0-based page: the dialog checks before it shows it.
    virtual void GoToPage(int page) = 0;
    virtual void SwitchSheet(const String& name) = 0;                  // 8
    virtual void ToggleAnswer(Object& object) = 0;                     // 9
    virtual void RunEntryLibrary(const String& library, const String& parameters) = 0; // 13
};

// Carries out the object's click action on a form of pageCount pages:
// "Aller à la page" outside the pages, actions 10 and 11 (the object opens
// its file or link itself), 12 and unknown codes do nothing here, and
// "Autre action" only runs with a library named.
void RunFormClickAction(Object& object, int pageCount, FormClickTarget& target);
