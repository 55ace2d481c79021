#pragma once

#include "platform/win/WinTypes.h"

#include <vector>

// The post-coding window of "Décrire des images" (IDD_151_RECODEIMAGE): the
// observation's picture, the category boxes of the coding variable, and the
// moves from observation to observation that store each one left.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// The rectangle of each of count boxes laid out in the category area:
// rows of BoxRowHeight, in as many columns as needed.
inline constexpr int BoxRowHeight = 18;
std::vector<platform::Rect> LayoutCategoryBoxes(int count, const platform::Rect& area);
// The category (from 1) under a point of the area, 0 none.
int CategoryBoxAt(const std::vector<platform::Rect>& boxes, int x, int y);

// The next selected observation from `from` (wrapping around); `from` with
// the alert when there is none.
int NextCodingObservation(SurveyDocument& doc, int from, bool forward);

// Runs the window on ImageCoding()'s variables.
int RunImagePostCoding(SurveyDocument& doc);

// What the window shows now (for the tests): its observation, the image
// view and the category area.
struct PostCodingView
{
    platform::HWND window = nullptr;
    platform::HWND image = nullptr;
    platform::HWND boxes = nullptr;
    int observation = 0;
};
const PostCodingView& CurrentPostCoding();

} // namespace tools

} // namespace quorin
