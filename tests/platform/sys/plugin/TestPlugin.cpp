// Entry points with the plain C names a program looks up.
extern "C" int TestPluginAnswer() { return 42; }
extern "C" int TestPluginAdd(int a, int b) { return a + b; }
