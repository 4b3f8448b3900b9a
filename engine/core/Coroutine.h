#pragma once
// The standard coroutine header. A standard library that has only the Coroutines TS's
// header (libc++ 13, which the web build's compiler brings) gets its names in std, where the
// compiler and the rest of the code look for them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
