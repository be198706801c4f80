#pragma once

namespace fakes {

// One fake's link to another of the same set (the shell's to the files, say). Assigning a set to
// another keeps each fake linked to its own sibling, never to the one of the set it came from.
template <class T>
class Sibling {
public:
    explicit Sibling(T& to) : to_(&to) {}
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) { return *this; }

    T& operator*() const { return *to_; }
    T* operator->() const { return to_; }

private:
    T* to_;
};

}  // namespace fakes
