// The coroutine support library under one set of names, engine::coro. A standard library without
// <coroutine> (the WebAssembly toolchain's) still has the earlier experimental one, which the
// compiler accepts for C++20 coroutines with the same members; only the namespace differs.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
