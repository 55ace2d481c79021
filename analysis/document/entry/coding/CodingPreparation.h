#pragma once

// The preparation of a coding: continue in an existing variable or create a
// new one (closed of n themes, numeric or code), which becomes the target of
// the coding panel.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* CodingPrepTemplate = "IDD_300_DECPREP";

// 1 confirmed (the target is set), 0 cancelled or the new variable refused.
int PrepareCoding(SurveyDocument& doc);

} // namespace quorin
