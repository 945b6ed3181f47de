// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke in a cell, through the editor and the redraw, to the new picture on Slika;
// beside it a bare DrawChart of the same chart.

#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "document/chart_document.h"
#include "window/grid/long_text.h"
#include "window/main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace tavorin {

namespace {

class NoDialogs final : public ChartDialogs {
 public:
  Answer Ask(const QString&) override { return Answer::No; }
  bool Confirm(const QString&) override { return false; }
  std::optional<QString> OpenPath() override { return std::nullopt; }
  std::optional<QString> SavePath(const QString&) override { return std::nullopt; }
  std::optional<QString> SavePicturePath() override { return std::nullopt; }
  void ShowError(const QString&) override {}
};

class NoClipboard final : public ChartClipboard {
 public:
  void SetImage(const QImage&) override {}
  void SetText(const QString&) override {}
};

}  // namespace

class WindowBench final : public QObject {
  Q_OBJECT

 private slots:
  void keystrokeToPicture() {
    NoDialogs dialogs;
    NoClipboard clipboard;
    ChartDocument document;
    TForm1 form(document, dialogs, clipboard);
    form.FormCreate({QStringLiteral(TAVORIN_EXAMPLE)});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->end(false);
    // Two keystrokes a round, each one redraw: a digit and its Backspace.
    QBENCHMARK {
      QTest::keyClick(editor, Qt::Key_5);
      QTest::keyClick(editor, Qt::Key_Backspace);
    }
    document.MarkSaved();
  }

  // One keystroke at the end of a long caption or cell, to the new picture: how long a
  // text the editor holds responsively. A longer text than a field edits is shown by its
  // start, read-only: there is no keystroke to time.
  void keystrokeAtTheEndOfALongText_data() {
    QTest::addColumn<bool>("caption");
    QTest::addColumn<int>("length");
    for (const bool caption : {false, true}) {
      for (const int length : {100, 1000, 4000, int(MaxEditableText)})
        QTest::addRow("%s of %d", caption ? "caption" : "cell", length) << caption << length;
    }
  }

  void keystrokeAtTheEndOfALongText() {
    QFETCH(bool, caption);
    QFETCH(int, length);
    NoDialogs dialogs;
    NoClipboard clipboard;
    ChartDocument document;
    TForm1 form(document, dialogs, clipboard);
    form.FormCreate({});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString text(length, caption ? u'K' : u'7');
    if (caption) {
      auto* field = form.findChild<QLineEdit*>(QStringLiteral("ImeKraja"));
      field->setText(text);
      field->setFocus();
    } else {
      document.History().SetCell(1, TemperatureRow, text);
    }
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text().size(), length);
    editor->end(false);
    QBENCHMARK {
      QTest::keyClick(editor, Qt::Key_5);
      QTest::keyClick(editor, Qt::Key_Backspace);
    }
    document.MarkSaved();
  }

  void drawChartTwice() {
    ChartState state;
    LoadChartFile(QStringLiteral(TAVORIN_EXAMPLE), state);
    QImage picture;
    DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture);
    QBENCHMARK {
      DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture);
      DrawChart(state, QSize(ChartImageWidth, DefaultChartImageHeight), picture);
    }
  }
};

}  // namespace tavorin

QTEST_MAIN(tavorin::WindowBench)
#include "window_bench.moc"
