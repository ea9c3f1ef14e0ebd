#pragma once
// The back end's own one-instance holder: made on first use with T's parameterless constructor,
// the same object afterwards, and a single one even when two threads ask first at once (the
// socket's worker may reach the cipher before the main thread does).
namespace brelm::backend {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T* instance = new T();  // never freed: the client outlives every scene and test
    return *instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
};

}  // namespace brelm::backend
