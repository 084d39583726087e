// Counts the heap allocations of the whole process (the program's operator new is replaced).
#pragma once

#include <cstddef>

size_t AllocationCount();
