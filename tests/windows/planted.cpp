// A DLL that lies beside the test program only, as a planted DLL would lie in a download folder.
extern "C" __declspec(dllexport) int plantedDll() {
    return 1;
}
