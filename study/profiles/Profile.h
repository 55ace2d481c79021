#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"
#include "study/LanguageTexts.h"

class PropertyInputStream;
class PropertyOutputStream;
class Question;
class Survey;
class Translation;
class XMLPropertyReader;
class XMLPropertyWriter;
struct FilterRecord;

// A named filter on the observations: a name in every language, a condition
// in the script language (empty: none) and an active flag. Owned by its list
// or by the object that holds it. The mode of a result card's profile belongs
// to the card: the readers and writers only carry it (null: none).
class Profile
{
public:
    Profile();
    Profile(const Profile& other);
    Profile& operator=(const Profile& other);
    // A filter stored in the questionnaire.
    Profile(const Survey& survey, const FilterRecord& filter);
    virtual ~Profile();

    void SetName(const String& text);
    String GetDisplayName(const Survey* survey, const Translation* translation) const;
    // The display name, else the readable text of simple conditions (with
    // labels: question and category labels), else the expression, else the
    // default text.
    String Describe(const String& defaultText, const Survey* survey, const Translation* translation,
                    bool labels) const;

    void SetCodeCondition(const Question& question, int code, bool forceIn);
    void SetCodesCondition(const Question& question, const Array<int>& codes);
    void SetIntervalCondition(const Question& question, double lower, double upper, bool lowerIncluded,
                              bool upperIncluded);
    // The closed question of a lone, plain condition with its codes; null otherwise.
    Question* GetQuestionCodes(const Survey& survey, Array<int>& codes) const;
    // The numeric question of a lone, plain "Parmi" of one interval; null otherwise.
    Question* GetQuestionInterval(const Survey& survey, double& lower, double& upper, bool& lowerIncluded,
                                  bool& upperIncluded) const;
    // Renames the variable tokens equal to the question's name (case-sensitive);
    // true when the expression changed.
    bool RenameVariable(const Question& question, const String& newName);
    // Rewrites the condition for new category labels; a profile named after
    // its lone code's old label takes the new one.
    void RelabelCodes(const Survey& survey, Question& question, const Strings& newLabels);

    // False unless at the section or element of that name. An untracked
    // profile reads back active; mode (when given) receives the owner's mode.
    bool ReadProperties(PropertyInputStream& stream, const String& section, int* mode, bool trackActive);
    bool ReadXML(XMLPropertyReader& reader, const String& element, int* mode, bool trackActive);
    // An untracked inactive profile is written only with a mode of 2.
    void WriteProperties(PropertyOutputStream& stream, const String& section, const int* mode,
                         bool trackActive) const;
    void WriteXML(XMLPropertyWriter& writer, const String& element, const int* mode, bool trackActive) const;

    void AddTextsToLists(LanguageTextLists& lists) const;
    bool MatchTextsInLists(const LanguageTextLists& lists);

    int active = 0;
    LanguageTexts names;
    String expression;
};

// A list of profiles that owns them.
class Profiles : public ArrayList<Profile>
{
public:
    Profiles() = default;
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;
    ~Profiles() override;

    // Existing profiles are kept: the caller empties the list first when it must.
    bool ReadProperties(PropertyInputStream& stream, const String& section);
    bool ReadXML(XMLPropertyReader& reader, const String& element);
    // Nothing for an empty list.
    void WriteProperties(PropertyOutputStream& stream, const String& section) const;
    void WriteXML(XMLPropertyWriter& writer, const String& element) const;

    Profile* FindActive() const;
    // Clears the flag of the active one, then sets the given one's.
    void SetActive(Profile* profile);
    // Takes the profile out of the list and deletes it.
    void Delete(Profile* profile);

    void AddTextsToLists(LanguageTextLists& lists) const;
    bool MatchTextsInLists(const LanguageTextLists& lists);

    // The questionnaire's filters become the first profiles, in order.
    void InsertQuestionnaireFilters(const Survey& survey);
    // Replaces the questionnaire's filters by the first 255 profiles (display
    // names only, cut to 255 characters); answers how many were left out.
    [[nodiscard]] int WriteQuestionnaireFilters(Survey& survey) const;
};
