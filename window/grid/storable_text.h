// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace tavorin {

// Keeps text a chart file can hold as it is, so what the window shows is what the file
// holds: letters code page 1250 lacks are folded or left out, and said so; a tab becomes a
// blank and other control characters go, said too; a line break is refused, and so is an
// edit that makes a text too long to edit.
class StorableTextValidator final : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& text, int& position) const override;

 signals:
  // Letters were changed or left out, or an edit was refused for its length; `note` says
  // which and why.
  void noted(const QString& note) const;
};

}  // namespace tavorin
