// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tavorin::platform {

// Why a call failed, in the user's words.
template <typename Text>
struct BasicFailure {
  Text reason;
};

// What a call that can fail gives back: its value, or the reason of its failure.
template <typename T, typename Text>
class [[nodiscard]] BasicResult {
 public:
  BasicResult(T value) : m_value(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  BasicResult(BasicFailure<Text> failure)              // NOLINT(google-explicit-constructor)
      : m_reason(std::move(failure.reason)) {}

  explicit operator bool() const { return m_value.has_value(); }
  const T& operator*() const& { return *m_value; }
  T& operator*() & { return *m_value; }
  T&& operator*() && { return *std::move(m_value); }
  const T* operator->() const { return &*m_value; }
  T* operator->() { return &*m_value; }
  // Empty on success.
  const Text& Reason() const { return m_reason; }

  friend bool operator==(const BasicResult& a, const BasicResult& b) {
    return a.m_value == b.m_value && a.m_reason == b.m_reason;
  }
  // Holds exactly this value.
  friend bool operator==(const BasicResult& a, const T& value) { return a.m_value == value; }

 private:
  std::optional<T> m_value;
  Text m_reason;
};

template <typename Text>
class [[nodiscard]] BasicResult<void, Text> {
 public:
  BasicResult() = default;
  BasicResult(BasicFailure<Text> failure)  // NOLINT(google-explicit-constructor)
      : m_failed(true), m_reason(std::move(failure.reason)) {}

  explicit operator bool() const { return !m_failed; }
  const Text& Reason() const { return m_reason; }

 private:
  bool m_failed = false;
  Text m_reason;
};

// This layer's own: reasons in Slovenian, UTF-8.
using Failure = BasicFailure<std::string>;
template <typename T = void>
using Result = BasicResult<T, std::string>;

}  // namespace tavorin::platform
