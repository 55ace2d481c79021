#include "objects/charts/ChartImage.h"

#include "objects/layout/Component.h"
#include "objects/media/WebPictures.h"
#include "ui/draw/DC.h"

#include "core/io/File.h"
#include "platform/image/Bitmap.h"

String RenderComponentImage(Component& component, const String& baseFile, int background, bool antiAliased,
                            int imageType, int quality)
{
    const int width = component.rect.Width(), height = component.rect.Height();
    if (width <= 0 || height <= 0)
        return String();
    DC canvas(width, height);
    canvas.SetGdiPlusMode(antiAliased);
    canvas.FillRectangle({0, 0, width, height}, background);
    // The component's own corner lands on the picture's corner.
    canvas.SetOrigin(-component.rect.left, -component.rect.top);
    component.Paint(canvas);
    const auto bitmap = canvas.GetBitmap();
    if (!bitmap)
        return String();
    const String path = SaveImageForWeb(baseFile, *bitmap, imageType, quality, imageType == 1 ? background : -1);
    // The saver answers its path whether or not the file was written.
    if (!File(path).Exists())
        return String();
    return path;
}
