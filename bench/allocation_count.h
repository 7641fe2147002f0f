#pragma once

// Counts the program's heap allocations, for the benchmarks that show a frame or a call
// allocates nothing ("allocs"). It replaces the global allocation functions, so a benchmark
// program includes it in one file only. The sanitizers bring their own allocation functions: a
// sanitized build counts nothing.

#include <atomic>
#include <cstdlib>
#include <new>

namespace sushi::bench {
inline std::atomic<long> allocations{0};
}  // namespace sushi::bench

#if !defined(__SANITIZE_ADDRESS__)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  sushi::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
#endif
