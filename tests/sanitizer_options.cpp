// The sanitizers' options for every core test program, built in so that they
// hold however a test is started (ctest, by hand, under a debugger). The
// sanitizer build always has AddressSanitizer and UndefinedBehaviorSanitizer together.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// FreeImage's own readers and writers (PSD among them) lose small buffers they
// take with new (std::nothrow); nothing of ours allocates that way, so a leak
// of our pictures (malloc through FreeImage_Allocate) is still found.
extern "C" const char* __lsan_default_suppressions() { return "leak:std::nothrow_t\n"; }
#endif
