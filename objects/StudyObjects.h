#pragma once

#include "objects/ObjectServices.h"

class Study;

// What page objects use of their study, read from the study model. The sheet
// that holds the objects keeps one per study and hands it to them.
class StudyObjectServices : public ObjectStudy
{
public:
    // The study is not owned and outlives this.
    explicit StudyObjectServices(Study& study) : study(study) {}

    Survey* GetSurvey() const override;
    const Translation* GetTranslation() const override;
    String GetName() const override;
    String GetTitle() const override;
    String GetDatabaseDisplayName() const override;
    int CountRecords(const Samples* samples) const override;
    bool UsesThousandsGrouping() const override;
    bool UsesStudyGrouping() const override;
    int GetDefaultDecimals() const override;
    int GetStudyDecimals() const override;
    int GetStudyPercentDecimals() const override;
    String FormatNumber(double value) const override;
    String FormatPercent(double value) const override;
    String FormatValue(double value, const Question* question) const override;
    String ResolvePath(const String& storedPath) const override;
    String DescribeSample(bool labels) const override;
    bool HasCurrentProfile() const override;
    void GetActiveSamples(Samples& samples) const override;
    Statistics* GetStatistics() const override;
    void GetThresholds(double chiSquare[4], double anova[4], double correlation[4]) const override;
    Medias* GetMedias() const override;

private:
    Study& study;
};
