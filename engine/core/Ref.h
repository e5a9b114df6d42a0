#pragma once
// Safe handles: a Ref reads as missing once its target is destroyed.
//
// Every object and component owns a LifeToken; a Ref shares it. The main loop is
// single-threaded, so the count is a plain integer.

#include <cstdint>
#include <utility>

namespace engine {

class LifeToken {
 public:
  static LifeToken* Create() { return new LifeToken(); }
  void Retain() { ++count_; }
  void Release() {
    if (--count_ == 0) delete this;
  }
  bool alive() const { return alive_; }
  void Kill() { alive_ = false; }

 private:
  LifeToken() = default;
  uint32_t count_ = 1;
  bool alive_ = true;
};

// Owned by the target; kills the token when the target goes.
class LifeAnchor {
 public:
  LifeAnchor() : token_(LifeToken::Create()) {}
  ~LifeAnchor() {
    token_->Kill();
    token_->Release();
  }
  LifeAnchor(const LifeAnchor&) = delete;
  LifeAnchor& operator=(const LifeAnchor&) = delete;
  LifeToken* token() const { return token_; }
  bool alive() const { return token_->alive(); }
  void Kill() { token_->Kill(); }

 private:
  LifeToken* token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T must expose `LifeToken* lifeToken() const`.
  Ref(T* target) : target_(target), token_(target ? target->lifeToken() : nullptr) {
    if (token_) token_->Retain();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref(const Ref& o) : target_(o.target_), token_(o.token_) {
    if (token_) token_->Retain();
  }
  Ref(Ref&& o) noexcept : target_(std::exchange(o.target_, nullptr)), token_(std::exchange(o.token_, nullptr)) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(target_, o.target_);
    std::swap(token_, o.token_);
    return *this;
  }
  ~Ref() {
    if (token_) token_->Release();
  }

  // The target, or nullptr when it is missing or destroyed.
  T* get() const { return token_ && token_->alive() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // It had a target, and that target is gone.
  bool expired() const { return token_ && !token_->alive(); }
  void Reset() { *this = Ref(); }

 private:
  T* target_ = nullptr;
  LifeToken* token_ = nullptr;
};

}  // namespace engine
