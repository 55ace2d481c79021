#pragma once

// Registers the makers of the media, external and embedded object kinds
// with the object factory; the programs call it once at start-up.
void RegisterMediaObjectKinds();
