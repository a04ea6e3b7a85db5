// A DLL that is no simulator module (it has no Linkage): the stand-in loads it and leaves it.
extern "C" __declspec(dllexport) int NotASimulatorModule() {
    return 1;
}
