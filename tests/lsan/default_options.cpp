// Linked into every program of the sanitizer build. fontconfig is built
// without frame pointers, so the fast unwinder stops at its first frame: what
// fontconfig's initialisation keeps would look like any fontconfig allocation,
// a pattern the project forgets included. The full unwinder reaches the
// functions tests/lsan.supp names. ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
