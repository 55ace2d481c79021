#pragma once

#include "ui/draw/GDIHandleFactory.h"

// Reference-counted base of the drawing objects: the first Acquire creates the
// system handle, the Release that brings the use count from 1 to 0 deletes it.
// Every drawing routine acquires, draws and releases around a single call.
class GDIObject
{
public:
    GDIObject() = default;
    GDIObject(const GDIObject&) = delete;
    GDIObject& operator=(const GDIObject&) = delete;
    virtual ~GDIObject();

    // Use count + 1; returns the handle, which the overrides create when null.
    virtual GDIHandle Acquire();
    // Use count - 1; the release of the last user deletes the handle and
    // returns the deletion's result, any other returns 0.
    int Release();
    // Deletes the handle if any, sets the use count to 0.
    void DeleteHandle();

    GDIHandle GetHandle() const { return handle; }
    int GetUseCount() const { return useCount; }

protected:
    GDIHandle handle = nullptr;
    int useCount = 0;
};
