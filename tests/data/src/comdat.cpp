// Inline functions and template members land in COMDAT sections (several sections share a
// name, with associative unwind data), the mangled names are long enough to live in the
// string table, and the dynamic initialiser adds an eight-character section name, .CRT$XCU.

template <typename T> struct Accumulator {
    T total{};
    void add(T value) { total += value; }
};

inline int square(int x) {
    return x * x;
}

int sum_of_squares(const int* values, int count) {
    Accumulator<int> sum;
    for (int i = 0; i < count; ++i)
        sum.add(square(values[i]));
    return sum.total;
}

static const int kFirstValues[] = {1, 2, 3};
int g_firstSum = sum_of_squares(kFirstValues, 3);
