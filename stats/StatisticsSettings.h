#pragma once

#include "core/text/String.h"

#include <array>

// The program settings that the statistics copy: separators, the thresholds
// of the section "Seuils" and the values of the section "Calculs". The
// defaults are those shipped; the settings code (or a test) sets its own.
struct StatisticsSettings
{
    StatisticsSettings();

    String wordSeparators;   // "SéparateursMots"
    String answerSeparators; // "SéparateursRéponses"
    bool thousandsSeparator = false; // "SéparateurMilliers"
    // FF, FN, NN current thresholds, then the FF, FN and NN levels 1 to 3.
    std::array<double, 12> thresholds = {5, 5, 0.6, 1, 5, 15, 1, 5, 15, 0.8, 0.6, 0.4};
    int strict = 0;               // "Strict"
    int strictMinimumTotal = 30;  // "CalculsStrictsEffectifMin"
    double strictMaximumPercentage = 20; // "CalculsStrictsPourcentageInf5"
    // "PrincipauxElémentSignificatifs", "PrincipauxElémentsEffectif",
    // "PrincipauxElémentsEcart", "PrincipauxElémentsMax".
    std::array<int, 4> principalElements = {0, 10, 0, 3};
};

// The process-wide values, read when a rules record or a list is reset.
const StatisticsSettings& GetStatisticsSettings();
void SetStatisticsSettings(const StatisticsSettings& settings);
