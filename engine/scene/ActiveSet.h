#pragma once
// The components of one type that are active now, in the order they became active.
// A component holds a Membership, joins in OnActivate and leaves in OnDeactivate;
// its destruction leaves on its own. Used where a module walks one type every frame
// (renderers, cameras, display layers) and a search of the whole world would cost.

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ActiveSet {
 public:
  class Membership {
   public:
    explicit Membership(T* owner) : owner_(owner) {}
    Membership(const Membership&) = delete;
    Membership& operator=(const Membership&) = delete;
    ~Membership() { Leave(); }

    // False when it was a member already.
    bool Join() {
      if (joined_) return false;
      Members().push_back(owner_);
      joined_ = true;
      return true;
    }
    void Leave() {
      if (!joined_) return;
      std::erase(Members(), owner_);
      joined_ = false;
    }

   private:
    T* owner_;
    bool joined_ = false;
  };

  static const std::vector<T*>& members() { return Members(); }

 private:
  static std::vector<T*>& Members() {
    static std::vector<T*> members;
    return members;
  }
};

}  // namespace engine
