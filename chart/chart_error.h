// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tavorin {

// A number the chart cannot place: a cell value beyond the range of a double, or a
// position beyond a 64-bit integer. Carries a message for the user's error box.
class ChartFloatError final : public std::exception {
 public:
  explicit ChartFloatError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

  const QString& message() const noexcept { return m_message; }
  const char* what() const noexcept override { return m_utf8.constData(); }

 private:
  QString m_message;
  QByteArray m_utf8;
};

}  // namespace tavorin
