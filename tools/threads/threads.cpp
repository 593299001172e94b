// Threads for the tools (see threads.h).
#include "tools/threads/threads.h"

#ifdef _WIN32
// Slim locks and condition variables came with Windows Vista; the tools need no older system
// (the installer, which does, keeps the build's older floor and needs no such lock).
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#include <process.h>
#include <windows.h>

#include <memory>

namespace {

PSRWLOCK Srw(void*& lock) { return reinterpret_cast<PSRWLOCK>(&lock); }

unsigned __stdcall RunWork(void* parameter) {
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
    (*work)();
    return 0;
}

}  // namespace

static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*),
              "the lock and the condition are one pointer each");

void Mutex::Lock() { AcquireSRWLockExclusive(Srw(lock_)); }
void Mutex::Unlock() { ReleaseSRWLockExclusive(Srw(lock_)); }

void Condition::Wait(Mutex& locked) {
    SleepConditionVariableSRW(reinterpret_cast<PCONDITION_VARIABLE>(&condition_), Srw(locked.lock_), INFINITE, 0);
}
void Condition::WakeAll() { WakeAllConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&condition_)); }

bool ThreadGroup::Start(std::function<void()> work) {
    auto* parameter = new std::function<void()>(std::move(work));
    // _beginthreadex rather than CreateThread: the thread uses the C run-time.
    const uintptr_t thread = _beginthreadex(nullptr, 0, RunWork, parameter, 0, nullptr);
    if (thread == 0) {
        delete parameter;
        return false;
    }
    threads_.push_back(reinterpret_cast<void*>(thread));
    return true;
}

void ThreadGroup::JoinAll() {
    for (void* thread : threads_) {
        WaitForSingleObject(static_cast<HANDLE>(thread), INFINITE);
        CloseHandle(static_cast<HANDLE>(thread));
    }
    threads_.clear();
}

unsigned ProcessorCount() {
    DWORD_PTR process = 0, system = 0;
    unsigned count = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
        for (; process != 0; process &= process - 1) ++count;
    }
    return count > 0 ? count : 1;
}

#else

void Mutex::Lock() { lock_.lock(); }
void Mutex::Unlock() { lock_.unlock(); }

void Condition::Wait(Mutex& locked) {
    std::unique_lock<std::mutex> hold(locked.lock_, std::adopt_lock);
    condition_.wait(hold);
    hold.release();  // still held, by the caller's hold
}
void Condition::WakeAll() { condition_.notify_all(); }

bool ThreadGroup::Start(std::function<void()> work) {
    threads_.emplace_back(std::move(work));
    return true;
}

void ThreadGroup::JoinAll() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

unsigned ProcessorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

#endif
