#pragma once

#include "core/io/File.h"
#include "survey/Survey.h"

class Sample;
class Samples;
class Statistics;
class XMLPropertyReader;

// The survey database of a study: a survey that knows where it comes from and
// where it is stored. Opening takes the lock beside the data and reads the
// questionnaire and its answers; saving retries while the user asks to.
class DBase : public Survey
{
public:
    DBase(const File& source, const String& name);
    ~DBase() override;

    const File& GetSource() const { return source; }
    // The method or parameters text that came with the source.
    const String& GetParameters() const { return name; }
    // The source and parameters that a study file names (its XML form holds
    // them after the questionnaire).
    void SetSource(const File& newSource, const String& parameters)
    {
        source = newSource;
        name = parameters;
    }
    void SetDatabaseFile(const File& file) { databaseFile = file; }
    File GetFile() const;
    File BuildDefaultFile() const;
    String GetName() const;
    String GetDisplayName() const;
    bool IsExternalDatabase() const;
    bool IsQuestionnaireFile() const;
    bool IsWebSource(const char* prefix = nullptr) const;
    bool IsNativeDatabase() const;

    // lockMode 0 none, 1 shared, 2 exclusive. True when the survey was read;
    // cancelled is set when the user declined to share the survey.
    [[nodiscard]] bool Open(int lockMode, bool takeOver, bool* cancelled);
    // The questionnaire from the XML study file (the reader on its
    // "questionnaire" start tag), the answers from the plain or (indexed) the
    // indexed answers file. True exactly when a questionnaire with questions
    // was read; a failed open leaves the survey cleared.
    [[nodiscard]] bool OpenXML(XMLPropertyReader& reader, int lockMode, bool takeOver, bool indexed);
    [[nodiscard]] bool ReadAnswers(bool indexed = false);
    // False when the user gave up (or nobody could be asked) after a failure.
    [[nodiscard]] bool Save();
    [[nodiscard]] bool SaveAnswers(const File& file, bool indexed = false);
    // With indexed, the two flags are Survey::WriteIndexedRecord's append and
    // rebuild, else Survey::SaveRecord's append and countFromFile.
    [[nodiscard]] bool SaveRecord(int o, bool append, bool countFromFile, bool indexed = false);
    // Computes again, in order, every question that has a script
    // (DBaseCompute.cpp), through Service<VariableComputation>: the samples
    // (may be null) and the statistics (their weighting) serve the scripts'
    // built-ins, a record is computed when the filter (may be null) accepts
    // it. With progress, a cancellable "Recalculer tout" dialog counts the
    // questions. False when the user stopped it or a question's script failed
    // (that question keeps its answers).
    [[nodiscard]] bool RecomputeVariables(const Samples* samples, Statistics* statistics, Sample* filter,
                                          bool showProgress);

private:
    // Asks before answer files that could not be read are replaced.
    bool MayReplaceUnreadAnswers(const File& file);
    bool RetryWhileAsked(const String& question, bool (DBase::*write)(const File&), const File& file);
    bool WriteAll(const File& file);
    bool WriteAnswersOnly(const File& file);
    bool WriteIndexedAnswersOnly(const File& file);
    void WarnOfDuplicateNames(const File& file);
    // Says that answer files were refused as cut, mixed or damaged.
    void WarnOfRefusedAnswers(const File& file);

    File source;
    String name;
    File databaseFile;
};
