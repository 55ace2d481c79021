#pragma once

#include "core/io/File.h"

#include <cstdint>
#include <span>

// The frame size of a Flash movie, read from the header of its bytes ("FWS"
// plain, "CWS" compressed): the frame rectangle in twips, in pixels. Nothing
// of the movie is run. False when the header is cut or damaged.
bool ReadFlashMovieSize(std::span<const std::uint8_t> bytes, int& width, int& height);
bool ReadFlashMovieSize(const File& file, int& width, int& height);
