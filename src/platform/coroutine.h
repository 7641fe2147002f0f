#pragma once

// The one place that includes the coroutine header: the browser toolchain only has the
// experimental one.
#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace sushi::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sushi::co
#else
#include <experimental/coroutine>
namespace sushi::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sushi::co
#endif
