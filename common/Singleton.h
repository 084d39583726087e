// The one-object-per-class template behind the process-wide managers of both programs.
// A T exists only as the static object that Instance() builds on first use and destroys at exit.
#pragma once

#include <cstdlib>
#include <new>

template <class T>
class Singleton {
public:
    static T& Instance();

    virtual ~Singleton() = default;

protected:
    // The object under construction is not a complete T yet; only its address is taken here, so the
    // sanitizer's type check of this downcast does not apply.
    __attribute__((no_sanitize("vptr"))) Singleton() { s_object = static_cast<T*>(this); }

    // Left pure so that T cannot be built except through _Instance.
    virtual void SingletonOnly() = 0;

    class _Instance;

private:
    static void Destroy();

    static inline bool s_built = false;
    static inline T* s_object = nullptr;
};

template <class T>
class Singleton<T>::_Instance final : public virtual T {
    void SingletonOnly() override {}
};

namespace singleton_detail {
// Storage sized for the complete object, which is only known where Instance() is instantiated.
template <class Object>
Object* Storage() {
    alignas(Object) static unsigned char bytes[sizeof(Object)];
    return reinterpret_cast<Object*>(bytes);
}
}  // namespace singleton_detail

template <class T>
T& Singleton<T>::Instance() {
    if (s_built)
        return *s_object;
    // The guard is set before the constructor runs: a constructor that reaches its own accessor
    // gets the object under construction (s_object is set by the base constructor) instead of a second one.
    s_built = true;
    new (singleton_detail::Storage<_Instance>()) _Instance();
    // Registered only after construction, so singletons built by this constructor are destroyed after it.
    std::atexit(&Singleton<T>::Destroy);
    return *s_object;
}

template <class T>
void Singleton<T>::Destroy() {
    singleton_detail::Storage<_Instance>()->~_Instance();
    s_built = false;
    s_object = nullptr;
}
