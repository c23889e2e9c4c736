#pragma once
// The coroutine library types under one name, platform::co. The browser build's standard library
// (emscripten's libc++ of clang 14) has them only as std::experimental; the compiler finds them
// there by itself, so only the library names need the alias.
#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::co
#else
#include <coroutine>
namespace platform::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::co
#endif
