#pragma once
// GTK and WebKit call back through C frames, which a C++ exception must never
// unwind: each callback body runs inside `guarded`.

#include <exception>
#include <iostream>
#include <utility>

namespace kovaplan {

template <class Result, class Body>
Result guarded(const char* where, Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    std::cerr << where << ": " << error.what() << std::endl;
  } catch (...) {
    std::cerr << where << ": unknown error" << std::endl;
  }
  return fallback;
}

template <class Body>
void guarded(const char* where, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    std::cerr << where << ": " << error.what() << std::endl;
  } catch (...) {
    std::cerr << where << ": unknown error" << std::endl;
  }
}

}  // namespace kovaplan
