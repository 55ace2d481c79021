#pragma once

// Registers the makers of the drawn kinds (shapes, text boxes, titles,
// relations) with the object factory.
void RegisterDrawnObjectKinds();
