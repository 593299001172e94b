// The pieces of the C++ run-time the installer and the uninstaller replace with small ones of
// their own.
//
// Both throw and catch nothing (their code is built without exceptions): a failure the
// run-time would report by throwing (memory exhausted, a container asked for more than it can
// hold) ends the process, as the uncaught exception does. The run-time's own versions of these
// functions throw, and throwing brings the unwinder, the exception tables, the exception classes
// with their strings and the thread library into the program, several times the size of
// everything else. Replaced here, where only those two programs link them, they end the process
// directly; the tools and the tests keep the run-time's versions.
#include <cstdlib>
#include <new>

// ---- The terminate handler -------------------------------------------------------------------

// The default one prints the demangled name of the exception nobody caught, and its demangler is a
// large part of a statically linked program.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx

// ---- Memory ----------------------------------------------------------------------------------

namespace {

[[noreturn]] void OutOfMemory() {
    std::abort();
}

// A request of no bytes still gets a pointer of its own, as the language requires.
void* Allocate(std::size_t size) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrEnd(std::size_t size) {
    void* memory = Allocate(size);
    if (!memory) OutOfMemory();
    return memory;
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrEnd(size); }
void* operator new[](std::size_t size) { return AllocateOrEnd(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

// ---- The library's error reports -------------------------------------------------------------

// The standard library's templates report misuse and exhausted limits through these; the
// run-time defines them all in one unit, so all of them are defined here or none.
namespace std {
void __throw_bad_exception() { abort(); }
void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
void __throw_bad_cast() { abort(); }
void __throw_bad_typeid() { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_domain_error(const char*) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_length_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_runtime_error(const char*) { abort(); }
void __throw_range_error(const char*) { abort(); }
void __throw_overflow_error(const char*) { abort(); }
void __throw_underflow_error(const char*) { abort(); }
void __throw_bad_function_call() { abort(); }
}  // namespace std
