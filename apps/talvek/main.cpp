#include "apps/talvek/ServerRoad.h"

int main() { return RunServerRoad(); }
