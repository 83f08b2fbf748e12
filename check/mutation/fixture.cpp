// Input of the mutant generator's test; never compiled. Lines marked "none"
// must give no mutant.
#include <vector>  // none
#define LIMIT(a, b) ((a) < (b) ? 1 : 2)  // none
#if VALUE > 1 && OTHER == 2
#endif

namespace fixture {

static_assert(sizeof(int) >= 4 && 1 + 1 == 2, "int of 4 bytes");  // none
/* if (a < b) return a + 1; */  // none

template <typename T, int N>  // none
struct Box {  // none
    std::vector<std::vector<T>> rows;  // none
    std::array<T, N + 1> spare;  // none
    T* first = nullptr;  // none
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t, uint16_t>;  // none
    virtual void clear() = 0;  // none
};

int check(const int* values, int count, int limit) {
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (values[i] >= limit && values[i] != -1) return -1;
        total += values[i] * 2;
    }
    while (total > 0x10u) total -= 1'000;
    return total / count;
}

bool ready(Device* device, std::vector<int>&& sizes, int width) {
    auto&& alias = sizes;  // none
    auto keep = [](Widget&& item) { return item; };  // none
    const char* text = "a < b && c > d";  // none
    const char tick = '<';  // none
    std::cerr << "count " << width + 1 << '\n';  // none
    fprintf(stderr, "limit %d\n", width - 1);  // none
    device->synchronize();
    releaseBuffer(device, width);
    zelCheck(zelMemcpy(device->buffer, alias.data(), width,
                       zelMemcpyHostToDevice));
    if (width <= 0 || !device) return false;
    return device->fits<int>(width) > 8;
}

size_t bytes(int count) {
    return static_cast<size_t>(count) * sizeof(float);
}

void fill(int* out, int n, Buffer& buffer) {
    if (n) *out = n;
    buffer.reserve(n);  // none
    copyInto(&buffer, n);
    assign(out, nullptr);
}

int parse(const char* value) {
    if (auto* p = find(value)) return 0;
    return 1;
}

uint32_t pack(uint32_t hi, uint32_t mid, uint32_t lo, const float* base, int n) {
    const uint32_t key = hi << 16 | mid << 8 | lo;
    const float* at = base + n * 4;
    std::string name = prefix + "x";  // none
    if constexpr (kWide && !kFast) run();
    if (ready && !done || key) return key;
    uint32_t tiles = (n * lo) / mid;
    uint32_t back = n / mid * lo;
    int pick = n > 0 ? n : hi - lo;
    int low = std::min(n, hi + 8) * 2;
    int step = std::clamp(n, lo, mid);
    return tiles / 16 + back;
}

}  // namespace fixture
