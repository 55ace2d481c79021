#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <span>

// The window that hosts a Flash player. There is no player on this system:
// Create fails and makes no window, so its users show no animation; the movie
// calls then do nothing.
class Flash
{
public:
    Flash() = default;
    ~Flash();
    Flash(const Flash&) = delete;
    Flash& operator=(const Flash&) = delete;

    // False, with no window: there is no player to host.
    bool Create(const platform::Rect& rectangle, platform::HWND parent, int controlId);
    void Destroy();
    void SetMovie(const String& path);
    void Play();
    void Stop();
    void SetVariables(const String& variables);

    platform::HWND GetSafeHwnd() const { return hwnd; }
    // Times the movie was started, for the callers' rules.
    int GetPlayCount() const { return plays; }

private:
    platform::HWND hwnd = nullptr;
    int plays = 0;
};

// The version and frame size (pixels) of a movie file; false when the file
// cannot be opened or its signature is neither "FWS" nor "CWS".
bool ReadMovieHeader(const String& path, int& version, int& width, int& height);
// The same reading on a movie's first bytes in memory; frameWhole tells
// whether they held the whole frame rectangle, with fields of at least one bit.
bool ReadMovieHeader(std::span<const std::uint8_t> bytes, int& version, int& width, int& height, bool& frameWhole);
