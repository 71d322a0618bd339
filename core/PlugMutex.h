#pragma once

// Recursive lock: the thread that holds it may take it again.
// The platform's lock object lives in opaque storage so that this header
// stays free of platform headers.
class PlugMutex
{
public:
  PlugMutex();
  ~PlugMutex();
  PlugMutex(const PlugMutex&) = delete;
  PlugMutex& operator=(const PlugMutex&) = delete;

  void Lock();
  void Unlock();

  // Holds the lock for a scope, however the scope is left.
  class Guard
  {
  public:
    explicit Guard(PlugMutex& held) : mutex(held) { mutex.Lock(); }
    ~Guard() { mutex.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

  private:
    PlugMutex& mutex;
  };

private:
  static constexpr int kStorageBytes = 64;
  alignas(16) unsigned char storage[kStorageBytes];
  friend struct PlugMutexStorage;
};
