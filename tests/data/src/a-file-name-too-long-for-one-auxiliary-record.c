/* The name of this file is longer than one auxiliary record holds, so the .file symbol needs
   several of them. The weak reference adds a weak external with its own auxiliary
   record. */

extern void optional_hook(void) __attribute__((weak));

int run_hook(void) {
    if (optional_hook) {
        optional_hook();
        return 1;
    }
    return 0;
}
