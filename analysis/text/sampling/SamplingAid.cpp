/*
 * Estimates the margin of error of a percentage observed in a simple random sample at a chosen
 * risk, or the sample size that holds the largest error to a given figure. Each calculation reads
 * the edits, makes the values valid, computes, and writes back the corrected inputs before the
 * result text. SamplingState lives on the stack of RunSamplingAid while the modal dialog runs, and
 * the dialog procedure finds it through the window's user data. A change of mode, risk or input
 * blanks the result, so that a text on show belongs to the inputs beside it.
 */
#include "analysis/text/sampling/SamplingAid.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/settings/Settings.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorin
{

namespace
{

using platform::HWND;

std::string Decimal(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Rounded(double value) { return std::to_string(static_cast<long long>(value + 0.5)); }

// The literal is split after \xE9 because a hex escape takes in every hex digit that follows, and
// the a of "atoires" is one.
const char* RiskSentence = "Ce r\xE9sultat, \xE9tabli au risque de #, est fond\xE9 sur la th\xE9orie des sondages al\xE9" "atoires.";

} // namespace

// A radio outside the three cases takes the z of the 5 % risk; SamplingRiskText falls back the
// same way, so figure and wording agree.
double SamplingZ(int riskRadio)
{
    switch (riskRadio)
    {
    case SamplingRiskFirst: return 3.29; // two-sided 0.1 %: qnorm(0.9995)
    case SamplingRiskFirst + 1: return 2.58;
    case SamplingRiskFirst + 3: return 1.64;
    default: return 1.96;
    }
}

const char* SamplingRiskText(int riskRadio)
{
    switch (riskRadio)
    {
    case SamplingRiskFirst: return "0,1%";
    case SamplingRiskFirst + 1: return "1%";
    case SamplingRiskFirst + 3: return "10%";
    default: return "5%";
    }
}

void NormaliseSamplingInputs(SamplingValues& values, int observations)
{
    // Rounding down before the zero test lets a size such as 0.4 count as none given and take the
    // observation count.
    values.n = std::max(0.0, std::floor(values.n));
    if (values.n == 0)
        values.n = observations;
    // A fraction is scaled first and the range tested afterwards: 0.05 becomes 5, while 0 or a
    // negative stays out of range and falls to 25.
    if (values.e < 1)
        values.e *= 100;
    if (!(values.e > 0 && values.e <= 100))
        values.e = 25;
    values.f = std::trunc(values.f);
    if (!(values.f > 0 && values.f <= 100))
        values.f = 52;
}

void ComputeSampling(SamplingValues& values)
{
    const double z = SamplingZ(values.risk);
    // The largest error, z * 50 / sqrt(n), solved for n; 2500 is 50 * 50, the highest f * (100 -
    // f) can reach. With z 1.96 and e 5 this is 3.8416 * 2500 / 25 = 384.16. It must come before
    // the two errors, which divide by n.
    if (values.sizeMode)
        values.n = z * z * 2500 / (values.e * values.e);
    // For f 52 and n 384.16 the error is 1.96 * sqrt(2496 / 384.16), about 5.0. A survey without
    // observations leaves n at 0, and the errors are then 0 instead of a division by zero.
    values.errorAtF = values.n > 0 ? z * std::sqrt(values.f * (100 - values.f) / values.n) : 0;
    values.errorMax = values.n > 0 ? z * 50 / std::sqrt(values.n) : 0;
}

std::string SamplingResultText(const SamplingValues& v, int decimals)
{
    const std::string low = Decimal(v.f - v.errorAtF, decimals);
    const std::string high = Decimal(v.f + v.errorAtF, decimals);
    const std::string risk = FillPlaceholders(RiskSentence, {SamplingRiskText(v.risk)});
    if (!v.sizeMode)
        return FillPlaceholders("A partir d'une proportion de # % obtenus dans un \xE9" "chantillon de # observations, la "
                                "proportion estim\xE9" "e dans la population est comprise dans la fourchette (ou "
                                "intervalle de confiance) : #% < p < #%.",
                                {Rounded(v.f), Rounded(v.n), low, high}) +
               "\r\n\r\n" +
               FillPlaceholders("L'erreur potentielle est donc de #%. D'une mani\xE8re plus g\xE9n\xE9rale, l'erreur "
                                "maximum (atteinte pour une fr\xE9quence de 50%) sur cet \xE9" "chantillon est de #%, ce "
                                "qui caract\xE9rise sa pr\xE9" "cision.",
                                {Decimal(v.errorAtF, decimals), Decimal(v.errorMax, decimals)}) +
               "\r\n\r\n" + risk;
    return FillPlaceholders("Pour obtenir des r\xE9sultats dont l'erreur maximum est de #%, la taille minimum de "
                            "l'\xE9" "chantillon est de #.",
                            {Decimal(v.e, decimals), Rounded(v.n)}) +
           "\r\n\r\n" +
           FillPlaceholders("Une proportion de # % obtenue sur cet \xE9" "chantillon conduit \xE0 une estimation "
                            "comprise dans la fourchette (ou intervalle de confiance) : #% < p < #%.",
                            {Rounded(v.f), low, high}) +
           "\r\n\r\n" + risk;
}

namespace
{

struct SamplingState
{
    SamplingValues values;
    int observations = 0;
};

int CheckedRisk(HWND dialog)
{
    for (int radio = SamplingRiskFirst; radio <= SamplingRiskFirst + 3; radio++)
        if (IsDlgItemChecked(dialog, radio))
            return radio;
    return SamplingRiskFirst + 2;
}

void ShowMode(HWND dialog, SamplingState& s)
{
    const bool size = s.values.sizeMode;
    for (int id : {SamplingSizeLabel, SamplingSizeUnit, SamplingSizeCaption, SamplingSizeEdit})
        (void)ShowDlgItemIf(dialog, id, !size);
    for (int id : {SamplingErrorLabel, SamplingErrorEdit, SamplingErrorUnit, SamplingErrorCaption})
        (void)ShowDlgItemIf(dialog, id, size);
    SetDlgItemString(dialog, SamplingResult, "");
    // Only the edit that becomes visible is filled, from the stored values, so a size computed in
    // size mode is carried into precision mode.
    if (size)
        SetDlgItemString(dialog, SamplingErrorEdit, Decimal(s.values.e, CurrentSettings().ratioDecimals));
    else
        SetDlgItemString(dialog, SamplingSizeEdit, Rounded(s.values.n));
}

void Compute(HWND dialog, SamplingState& s)
{
    SamplingValues& v = s.values;
    const int decimals = CurrentSettings().ratioDecimals;
    std::string text;
    (void)GetDlgItemString(dialog, SamplingSizeEdit, &text, 32);
    v.n = std::atof(text.c_str());
    (void)GetDlgItemString(dialog, SamplingErrorEdit, &text, 32);
    // std::atof stops at a comma under the C locale, so a French decimal such as 2,5 is turned
    // into 2.5.
    for (char& c : text)
        c = c == ',' ? '.' : c;
    // A blank error edit keeps the stored error, which the opening calculation needs because
    // ShowMode has not filled this edit in precision mode. A blank size or frequency reads as 0
    // and gets its default in NormaliseSamplingInputs.
    if (text.find_first_not_of(' ') != std::string::npos)
        v.e = std::atof(text.c_str());
    (void)GetDlgItemString(dialog, SamplingFrequencyEdit, &text, 32);
    v.f = std::atof(text.c_str());
    NormaliseSamplingInputs(v, s.observations);
    v.risk = CheckedRisk(dialog);
    SetDlgItemString(dialog, SamplingErrorEdit, Decimal(v.e, decimals));
    SetDlgItemString(dialog, SamplingFrequencyEdit, Rounded(v.f));
    ComputeSampling(v);
    SetDlgItemString(dialog, SamplingSizeEdit, Rounded(v.n));
    // The result goes in last, since filling the edits above can raise EN_CHANGE, whose handler
    // blanks it.
    SetDlgItemString(dialog, SamplingResult, SamplingResultText(v, decimals));
}

} // namespace

platform::INT_PTR SamplingAidDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // lParam holds the SamplingState only in WM_INITDIALOG; messages that arrive earlier find a
    // null pointer and are left to the default handling.
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    auto* s = reinterpret_cast<SamplingState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (s == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        (void)CheckDlgItem(dialog, SamplingRiskFirst + 2, 1);
        (void)CheckDlgItem(dialog, SamplingPrecisionMode, 1);
        s->values = SamplingValues{};
        s->values.n = s->observations;
        ShowMode(dialog, *s);
        // The edit must hold its 52 before Compute, which takes its inputs from the edits rather
        // than from the state.
        SetDlgItemString(dialog, SamplingFrequencyEdit, "52");
        Compute(dialog, *s);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    switch (id)
    {
    case SamplingPrecisionMode:
    case SamplingSizeMode:
        (void)CheckDlgItem(dialog, SamplingPrecisionMode, id == SamplingPrecisionMode ? 1 : 0);
        (void)CheckDlgItem(dialog, SamplingSizeMode, id == SamplingSizeMode ? 1 : 0);
        s->values.sizeMode = id == SamplingSizeMode;
        ShowMode(dialog, *s);
        return 1;
    case SamplingCompute: Compute(dialog, *s); return 1;
    case SamplingTransfer:
    {
        char caption[256] = {};
        (void)platform::GetWindowText(dialog, caption, static_cast<int>(sizeof caption));
        (void)TransferEditText(platform::GetDlgItem(dialog, SamplingResult), std::string(caption) + "\r\n\r\n");
        return 1;
    }
    case SamplingSizeEdit:
    case SamplingFrequencyEdit:
    case SamplingErrorEdit:
        if (code == platform::EN_CHANGE)
            SetDlgItemString(dialog, SamplingResult, "");
        return 1;
    case platform::IDOK:
    case platform::IDCANCEL: platform::EndDialog(dialog, id); return 1;
    default:
        if (id >= SamplingRiskFirst && id <= SamplingRiskFirst + 3)
            SetDlgItemString(dialog, SamplingResult, "");
        return 0;
    }
}

void RunSamplingAid(const SurveyDocument& doc)
{
    SamplingState state;
    state.observations = doc.observationCount;
    (void)RunModalDialog(SamplingAidTemplate, SamplingAidDialogProc, reinterpret_cast<platform::LPARAM>(&state));
}

} // namespace quorin
