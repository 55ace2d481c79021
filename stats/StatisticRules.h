#pragma once

#include "core/text/String.h"

class Question;

// How one question is counted; copied by value into every statistic.
struct StatisticRules
{
    StatisticRules();

    int ignoreMissing = 1;
    int ignoreNotConcerned = 0;
    int answerRank = 0;
    int scalesAsNumbers = 1;
    int scaleClasses = 0;
    int numbersInClasses = 0;
    int classMode = 0; // 0 values, 1 equal width, 2 deviations, 3 equal weight, 4 limits
    int classCount = 6;
    int sdClassCount = 3;
    int sdClassWidth = 100;
    int quantileCount = 4;
    String classLimits;
    int textMode = 0;
    int ignoreStopWords = 0;
    int textDictionaryMode = 0;
    String textDictionary;
    String wordSeparators;
    String answerSeparators;
    int codeCharacters = 0;
    int useCodeDictionary = 0;
    String codeDictionary;
    int codeDictionaryColumn = 0;
    int groupDates = 0;
    int datePeriod = 1;
    String dateLimits;
    const Question* weightQuestion = nullptr; // not owned
    String items;
    int simplifyFlags = 8; // 1 items, 2 counts, 4 percentages, 8 maximum rows
    int minCount = 0;
    int maxCount = 0;
    double minPercentage = 0;
    double maxPercentage = 0;
    int maxRows = 255;
    String otherLabel;
    int sortMode = 0;

    // 1 without weighting question, 0 when it has no answer in the record.
    double GetWeight(int record) const
    {
        // Inline: counting calls it for every record, mostly with no weighting.
        return weightQuestion ? GetQuestionWeight(record) : 1.0;
    }
    // The weight that the weighting question gives a record (one is set).
    double GetQuestionWeight(int record) const;
    bool IsNumeric(const Question& question) const;
    // Whether two statistics of the question under these rules count the same.
    bool Equals(const StatisticRules& other, const Question* question) const;
    bool UsesDictionaryFile(const String& file, const Question* question) const;
    // Whether to sort, and in which mode.
    bool GetSortMode(const Question* question, int& mode) const;
    // Whether the question is counted in classes under these rules.
    bool CountsInClasses(const Question& question) const;
};

// The kind code of the one-variable statistic of a question under rules.
int GetStatisticKind(const Question& question, const StatisticRules& rules);
