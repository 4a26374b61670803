// For the test binaries that draw through Mesa's software rasteriser: under the sanitizers its shader compiler
// frees with free() what LLVM allocated with new, and it (and fontconfig) leave a few blocks at exit that cannot
// be traced through generated code. Neither is ours, so these binaries let both pass (the sanitizers read these
// hooks; other builds ignore them).
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}

extern "C" int __lsan_is_turned_off() {
    return 1;
}
