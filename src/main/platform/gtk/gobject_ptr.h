#pragma once
// Owning pointers for GObject references.

#include <glib-object.h>

#include <memory>

namespace kovaplan {

template <class T>
struct GObjectDeleter {
  void operator()(T* p) const {
    if (p) g_object_unref(p);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

}  // namespace kovaplan
