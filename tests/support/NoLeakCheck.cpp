// Linked into sanitizer builds of test programs that open a GL context: the system's GL stack
// keeps allocations for the life of the process, which the leak checker would report as ours.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
