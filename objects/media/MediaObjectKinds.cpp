/*
 * Ties three object kinds to maker functions, so that the object factory can create them from a
 * sheet alone. Media and external objects start with a default-constructed File, while an OLE
 * object takes just the sheet.
 */
#include "objects/media/MediaObjectKinds.h"

#include "objects/ObjectFactory.h"
#include "objects/embedded/OLEObject.h"
#include "objects/external/ExternObject.h"
#include "objects/media/MediaObject.h"

#include <memory>

namespace
{
std::unique_ptr<Object> MakeMediaObject(ObjectSheet* sheet)
{
    return std::make_unique<MediaObject>(sheet, File());
}

std::unique_ptr<Object> MakeExternObject(ObjectSheet* sheet)
{
    return std::make_unique<ExternObject>(sheet, File());
}

std::unique_ptr<Object> MakeOLEObject(ObjectSheet* sheet)
{
    return std::make_unique<OLEObject>(sheet);
}
} // namespace

void RegisterMediaObjectKinds()
{
    RegisterObjectKind(KindMedia, MakeMediaObject);
    RegisterObjectKind(KindOLE, MakeOLEObject);
    RegisterObjectKind(KindExternal, MakeExternObject);
}
