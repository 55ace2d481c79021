#include "objects/media/MediaObjectKinds.h"

#include "objects/ObjectFactory.h"
#include "objects/embedded/OLEObject.h"

#include <memory>

namespace
{
std::unique_ptr<Object> MakeOLEObject(ObjectSheet* sheet)
{
    return std::make_unique<OLEObject>(sheet);
}
} // namespace

void RegisterMediaObjectKinds()
{
    RegisterObjectKind(KindOLE, MakeOLEObject);
}
