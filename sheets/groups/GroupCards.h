#pragma once

// Installs the group cards of objects/cards/group as the sheets' group-card
// services. The segmentation-tree node is not a kind of this program yet: no
// node is made and every node is a root.
void InstallGroupCardServices();
