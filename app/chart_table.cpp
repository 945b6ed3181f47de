#include "app/chart_table.h"

#include "chart/mapping.h"
#include "chart_file/chart_file.h"
#include "chart_file/cp1250_letters.h"

#include <QAction>
#include <QBrush>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <memory>

namespace tavorin {

namespace {

constexpr std::array<const char16_t*, MonthCount> kMonthHeaders{u" JAN", u" FEB", u" MAR", u" APR",
                                                                u" MAJ", u" JUN", u" JUL", u" AVG",
                                                                u" SEP", u" OKT", u" NOV", u" DEC"};
constexpr std::array<const char16_t*, 2> kUnitHeaders{u"  °C", u"  mm"};

// Printable characters, Backspace, Enter, Escape, Ctrl+letter: whatever carries a text.
// Tab moves the focus out of the grid and is none of them.
bool MakesCharacter(const QKeyEvent& key) {
  return !key.text().isEmpty() && key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
}

// The paste item of a line edit's own context menu: Qt 6.4 names none of its items, but
// each shows its keys after a tab.
QAction* PasteItem(const QMenu& menu) {
  const QString keys = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  for (QAction* item : menu.actions()) {
    if (item->text().endsWith(keys)) return item;
  }
  return nullptr;
}

const QColor kInvalidText(0xc0, 0x00, 0x00);
constexpr qsizetype kShownLength = 256;

// Red for text that is no number, the usual colour otherwise.
void MarkCellText(QWidget* editor, bool valid) {
  const QColor color = valid ? QGuiApplication::palette().color(QPalette::Text) : kInvalidText;
  // Most keystrokes keep the colour: a new palette would restyle and repaint the editor.
  if (editor->palette().color(QPalette::Text) == color) return;
  QPalette palette = editor->palette();
  palette.setColor(QPalette::Text, color);
  editor->setPalette(palette);
}

}  // namespace

QValidator::State StorableTextValidator::validate(QString& text, int& position) const {
  if (UnstorableReason(text).isEmpty()) return Acceptable;
  if (text.contains(u'\r') || text.contains(u'\n')) return Invalid;
  const FoldedText storable = FoldToCp1250(text);
  // What was left out or composed stood before the caret: the text was just typed there.
  position = static_cast<int>(
      std::clamp<qsizetype>(position - (text.size() - storable.text.size()), 0, storable.text.size()));
  text = storable.text;
  if (!storable.note.isEmpty()) emit folded(storable.note);
  return Acceptable;
}

PasteCatcher::PasteCatcher(QLineEdit& edit) : QObject(&edit), m_edit(edit) { edit.installEventFilter(this); }

bool PasteCatcher::eventFilter(QObject* object, QEvent* event) {
  if (object != &m_edit || m_edit.isReadOnly()) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
    emit pasted(QGuiApplication::clipboard()->text());
    return true;
  }
  if (event->type() == QEvent::ContextMenu) {
    // The line edit's own menu, its paste item rewired.
    const std::unique_ptr<QMenu> menu(m_edit.createStandardContextMenu());
    if (QAction* paste = PasteItem(*menu)) {
      paste->disconnect();
      connect(paste, &QAction::triggered, this,
              [this] { emit pasted(QGuiApplication::clipboard()->text()); });
    }
    menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return false;
}

ChartTableModel::ChartTableModel(const ChartDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document) {}

int ChartTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

int ChartTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : MonthCount;
}

QVariant ChartTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const QString& text = Cell(m_document.Chart(), Month(index), Row(index));
  switch (role) {
    case Qt::DisplayRole:
      // A cell 35 pixels wide shows a few characters; laying out a whole huge one would hang.
      return text.size() > kShownLength ? text.left(kShownLength) + u'…' : text;
    case Qt::EditRole:
      return text;
    case Qt::ForegroundRole:
      if (!ConvertCellText(text).isValid()) return QBrush(kInvalidText);
      return {};
    default:
      return {};
  }
}

bool ChartTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  if (Cell(m_document.Chart(), Month(index), Row(index)) == text) return true;  // nothing changed
  emit cellEdited(Month(index), Row(index), text);
  emit dataChanged(index, index);
  return true;
}

QVariant ChartTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return QString::fromUtf16(kMonthHeaders[static_cast<std::size_t>(section)]);
  return QString::fromUtf16(kUnitHeaders[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags ChartTableModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void ChartTableModel::Reload() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }

CellEditor::CellEditor(const QModelIndex& index, QWidget* parent)
    : QLineEdit(parent), m_index(index), m_original(index.data(Qt::EditRole).toString()) {
  setFrame(false);
  auto* validator = new StorableTextValidator(this);
  setValidator(validator);
  connect(validator, &StorableTextValidator::folded, this, &CellEditor::noted);
  connect(new PasteCatcher(*this), &PasteCatcher::pasted, this, &CellEditor::pasted);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    MarkCellText(this, ConvertCellText(text).isValid());
    if (!m_loading) emit edited();
  });
}

void CellEditor::Load(const QString& text) {
  m_loading = true;
  if (this->text() != text) setText(text);  // setText would also clear the undo steps
  m_loading = false;
  m_loaded = this->text();
  MarkCellText(this, ConvertCellText(text).isValid());
}

CellDelegate::CellDelegate(ChartTable& table) : QStyledItemDelegate(&table), m_table(table) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
  auto* editor = new CellEditor(index, parent);
  // Every change reaches the chart at once, not when editing ends.
  connect(editor, &CellEditor::edited, this,
          [this, editor] { emit const_cast<CellDelegate*>(this)->commitData(editor); });
  connect(editor, &CellEditor::pasted, &m_table,
          [this, editor](const QString& text) { emit m_table.pasted(editor->Index(), text); });
  connect(editor, &CellEditor::noted, &m_table, &ChartTable::noted);
  return editor;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // Only a changed text: an editor holds at most its maximum length of a longer text read
  // from a file, and leaving the cell must not cut it.
  auto* cell = static_cast<CellEditor*>(editor);
  if (cell->Edited()) model->setData(index, cell->text(), Qt::EditRole);
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* cell = static_cast<CellEditor*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (cell->text() == text) {
    cell->Load(text);  // the model echoes what the editor just sent: the cursor stays
  } else {
    cell->Load(text);
    cell->selectAll();
  }
}

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<CellEditor*>(object);
  if (!editor) return QStyledItemDelegate::eventFilter(object, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      return EditorKey(*editor, *static_cast<QKeyEvent*>(event)) ||
             QStyledItemDelegate::eventFilter(object, event);
    case QEvent::FocusOut:
      // The editor stays, for a menu, a dialog or another control: nothing is lost and
      // typing goes on where it was once the focus is back.
      return false;
    default:
      return QStyledItemDelegate::eventFilter(object, event);
  }
}

bool CellDelegate::EditorKey(CellEditor& editor, const QKeyEvent& key) {
  if (MakesCharacter(key)) emit keyTyped();
  const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const int length = static_cast<int>(editor.text().size());
  const bool noSelection = !editor.hasSelectedText();
  const int start = noSelection ? editor.cursorPosition() : editor.selectionStart();
  const int end = noSelection ? start : editor.selectionEnd();
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      m_table.FocusNeighbour(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
      return true;
    case Qt::Key_Escape:
      // Back to the text the cell had when editing began; the model echoes it here.
      if (editor.Index().isValid()) m_table.model()->setData(editor.Index(), editor.Original(), Qt::EditRole);
      editor.selectAll();
      return true;
    case Qt::Key_Left:
      // Into the next cell once the caret stands at the start of the text, or all is selected.
      if (!plain || start != 0 || (end != 0 && end != length)) return false;
      m_table.Step(-1, 0);
      return true;
    case Qt::Key_Right:
      if (!plain || end != length || (start != end && start != 0)) return false;
      m_table.Step(1, 0);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!plain) return false;
      m_table.Step(0, key.key() == Qt::Key_Down ? 1 : -1);
      return true;
    default:
      return false;
  }
}

ChartTable::ChartTable(QWidget* parent) : QTableView(parent) {
  auto* delegate = new CellDelegate(*this);
  connect(delegate, &CellDelegate::keyTyped, this, &ChartTable::keyTyped);
  setItemDelegate(delegate);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabKeyNavigation(false);
}

void ChartTable::Step(int columns, int rows) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !model()) return;
  const int row = std::clamp(current.row() + rows, 0, model()->rowCount() - 1);
  const int column = std::clamp(current.column() + columns, 0, model()->columnCount() - 1);
  if (row != current.row() || column != current.column()) setCurrentIndex(model()->index(row, column));
}

void ChartTable::FocusNeighbour(bool next) {
  QWidget* widget = this;
  do {
    widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    if (widget != this && !isAncestorOf(widget) && widget->window() == window() &&
        (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
        widget->isEnabled()) {
      widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  } while (widget != this);
}

void ChartTable::EditCurrent(Qt::FocusReason reason) {
  if (!currentIndex().isValid()) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    if (!editor->hasFocus()) editor->setFocus(reason);
  } else if (state() != QAbstractItemView::EditingState) {
    edit(currentIndex());
  }
}

void ChartTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (hasFocus() || (focusWidget() && isAncestorOf(focusWidget()))) {
    // After the view has finished moving: it closes the previous editor on its own.
    QTimer::singleShot(0, this, [this] { EditCurrent(); });
  }
}

void ChartTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  // Enter closes the editor and opens it again, as long as the grid keeps the focus.
  if (hasFocus()) QTimer::singleShot(0, this, [this] { EditCurrent(); });
}

void ChartTable::keyPressEvent(QKeyEvent* event) {
  if (MakesCharacter(*event)) emit keyTyped();
  if (event->matches(QKeySequence::Paste) && currentIndex().isValid()) {
    emit pasted(currentIndex(), QGuiApplication::clipboard()->text());
    return;
  }
  QTableView::keyPressEvent(event);
}

void ChartTable::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  EditCurrent(event->reason());  // come back by Tab, the editor selects its text
}

}  // namespace tavorin
