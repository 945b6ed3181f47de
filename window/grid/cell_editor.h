// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>

namespace tavorin {

// The editor of one cell. It remembers the text the cell had when editing began, and the
// text it was last given; one too long to edit it shows by its start, read-only.
class CellEditor final : public QLineEdit {
  Q_OBJECT
 public:
  CellEditor(const QModelIndex& index, QWidget* parent);

  const QPersistentModelIndex& Index() const { return m_index; }
  const QString& Original() const { return m_original; }
  // Shows the cell's text as it stands in the model; no edit.
  void Load(const QString& text);
  // Whether it was loaded and shows `text` whole and editable, marked as it stands.
  bool Shows(const QString& text) const { return m_wasLoaded && !isReadOnly() && this->text() == text; }
  // The cell holds the editor's text now, as it shows it.
  void Stored() { m_loaded = text(); }
  // Whether the text differs from what the cell holds.
  bool Edited() const { return text() != m_loaded; }

 protected:
  // The current cell marked in the palette's highlight, also where colours are few.
  void paintEvent(QPaintEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 signals:
  // The text changed by anything but Load: typing, cut, paste, undo, an input method.
  void edited();
  // Text was pasted into the editor; the window places it.
  void pasted(const QString& text);
  // Letters typed or dropped in were folded, or an edit refused; `note` says which and why.
  void noted(const QString& note);

 private:
  QPersistentModelIndex m_index;
  QString m_original;
  QString m_loaded;
  bool m_loading = false;
  bool m_wasLoaded = false;
};

}  // namespace tavorin
