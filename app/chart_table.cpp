#include "app/chart_table.h"

#include "chart/mapping.h"
#include "chart_file/chart_file.h"

#include <QBrush>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace tavorin {

namespace {

constexpr std::array<const char16_t*, MonthCount> kMonthHeaders{u" JAN", u" FEB", u" MAR", u" APR",
                                                                u" MAJ", u" JUN", u" JUL", u" AVG",
                                                                u" SEP", u" OKT", u" NOV", u" DEC"};
constexpr std::array<const char16_t*, 2> kUnitHeaders{u"  °C", u"  mm"};

// Printable characters, Backspace, Enter, Escape, Ctrl+letter: whatever carries a text.
bool MakesCharacter(const QEvent* event) {
  return event->type() == QEvent::KeyPress && !static_cast<const QKeyEvent*>(event)->text().isEmpty();
}

const QColor kInvalidText(0xc0, 0x00, 0x00);
constexpr qsizetype kShownLength = 256;

// Red for text that is no number, the usual colour otherwise.
void MarkCellText(QWidget* editor, bool valid) {
  QPalette palette = editor->palette();
  palette.setColor(QPalette::Text, valid ? QGuiApplication::palette().color(QPalette::Text) : kInvalidText);
  editor->setPalette(palette);
}

}  // namespace

QValidator::State StorableTextValidator::validate(QString& text, int&) const {
  return UnstorableReason(text).isEmpty() ? Acceptable : Invalid;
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

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setValidator(new StorableTextValidator(editor));
  // Every keystroke, paste or cut reaches the chart at once, not when editing ends.
  connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString& text) {
    MarkCellText(editor, ConvertCellText(text).isValid());
    emit const_cast<CellDelegate*>(this)->commitData(editor);
  });
  return editor;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  // Only what the user changed: an editor holds at most its maximum length of a longer text
  // read from a file, and leaving the cell must not cut it.
  auto* line = static_cast<QLineEdit*>(editor);
  if (line->isModified()) model->setData(index, line->text(), Qt::EditRole);
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = static_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  // The model echoes what the editor just sent: keep the cursor where it is.
  if (line->text() != text) {
    line->setText(text);
    line->selectAll();
  }
  MarkCellText(editor, ConvertCellText(text).isValid());
}

bool CellDelegate::eventFilter(QObject* editor, QEvent* event) {
  if (MakesCharacter(event)) emit keyTyped();
  return QStyledItemDelegate::eventFilter(editor, event);
}

ChartTable::ChartTable(QWidget* parent) : QTableView(parent) {
  auto* delegate = new CellDelegate(this);
  connect(delegate, &CellDelegate::keyTyped, this, &ChartTable::keyTyped);
  setItemDelegate(delegate);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabKeyNavigation(true);
}

void ChartTable::EditCurrent() {
  if (currentIndex().isValid() && state() != QAbstractItemView::EditingState) edit(currentIndex());
}

void ChartTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (hasFocus() || (focusWidget() && isAncestorOf(focusWidget()))) {
    // After the view has finished moving: it closes the previous editor on its own.
    QTimer::singleShot(0, this, &ChartTable::EditCurrent);
  }
}

void ChartTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  // Enter closes the editor and opens it again, as long as the grid keeps the focus.
  if (hasFocus()) QTimer::singleShot(0, this, &ChartTable::EditCurrent);
}

void ChartTable::keyPressEvent(QKeyEvent* event) {
  if (MakesCharacter(event)) emit keyTyped();
  QTableView::keyPressEvent(event);
}

void ChartTable::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  EditCurrent();
}

}  // namespace tavorin
