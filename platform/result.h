#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tavorin::platform {

// Why a call of this layer failed, in the user's words (Slovenian, UTF-8).
struct Failure {
  std::string reason;
};

// What every call of this layer that can fail gives back: its value, or a Failure.
template <typename T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_value(std::move(value)) {}                    // NOLINT(google-explicit-constructor)
  Result(Failure failure) : m_reason(std::move(failure.reason)) {}  // NOLINT(google-explicit-constructor)

  explicit operator bool() const { return m_value.has_value(); }
  const T& operator*() const& { return *m_value; }
  T& operator*() & { return *m_value; }
  T&& operator*() && { return *std::move(m_value); }
  const T* operator->() const { return &*m_value; }
  // Empty on success.
  const std::string& Reason() const { return m_reason; }

 private:
  std::optional<T> m_value;
  std::string m_reason;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure)
      : m_failed(true), m_reason(std::move(failure.reason)) {}  // NOLINT(google-explicit-constructor)

  explicit operator bool() const { return !m_failed; }
  const std::string& Reason() const { return m_reason; }

 private:
  bool m_failed = false;
  std::string m_reason;
};

}  // namespace tavorin::platform
