// A library without DllGetClassObject: activation must refuse it.

extern "C" int OvraTestPlainLibrary() {
    return 1;
}
