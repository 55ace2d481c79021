#pragma once

// The inside of a Region, for the drawing layer's own .cpp files.
#include "platform/gdi/Region.h"

struct _cairo_region;

namespace platform {

struct Region::Impl {
    _cairo_region* region; // owned
    Impl();
    Impl(const Impl& other);
    Impl& operator=(const Impl&) = delete;
    ~Impl();
};

} // namespace platform
