#pragma once

#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "platform/image/Bitmap.h"

#include <string>
#include <utility>
#include <vector>

// What the program puts on the clipboard since it was last emptied: the
// texts, and the pictures by their size.
class RecordingClipboard : public quorin::ClipboardSession
{
public:
    bool Open() override { return true; }
    bool Empty() override
    {
        texts.clear();
        pictures.clear();
        return true;
    }
    bool PutText(const std::string& text) override
    {
        texts.push_back(text);
        return true;
    }
    bool PutHtml(const std::string&) override { return true; }
    bool PutPicture(const platform::Bitmap& picture) override
    {
        pictures.emplace_back(picture.Width(), picture.Height());
        return true;
    }
    void Close() override {}

    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> pictures;
};
