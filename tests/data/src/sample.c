/* The sample object Tarnwick opens first: a couple of functions (one of them static), an
   initialised global, a string literal and a call to a function of another object, so that
   the object has code, data, read-only data, relocations and symbols of every common kind. */

int counter = 3;
static const char greeting[] = "hello from tarnwick";

extern int puts(const char* text);

static int twice(int value) { return 2 * value; }

int count_chars(const char* text) {
    int n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

int main(void) {
    counter = twice(count_chars(greeting));
    puts(greeting);
    return counter;
}
