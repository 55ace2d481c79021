// A library without the "Parametres" entry.
extern "C" int SomethingElse() { return 1; }
