#pragma once
// The one form in which an operation that can fail answers: its value, or
// why it failed, in a few French words for the local log (never shown to the
// user as such). Nothing is thrown from one folder to another. It sits in the
// bottom layer so that the backends answer in it too.

#include <string>
#include <utility>
#include <variant>

namespace talverine {

/// Why an operation failed.
struct Error {
  std::string message;
};

/// A value, or the Error that took its place. Marked [[nodiscard]], as is
/// every function that returns one: a failure is never dropped unseen.
template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Expected(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }

  /// Why it failed; empty when it did not.
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(state_).message;
  }

 private:
  std::variant<T, Error> state_;
};

/// Done, or why not.
template <>
class [[nodiscard]] Expected<void> {
 public:
  Expected() = default;
  Expected(Error error) : failed_(true), error_(std::move(error.message)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

using Status = Expected<void>;

}  // namespace talverine
