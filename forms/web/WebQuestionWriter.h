#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <vector>

class HTMLOutputStream;
class InputChecks;
class InputCheck;
class InputItem;
class InputObject;
class InputSlider;
class Media;
class Question;

// One call of InputObject::WriteWebQuestion: the arguments and the texts
// built once for the call (names, style attributes, handlers). The script
// lines collect in `script` and go to the page's script at the end.
class WebQuestionWriter
{
public:
    WebQuestionWriter(InputObject& object, HTMLOutputStream& output, int record, bool positioned,
                      Question& question, InputItem& control, bool inTable, int onlyElement,
                      const String& objectId, const String& imageBase, int& imageCounter, Strings& usedFiles);

    // Writes the controls; gives the check lines.
    String Write();

private:
    void WriteChoice();
    void WriteOpenField();
    String CalendarHandler() const;
    void WriteGrid(InputChecks& checks);
    void WriteCategory(InputChecks& checks, int c, int g, int placed, const String& exclusiveList);
    void WriteOrderedMain(const InputCheck& check, int k, const String& rank, const String& caption,
                          int checkCount, const String& exclusiveList);
    void WriteCategoryCaption(const String& caption, int k);
    void WritePicturePart(const InputCheck& check, int c, int k, const String& rank, bool chosen, bool boxed,
                          int checkCount, const String& exclusiveList);
    void WriteSlider(InputSlider& slider);
    void WritePositionedSlider(InputSlider& slider, const String& options, const String& middle,
                               const Media* middlePicture, int value);
    void WriteTableSlider(InputSlider& slider, const String& options, const String& middle,
                          const Media* middlePicture, int value);
    void WriteSliderCaptionRow(InputSlider& slider);
    // Exports a picture once into the cache entry; lists a non-empty name and counts it.
    String UseCachedPicture(Strings& cache, int index, Media* picture);
    void ListUsedFile(const String& name);
    bool IsValidRecord() const;
    const char* ExclusiveWord(int category) const;
    const String& RowAttribute() const;

    InputObject& object;
    HTMLOutputStream& output;
    int record;
    bool positioned;
    Question& question;
    InputItem& control;
    bool inTable;
    int onlyElement;
    String objectId;
    String imageBase;
    int& imageCounter;
    Strings& usedFiles;

    String fieldName;
    String reference;
    String answerCss;
    String answerStyle;   // style="..." and a blank
    String changeHandler; // onChange="OnChange()"
    String controlAttributes;
    String rowAttribute;  // style="..." of the categories' text
    String script;
};

// A picture exported for a web page: its written file name, empty when
// there is nothing to draw.
String ExportWebPicture(const InputObject& object, Media& picture, const String& fileBase);

namespace platform
{
struct Rect;
}

// A stretched background picture is drawn into the object's rectangle grown
// by a twentieth of its width left and right and of its height top and bottom.
platform::Rect GetStretchedBackgroundRect(const platform::Rect& rect);
// The picture drawn into a rectangle of that size at an opacity (0 to 1).
String ExportBlendedWebPicture(const InputObject& object, Media& picture, const platform::Rect& target,
                               double opacity, const String& fileBase);
