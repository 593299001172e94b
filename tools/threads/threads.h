// Threads for the tools: start workers and wait for them, a lock, and a condition to wait on
// under it. std::thread and its kin on Linux; on Windows the system's own threads, slim
// read/write locks and condition variables, which bring no threading library along (mingw's
// std::thread runs on winpthreads, which calls the system's ANSI functions).
#pragma once

#include <functional>
#include <vector>

#ifndef _WIN32
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

// One thread at a time between Lock and Unlock. Not recursive.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void Lock();
    void Unlock();

private:
    friend class Condition;
#ifdef _WIN32
    void* lock_ = nullptr;  // an SRWLOCK, which is one pointer, initially null
#else
    std::mutex lock_;
#endif
};

// Holds a Mutex for the scope it lives in.
class LockHold {
public:
    explicit LockHold(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~LockHold() { mutex_.Unlock(); }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;

private:
    Mutex& mutex_;
};

// What threads wait for under a Mutex until another changes the state it guards.
class Condition {
public:
    Condition() = default;
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;
    // The caller holds `locked`; it is given up while waiting and held again on return. May
    // return without a wake-up, so callers wait in a loop (WaitUntil).
    void Wait(Mutex& locked);
    template <class Ready>
    void WaitUntil(Mutex& locked, Ready ready) {
        while (!ready()) Wait(locked);
    }
    void WakeAll();

private:
#ifdef _WIN32
    void* condition_ = nullptr;  // a CONDITION_VARIABLE, one pointer, initially null
#else
    std::condition_variable condition_;
#endif
};

// Threads started together and waited for together.
class ThreadGroup {
public:
    ThreadGroup() = default;
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;
    ~ThreadGroup() { JoinAll(); }
    // Runs work on a thread of its own; false when the system starts no thread (work is then
    // not run).
    bool Start(std::function<void()> work);
    // Waits for every thread started so far.
    void JoinAll();

private:
#ifdef _WIN32
    std::vector<void*> threads_;  // HANDLEs
#else
    std::vector<std::thread> threads_;
#endif
};

// The processors this process may run on (at least 1).
unsigned ProcessorCount();
