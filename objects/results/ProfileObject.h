#pragma once

#include "objects/drawn/TextBox.h"
#include "study/profiles/Profile.h"

class Samples;

// A text-box object that carries a profile of its own and a mode saying how
// it combines with the sheet's filters: the base of the result cards and of
// the external object. It chooses the samples the object computes on,
// describes its filter and follows renamed questions and categories.
class ProfileObject : public LegendObject
{
public:
    // Modes of profileMode.
    enum : int
    {
        CombineWithSheet = 0,
        OwnProfileOnly = 1,
        WholeSample = 2,
    };

    ProfileObject(ObjectSheet* sheet, unsigned kind);
    ~ProfileObject() override;
    void GatherTexts(std::vector<Strings>& lists) const override;
    bool ApplyTexts(const std::vector<Strings>& lists) override;

    Variant GetProperty(int number) const override;
    // An empty value changes nothing here nor in the bases.
    void SetProperty(int number, const Variant& value) override;
    void RenameQuestion(Question& question, const String& newName) override;
    void UpdateCategoryLabels(Question& question, const Strings& labels) override;

    // "" when the profile is inactive; else its description, with "Indéfini"
    // (mode 0) or "Absolu" (other modes) when it has neither name nor condition.
    virtual String DescribeProfile() const;
    // Appends the profiles of the object: its own when it is active.
    virtual void CollectProfiles(std::vector<const Profile*>& profiles) const;
    // The samples the object computes on (Algorithms of the profile modes);
    // the list does not own them.
    virtual void CollectSamples(Samples& samples, bool withSheet) const;

    // Moves the profile to the next (+1) or previous (-1) category of its
    // question, across the closed questions of the survey.
    void StepProfile(int delta);
    // Whether StepProfile has a profile to step: an active one that is a single
    // condition on one closed question.
    bool CanStepProfile() const;

    Profile profile;
    int profileMode = CombineWithSheet;

private:
    // The closed question the profile steps on, its codes in codes; null when
    // the profile has none to step.
    const Question* SteppedQuestion(Array<int>& codes) const;
};
