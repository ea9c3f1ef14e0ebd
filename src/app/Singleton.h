#pragma once
// One process-wide instance per type, made on first use with T's parameterless constructor and
// kept until the process ends. No lock: main thread only.
#include <type_traits>

namespace brelm {

template <class T>
class BaseController;

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance_) {
      T* made = new T();
      instance_ = made;
      // A controller's Init must see the whole object, so it runs here, after T's constructor,
      // rather than from the base constructor (where only the base part would exist).
      if constexpr (std::is_base_of_v<BaseController<T>, T>) {
        static_cast<BaseController<T>&>(*made).RunInit();
      }
    }
    return *instance_;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  inline static T* instance_ = nullptr;  // never freed, as nothing ever clears a slot
};

}  // namespace brelm
