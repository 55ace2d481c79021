/*
 * Counts the users of a system handle and deletes it through the factory after the last one;
 * destruction deletes it whatever the count.
 */
#include "ui/draw/GDIObject.h"

GDIObject::~GDIObject()
{
    DeleteHandle();
}

GDIHandle GDIObject::Acquire()
{
    useCount++;
    return handle;
}

int GDIObject::Release()
{
    int before = useCount--;
    if (before != 1)
        return 0;
    int result = 0;
    if (handle)
    {
        GDIHandleFactory* factory = Service<GDIHandleFactory>::Find();
        result = factory ? factory->DeleteHandle(handle) : 0;
    }
    // Cleared even without a factory, so that the next Acquire starts from null.
    handle = nullptr;
    useCount = 0;
    return result;
}

void GDIObject::DeleteHandle()
{
    if (handle)
    {
        if (GDIHandleFactory* factory = Service<GDIHandleFactory>::Find())
            factory->DeleteHandle(handle);
    }
    handle = nullptr;
    useCount = 0;
}
