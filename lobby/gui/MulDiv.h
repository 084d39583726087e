// The scaling rule of the lobby's surface and its controls: a * b / c rounded to the nearest whole number.
#pragma once

namespace lobby {

// a * b / c rounded half away from zero, with a 64-bit product; -1 for c == 0, as the system's MulDiv.
inline int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = (c > 0 ? c : -c) / 2;
    const long long rounded = ((product < 0) == (c < 0)) ? (product + (product < 0 ? -half : half)) / c
                                                         : (product - (product < 0 ? -half : half)) / c;
    return static_cast<int>(rounded);
}

}  // namespace lobby
