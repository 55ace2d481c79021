#pragma once

#include "core/text/String.h"

#include <cstdint>
#include <vector>

class InputObject;
class Question;
class Sheet;
class Survey;

// The pictogram sets of the settings, looked up by name (case and accents
// ignored). Installed as Service<PictogramSets> (required when an object
// names a set) by the program's start-up over its settings.
class PictogramSets
{
public:
    virtual ~PictogramSets() = default;
    // The set's images: the five graded ones (its name with "1" to "5" and
    // ".png"), then its image for a category without score; empty when the
    // settings hold no such set.
    virtual std::vector<String> FindPictogramSet(const String& name) const = 0;
};

// The millisecond tick count that seeds random orders in server mode. Tests
// fix it; null puts back the system's.
using FormTickSource = std::uint32_t (*)();
void SetFormTickSource(FormTickSource source);
std::uint32_t GetFormTicks();

// The seed of random orders for an observation: the tick count in server
// mode, else the observation seed (the signed byte sum of the key value taken
// modulo 2^32, or the observation index when there is no key question).
std::uint32_t GetObservationSeed(const Survey* survey, int observation);
std::uint32_t GetFormSeed(const Survey* survey, int observation);

// Set while the web-form writer writes a page body: answers are written
// blank, except those of locked objects.
bool IsWebAnswersBlank();
class ScopedWebAnswersBlank
{
public:
    ScopedWebAnswersBlank();
    ~ScopedWebAnswersBlank();
    ScopedWebAnswersBlank(const ScopedWebAnswersBlank&) = delete;
    ScopedWebAnswersBlank& operator=(const ScopedWebAnswersBlank&) = delete;

private:
    bool previous;
};

// The sheet's random draw: seeded with the observation seed, the question
// objects of the sheet with a draw list, from the last to the first, each
// take at random a question of their list that no other took; the question
// taken for that object, or null.
Question* DrawSheetRandomQuestion(const Sheet& sheet, const InputObject& object, int observation);
