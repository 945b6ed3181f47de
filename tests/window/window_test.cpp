// SPDX-License-Identifier: GPL-3.0-or-later
// The window on the offscreen platform, driven as a user would drive it.

#include "base/cp1250.h"
#include "chart/bitmap_font.h"
#include "chart/chart_fonts.h"
#include "chart/draw_chart.h"
#include "chart_file/chart_file.h"
#include "chart_file/save_questions.h"
#include "document/chart_document.h"
#include "lesson/beyond_axes.h"
#include "lesson/figures.h"
#include "lesson/lesson_text.h"
#include "pictures/picture_file.h"
#include "pictures/worksheet.h"
#include "scripted_dialogs.h"
#include "window/about.h"
#include "window/accessible_names.h"
#include "window/chart_clipboard.h"
#include "window/chart_picture.h"
#include "window/chart_printer.h"
#include "window/chart_zoom.h"
#include "window/example_charts.h"
#include "window/grid/cell_marks.h"
#include "window/grid/chart_table.h"
#include "window/grid/long_text.h"
#include "window/main_window.h"
#include "window/recent_files.h"
#include "window/settings_file.h"
#include "window/window_dialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// FIFOs, device nodes, mounts and limits: the cases that make them are POSIX's alone.
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace tavorin {

using namespace Qt::StringLiterals;

// Records what the window hands its ChartClipboard: the last text, the last image, and how many
// images it was given. A test can then read what "Kopiraj sliko" or "Kopiraj opis" copied without
// touching the system clipboard.
class FakeClipboard final : public ChartClipboard {
 public:
  QImage image;
  // Counts SetImage calls only; a text leaves it as it is.
  int copies = 0;
  QString text;
  void SetText(const QString& t) override { text = t; }
  void SetImage(const QImage& i) override {
    image = i;
    ++copies;
  }
};

#ifndef Q_OS_WIN
// The other end of a FIFO, opened once the program has waited on it a while: the test then
// fails where the program would hang.
class FifoWatch final {
 public:
  // The path is turned once into the file system's bytes, as open() needs them. The thread starts
  // at once but does nothing for the first three seconds.
  explicit FifoWatch(const QString& fifo) : m_fifo(QFile::encodeName(fifo)) {
    m_thread = std::thread([this] {
      // Thirty waits of 100 ms: a program that opens the FIFO without blocking has long let it go
      // by then. Setting m_done in the destructor cuts the wait short.
      for (int i = 0; i < 30 && !m_done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // A writer waiting in open() gets a reader that drains it; a waiting reader a writer
      // that closes at once; again and again, so that a wrong program fails but goes on.
      while (!m_done) {
        // Opened for reading without blocking, this succeeds whether or not a writer is there, and
        // it lets go a writer blocked in its own open().
        int fd = open(m_fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          // Nothing to read and no writer: the end of the file at once.
          char drained[4096];
          // read() gives 0 at once when no writer holds the FIFO. Anything else means a writer had
          // it open, that is, the program was at the other end: either data, or -1 when the writer
          // has written nothing yet. Up to 50 reads, 20 ms apart, drain whatever it writes.
          for (int i = 0; i < 50 && read(fd, drained, sizeof drained) != 0; ++i) {
            m_released = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          close(fd);
        }
        // Opening for writing without blocking fails unless a reader already holds the FIFO, so
        // success means the program was waiting to read. Closing at once hands that reader the end
        // of the file.
        fd = open(m_fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          m_released = true;
          close(fd);
        }
        // 50 ms between rounds keeps the loop from spinning while it runs for the rest of the
        // test.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
  }
  // m_done is set first, then the thread is joined: it finishes its current round, at most about a
  // second of draining, before the object goes.
  ~FifoWatch() {
    m_done = true;
    m_thread.join();
  }
  // True once either end found the program there after the wait, whatever happened later.
  bool Released() const { return m_released; }

 private:
  QByteArray m_fifo;
  // Written by one thread and read by the other, hence atomic.
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_released{false};
  std::thread m_thread;
};

// A folder with no room for a printed page: on a small tmpfs filled up (root only), or
// under a file-size limit of this process; Made() tells whether it could be made.
class FullDisk final {
 public:
  enum Kind { Tmpfs, SizeLimit };
  // The folder is made first. For Tmpfs a 256 KiB tmpfs is mounted on it; without root the mount
  // fails and Made() stays false. The old file is written before the room is taken, so it exists
  // whole and can be checked afterwards.
  FullDisk(Kind kind, const QString& folder, const QString& oldFile, const QByteArray& oldBytes)
      : m_folder(folder) {
    QDir().mkpath(folder);
    m_mounted = kind == Tmpfs &&
                mount("tavorin-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") == 0;
    // A mount that failed writes nothing, and the caller skips.
    if (kind == Tmpfs && !m_mounted) return;
    {
      QFile file(oldFile);
      // An old file that cannot be written whole also leaves Made() false.
      if (!file.open(QIODevice::WriteOnly) || file.write(oldBytes) != oldBytes.size()) return;
    }
    if (m_mounted) {
      // Unbuffered, so each 512-byte block reaches the file system as it is written, and the first
      // short write shows the tmpfs is full. The filler stays there until the unmount.
      QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
      if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
      const QByteArray block(512, 'x');
      // The body is empty: the writes are the work, until one writes less than a block.
      while (filler.write(block) == block.size()) {
      }
      m_made = true;
      return;
    }
    // Room for the old file, not for a page.
    m_signal = signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process. The old handler and the old limit are kept for the destructor.
    getrlimit(RLIMIT_FSIZE, &m_limit);
    // A soft limit of 4096 bytes, with the hard limit as it was, so the destructor can raise the
    // soft limit back without privilege.
    const rlimit small{4096, m_limit.rlim_max};
    // m_limited is set only when the limit took effect, so the destructor restores only what it
    // changed.
    m_limited = m_made = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FullDisk() {
    // MNT_DETACH unmounts even while a file on the tmpfs is still open.
    if (m_mounted) umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    if (m_limited) {
      setrlimit(RLIMIT_FSIZE, &m_limit);
      signal(SIGXFSZ, m_signal);
    }
  }
  bool Made() const { return m_made; }

 private:
  QString m_folder;
  bool m_mounted = false;
  bool m_made = false;
  bool m_limited = false;
  rlimit m_limit{};
  sighandler_t m_signal = SIG_DFL;
};

#endif

// Prints to the PDF file a user chose in the print dialog.
class PdfFilePrinter final : public ChartPrinter {
 public:
  QString path;
  // Draws through `print` onto a high-resolution printer whose output is the PDF at `path`. No
  // dialog is shown, so a test chooses the file by setting `path`.
  void Print(const PrintFunction& print) override {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    print(printer);
  }
};

// Each private slot is a test. QtTest runs initTestCase once, then the slots in order, with
// cleanup() after each one; most slots start a fresh window with Start().
class WindowTest final : public QObject {
  Q_OBJECT

 private:
  // The window keeps a reference to this document, so cleanup() destroys m_form before m_document.
  std::unique_ptr<ChartDocument> m_document;
  std::unique_ptr<TForm1> m_form;
  // Answers the window's questions and file dialogs from the lists the tests fill in, and keeps
  // the questions, errors, start folders and suggestions it saw for the tests to read.
  ScriptedDialogs m_dialogs;
  FakeClipboard m_clipboard;
  // One folder for every test of the run: a file written by one test stays for the next unless it
  // is written again.
  QTemporaryDir m_dir;
  QTemporaryDir m_settings;  // the user's settings, never the real ones

  // QSettings on the program's settings file, as an older version kept it.
  static QSettings UserSettings() { return QSettings(UserSettingsFile(), QSettings::IniFormat); }

  // The entries of a submenu of the window, as shown, without their mnemonics.
  QStringList MenuTexts(const char* menu) const {
    QStringList texts;
    // A separator's text is empty, so it shows as an empty string among the entries.
    for (const QAction* item : Find<QMenu>(menu)->actions()) texts << item->text().remove(u'&');
    return texts;
  }

  // The first entry whose text, without '&', equals `text`; nullptr when there is none.
  QAction* MenuItem(const char* menu, const QString& text) const {
    for (QAction* item : Find<QMenu>(menu)->actions())
      if (item->text().remove(u'&') == text) return item;
    return nullptr;
  }

  // The file's bytes, or an empty array when it cannot be opened.
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // A new document and window for each test, made as the program makes them: FormCreate takes
  // `files` as given on the command line. The window has to be active before keys reach it. A
  // failed QVERIFY here fails the test and returns from Start alone.
  void Start(const QStringList& files = {}) {
    m_document = std::make_unique<ChartDocument>();
    m_form = std::make_unique<TForm1>(*m_document, m_dialogs, m_clipboard);
    m_form->FormCreate(files);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
  }

  template <typename T>
  T* Find(const char* name) const {
    // Searches every descendant of the window by object name; nullptr when no child of that type
    // has the name.
    return m_form->findChild<T*>(QLatin1StringView(name));
  }

  // The focused widget when it is a line edit, which is the current cell's editor or the caption
  // field; nullptr when the focus is elsewhere, as on the chart or the button.
  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

  // Runs `act` on the dialog named `name` once it is open, as a user fills it in; a dialog
  // that `act` leaves open is cancelled, so that a failed check never hangs the test.
  void WhenOpen(const char* name, std::function<void(QDialog&)> act) {
    // The dialog is modal, so the command that opens it does not return until the dialog closes.
    // It has to be found by a timer polling every 10 ms from inside the dialog's own event loop.
    // The timer is a child of the test object and is deleted once it is done.
    auto* poll = new QTimer(this);
    // Shared, since the connection keeps its own copy of the lambda.
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    connect(poll, &QTimer::timeout, this, [poll, waited, act, wanted = QString::fromLatin1(name)] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (!dialog || !dialog->isVisible() || dialog->objectName() != wanted) continue;
        // Stopped before act() runs, because act may spin the event loop and the timer would then
        // find the same dialog again. deleteLater keeps the timer alive until this slot has
        // returned.
        poll->deleteLater();
        poll->stop();
        act(*dialog);
        // A dialog still shown after act() is rejected, so its exec() returns and the command
        // behind it ends.
        if (dialog->isVisible()) dialog->reject();
        return;
      }
      // After 10 s with no such dialog the poll gives up; the test then fails on whatever the
      // dialog should have done.
      if (waited->elapsed() > 10'000) {
        poll->stop();
        poll->deleteLater();
      }
    });
    poll->start(10);
  }

  // The charts of a dialog of several: `files` through its file dialog, then `examples` by place.
  void AddCharts(QDialog& dialog, const QStringList& files, const QStringList& examples) {
    if (!files.isEmpty()) {
      // One scripted answer of the several-files dialog holding every path, used up by the click
      // on DodajDatoteke below.
      m_dialogs.manyPaths = {files};
      dialog.findChild<QPushButton*>(u"DodajDatoteke"_s)->click();
    }
    auto* list = dialog.findChild<QComboBox*>(u"Primeri"_s);
    for (const QString& place : examples) {
      // findText gives -1 for a place not listed, which QVERIFY2 then reports by name.
      list->setCurrentIndex(list->findText(place));
      QVERIFY2(list->currentIndex() >= 0, qPrintable(place));
      dialog.findChild<QPushButton*>(u"DodajPrimer"_s)->click();
    }
  }

  // Each row's path is in its Qt::UserRole data, in the order the list shows.
  static QStringList ListedCharts(QDialog& dialog) {
    QStringList files;
    const auto* list = dialog.findChild<QListWidget*>(u"Tavorini"_s);
    for (int row = 0; row < list->count(); ++row) files << list->item(row)->data(Qt::UserRole).toString();
    return files;
  }

  // Runs `tool` and waits up to a minute. The text is empty when the tool cannot start or does not
  // finish, and `exitCode` is then left as it was.
  static QString RunTool(const QString& tool, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60'000)) return {};
    if (exitCode) *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  // A text's lines without their blanks, as a page reads: the page's margins may take a
  // printer's lines a fraction of a line elsewhere.
  static QStringList TextLines(const QString& text) {
    QStringList lines;
    // simplified() trims each line and joins runs of blanks into one space, so two layouts of the
    // same words give the same lines.
    for (const QString& line : text.split(u'\n'))
      if (const QString words = line.simplified(); !words.isEmpty()) lines << words;
    return lines;
  }

  // The page count from pdfinfo's "Pages:" line. It is 0 when the tool is missing or prints no
  // such line, since an unmatched capture is empty and toInt() of empty text gives 0.
  static int PdfPages(const QString& pdf) {
    static const QRegularExpression pages(u"Pages:\\s+(\\d+)\\n"_s);
    return pages.match(RunTool(u"pdfinfo"_s, {pdf})).captured(1).toInt();
  }

  // The text of page `page` (from 1) of `pdf` as poppler reads it; only that within `area`
  // (in points from the paper's corner) where one is given.
  static QString PdfText(const QString& pdf, int page, const QRect& area = {}) {
    // -f and -l are both the page, so only that page is read.
    QStringList arguments{u"-f"_s, QString::number(page), u"-l"_s, QString::number(page)};
    // With an area, pdftotext's crop options; without one, -layout keeps the page's columns apart.
    if (area.isValid()) {
      arguments << u"-x"_s << QString::number(area.x()) << u"-y"_s << QString::number(area.y()) << u"-W"_s
                << QString::number(area.width()) << u"-H"_s << QString::number(area.height());
    } else {
      arguments << u"-layout"_s;
    }
    // "-" as the output file sends the text to standard output, which RunTool returns.
    return RunTool(u"pdftotext"_s, arguments << pdf << u"-"_s);
  }

  // The chart as DrawChart makes it at the picture widget's current height, so a comparison
  // follows every resize.
  QImage Expected(const ChartState& state) const {
    QImage picture;
    DrawChart(state, QSize(ChartImageWidth, Find<QWidget>("Slika")->height()), picture);
    return picture;
  }

  // Types any text, also what no key of the test keyboard makes.
  static void Type(QWidget* widget, const QString& text) {
    // A key press with no key code and the character as its text reaches the widget as typed text,
    // even for characters no key of the test keyboard makes. No release is sent.
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
    }
  }

  // A file in m_dir; the name is taken as Latin-1.
  QString Path(const char* name) const { return m_dir.filePath(QLatin1StringView(name)); }

  // Where the program keeps the user's settings: under the test's folder where the system
  // takes it from the environment (XDG_CONFIG_HOME), else (Windows) the user's application data.
  static QString SettingsFile() { return UserSettingsFile(); }

  // What kind of file `path` names, a link not followed; 0 for none.
#ifndef Q_OS_WIN
  static mode_t TypeOf(const QString& path) { struct stat status { };
    // lstat, so a link reports S_IFLNK and not the type of what it points to; S_IFMT masks the
    // mode down to the type alone.
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
  }
#endif

  // Presses keys as the window system delivers them, so menu shortcuts and popups take
  // their part: "5 Alt+M Down Return Shift+Tab". A name ending in "@menu" goes to the window
  // of the menu last open, as a key typed just before it closed and still on its way does on
  // a busy X server.
  void PressKeys(const QString& keys) const {
    // A QPointer turns null if the menu's window is destroyed, and the check below then fails
    // instead of sending to a gone window.
    QPointer<QWindow> lastMenu;
    // Each key is one word without blanks; "Ctrl++" is parsed by QKeySequence::fromString as Ctrl
    // with the plus key.
    for (QString name : keys.split(u' ', Qt::SkipEmptyParts)) {
      const bool toMenu = name.endsWith(u"@menu");
      // Five characters: the length of "@menu".
      if (toMenu) name.chop(5);
      const QKeyCombination combination = QKeySequence::fromString(name)[0];
      Qt::Key key = combination.key();
      const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
      // Shift+Tab is sent as Key_Backtab with Shift still held, as a keyboard delivers it.
      if (key == Qt::Key_Tab && modifiers & Qt::ShiftModifier) key = Qt::Key_Backtab;
      // The offscreen platform gives no window the focus back after a popup.
      QWindow* window =
          QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : m_form->windowHandle();
      // A key meant for a menu fails the test when no menu was opened by an earlier key of the
      // same call.
      if (toMenu) {
        QVERIFY2(lastMenu, "no menu was open before a key to it");
        window = lastMenu;
      }
      QTest::keyClick(window, key, modifiers);
      // After each key the open popup, if there is one, is remembered, so a later "@menu" key
      // reaches that menu's window even once the menu has closed.
      if (QWidget* popup = QApplication::activePopupWidget()) lastMenu = popup->windowHandle();
    }
  }

  // The grid, its editor, the document and the picture agree on every cell.
  void ExpectAgreement() const {
    const auto* tabela = Find<QTableView>("Tabela");
    // Two rows, temperature and precipitation, over MonthCount months; Cell counts months and rows
    // from 1.
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < MonthCount; ++column) {
        const QModelIndex index = tabela->model()->index(row, column);
        const QString cell = Cell((*m_document).Chart(), column + 1, row + 1);
        QCOMPARE(index.data(Qt::EditRole).toString(), cell);
        // Only a cell with an open editor has an index widget, and then the editor's text must
        // match as well.
        if (auto* editor = qobject_cast<QLineEdit*>(tabela->indexWidget(index)))
          QCOMPARE(editor->text(), cell);
      }
    }
    QCOMPARE(Find<QLineEdit>("ImeKraja")->text(), (*m_document).Chart().caption);
    // The shown picture against a fresh drawing of the document's chart.
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
  }

  void WriteFile(const char* name, const QByteArray& bytes) const {
    // Replaces whatever the file held before.
    QFile file(Path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // What the panel shows beside the chart is what the lesson reads off the document's chart.
  // The figures panel against numbers written in the test: `figures` the seven values in the
  // panel's order (mean, annual sum, range, warmest, coldest, wettest and driest month) joined
  // by " | "; the temperature figures' tooltip names the cells without a number.
  void ExpectFigures(const QString& figures, const QString& type, const QString& beyond,
                     const QString& missingTemperatures = QString()) const {
    // " | " splits the seven values; the count catches a row written with one too few or too many.
    const QStringList values = figures.split(QStringLiteral(" | "));
    QCOMPARE(values.size(), 7);
    for (int i = 0; i < values.size(); ++i) {
      // The panel's values are the labels Figure0 to Figure6, in the order listed above.
      const auto* value = Find<QLabel>(qPrintable(QStringLiteral("Figure%1").arg(i)));
      QVERIFY(value && value->isVisible());
      QCOMPARE(value->text(), values[i]);
      // Indices 0, 2, 3 and 4 are the mean, the range and the warmest and coldest months, the
      // figures made of temperatures. Only they carry the tooltip naming empty temperature cells;
      // the sum and the months of precipitation carry none.
      const bool ofTemperature = i == 0 || i == 2 || i == 3 || i == 4;
      QCOMPARE(value->toolTip(), ofTemperature ? missingTemperatures : QString());
    }
    // The meanings of the types the cases reach, as the key names them.
    const QHash<QString, QString> meanings{
        {QStringLiteral("Af"), QStringLiteral("tropsko podnebje, vlažno vse leto")},
        {QStringLiteral("Am"), QStringLiteral("tropsko podnebje, monsunsko")},
        {QStringLiteral("BSh"), QStringLiteral("suho podnebje, stepa, vroče")},
        {QStringLiteral("BWh"), QStringLiteral("suho podnebje, puščava, vroče")},
        {QStringLiteral("Cfa"), QStringLiteral("zmerno toplo podnebje, vlažno vse leto, vroče poletje")},
        {QStringLiteral("Cfb"), QStringLiteral("zmerno toplo podnebje, vlažno vse leto, toplo poletje")},
        {QStringLiteral("Dfb"), QStringLiteral("snežno podnebje, vlažno vse leto, toplo poletje")},
        {QStringLiteral("Dfc"), QStringLiteral("snežno podnebje, vlažno vse leto, hladno poletje")},
        {QStringLiteral("ET"), QStringLiteral("polarno podnebje, tundra")},
        {QStringLiteral("—"), QStringLiteral("—")},
    };
    // A type missing from the table fails with the type named, instead of comparing against an
    // empty meaning.
    QVERIFY2(meanings.contains(type), qPrintable(type));
    QCOMPARE(Find<QLabel>("ClimateType")->text(), QStringLiteral("Podnebni tip: ") + type);
    QCOMPARE(Find<QLabel>("ClimateMeaning")->text(), meanings.value(type));
    QCOMPARE(Find<QLabel>("BeyondAxes")->text(), beyond);
    // The note on values beyond the axes is hidden exactly when it has no text.
    QCOMPARE(Find<QLabel>("BeyondAxes")->isVisible(), !beyond.isEmpty());
  }

  // The note stands just below the current cell, never over it.
  void ExpectNoteBelowTheCell() const {
    const auto* tabela = Find<QTableView>("Tabela");
    // The cell's rectangle is in the viewport's coordinates while the note is a window of its own,
    // so the cell is mapped to global coordinates before the two are compared.
    const QRect cell = tabela->visualRect(tabela->currentIndex());
    const QRect shown(tabela->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    const QRect note = Find<QLabel>("note")->frameGeometry();
    QVERIFY2(!note.intersects(shown), qPrintable(QStringLiteral("note at %1,%2 over the cell at %3,%4")
                                                     .arg(note.x())
                                                     .arg(note.y())
                                                     .arg(shown.x())
                                                     .arg(shown.y())));
    // Left edges equal, and the note's top from 1 to 4 pixels below the cell's bottom.
    QCOMPARE(note.left(), shown.left());
    QVERIFY(note.top() > shown.bottom() && note.top() <= shown.bottom() + 4);
  }

  // `file`, or where none is given a chart file written of `bytes`.
  QString FileOrWritten(const QString& file, const QByteArray& bytes) const {
    // A data row gives either a file or bytes. The bytes always go to t.tvr, replacing whatever an
    // earlier row wrote there.
    if (!file.isEmpty()) return file;
    WriteFile("t.tvr", bytes);
    return Path("t.tvr");
  }

  // "Prilepi" in the widget's context menu, picked once the menu is up.
  void PasteFromMenu(QWidget* widget) {
    // The context menu's exec() blocks inside the sendEvent below. The timer, started first, finds
    // the popup from inside the menu's own event loop.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&poll] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      poll.stop();
      // The line edit's menu shows each item's shortcut after a tab. The item whose text ends in
      // the paste shortcut is the paste item, whatever its words.
      const QString keys = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
      for (QAction* item : menu->actions()) {
        if (item->text().endsWith(keys)) item->trigger();
      }
      // Closed after the item is triggered, so exec() returns.
      menu->close();
    });
    poll.start(10);
    // A context menu made from the keyboard at (2, 2) inside the widget, its global position
    // mapped from there.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
  }

  // A chart file as the program reads one: caption "Kraj", the preset, then the values of `t` and
  // of `p`, split at blanks, one to a line, with CRLF line ends, in Latin-1. ChartBytes("1 2",
  // "3", 1) gives "Kraj\r\n1\r\n1\r\n2\r\n3\r\n". A string that starts with a blank, such as " 1 5
  // ...", splits into an empty first item: an empty January.
  static QByteArray ChartBytes(const QString& t, const QString& p, int preset) {
    return (QStringLiteral("Kraj\r\n%1\r\n").arg(preset) + t.split(u' ').join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\n") + p.split(u' ').join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
        .toLatin1();
  }

 private slots:
  // Runs once, before every test.
  void initTestCase() {
    QVERIFY(m_settings.isValid());
    // The program's settings file under the test's own folder (on Windows: the prefix's).
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
#ifndef Q_OS_WIN
    // A FIFO's reader that goes first must not end the test.
    signal(SIGPIPE, SIG_IGN);
#endif
    // The about box shows this version, and helpMenu expects "Tavorin 9.8.7".
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
  }

  // Runs after each test, whether it passed or failed.
  void cleanup() {
    if (m_form) m_document->MarkSaved();  // closes without asking
    // The window goes first, since it holds a reference to the document.
    m_form.reset();
    m_document.reset();
    // Not through QSettings: a test may have left a settings file it cannot read.
    QVERIFY(QDir(QFileInfo(SettingsFile()).path()).removeRecursively());
    // The scripted answers and records, and the copied clipboard, start empty for the next test.
    m_dialogs = ScriptedDialogs();
    m_clipboard = FakeClipboard();
  }

  // A new window shows the empty chart in the first preset, unmodified and at the default height,
  // with the grid's month and unit headers.
  void startUpState() {
    Start();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tavorin"));
    QVERIFY(Find<QAction>("Moz1")->isChecked());
    QVERIFY(!Find<QAction>("Moz2")->isChecked());
    QCOMPARE((*m_document).Chart(), ChartState{});
    QVERIFY(!(*m_document).Modified());
    QCOMPARE(m_form->Picture().size(), QSize(ChartImageWidth, DefaultChartImageHeight));
    QCOMPARE(m_form->Picture(), Expected(ChartState{}));
    // The editor is open on the first data cell: typing goes there at once.
    QVERIFY(Editor());
    QCOMPARE(Find<QTableView>("Tabela")->currentIndex(), Find<QTableView>("Tabela")->model()->index(0, 0));
    const QAbstractItemModel* model = Find<QTableView>("Tabela")->model();
    // The headers keep their leading blanks, as the grid shows them.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" JAN"));
    QCOMPARE(model->headerData(11, Qt::Horizontal).toString(), QStringLiteral(" DEC"));
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("  °C"));
    QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("  mm"));
  }

  // Each key reaches the document and the picture before keyClick returns, so the comparisons
  // follow without processing events.
  void typingRedrawsAfterEveryKey() {
    Start();
    QTest::keyClick(Editor(), Qt::Key_2);
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("2"));
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    const QImage afterTwo = m_form->Picture();
    QTest::keyClick(Editor(), Qt::Key_5);
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("25"));
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    // A different picture after the second key: it redrew, not only the first one.
    QVERIFY(m_form->Picture() != afterTwo);
    QVERIFY((*m_document).Modified());
  }

  // Return keeps the typed text and moves to February. The move and the new editor come through
  // queued events, hence QTRY.
  void enterKeepsTheTextAndTypingGoesOnInTheNextMonth() {
    Start();
    QTest::keyClicks(Editor(), QStringLiteral("12,5"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTRY_COMPARE(Find<QTableView>("Tabela")->currentIndex().column(), 1);
    QTRY_VERIFY(Editor());
    QTest::keyClicks(Editor(), QStringLiteral("88"));
    QCOMPARE((*m_document).Chart().temperatures[1], QStringLiteral("88"));
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("12,5"));
  }

  // Whether one key, pressed in the opened empty first cell, marks the chart modified.
  void modifiedByKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("modifies");
    QTest::newRow("digit") << int(Qt::Key_7) << int(Qt::NoModifier) << true;
    // Keys that change nothing leave the chart as saved.
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("backspace on an empty cell") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << false;
    // X11 gives Delete the text DEL.
    QTest::newRow("delete on an empty cell") << int(Qt::Key_Delete) << int(Qt::NoModifier) << false;
    QTest::newRow("copy") << int(Qt::Key_C) << int(Qt::ControlModifier) << false;
    QTest::newRow("arrow") << int(Qt::Key_Left) << int(Qt::NoModifier) << false;
    QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
    QTest::newRow("undo") << int(Qt::Key_Z) << int(Qt::ControlModifier) << false;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false;
  }

  void modifiedByKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, modifies);
    Start();
    // sendKeyEvent lets the press carry the DEL text explicitly, as X11 sends it.
    if (key == Qt::Key_Delete) {
      QTest::sendKeyEvent(QTest::Click, Editor(), Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
    } else {
      QTest::keyClick(Editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    // Only the digit changes the cell's text; every other key must leave the chart as it was
    // opened.
    QCOMPARE((*m_document).Modified(), modifies);
  }

  // A cell's editor types, erases and undoes as a plain line edit does, key by key.
  void typesAsALineEdit_data() {
    QTest::addColumn<QString>("keys");  // '<' is Backspace, 'z' Ctrl+Z, 'K' the keypad's 5
    QTest::newRow("over the selection") << QStringLiteral("12,5");
    QTest::newRow("erased and typed on") << QStringLiteral("12<<3");
    QTest::newRow("erased past the start") << QStringLiteral("1<<<");
    QTest::newRow("undone in the cell") << QStringLiteral("12z");
    QTest::newRow("from the keypad") << QStringLiteral("KK<");
    QTest::newRow("a letter, a space, a sign") << QStringLiteral("-a 4");
  }

  // A plain QLineEdit with the cell editor's validator, text and selection or caret is the
  // reference. Each key goes to both, and after every key the text, caret, selection and undo
  // state must match.
  void typesAsALineEdit() {
    QFETCH(QString, keys);
    Start();
    QLineEdit* cell = Editor();
    QVERIFY(cell);
    QLineEdit plain;
    plain.setValidator(cell->validator());
    plain.setText(cell->text());
    // The editor opens either with its text selected or with a caret, and the reference copies
    // whichever it is.
    if (cell->hasSelectedText()) {
      plain.setSelection(cell->selectionStart(), int(cell->selectedText().size()));
    } else {
      plain.setCursorPosition(cell->cursorPosition());
    }
    const auto press = [](QLineEdit* edit, QChar key) {
      if (key == u'<') {
        QTest::keyClick(edit, Qt::Key_Backspace);
      } else if (key == u'z') {
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
      } else if (key == u'K') {
        QTest::keyClick(edit, Qt::Key_5, Qt::KeypadModifier);
      } else {
        // Any other character is pressed as the key that types it.
        QTest::keyClick(edit, key.toLatin1());
      }
    };
    for (const QChar key : keys) {
      press(cell, key);
      press(&plain, key);
      QCOMPARE(cell->text(), plain.text());
      QCOMPARE(cell->cursorPosition(), plain.cursorPosition());
      QCOMPARE(cell->hasSelectedText(), plain.hasSelectedText());
      QCOMPARE(cell->isUndoAvailable(), plain.isUndoAvailable());
    }
    // The document holds the editor's final text, whatever the keys did.
    QCOMPARE(m_document->Chart().temperatures[0], cell->text());
  }

  void everyUserChangeOfACellModifies_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("delete key") << QStringLiteral("delete");
    QTest::newRow("cut") << QStringLiteral("cut");
    QTest::newRow("paste") << QStringLiteral("paste");
    QTest::newRow("undo of the context menu") << QStringLiteral("undo");
    QTest::newRow("redo of the context menu") << QStringLiteral("redo");
  }

  // Every way a user changes a cell's text marks the chart modified and redraws it, not typing
  // alone.
  void everyUserChangeOfACellModifies() {
    QFETCH(QString, action);
    // January holds 15, so the editor opens on "15" and each action has text to change.
    WriteFile("k.tvr", "Kraj\r\n1\r\n15\r\n");
    Start({Path("k.tvr")});
    QVERIFY(!(*m_document).Modified());
    QLineEdit* editor = Editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("15"));
    editor->selectAll();
    if (action == u"delete") {
      // Delete reaches the editor as a key without a character.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
      QApplication::sendEvent(editor, &press);
    } else if (action == u"cut") {
      editor->cut();
    } else if (action == u"undo" || action == u"redo") {
      // What the context menu's items call, with no key pressed.
      editor->insert(QStringLiteral("4"));
      // For redo an undo comes first, leaving a step to redo.
      if (action == u"redo") editor->undo();
      // Marked saved after the setup, so Modified below comes from the undo or redo alone. Undo
      // takes the cell back to 15; redo takes it forward to 4 again.
      m_document->MarkSaved();
      if (action == u"undo") {
        editor->undo();
      } else {
        editor->redo();
      }
      QCOMPARE((*m_document).Chart().temperatures[0],
               action == u"undo" ? QStringLiteral("15") : QStringLiteral("4"));
    } else {
      QApplication::clipboard()->setText(QStringLiteral("3"));
      editor->paste();
    }
    // Undo restores 15 itself, so only the other actions must leave a different text.
    if (action != u"undo") QVERIFY((*m_document).Chart().temperatures[0] != QStringLiteral("15"));
    QVERIFY((*m_document).Modified());
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
  }

  // Typing in the caption field sets the chart's caption, marks the chart modified and redraws it.
  void captionChangeRedrawsAndModifies() {
    Start();
    QTest::keyClicks(Find<QLineEdit>("ImeKraja"), QStringLiteral("Kranj"));
    QCOMPARE((*m_document).Chart().caption, QStringLiteral("Kranj"));
    QVERIFY((*m_document).Modified());
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    // The copy button puts the redrawn chart, with its caption, on the clipboard.
    QTest::mouseClick(Find<QWidget>("Gumbek"), Qt::LeftButton);
    QCOMPARE(m_clipboard.copies, 1);
    QCOMPARE(m_clipboard.image, m_form->Picture());
  }

  // Copying puts the picture on the clipboard and does nothing else. The same cache key means
  // there was no redraw, and the chart stays unmodified.
  void copyChangesNothing() {
    Start();
    const qint64 key = m_form->Picture().cacheKey();
    QTest::mouseClick(Find<QWidget>("Gumbek"), Qt::LeftButton);
    QCOMPARE(m_clipboard.image, m_form->Picture());
    QCOMPARE(m_form->Picture().cacheKey(), key);
    QVERIFY(!(*m_document).Modified());
  }

  // The real clipboard. The image it gives back is converted to RGB32 before comparing, since its
  // format may differ from the picture's.
  void systemClipboardTakesTheImage() {
    Start();
    SystemClipboard clipboard;
    clipboard.SetImage(m_form->Picture());
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), m_form->Picture());
  }

  void presets_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
  }

  // Each preset action checks itself alone and sets the mode, with parameters equal to
  // PresetParams for that mode.
  void presets() {
    QFETCH(int, mode);
    Start();
    const qint64 before = m_form->Picture().cacheKey();
    // The actions are named Moz1 to Moz3 by mode.
    Find<QAction>(QStringLiteral("Moz%1").arg(mode).toLatin1().constData())->trigger();
    for (int other = 1; other <= 3; ++other) {
      QCOMPARE(Find<QAction>(QStringLiteral("Moz%1").arg(other).toLatin1().constData())->isChecked(),
               other == mode);
    }
    QCOMPARE((*m_document).Chart().ScaleMode, mode);
    QCOMPARE((*m_document).Chart().params, *PresetParams(mode));
    // Choosing the checked preset changes nothing.
    QCOMPARE(m_form->Picture().cacheKey() != before, mode != StartScaleMode);
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    // Modified, and redrawn, only when the chosen mode is not the one the empty chart starts in.
    QCOMPARE((*m_document).Modified(), mode != StartScaleMode);
  }

  // A file's preset with no action of its own (7) is kept in the chart, and the check stays on the
  // last known preset, Moz3 from u.tvr.
  void anUnknownPresetKeepsTheCheck() {
    WriteFile("u.tvr", "Kraj\r\n3\r\n");
    WriteFile("v.tvr", "Kraj\r\n7\r\n");
    Start({Path("u.tvr")});
    QVERIFY(Find<QAction>("Moz3")->isChecked());
    m_dialogs.openPaths = {Path("v.tvr")};
    Find<QAction>("Odpri1")->trigger();
    QCOMPARE((*m_document).Chart().ScaleMode, 7);
    QVERIFY(Find<QAction>("Moz3")->isChecked());
  }

  // The picture keeps its width and takes all 100 pixels of new height; the extra width goes
  // elsewhere.
  void resizeRedrawsAtTheNewHeight() {
    Start();
    QWidget* slika = Find<QWidget>("Slika");
    const int height = slika->height();
    m_form->resize(m_form->width() + 80, m_form->height() + 100);
    // The layout applies the resize through events, hence QTRY.
    QTRY_COMPARE(slika->height(), height + 100);
    QCOMPARE(m_form->Picture().size(), QSize(ChartImageWidth, height + 100));
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    QCOMPARE(slika->width(), ChartImageWidth);
  }

  // The chart's view alone, without the window: it follows its document and its size, and
  // says a failure of its drawing, by itself.
  void thePictureWatchesItsDocument() {
    // A picture and a document, and no window.
    ChartDocument document;
    ChartPicture picture;
    picture.resize(ChartImageWidth, 300);
    QSignalSpy failed(&picture, &ChartPicture::drawingFailed);
    // From here on the picture redraws whenever the document changes.
    picture.Watch(document);
    const auto drawn = [&document](int height) {
      QImage expected;
      DrawChart(document.Chart(), QSize(ChartImageWidth, height), expected);
      return expected;
    };
    QCOMPARE(picture.Picture(), drawn(300));
    // Column 1 is January; the change goes through the document's history, as an edit does.
    document.History().SetCell(1, TemperatureRow, QStringLiteral("25"));
    QCOMPARE(picture.Picture(), drawn(300));
    picture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picture));
    // Now shown: resizing redraws it at the new height.
    picture.resize(ChartImageWidth, 320);
    QTRY_COMPARE(picture.height(), 320);
    QCOMPARE(picture.Picture(), drawn(320));
    QCOMPARE(failed.count(), 0);
    // A value it cannot place is said once, however often it is drawn again, until it draws.
    document.History().SetCell(2, TemperatureRow, QStringLiteral("1e400"));
    // Drawn again at a new height with the value still in place: no second signal.
    picture.resize(ChartImageWidth, 330);
    QTRY_COMPARE(picture.height(), 330);
    // Another cell changed while the bad value stays: still one signal.
    document.History().SetCell(3, TemperatureRow, QStringLiteral("1"));
    QCOMPARE(failed.count(), 1);
    // The signal's first argument is the message, and it names the value.
    QVERIFY(failed.front().front().toString().contains(u"1e400"));
    // With the bad value gone the chart draws again, which ends the failure, so the same value put
    // back is reported a second time.
    document.History().SetCell(2, TemperatureRow, QString());
    QCOMPARE(picture.Picture(), drawn(330));
    document.History().SetCell(2, TemperatureRow, QStringLiteral("1e400"));
    QCOMPARE(failed.count(), 2);
  }

  // "1,2,3" is no number. The cell gets a foreground colour, and its editor a text colour other
  // than the palette's.
  void invalidCellsAreMarked() {
    Start();
    QTest::keyClicks(Editor(), QStringLiteral("1,2,3"));
    const QAbstractItemModel* model = Find<QTableView>("Tabela")->model();
    QVERIFY(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    QVERIFY(Editor()->palette().color(QPalette::Text) != QApplication::palette().color(QPalette::Text));
    // ... and drawn at zero.
    QCOMPARE(m_form->Picture(), Expected(ChartState{}));
    // Two Backspaces leave "1,2", a number again, and both colours return to normal.
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    QVERIFY(!model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    QCOMPARE(Editor()->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
  }

  // Text the chart's code page cannot hold is refused character by character: the 5 stays and the
  // other sign is dropped. Č is in code page 1250, so "Črna" stays whole, and a pasted text of
  // which nothing fits changes nothing.
  void textOutsideTheCodePageCannotBeEntered() {
    Start();
    Type(Editor(), QStringLiteral("5北"));
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("5"));
    QLineEdit* caption = Find<QLineEdit>("ImeKraja");
    Type(caption, QStringLiteral("Črna"));
    QApplication::clipboard()->setText(QStringLiteral("東京"));
    caption->paste();
    QCOMPARE((*m_document).Chart().caption, QStringLiteral("Črna"));
  }

  // Keys pressed in the opened file with 5,9 in January. Each row gives where the focus ends, the
  // current cell and the focused field's text.
  void keyboard_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");  // Tabela: its cell editor has the focus
    QTest::addColumn<QPoint>("cell");    // the current cell (column, row)
    QTest::addColumn<QString>("text");   // what the focused field holds
    const QString grid = QStringLiteral("Tabela");
    // The chart starts with 5,9 in cell (1, 1).
    QTest::newRow("typing replaces the selected text") << "2 5" << grid << QPoint(1, 1) << "25";
    // End ends the selection, so the 1 goes after the text.
    QTest::newRow("typing after the caret") << "End 1" << grid << QPoint(1, 1) << "5,91";
    // The 9 replaces the selected text; Ctrl+Z in the editor brings 5,9 back.
    QTest::newRow("undo") << "9 Ctrl+Z" << grid << QPoint(1, 1) << "5,9";
    // Leaving the cell and coming back keeps the undone text.
    QTest::newRow("undo, then away and back") << "9 Ctrl+Z Down Up" << grid << QPoint(1, 1) << "5,9";
    // The redo brings back the 9 that had replaced the whole selected text.
    QTest::newRow("redo") << "9 Ctrl+Z Ctrl+Shift+Z" << grid << QPoint(1, 1) << "9";
    QTest::newRow("escape") << "7 Escape" << grid << QPoint(1, 1) << "5,9";
    // Backspace at the end and Delete at the start both change the text, and Escape still restores
    // what the cell held.
    QTest::newRow("escape after Backspace and Delete")
        << "End Backspace Home Delete Escape" << grid << QPoint(1, 1) << "5,9";
    QTest::newRow("escape, then typing") << "7 Escape End 1" << grid << QPoint(1, 1) << "5,91";
    // Tab from the grid goes to the caption field, whose text is selected, so k replaces it.
    QTest::newRow("tab to the caption") << "Tab k"
                                        << "ImeKraja" << QPoint(1, 1) << "k";
    QTest::newRow("tab to the chart") << "Tab Tab"
                                      << "Slika" << QPoint(1, 1) << "";
    QTest::newRow("tab to the button") << "Tab Tab Tab"
                                       << "Gumbek" << QPoint(1, 1) << "";
    // Four Tabs go round grid, caption, chart and button and back to the grid, which then takes
    // the typing.
    QTest::newRow("tab round to the grid") << "Tab Tab Tab Tab 3" << grid << QPoint(1, 1) << "3";
    // New asks about saving, answered No, and puts the keyboard back in January of the empty chart
    // wherever it was before.
    QTest::newRow("new from the caption") << "Right Tab Ctrl+N 4" << grid << QPoint(1, 1) << "4";
    QTest::newRow("new from the button") << "Tab Tab Tab Ctrl+N 4" << grid << QPoint(1, 1) << "4";
    QTest::newRow("shift+tab") << "Shift+Tab"
                               << "Gumbek" << QPoint(1, 1) << "";
    QTest::newRow("shift+tab round") << "Shift+Tab Shift+Tab Shift+Tab k"
                                     << "ImeKraja" << QPoint(1, 1) << "k";
    // Ctrl+Tab leaves the grid for the caption field.
    QTest::newRow("ctrl+tab") << "Ctrl+Tab"
                              << "ImeKraja" << QPoint(1, 1) << "Kraj";
    // Right at the end of the text moves to February.
    QTest::newRow("right at the end") << "End Right 4" << grid << QPoint(2, 1) << "4";
    // With the whole text selected, Right also moves to February.
    QTest::newRow("right with all selected") << "Right 4" << grid << QPoint(2, 1) << "4";
    // Right inside the text only moves the caret, so the 4 goes after the 5.
    QTest::newRow("right inside the text") << "Home Right 4" << grid << QPoint(1, 1) << "54,9";
    QTest::newRow("left at the start") << "Right 4 Home Left" << grid << QPoint(1, 1) << "5,9";
    QTest::newRow("left inside the text") << "End Left 4" << grid << QPoint(1, 1) << "5,49";
    // In January Left has no cell to go to; the text stays selected and the 4 replaces it.
    QTest::newRow("left at the first column") << "Left 4" << grid << QPoint(1, 1) << "4";
    // Down moves to the precipitation row and Up comes back; the 8 typed there stays there.
    QTest::newRow("down and up") << "Home Down 8 Up" << grid << QPoint(1, 1) << "5,9";
    QTest::newRow("down") << "Home Down 8" << grid << QPoint(1, 2) << "8";
    // End then 5 gives "5,95". Choosing the second preset from the menu by keys leaves the editor
    // as it was, and the 7 follows.
    QTest::newRow("a preset by the menu") << "End 5 Alt+M Down Return 7" << grid << QPoint(1, 1) << "5,957";
    QTest::newRow("a menu closed") << "End 5 Alt+M Escape Escape 7" << grid << QPoint(1, 1) << "5,957";
    // Right, Down and 5 edit another cell. New by the menu's letters, answered No, comes back to
    // January of the empty chart, where the 7 goes.
    QTest::newRow("new by the menu") << "Right Down 5 Alt+D N 7" << grid << QPoint(1, 1) << "7";
    // The open dialog comes and goes with no path, and typing goes on in the cell.
    QTest::newRow("open cancelled") << "End 5 Alt+D O 7" << grid << QPoint(1, 1) << "5,957";
    // Return moves to February, and typing goes there.
    QTest::newRow("enter goes on to the next month") << "Return 4" << grid << QPoint(2, 1) << "4";
    // Shift+Return moves back from February to January.
    QTest::newRow("shift+enter back") << "Right 4 Shift+Return 7" << grid << QPoint(1, 1) << "7";
    QTest::newRow("shift+enter in January stays") << "Shift+Return 7" << grid << QPoint(1, 1) << "7";
    // Eleven Rights reach December. Return there stays in December, and the 4 goes after the 3.
    QTest::newRow("enter after December stays")
        << "Right Right Right Right Right Right Right Right Right Right Right 3 Return 4" << grid
        << QPoint(12, 1) << "34";
    // In the precipitation row Return also moves along the row, to February's precipitation.
    QTest::newRow("enter in the precipitation row") << "Down Return 4" << grid << QPoint(2, 2) << "4";
    // A menu opened by its key keeps the cell's selection, and one Escape gives typing back.
    QTest::newRow("a menu left with one Escape") << "Alt+D Escape 8" << grid << QPoint(1, 1) << "8";
    QTest::newRow("a preset after a menu left with one Escape")
        << "Alt+D Escape Alt+M Down Return 8" << grid << QPoint(1, 1) << "8";
    QTest::newRow("a preset on the selected text") << "Alt+M Down Return 8" << grid << QPoint(1, 1) << "8";
    // Keys typed right after a menu closed may still be on their way to it.
    QTest::newRow("a key on its way to a menu left by Escape")
        << "Alt+D Escape 8@menu" << grid << QPoint(1, 1) << "8";
    // After a menu item was chosen, a 7 still on its way to that menu lands in the cell.
    QTest::newRow("a key on its way to a menu whose item was chosen")
        << "End Alt+M Down Return 7@menu" << grid << QPoint(1, 1) << "5,97";
    // A Right still on its way to the closed menu moves to February, as it would in the grid.
    QTest::newRow("a move on its way to a closed menu")
        << "Alt+D Escape Right@menu 4" << grid << QPoint(2, 1) << "4";
    QTest::newRow("a dialog by the menu, cancelled") << "Alt+D L 8" << grid << QPoint(1, 1) << "8";
    // Ctrl+O's dialog, cancelled, hands the keyboard back with the cell's text selected, so the 8
    // replaces it.
    QTest::newRow("a dialog by its key, cancelled") << "Ctrl+O 8" << grid << QPoint(1, 1) << "8";
  }

  void keyboard() {
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(QPoint, cell);
    QFETCH(QString, text);
    WriteFile("k.tvr", "Kraj\r\n1\r\n5,9\r\n");
    Start({Path("k.tvr")});
    // Two answers, for rows that ask twice.
    m_dialogs.answers = {Answer::No, Answer::No};  // no saving before New or Open
    PressKeys(keys);
    // Lets queued focus changes and editor openings happen before the state is read.
    QApplication::processEvents();
    const QModelIndex current = Find<QTableView>("Tabela")->currentIndex();
    // The index counts from 0, while the rows give months and rows from 1.
    QCOMPARE(QPoint(current.column() + 1, current.row() + 1), cell);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    if (focus == u"Tabela") {
      // The focus is on the current cell's open editor, and its text is that of the cell.
      QCOMPARE(focused, Find<QTableView>("Tabela")->indexWidget(current));
      QCOMPARE(qobject_cast<QLineEdit*>(focused)->text(), text);
      QCOMPARE(Cell((*m_document).Chart(), cell.x(), cell.y()), text);
    } else {
      // Elsewhere the focused widget is compared by name, and by text where it is a line edit.
      QCOMPARE(focused->objectName(), focus);
      if (auto* line = qobject_cast<QLineEdit*>(focused)) QCOMPARE(line->text(), text);
    }
    ExpectAgreement();
  }

  // Undo and redo work in whole steps. A visit to a cell is one step, and Ctrl+Z in an open field
  // undoes its own typing first.
  void undo_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("cells");  // "month,row=text;..." where the chart differs from the file
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("canUndo");
    const QString none;
    // Two rows of three tab-separated values with CRLF between them, as a spreadsheet copies them.
    const QString pasted = QStringLiteral("1\t2\t3\r\n10\t20\t30");
    const QString file = QStringLiteral("Kraj");
    // The file holds 5,9 in January, preset 1; the text of a cell one comes to is selected.
    QTest::newRow("a cell visit, by the menu")
        << "1 2 Right 3 Alt+D R" << none << "1,1=12" << file << 1 << true << true;
    // 1 and 2 go into January, Right moves to February and 3 is typed; the menu's Razveljavi
    // (Alt+D R) undoes the February visit, leaving January's 12. A second undo, in this row, takes
    // January back to the file's value: unmodified, with nothing left to undo.
    QTest::newRow("two visits, back at the saved state")
        << "1 2 Right 3 Alt+D R Alt+D R" << none << "" << file << 1 << false << false;
    // Uveljavi (Alt+D U) redoes the February visit.
    QTest::newRow("redo by the menu")
        << "1 2 Right 3 Alt+D R Alt+D U" << none << "1,1=12;2,1=3" << file << 1 << true << true;
    // Ctrl+Z in the open February editor undoes its typing first, which gives the same state as
    // the menu's undo.
    QTest::newRow("ctrl+z: the cell's typing first")
        << "1 2 Right 3 Ctrl+Z" << none << "1,1=12" << file << 1 << true << true;
    // A second Ctrl+Z, the editor's typing gone, undoes January's step.
    QTest::newRow("ctrl+z: then the last step")
        << "1 2 Right 3 Ctrl+Z Ctrl+Z" << none << "" << file << 1 << false << false;
    // Return ends January's visit with 1. Shift+Return comes back, and 2 replaces the selected 1;
    // the undo removes this second visit alone.
    QTest::newRow("enter ends a visit")
        << "1 Return Shift+Return 2 Alt+D R" << none << "1,1=1" << file << 1 << true << true;
    // Erasing the 9 and typing it back leaves the text as saved: no step, and the chart
    // unmodified.
    QTest::newRow("typing back to the text leaves no step")
        << "End Backspace 9" << none << "" << file << 1 << false << false;
    // Ctrl+Z in the caption field undoes its K first, leaving January's 12.
    QTest::newRow("ctrl+z in the caption: its typing first")
        << "1 2 Tab K Ctrl+Z" << none << "1,1=12" << file << 1 << true << true;
    // A second Ctrl+Z in the caption undoes the chart's step, January's 12.
    QTest::newRow("ctrl+z in the caption: then the last step")
        << "1 2 Tab K Ctrl+Z Ctrl+Z" << none << "" << file << 1 << false << false;
    // The chart's step, undone by the menu, is redone by Ctrl+Shift+Z from the caption field.
    QTest::newRow("ctrl+shift+z in the caption: the chart's step again")
        << "1 2 Alt+D R Tab Ctrl+Shift+Z" << none << "1,1=12" << file << 1 << true << true;
    // A paste over several cells is one step, undone by one Ctrl+Z.
    QTest::newRow("a paste") << "Ctrl+V Ctrl+Z" << pasted << "" << file << 1 << false << false;
    // Redone, all six pasted cells come back together.
    QTest::newRow("a paste, redone") << "Ctrl+V Ctrl+Z Ctrl+Shift+Z" << pasted
                                     << "1,1=1;2,1=2;3,1=3;1,2=10;2,2=20;3,2=30" << file << 1 << true << true;
    // Typing 4 in January, then a paste from February; undoing the paste keeps the typing.
    QTest::newRow("a paste after typing")
        << "4 Right Ctrl+V Alt+D R" << pasted << "1,1=4" << file << 1 << true << true;
    // Koper typed over the selected caption and undone by the menu: the caption is the file's
    // again.
    QTest::newRow("the caption") << "Tab K o p e r Shift+Tab Alt+D R" << none << "" << file << 1 << false
                                 << false;
    // Only the pasted text's first line goes into the caption, and the undo takes it out again.
    QTest::newRow("a paste into the caption")
        << "Tab End Ctrl+V Shift+Tab Alt+D R" << QStringLiteral("ica\nX") << "" << file << 1 << false
        << false;
    // A preset chosen by the menu, then undone: preset 1, unmodified.
    QTest::newRow("a preset") << "Alt+M Down Return Alt+D R" << none << "" << file << 1 << false << false;
    // A preset undone and redone is preset 2 again, which is a change from the file.
    QTest::newRow("a preset, redone")
        << "Alt+M Down Return Ctrl+Z Ctrl+Shift+Z" << none << "" << file << 2 << true << true;
    // Ctrl+N answered No gives the empty chart and caption, with nothing to undo.
    QTest::newRow("new starts a fresh history") << "7 Ctrl+N Ctrl+Z" << none << ""
                                                << "" << 1 << false << false;
    // Ctrl+O opens drugi.tvr, with -2 in January, and a fresh history.
    QTest::newRow("open starts a fresh history") << "7 Ctrl+O Ctrl+Z" << none << "1,1=-2"
                                                 << "Drugi" << 1 << false << false;
    // Saving keeps the step to undo but clears Modified.
    QTest::newRow("saved: unmodified") << "1 2 Ctrl+S" << none << "1,1=12" << file << 1 << false << true;
    // Undoing past the save marks the chart modified, with nothing older to undo.
    QTest::newRow("saved, then undone") << "1 2 Ctrl+S Alt+D R" << none << "" << file << 1 << true << false;
    // Redoing back to the saved state clears Modified again.
    QTest::newRow("saved, undone and redone")
        << "1 2 Ctrl+S Alt+D R Alt+D U" << none << "1,1=12" << file << 1 << false << true;
  }

  void undo() {
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, cells);
    QFETCH(QString, caption);
    QFETCH(int, preset);
    QFETCH(bool, modified);
    QFETCH(bool, canUndo);
    WriteFile("k.tvr", "Kraj\r\n1\r\n5,9\r\n");
    WriteFile("drugi.tvr", "Drugi\r\n1\r\n-2\r\n");
    Start({Path("k.tvr")});
    // The expected chart starts as the file was read.
    ChartState expected = (*m_document).Chart();
    m_dialogs.answers = {Answer::No};  // no saving before New or Open
    m_dialogs.openPaths = {Path("drugi.tvr")};
    if (!clipboard.isEmpty()) QApplication::clipboard()->setText(clipboard);
    PressKeys(keys);
    QApplication::processEvents();
    // New and Open both empty both rows; Open's -2 comes back through the cells column.
    if (keys.contains(u"Ctrl+N") || keys.contains(u"Ctrl+O"))
      expected.temperatures = expected.precipitation = {};
    for (const QString& entry : cells.split(u';', Qt::SkipEmptyParts)) {
      // "month,row=text": in "2,1=3" the comma is at 1 and the '=' at 3, so the month is 2, the
      // row is "1" from mid(2, 1), and the text is "3".
      const qsizetype comma = entry.indexOf(u','), equals = entry.indexOf(u'=');
      Cell(expected, entry.left(comma).toInt(), entry.mid(comma + 1, equals - comma - 1).toInt()) =
          entry.mid(equals + 1);
    }
    expected.caption = caption;
    // The preset's parameters too, as the chart holds them.
    ApplyScaleMode(preset, expected.params);
    expected.ScaleMode = preset;
    QCOMPARE((*m_document).Chart(), expected);
    QCOMPARE((*m_document).Modified(), modified);
    // Razveljavi is enabled exactly when something is left to undo.
    QCOMPARE(Find<QAction>("Razveljavi1")->isEnabled(), canUndo);
    ExpectAgreement();
    QVERIFY(Find<QAction>(qPrintable(QStringLiteral("Moz%1").arg(preset)))->isChecked());
  }

  // Undo, redo and a separator head the file menu, with the platform's standard undo and redo
  // keys.
  void undoIsInTheFileMenuFirst() {
    Start();
    QCOMPARE(MenuTexts("Datoteka1").mid(0, 3), (QStringList{u"Razveljavi"_s, u"Uveljavi"_s, QString()}));
    QCOMPARE(Find<QAction>("Razveljavi1")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    QCOMPARE(Find<QAction>("Uveljavi1")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
  }

  // An error during a paste or a redraw is shown once the event is over, in a single box, however
  // often the chart then fails to draw.
  void aFailureInAnEventIsShownOnceAfterIt() {
    Start();
    int depth = 0;
    // Called while the error box is up. depth counts the boxes open at once, so a box opened from
    // within this one would make it 2.
    m_dialogs.whileShowingError = [&] {
      // Events reach the window behind a real box: none of them opens another.
      ++depth;
      for (int i = 0; i < 5; ++i) {
        m_form->resize(m_form->width(), m_form->height() + 3);
        QApplication::processEvents();
      }
      QCOMPARE(depth, 1);
      --depth;
    };
    // A value the chart fails to draw, pasted into January.
    QApplication::clipboard()->setText(QStringLiteral("1e19"));
    Editor()->paste();
    QCOMPARE(m_dialogs.errors.size(), 0);  // not from inside the paste
    // The box comes from the event loop after the paste has returned.
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("1e19"));
    // A resize drag over the chart that cannot be drawn: the same failure, no new box, and
    // none from inside the resize itself.
    QWidget* slika = Find<QWidget>("Slika");
    // Resize events sent straight to the picture, while the window is made 7 pixels taller and
    // shorter in turn. Each redraw fails again, but no new box comes.
    for (int i = 0; i < 20; ++i) {
      QResizeEvent resize(slika->size(), slika->size());
      QApplication::sendEvent(slika, &resize);
      m_form->resize(m_form->width(), m_form->height() + (i % 2 ? 7 : -7));
      QApplication::processEvents();
    }
    QCOMPARE(m_dialogs.errors.size(), 1);
    // What was drawn before the bad value stays; the next good redraw ends the failure.
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    // Backspace left "1e1", which draws.
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    // The 9 makes "1e19" again; after a good draw this is a new failure, and so a second box.
    QTest::keyClicks(Editor(), QStringLiteral("9"));
    QTRY_COMPARE(m_dialogs.errors.size(), 2);
  }

  // A start file that cannot be drawn: the box waits until the window is shown, and the rest of
  // the start goes ahead.
  void aFileThatCannotBeDrawnOpensAtStartWithOneBox() {
    WriteFile("bad.tvr", "X\r\n1\r\n9e18\r\n");
    bool shownFirst = false;
    // Records whether the window was already visible when the box came.
    m_dialogs.whileShowingError = [&] { shownFirst = m_form->isVisible(); };
    m_document = std::make_unique<ChartDocument>();
    m_form = std::make_unique<TForm1>(*m_document, m_dialogs, m_clipboard);
    m_form->FormCreate({Path("bad.tvr")});
    QCOMPARE(m_dialogs.errors.size(), 0);  // not before the window is there
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    QVERIFY(shownFirst);
    // Resizing the window both ways after the box brings no second one.
    for (int i = 0; i < 20; ++i) {
      m_form->resize(m_form->width() + (i % 2 ? 11 : -11), m_form->height() + (i % 2 ? 13 : -13));
      QApplication::processEvents();
    }
    QCOMPARE(m_dialogs.errors.size(), 1);
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("9e18"));
    // The drawing failed, the rest of the start did not: the caption names the chart's file.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tavorin - bad "));
  }

  // A value beyond what the chart can hold: one box, even though the box itself causes redraws.
  void aFloatErrorIsShownOnceAndTheProgramGoesOn() {
    Start();
    // The box coming up makes the window redraw (here: a resize) and fail again.
    m_dialogs.whileShowingError = [this] {
      // A resize while the box is up: the window redraws and fails again.
      m_form->resize(m_form->width(), m_form->height() + 10);
      QApplication::processEvents();
    };
    QApplication::clipboard()->setText(QStringLiteral("1e400"));
    Editor()->paste();
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    // Cleared, so later boxes run nothing.
    m_dialogs.whileShowingError = nullptr;
    QVERIFY(m_dialogs.errors.front().contains(QStringLiteral("1e400")));
    // Losing and regaining the focus hands the same text in again: no new box.
    Find<QLineEdit>("ImeKraja")->setFocus();
    // The cell editor closes when the focus goes to the caption field.
    QTRY_VERIFY(!Editor() || Editor() == Find<QLineEdit>("ImeKraja"));
    Find<QTableView>("Tabela")->setFocus();
    // The editor reopens with the same text, and the same failure brings no box.
    QTRY_VERIFY(Editor() && Editor() != Find<QLineEdit>("ImeKraja"));
    QCOMPARE(m_dialogs.errors.size(), 1);
    // Erasing the text leaves a chart that draws: no box, and the picture is current.
    Editor()->selectAll();
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    QApplication::processEvents();
    QCOMPARE(m_dialogs.errors.size(), 1);
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
  }

  // A start file that exists; one that does not exist yet (its name in the title, the chart empty,
  // no box); and a folder (one box, the plain title).
  void startUp_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("errors");
    QTest::newRow("a chart file") << QStringLiteral("Ljubljana.tvr") << QStringLiteral("Tavorin - Ljubljana ")
                                  << 0;
    QTest::newRow("a missing file") << QStringLiteral("Novi.tvr") << QStringLiteral("Tavorin - Novi ") << 0;
    QTest::newRow("a folder") << QStringLiteral("mapa") << QStringLiteral("Tavorin") << 1;
  }

  void startUp() {
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(int, errors);
    // Ljubljana in preset 2, with -0,3 in January.
    WriteFile("Ljubljana.tvr", "Ljubljana\r\n2\r\n-0,3\r\n");
    QDir(m_dir.path()).mkdir(QStringLiteral("mapa"));
    Start({m_dir.filePath(file)});
    QCOMPARE(m_form->windowTitle(), caption);
    QCOMPARE(m_dialogs.errors.size(), errors);
    QVERIFY(!(*m_document).Modified());
    if (file == u"Ljubljana.tvr") {
      QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("-0,3"));
      QCOMPARE(Find<QLineEdit>("ImeKraja")->text(), QStringLiteral("Ljubljana"));
      QVERIFY(Find<QAction>("Moz2")->isChecked());
    } else {
      QCOMPARE((*m_document).Chart(), ChartState{});
    }
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
  }

  // Save, New and Open through the menu: the saved chart comes back equal.
  void fileMenuRoundTrip() {
    Start();
    QTest::keyClicks(Editor(), QStringLiteral("-1,5"));
    QTest::keyClicks(Find<QLineEdit>("ImeKraja"), QStringLiteral("Koper"));
    m_dialogs.savePaths = {Path("Koper.tvr")};
    // Shani1 on a chart never saved asks for a path, here Koper.tvr.
    Find<QAction>("Shani1")->trigger();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tavorin - Koper "));
    QVERIFY(!(*m_document).Modified());
    const ChartState saved = (*m_document).Chart();

    Find<QAction>("Nova1")->trigger();
    // The chart was just saved, so New asks nothing.
    QVERIFY(m_dialogs.questions.isEmpty());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tavorin"));
    QCOMPARE(Find<QLineEdit>("ImeKraja")->text(), QString());
    QCOMPARE((*m_document).Chart().temperatures[0], QString());
    QVERIFY(!(*m_document).Modified());

    m_dialogs.openPaths = {Path("Koper.tvr")};
    Find<QAction>("Odpri1")->trigger();
    QCOMPARE((*m_document).Chart(), saved);
    QCOMPARE(Find<QLineEdit>("ImeKraja")->text(), QStringLiteral("Koper"));
    QCOMPARE(m_form->Picture(), Expected(saved));
    QVERIFY(!(*m_document).Modified());
  }

  // The file dialogs open in the chart's folder, else the one last chosen (also in an earlier
  // run), else the documents folder, never the working folder; a first Save proposes the
  // caption as the name.
  void fileDialogsOpenWhereTheChartIs() {
    QVERIFY(QDir(m_dir.path()).mkpath(u"a"_s) && QDir(m_dir.path()).mkpath(u"b"_s));
    WriteFile("a/x.tvr", "Prvi\r\n1\r\n15\r\n");
    Start();
    // The first dialog starts in the documents folder, or in the home folder where there is no
    // documents folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    // ':', '/' and '?' are dropped from the proposed name, giving "Nova Gorica 12.tvr".
    QTest::keyClicks(Find<QLineEdit>("ImeKraja"), u"Nova Gorica: 1/2?"_s);
    Find<QAction>("Shani1")->trigger();  // cancelled
    QCOMPARE(m_dialogs.startFolders.value(0), first);
    QCOMPARE(m_dialogs.saveSuggestions.value(0), QDir(first).filePath(u"Nova Gorica 12.tvr"_s));
    QVERIFY((*m_document).FileName().isEmpty());

    m_document->MarkSaved();
    // The first open gets a/x.tvr; the second is given no path and is cancelled.
    m_dialogs.openPaths = {Path("a/x.tvr"), std::nullopt};
    Find<QAction>("Odpri1")->trigger();
    QCOMPARE((*m_document).FileName(), Path("a/x.tvr"));
    Find<QAction>("Odpri1")->trigger();  // cancelled
    // Counting the dialogs so far, the save is 0 and the two opens are 1 and 2. The second open
    // starts in the chart's folder.
    QCOMPARE(m_dialogs.startFolders.value(2), Path("a"));
    Find<QAction>("Shranikot1")->trigger();  // cancelled
    // Save as proposes the chart's own path.
    QCOMPARE(m_dialogs.saveSuggestions.value(1), Path("a/x.tvr"));

    // A picture saved elsewhere: that folder is the last one chosen.
    m_dialogs.picturePaths = {Path("b/slika.png")};
    Find<QAction>("ShraniSliko1")->trigger();
    // The picture dialog, the fifth so far, starts in the chart's folder.
    QCOMPARE(m_dialogs.startFolders.value(4), Path("a"));
    Find<QAction>("Nova1")->trigger();
    QTest::keyClicks(Find<QLineEdit>("ImeKraja"), u"Koper"_s);
    Find<QAction>("Shani1")->trigger();  // cancelled
    // After New there is no chart folder, so the save proposes the caption's name in b.
    QCOMPARE(m_dialogs.saveSuggestions.value(2), Path("b/Koper.tvr"));

    // The next run starts where the newest recent file is.
    m_document->MarkSaved();
    // Destroyed as the program ends; the recent list, with a/x.tvr newest, stays in the settings
    // file.
    m_form.reset();
    m_document.reset();
    Start();
    // Cleared, so the first folder recorded is this run's first dialog.
    m_dialogs.startFolders.clear();
    Find<QAction>("Odpri1")->trigger();  // cancelled
    QCOMPARE(m_dialogs.startFolders.value(0), Path("a"));
  }

  // Characters Windows refuses in names, and control characters, are dropped; blanks and dots are
  // trimmed at both ends. Nothing left gives an empty name.
  void fileNamesFromCaptions_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("a place") << u"Ljubljana"_s << u"Ljubljana"_s;
    QTest::newRow("letters of the code page") << u"Rateče - Planica"_s << u"Rateče - Planica"_s;
    QTest::newRow("what Windows refuses") << u"A<b>:c\"d/e\\f|g?h*i"_s << u"Abcdefghi"_s;
    QTest::newRow("a tab and a bell") << u"Novo\tmesto\u0007"_s << u"Novomesto"_s;
    QTest::newRow("blanks and dots at the ends") << u" ..Kranj. "_s << u"Kranj"_s;
    QTest::newRow("nothing left") << u"?/*"_s << QString();
    QTest::newRow("empty") << QString() << QString();
  }

  void fileNamesFromCaptions() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(FileNameFromCaption(caption), name);
  }

  // The platform's file dialogs open in the folder they are given, the name proposed.
  void theFileDialogsStartInTheirFolder_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("open") << u"open"_s;
    QTest::newRow("save") << u"save"_s;
    QTest::newRow("worksheet") << u"worksheet"_s;
    QTest::newRow("picture") << u"picture"_s;
  }

  // Qt's own file dialogs on the offscreen platform: each is opened, its folder and proposed file
  // read, and then rejected.
  void theFileDialogsStartInTheirFolder() {
    QFETCH(QString, dialog);
#ifdef Q_OS_WIN
    QSKIP("Windows shows its own file dialog, which no Qt widget stands for");
#endif
    Start();
    // A folder of each dialog's own: Qt's dialogs start where the last one was.
    const QString start = m_dir.filePath(dialog);
    QVERIFY(QDir(m_dir.path()).mkpath(dialog));
    // The real dialogs, not the scripted ones, with the window as their parent.
    WindowDialogs dialogs;
    dialogs.SetParent(m_form.get());
    dialogs.SetStartFolder(start);
    QString folder, file;
    QTimer poll;
    // The file dialog's exec() blocks inside the call below; the poll reads the dialog from within
    // and rejects it.
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!shown) return;
      poll.stop();
      folder = shown->directory().absolutePath();
      file = QFileInfo(shown->selectedFiles().value(0)).fileName();
      shown->reject();
    });
    poll.start(10);
    if (dialog == u"open") {
      // Each call gives an empty result when its dialog is rejected.
      QVERIFY(!dialogs.OpenPath());
    } else if (dialog == u"save") {
      QVERIFY(!dialogs.SavePath(QDir(start).filePath(u"Koper.tvr"_s)));
      QCOMPARE(file, u"Koper.tvr"_s);
    } else if (dialog == u"worksheet") {
      QVERIFY(!dialogs.OpenPaths());
    } else {
      QVERIFY(!dialogs.SavePicturePath());
    }
    QCOMPARE(folder, start);
  }

  // The examples' submenu lists each example by its place, in order of the places' names, and sits
  // inside the file menu.
  void theExamplesAreListedByPlace() {
    Start();
    QCOMPARE(MenuTexts("OdpriPrimer1"),
             (QStringList{u"Cairo"_s, u"Celje"_s, u"Kredarica"_s, u"Ljubljana"_s, u"Manaus"_s, u"Maribor"_s,
                          u"Murska Sobota"_s, u"Nova Gorica"_s, u"Novo mesto"_s, u"Rateče"_s, u"Singapore"_s,
                          u"Slovenj Gradec"_s, u"Yakutsk"_s, u"Yangon"_s}));
    QVERIFY(Find<QMenu>("Datoteka1")->actions().contains(Find<QMenu>("OdpriPrimer1")->menuAction()));
  }

  void anExampleOpensUnnamedAndItsSaveAsksWhere_data() {
    QTest::addColumn<QString>("file");
    // One row for each .tvr in the examples folder the build names in TAVORIN_EXAMPLES.
    for (const QString& name : QDir(QStringLiteral(TAVORIN_EXAMPLES)).entryList({QStringLiteral("*.tvr")}))
      QTest::newRow(qPrintable(name)) << QDir(QStringLiteral(TAVORIN_EXAMPLES)).filePath(name);
  }

  // An example opens as an unnamed, unmodified chart and stays out of the recent list. Its Save
  // asks for a path once and leaves the example's own file as it was.
  void anExampleOpensUnnamedAndItsSaveAsksWhere() {
    QFETCH(QString, file);
    ChartState example;
    QVERIFY(LoadChartFile(file, example));
    const QByteArray before = Bytes(file);
    Start();
    // The example's entry is found by its caption.
    QAction* item = MenuItem("OdpriPrimer1", example.caption);
    QVERIFY(item);
    item->trigger();
    QCOMPARE((*m_document).Chart(), example);
    QCOMPARE((*m_document).FileName(), QString());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tavorin"));
    QCOMPARE(Find<QLineEdit>("ImeKraja")->text(), example.caption);
    QCOMPARE(m_form->Picture(), Expected(example));
    QVERIFY(!(*m_document).Modified());
    QVERIFY(MenuTexts("Nedavne1").isEmpty());  // an example is no file of the user's

    const QString mine = m_dir.filePath(u"moj-"_s + QFileInfo(file).fileName());
    m_dialogs.savePaths = {mine};
    Find<QAction>("Shani1")->trigger();
    QCOMPARE(m_dialogs.saveDialogs, 1);
    QCOMPARE((*m_document).FileName(), mine);
    QCOMPARE(Bytes(file), before);
    ChartState saved;
    QVERIFY(LoadChartFile(mine, saved));
    QCOMPARE(saved, example);
  }

  // The folders searched for examples: for a program in bin/, the share folder beside it; for no
  // path, none; for the tests' own folder, the source's examples first.
  void exampleFolders_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("folders");
    // Installed with CMake's default folders: bin/ and share/.
    QTest::newRow("installed") << "/opt/t/bin" << QStringList{u"/opt/t/share/tavorin/examples"_s};
    QTest::newRow("unknown") << "" << QStringList{};
    const QString tests = QCoreApplication::applicationDirPath();
    QTest::newRow("build tree") << tests
                                << QStringList{QStringLiteral(TAVORIN_EXAMPLES),
                                               QDir::cleanPath(tests + u"/../share/tavorin/examples"_s)};
  }

  void exampleFolders() {
    QFETCH(QString, program);
    QFETCH(QStringList, folders);
    QCOMPARE(ExampleFolders(program), folders);
  }

  // The first folder holding any chart file gives all the examples. The missing and empty folders
  // are passed over, c is never read, and 4.txt is no chart.
  void examplesComeFromTheFirstFolderThatHoldsAny() {
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("empty")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("b")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("c")));
    WriteFile("b/1.tvr", "Dunaj\r\n1\r\n");
    // Split because a \x escape takes every following hex digit, and the 'a' would otherwise join
    // the escape.
    WriteFile("b/2.tvr",
              "\xC8"
              "akovec\r\n1\r\n");  // Č in code page 1250
    WriteFile("b/3.tvr", "Celje\r\n1\r\n");
    WriteFile("b/4.txt", "Ne\r\n1\r\n");
    WriteFile("c/5.tvr", "Koper\r\n1\r\n");
    QStringList places;
    for (const ExampleChart& example : FindExamples({Path("missing"), Path("empty"), Path("b"), Path("c")})) {
      places << example.place;
      QVERIFY(QFileInfo(example.path).dir() == QDir(Path("b")));
    }
    // Ordered by place, with Č between C and D.
    QCOMPARE(places, (QStringList{u"Celje"_s, u"Čakovec"_s, u"Dunaj"_s}));
  }

  // Newest first, each path only once, two spellings of one file counted as one, and at most
  // eight: of nine added, 9 down to 2 remain.
  void recentFiles_data() {
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("newest first") << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s, u"a"_s};
    QTest::newRow("no file twice") << QStringList{u"a"_s, u"b"_s, u"a"_s} << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("another spelling") << QStringList{u"a"_s, u"./x/../a"_s} << QStringList{u"a"_s};
    QStringList nine, eight;
    for (int i = 1; i <= 9; ++i) nine << QString::number(i);
    for (int i = 9; i >= 2; --i) eight << QString::number(i);
    QTest::newRow("at most eight") << nine << eight;
  }

  void recentFiles() {
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    // Made with no path, it uses the user's settings file; the second instance reads back what the
    // first wrote.
    RecentFiles recent;
    for (const QString& name : added) QVERIFY(recent.Add(m_dir.filePath(name)));
    QStringList expected;
    // Listed paths are cleaned, so "./x/../a" shows as "a".
    for (const QString& name : listed) expected << QDir::cleanPath(m_dir.filePath(name));
    QCOMPARE(recent.Files(), expected);
    QCOMPARE(RecentFiles().Files(), expected);
  }

  // Open a.tvr, then save it as b.tvr: both are in the list, b first, each entry numbered and
  // written with native separators.
  void theRecentListSurvivesARestart() {
    WriteFile("a.tvr", "Koper\r\n1\r\n");
    Start();
    m_dialogs.openPaths = {Path("a.tvr")};
    Find<QAction>("Odpri1")->trigger();
    QTest::keyClicks(Find<QLineEdit>("ImeKraja"), QStringLiteral(" 2"));
    m_dialogs.savePaths = {Path("b.tvr")};
    Find<QAction>("Shranikot1")->trigger();
    const QStringList listed{u"1 "_s + QDir::toNativeSeparators(Path("b.tvr")),
                             u"2 "_s + QDir::toNativeSeparators(Path("a.tvr"))};
    QCOMPARE(MenuTexts("Nedavne1"), listed);

    // The program ends and starts again.
    m_form.reset();
    // Destroyed and made again as on a restart; the list comes from the settings file.
    m_document.reset();
    Start();
    QCOMPARE(MenuTexts("Nedavne1"), listed);
    QVERIFY(Find<QMenu>("Nedavne1")->isEnabled());
    // Opening the second entry moves it to the top.
    MenuItem("Nedavne1", listed[1])->trigger();
    QCOMPARE((*m_document).FileName(), Path("a.tvr"));
    QCOMPARE((*m_document).Chart().caption, QStringLiteral("Koper"));
    QVERIFY(m_dialogs.errors.isEmpty());
    QCOMPARE(MenuTexts("Nedavne1"), (QStringList{u"1 "_s + QDir::toNativeSeparators(Path("a.tvr")),
                                                 u"2 "_s + QDir::toNativeSeparators(Path("b.tvr"))}));
  }

  // A recent file deleted since it was opened: choosing it drops it from the menu and from the
  // settings and says so in a note naming the file. The open chart stays as it was, with no box
  // and no question.
  void aMissingRecentFileIsDroppedWithANote() {
    WriteFile("a.tvr", "Koper\r\n1\r\n");
    WriteFile("b.tvr", "Bled\r\n1\r\n");
    Start({Path("b.tvr")});
    m_dialogs.openPaths = {Path("a.tvr")};
    Find<QAction>("Odpri1")->trigger();
    QVERIFY(QFile::remove(Path("b.tvr")));
    MenuItem("Nedavne1", u"2 "_s + QDir::toNativeSeparators(Path("b.tvr")))->trigger();
    QCOMPARE(MenuTexts("Nedavne1"), QStringList{u"1 "_s + QDir::toNativeSeparators(Path("a.tvr"))});
    QCOMPARE(RecentFiles().Files(), QStringList{Path("a.tvr")});
    const auto* note = Find<QLabel>("note");
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QDir::toNativeSeparators(Path("b.tvr"))));
    QVERIFY(note->text().contains(QStringLiteral("nedavnih")));
    QCOMPARE((*m_document).FileName(), Path("a.tvr"));
    QVERIFY(m_dialogs.errors.isEmpty());
    QVERIFY(m_dialogs.questions.isEmpty());
  }

  // With no recent files the submenu is disabled.
  void anEmptyRecentListCannotBeOpened() {
    Start();
    QVERIFY(MenuTexts("Nedavne1").isEmpty());
    QVERIFY(!Find<QMenu>("Nedavne1")->isEnabled());
  }

  // A list QSettings wrote, with commas, semicolons, quotes or blanks in its paths, reads whole,
  // and the window's own rewrite of it still reads through QSettings.
  void aListThatQSettingsWroteStillReads() {
#ifdef Q_OS_WIN
    // Windows' names hold no quotes, no control characters and start with no blank.
    const QStringList files{Path("a, b.tvr"), Path("Cakovec; #.tvr"), Path("presledek .tvr")};
#else
    const QStringList files{Path("a, b.tvr"), Path("\"Čakovec\".tvr"), Path(" presledek .tvr")};
#endif
    // Each path gets a small chart file, so its entry can be opened.
    for (const QString& file : files) WriteFile(qPrintable(QFileInfo(file).fileName()), "Kraj\r\n1\r\n");
    // Written as QSettings writes it, before the window starts.
    UserSettings().setValue(u"nedavne"_s, files);
    Start();
    QStringList listed;
    for (qsizetype i = 0; i < files.size(); ++i)
      listed << QStringLiteral("%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i]));
    QCOMPARE(MenuTexts("Nedavne1"), listed);
    // Written by the window, QSettings reads it as before.
    MenuItem("Nedavne1", listed[2])->trigger();
    // Opening the third entry made the window write the list itself, with that file first.
    QCOMPARE((*m_document).FileName(), files[2]);
    QCOMPARE(UserSettings().value(u"nedavne"_s).toStringList(), (QStringList{files[2], files[0], files[1]}));
  }

  // Settings files that could block or slow down a start.
  void aHostileSettingsFileNeitherStopsNorSlowsTheStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << u"fifo"_s;
    QTest::newRow("a link to a FIFO") << u"link to a fifo"_s;
    QTest::newRow("1 GiB") << u"huge"_s;
  }

  void aHostileSettingsFileNeitherStopsNorSlowsTheStart() {
#ifdef Q_OS_WIN
    QSKIP("FIFOs, device nodes, links of another user and mounts are made on POSIX systems");
#else
    QFETCH(QString, kind);
    // The settings folder is made here, since cleanup removes it after each test.
    QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).path()));
    // For the link, the FIFO lies in the test folder and the settings path links to it.
    const QString fifo = kind == u"link to a fifo" ? Path("cev") : SettingsFile();
    // Both are removed even when a check fails, so the next test starts without them.
    const auto removed = qScopeGuard([&] {
      QFile::remove(SettingsFile());
      QFile::remove(fifo);
    });
    QStringList listed;
    std::optional<FifoWatch> watch;
    if (kind == u"huge") {
      // The list, then zeros up to 1 GiB (a sparse file: no disk is used).
      const QByteArray start = "[General]\nnedavne=" + QFile::encodeName(Path("a.tvr")) + "\n";
      // The list first, in the file system's encoding, then zeros.
      QFile file(SettingsFile());
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(start), start.size());
      // qint64(1) << 30 is 1 073 741 824 bytes, far beyond the bound the settings file is read to.
      QVERIFY(file.resize(qint64(1) << 30));
      listed << u"1 "_s + QDir::toNativeSeparators(Path("a.tvr"));
    } else {
      QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
      if (fifo != SettingsFile()) QVERIFY(QFile::link(fifo, SettingsFile()));
      // The watcher's three seconds start now.
      watch.emplace(fifo);
    }
    QElapsedTimer started;
    started.start();
    Start();
    // Within three seconds, and so before the watcher opens the FIFO's other end.
    QVERIFY2(started.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms to start").arg(started.elapsed())));
    if (watch) QVERIFY2(!watch->Released(), "the start waited on the FIFO");
    // The FIFO gives no list; the huge file gives the list from its first line; neither brings a
    // box.
    QCOMPARE(MenuTexts("Nedavne1"), listed);
    QVERIFY(m_dialogs.errors.isEmpty());
#endif
  }

  void theRecentListReplacesOnlyARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a device") << u"device"_s;
    QTest::newRow("a link to a FIFO") << u"fifo"_s;
  }

  // When the settings path is a link to a device or a FIFO, saving the recent list must neither
  // write through the link nor replace it. The target keeps its type, the link stays a link, and
  // one box says so.
  void theRecentListReplacesOnlyARegularFile() {
#ifdef Q_OS_WIN
    QSKIP("FIFOs, device nodes, links of another user and mounts are made on POSIX systems");
#else
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).path()));
    // nicle for the device and cev for the FIFO, both in the test folder.
    const QString target = Path(kind == u"device" ? "nicle" : "cev");
    const auto removed = qScopeGuard([&] {
      QFile::remove(SettingsFile());
      QFile::remove(target);
    });
    std::optional<FifoWatch> watch;
    if (kind == u"device") {
      // A copy of /dev/zero.
      if (mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
        QSKIP("a device node can be made by root only (CAP_MKNOD)");
    } else {
      QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
      watch.emplace(target);
    }
    // The target's type before the window runs, to compare after.
    const mode_t type = TypeOf(target);
    QVERIFY(QFile::link(target, SettingsFile()));
    WriteFile("a.tvr", "Koper\r\n1\r\n");
    WriteFile("b.tvr", "Bled\r\n1\r\n");
    Start();
    // Two files opened, so two writes of the list are tried.
    for (const char* name : {"a.tvr", "b.tvr"}) {
      m_dialogs.openPaths = {Path(name)};
      Find<QAction>("Odpri1")->trigger();
    }
    QCOMPARE((*m_document).FileName(), Path("b.tvr"));
    QCOMPARE(TypeOf(target), type);
    QCOMPARE(TypeOf(SettingsFile()), mode_t(S_IFLNK));
    QCOMPARE(QFile::symLinkTarget(SettingsFile()), target);
    if (watch) QVERIFY2(!watch->Released(), "the program waited on the FIFO");
    // Said once, not at every file opened; the window goes on.
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    // One box for both writes, naming the recent list, and the window stays up.
    QVERIFY2(m_dialogs.errors.front().contains(QStringLiteral("nedavnih")),
             qPrintable(m_dialogs.errors.front()));
    QVERIFY(m_form->isVisible());
#endif
  }

  // Each help entry by its keys, with the box's title and the texts it must show; the version
  // comes from initTestCase.
  void helpMenu_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("about")
        << "Alt+P O"
        << "O programu"
        << QStringList{u"Tavorin 9.8.7"_s,
                       u"GPL-3.0-or-later"_s,
                       u"sserifee.fon"_s,
                       u"LGPL 2.1+"_s,
                       u"WMO Climatological Standard Normals 1991–2020 (NOAA NCEI, accession 0253808)"_s,
                       u"Novo v tej različici"_s};
    QTest::newRow("about Qt") << "Alt+P Q"
                              << "O Qt" << QStringList{QStringLiteral(QT_VERSION_STR)};
    QTest::newRow("guide") << "Alt+P N"
                           << "Navodila"
                           << QStringList{u"Vnašanje vrednosti"_s,
                                          u"Lepljenje iz preglednice"_s,
                                          u"Ctrl+V"_s,
                                          u"Prednastavitve"_s,
                                          u"Kopiraj sliko"_s,
                                          u"Natisni ..."_s,
                                          u"skupni mapi razreda"_s,
                                          u"Shrani kot"_s};
    QTest::newRow("guide by F1") << "F1"
                                 << "Navodila" << QStringList{u"Vnašanje vrednosti"_s};
  }

  // Every modal box that opens is recorded and closed, and exactly one must come, with the given
  // title.
  void helpMenu() {
    QFETCH(QString, keys);
    QFETCH(QString, title);
    QFETCH(QStringList, says);
    Start();
    QStringList shownTitles;
    QString shown;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      shownTitles << box->windowTitle();
      // A message box's text, or the plain text of a dialog's text browser.
      if (auto* message = qobject_cast<QMessageBox*>(box)) shown = message->text();
      if (auto* browser = box->findChild<QTextBrowser*>()) shown = browser->toPlainText();
      box->close();
    });
    poll.start(10);
    PressKeys(keys);
    QTRY_COMPARE(shownTitles, QStringList{title});
    for (const QString& text : says) QVERIFY2(shown.contains(text), qPrintable(text));
    // The presets are named as the menu names them.
    if (title == u"Navodila")
      for (const char* preset : {"Moz1", "Moz2", "Moz3"})
        QVERIFY(shown.contains(Find<QAction>(preset)->text()));
    // Stopped only once the checks are done, so a second box would have been counted.
    poll.stop();
    // The offscreen platform gives no window its activation back after a dialog.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_VERIFY(Editor());  // typing goes on in the table
  }

  // Each »Menu / Command« the guide quotes is a command of the window's menus by that text, the
  // commands the window adds to its form among them.
  void theGuidesMenuPathsAreTheWindows() {
    // The guide as plain text. Quotes are matched with no '/' in the menu's part and no guillemet
    // in either part.
    Start();
    const QString guide = QTextDocumentFragment::fromHtml(GuideHtml()).toPlainText();
    static const QRegularExpression path(QStringLiteral("»([^»«/]+) / ([^»«]+)«"));
    QStringList quoted;
    for (const QRegularExpressionMatch& m : path.globalMatch(guide)) {
      const QString menu = m.captured(1).simplified(), command = m.captured(2).simplified();
      quoted << menu + QStringLiteral(" / ") + command;
      const QMenu* found = nullptr;
      // The top menu is found by its text without '&'.
      for (const QAction* top : m_form->menuBar()->actions())
        if (top->menu() && top->text().remove(u'&') == menu) found = top->menu();
      QVERIFY2(found, qPrintable(menu));
      const QList<QAction*> items = found->actions();
      QVERIFY2(std::any_of(items.begin(), items.end(),
                           [&](const QAction* item) { return item->text().remove(u'&') == command; }),
               qPrintable(quoted.back()));
    }
    // The worksheet's command, which the form has not, is among them.
    QVERIFY2(quoted.contains(QStringLiteral("Datoteka / Natisni delovni list ...")),
             qPrintable(quoted.join(u'\n')));
  }

  // A cell of a million characters opens, and moving off it neither cuts it nor marks the chart
  // modified.
  void aHugeCellIsNeitherCutNorAHang() {
    const QByteArray huge(1'000'000, '7');
    WriteFile("h.tvr", "Kraj\r\n1\r\n" + huge + "\r\n");
    Start({Path("h.tvr")});
    QVERIFY(Editor());
    QTest::keyClick(Editor(), Qt::Key_Down);  // the editor leaves the cell untouched
    QTRY_COMPARE(Find<QTableView>("Tabela")->currentIndex().row(), 1);
    QCOMPARE((*m_document).Chart().temperatures[0].size(), huge.size());
    QVERIFY(!(*m_document).Modified());
    // Painting with that cell shown has to return.
    m_form->repaint();  // the grid shows the start of it
  }

  // A dropped .tvr file opens as from the menu; a dragged .png is refused as the drag enters.
  void aDroppedChartFileOpens() {
    WriteFile("Kranj.tvr", "Kranj\r\n2\r\n7\r\n");
    Start();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("Kranj.tvr"))});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &drop);
    QTRY_COMPARE((*m_document).Chart().caption, QStringLiteral("Kranj"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tavorin - Kranj "));
    QVERIFY(Find<QAction>("Moz2")->isChecked());

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(Path("slika.png"))});
    QDragEnterEvent refused(QPoint(300, 300), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    // Starts unaccepted, so only the window could accept it.
    refused.setAccepted(false);
    QApplication::sendEvent(m_form.get(), &refused);
    QVERIFY(!refused.isAccepted());
  }

  // The picture commands follow Save as, then come print and the worksheet, then a separator.
  void savePictureIsInTheFileMenuAndWritesThePicture() {
    Start();
    const QList<QAction*> items = Find<QMenu>("Datoteka1")->actions();
    const qsizetype picture = items.indexOf(Find<QAction>("ShraniSliko1"));
    QVERIFY(picture > 0);
    QCOMPARE(items.at(picture - 1), Find<QAction>("Shranikot1"));
    QCOMPARE(items.at(picture + 1), Find<QAction>("IzvoziSlike1"));
    QCOMPARE(items.at(picture + 2), Find<QAction>("Natisni1"));
    QCOMPARE(items.at(picture + 3), Find<QAction>("NatisniDelovniList1"));
    QVERIFY(items.at(picture + 4)->isSeparator());
    QCOMPARE(Find<QAction>("IzvoziSlike1")->text().remove(u'&'), QStringLiteral("Izvozi slike ..."));
    QCOMPARE(Find<QAction>("ShraniSliko1")->text().remove(u'&'), QStringLiteral("Shrani sliko ..."));

    QTest::keyClicks(Find<QLineEdit>("ImeKraja"), QStringLiteral("Bled"));
    m_dialogs.picturePaths = {Path("Bled.png")};
    Find<QAction>("ShraniSliko1")->trigger();
    // The saved picture is the shown picture times DefaultPrintScale in each direction.
    QCOMPARE(QImage(Path("Bled.png")).size(), m_form->Picture().size() * DefaultPrintScale);
    QVERIFY(m_dialogs.errors.isEmpty());
    QVERIFY(m_document->Modified());  // from the caption: a picture is no save of the chart
  }

  // A picture kind the window cannot write, and a chart it cannot draw, are each refused with one
  // box and no file; a cancelled dialog adds no box.
  void savePictureRefusesAnUnknownKindAndAChartItCannotDraw() {
    Start();
    m_dialogs.picturePaths = {Path("slika.jpg")};
    Find<QAction>("ShraniSliko1")->trigger();
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    QVERIFY(!QFile::exists(Path("slika.jpg")));

    m_document->History().SetCell(1, TemperatureRow, QStringLiteral("1e400"));
    // The redraw after the change shows its own box first.
    QTRY_COMPARE(m_dialogs.errors.size(), 2);  // the redraw's
    m_dialogs.picturePaths = {Path("slika.png")};
    Find<QAction>("ShraniSliko1")->trigger();
    QTRY_COMPARE(m_dialogs.errors.size(), 3);
    QVERIFY(!QFile::exists(Path("slika.png")));

    Find<QAction>("ShraniSliko1")->trigger();  // cancelled
    // Time for a late box to show, were one coming.
    QTest::qWait(10);
    QCOMPARE(m_dialogs.errors.size(), 3);
  }

  void aHugeCaptionOpensAndIsKept() {
    // The caption field shows the start of it; the chart and the file keep all of it.
    const QByteArray huge(20'000'000, 'K');
    WriteFile("c.tvr", huge + "\r\n1\r\n");
    Start({Path("c.tvr")});
    QCOMPARE((*m_document).Chart().caption.size(), huge.size());
    QVERIFY(!Find<QLineEdit>("ImeKraja")->text().isEmpty());
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    Find<QAction>("Shani1")->trigger();
    // The caption, "\r\n", "1\r\n" for the preset, and 24 empty values of "\r\n": 2 + 3 + 48 bytes
    // beyond the caption.
    QCOMPARE(QFileInfo(Path("c.tvr")).size(), huge.size() + 2 + 3 + 24 * 2);  // all 26 lines
  }

  // A text too long to edit, from a file, is refused for editing with a note and kept whole
  // through an edit elsewhere and a save; one at the limit is edited, but not beyond it.
  void longTextsAreNeverCut_data() {
    // For a cell and for the caption: 40 000 characters, one past MaxEditableText, and exactly
    // MaxEditableText.
    QTest::addColumn<bool>("caption");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("editable");
    for (const bool caption : {false, true}) {
      const char* field = caption ? "caption" : "cell";
      QTest::addRow("%s of 40 000", field) << caption << 40'000 << false;
      QTest::addRow("%s one beyond the limit", field) << caption << int(MaxEditableText + 1) << false;
      QTest::addRow("%s at the limit", field) << caption << int(MaxEditableText) << true;
    }
  }

  void longTextsAreNeverCut() {
    QFETCH(bool, caption);
    QFETCH(int, length);
    QFETCH(bool, editable);
    // Ending in 5: a cut would change the cell's value.
    const QByteArray text =
        caption ? QByteArray(length - 1, 'K') + '5' : "0," + QByteArray(length - 3, '0') + '5';
    // A caption file holds the text, preset 1, an empty January and 2 in February. A cell file
    // holds caption Kraj, preset 1, the text in January and 2 in February. A cell's text is "0,",
    // zeros and a final 5, `length` characters in all.
    const QByteArray file = caption ? text + "\r\n1\r\n\r\n2\r\n" : "Kraj\r\n1\r\n" + text + "\r\n2\r\n";
    WriteFile("d.tvr", file);
    Start({Path("d.tvr")});
    auto* field = caption ? Find<QLineEdit>("ImeKraja") : Editor();
    QVERIFY(field);
    field->setFocus();
    // Caret at the end without selecting, so the 9 would lengthen the text by one.
    field->end(false);
    QTest::keyClick(field, Qt::Key_9);
    // At the limit the 9 is refused as one too many (length + 1). Beyond it the field is
    // read-only, and the note gives the text's own length.
    const QString note = editable ? EditTooLongNote(length + 1) : TooLongToEditNote(length);
    QTRY_VERIFY(Find<QLabel>("note")->isVisible());
    QCOMPARE(Find<QLabel>("note")->text(), note);
    QCOMPARE(field->isReadOnly(), !editable);
    if (!editable) QVERIFY(!m_document->Modified());
    // At the limit the 9 was refused, so the text keeps its length.
    if (editable) QCOMPARE(field->text().size(), length);
    // Another cell edited, the chart saved: the long text is written as it was read.
    m_document->History().SetCell(2, TemperatureRow, QStringLiteral("3"));
    // The save goes to d.tvr, the file the chart came from.
    Find<QAction>("Shani1")->trigger();
    QVERIFY(m_dialogs.errors.isEmpty());
    // The prefix holds the long text whole. For a caption that is the text and "\r\n1\r\n", length
    // + 5 bytes; for a cell, "Kraj\r\n1\r\n" (9 bytes), the text and "\r\n", length + 11.
    QVERIFY(Bytes(Path("d.tvr")).startsWith(caption ? file.left(length + 5) : file.left(length + 11)));
    QCOMPARE(caption ? m_document->Chart().caption : m_document->Chart().temperatures[0],
             QString::fromLatin1(text));
  }

  // A paste that would make a text too long to edit is refused with a note, not cut.
  void aTooLongPasteIsRefusedWithANote_data() {
    QTest::addColumn<bool>("caption");
    QTest::newRow("cell") << false;
    QTest::newRow("caption") << true;
  }

  // 40 001 characters pasted into "12" would make 40 003. The paste is refused whole, and the note
  // gives that length.
  void aTooLongPasteIsRefusedWithANote() {
    QFETCH(bool, caption);
    Start();
    auto* field = caption ? Find<QLineEdit>("ImeKraja") : Editor();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QString(40'001, u'8'));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("12"));
    QCOMPARE(caption ? m_document->Chart().caption : m_document->Chart().temperatures[0],
             QStringLiteral("12"));
    QTRY_VERIFY(Find<QLabel>("note")->isVisible());
    QCOMPARE(Find<QLabel>("note")->text(), EditTooLongNote(40'003));
  }

  // Cells are "month,row=text" for each cell the paste changed.
  void pasteFillsCellsAsOneChange_data() {
    // A paste runs from the current cell on: tabs step across months, new lines go down a row, and
    // the whole paste is one change.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("cell");    // where it is pasted (column, row)
    QTest::addColumn<QString>("cells");  // "month,row=text;..."
    QTest::addColumn<QString>("note");   // a part of the note; empty for none
    QTest::newRow("one row of tabs") << QStringLiteral("1\t2\t3") << QPoint(0, 0)
                                     << QStringLiteral("1,1=1;2,1=2;3,1=3") << QString();
    // From October's precipitation (column 9, row 1, counted from 0), three values fill October to
    // December; the fourth has no cell, and the note names it.
    QTest::newRow("a row past December")
        << QStringLiteral("4\t5\t6\t7") << QPoint(9, 1) << QStringLiteral("10,2=4;11,2=5;12,2=6")
        << QStringLiteral("Izpuščeno, ker v tabeli ni prostora: »7«");
    QTest::newRow("two rows") << QStringLiteral("1\t2\t3\r\n10\t20\t30\r\n") << QPoint(0, 0)
                              << QStringLiteral("1,1=1;2,1=2;3,1=3;1,2=10;2,2=20;3,2=30") << QString();
    // One value to a line from May's temperature, each line the next month; the Unicode minus and
    // the en dash become '-'.
    QTest::newRow("months down a web table, minus signs")
        << QString::fromUtf8("21,1\n\u22122,1\n\u20133\n") << QPoint(4, 0)
        << QStringLiteral("5,1=21,1;6,1=-2,1;7,1=-3") << QString();
    // Two values to a line: months go down, temperature and precipitation go across, and the
    // blanks round 60 are trimmed.
    QTest::newRow("months with both values") << QStringLiteral("1,5\t50\n2\t 60 \n") << QPoint(0, 0)
                                             << QStringLiteral("1,1=1,5;1,2=50;2,1=2;2,2=60") << QString();
    QTest::newRow("one spreadsheet cell")
        << QStringLiteral("21,1\n") << QPoint(2, 1) << QStringLiteral("3,2=21,1") << QString();
    // Blanks and a no-break space round the value are trimmed.
    QTest::newRow("a value in blanks")
        << QString::fromUtf8(" 12,5\u00a0") << QPoint(0, 0) << QStringLiteral("1,1=12,5") << QString();
    // ã is folded to a, and the note says so.
    QTest::newRow("a letter folded") << QString::fromUtf8("5\t6\u00e3") << QPoint(0, 0)
                                     << QStringLiteral("1,1=5;2,1=6a") << QString::fromUtf8("\u00e3 → a");
  }

  void pasteFillsCellsAsOneChange() {
    QFETCH(QString, text);
    QFETCH(QPoint, cell);
    QFETCH(QString, cells);
    QFETCH(QString, note);
    Start();
    auto* tabela = Find<QTableView>("Tabela");
    // QPoint holds (column, row) from 0, and index() takes the row first.
    tabela->setCurrentIndex(tabela->model()->index(cell.y(), cell.x()));
    QTRY_VERIFY(Editor() && Editor() != Find<QLineEdit>("ImeKraja"));
    // chartChanged is counted: one emission for the whole paste.
    QSignalSpy redraws(m_document.get(), &ChartDocument::chartChanged);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(redraws.size(), 1);
    QVERIFY((*m_document).Modified());
    ChartState expected;
    for (const QString& entry : cells.split(u';')) {
      const qsizetype comma = entry.indexOf(u','), equals = entry.indexOf(u'=');
      Cell(expected, entry.left(comma).toInt(), entry.mid(comma + 1, equals - comma - 1).toInt()) =
          entry.mid(equals + 1);
    }
    QCOMPARE((*m_document).Chart(), expected);
    ExpectAgreement();
    auto* shown = Find<QLabel>("note");
    QCOMPARE(shown->isVisible(), !note.isEmpty());
    if (!note.isEmpty()) {
      QVERIFY2(shown->text().contains(note), qPrintable(shown->text()));
      ExpectNoteBelowTheCell();
    }
    // The note is a window of its own: the layout keeps its size.
    QCOMPARE(Find<QWidget>("Slika")->height(), DefaultChartImageHeight);
  }

  // The context menu's item of the cell editor and of the caption field pastes as the keys do.
  void contextMenuPasteIsPlanned() {
    // The context menu's paste goes the same way as Ctrl+V: two values into January and February,
    // and for the caption its first line that is not empty.
    Start();
    const auto pasteFromMenu = [this](QWidget* widget) { PasteFromMenu(widget); };
    QApplication::clipboard()->setText(QStringLiteral("7\t8"));
    pasteFromMenu(Editor());
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("7"));
    QCOMPARE((*m_document).Chart().temperatures[1], QStringLiteral("8"));
    QApplication::clipboard()->setText(QStringLiteral("\r\nLjubljana\r\nBežigrad\r\n"));
    pasteFromMenu(Find<QLineEdit>("ImeKraja"));
    QCOMPARE((*m_document).Chart().caption, QStringLiteral("Ljubljana"));
    ExpectAgreement();
  }

  // The first line pasted into the caption, with ã folded and a note, and the second line dropped.
  void captionPasteKeepsTheFirstLineFolded() {
    Start();
    QLineEdit* caption = Find<QLineEdit>("ImeKraja");
    caption->setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8("S\u00e3o Paulo\nBrazilija"));
    QTest::keyClick(caption, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE((*m_document).Chart().caption, QStringLiteral("Sao Paulo"));
    QVERIFY(Find<QLabel>("note")->isVisible());
    QVERIFY(Find<QLabel>("note")->text().contains(QString::fromUtf8("\u00e3 → a")));
  }

  // Whatever way a text comes into the caption field, no control character stays there; a
  // table's values go to the cells from the current one. Cells as "month,row=text;...".
  void noControlCharacterEntersTheCaption_data() {
    QTest::addColumn<QString>("route");  // typed, keys, menu, drop, insert
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("cells");
    // A spreadsheet row pasted in the caption field goes to the cells from January, and the
    // caption stays empty.
    QTest::newRow("a Calc row by the menu")
        << u"menu"_s << u"12,1\t13,4\t15\r\n"_s << QString() << u"1,1=12,1;2,1=13,4;3,1=15"_s;
    QTest::newRow("two Calc rows by the keys") << u"keys"_s << u"1\t2\t3\r\n10\t20\t30\r\n"_s << QString()
                                               << u"1,1=1;2,1=2;3,1=3;1,2=10;2,2=20;3,2=30"_s;
    // A column of two values goes across January and February.
    QTest::newRow("a Calc column by the keys")
        << u"keys"_s << u"-2,1\n0,5\n"_s << QString() << u"1,1=-2,1;2,1=0,5"_s;
    QTest::newRow("a Calc row dropped") << u"drop"_s << u"7\t8"_s << QString() << u"1,1=7;2,1=8"_s;
    // A name with a trailing tab and line end becomes the caption, with the tab and line end
    // dropped.
    QTest::newRow("a name in a Calc cell by the menu")
        << u"menu"_s << u"Ljubljana\t\r\n"_s << u"Ljubljana"_s << QString();
    // A bell inside the text is dropped.
    QTest::newRow("a bell by the keys") << u"keys"_s << u"Novo\u0007 mesto"_s << u"Novo mesto"_s << QString();
    QTest::newRow("a control dropped") << u"drop"_s << u"Ko\u0001per"_s << u"Koper"_s << QString();
    QTest::newRow("controls typed") << u"typed"_s << u"Bo\tv\u001bec"_s << u"Bovec"_s << QString();
    // Put in by insert(), past the paste route: the tab becomes a blank and DEL is dropped.
    QTest::newRow("a tab put in otherwise")
        << u"insert"_s << u"Cape\tTown\u007f"_s << u"Cape Town"_s << QString();
  }

  void noControlCharacterEntersTheCaption() {
    QFETCH(QString, route);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, cells);
    Start();
    QLineEdit* field = Find<QLineEdit>("ImeKraja");
    field->setFocus();
    QApplication::clipboard()->setText(text);
    // The route the text takes into the field.
    if (route == u"typed") {
      Type(field, text);
    } else if (route == u"keys") {
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (route == u"menu") {
      PasteFromMenu(field);
    } else if (route == u"drop") {
      // Dropped onto the field, after its drag enter was accepted.
      QMimeData data;
      data.setText(text);
      QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(field, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(field, &drop);
    } else {
      field->insert(text);
    }
    const QString kept = (*m_document).Chart().caption;
    QCOMPARE(kept, caption);
    // No character of category Other_Control may be left.
    for (const QChar c : kept) QVERIFY2(c.category() != QChar::Other_Control, qPrintable(kept));
    ChartState expected;
    expected.caption = caption;
    for (const QString& entry : cells.split(u';', Qt::SkipEmptyParts)) {
      const qsizetype comma = entry.indexOf(u','), equals = entry.indexOf(u'=');
      Cell(expected, entry.left(comma).toInt(), entry.mid(comma + 1, equals - comma - 1).toInt()) =
          entry.mid(equals + 1);
    }
    QCOMPARE((*m_document).Chart(), expected);
    ExpectAgreement();
  }

  // A file's caption with a tab stays as the file has it, so a save writes it back; the
  // chart draws a blank for it, not the font's stand-in glyph.
  void aLoadedTabIsKeptAndDrawnAsABlank() {
    // A caption with a tab, preset 1 and 24 empty values.
    const QByteArray bytes = "Novo\tmesto\r\n1\r\n" + QByteArray("\r\n").repeated(24);
    WriteFile("tab.tvr", bytes);
    Start({Path("tab.tvr")});
    QCOMPARE((*m_document).Chart().caption, u"Novo\tmesto"_s);
    // The chart as drawn with a blank in place of the tab.
    ChartState blank = (*m_document).Chart();
    blank.caption = u"Novo mesto"_s;
    QImage drawn;
    DrawChart(blank, QSize(ChartImageWidth, Find<QWidget>("Slika")->height()), drawn);
    QCOMPARE(m_form->Picture(), drawn);
    // The field shows the blank too, and says why; the first edit there makes it one.
    QCOMPARE(Find<QLineEdit>("ImeKraja")->text(), blank.caption);
    QVERIFY(Find<QLabel>("note")->isVisible());
    QVERIFY2(Find<QLabel>("note")->text().contains(u"tabulator"_s), qPrintable(Find<QLabel>("note")->text()));
    Find<QAction>("Shani1")->trigger();
    QVERIFY(m_dialogs.errors.isEmpty());
    // Saved unchanged, the file is written byte for byte as it was read, tab included.
    QCOMPARE(Bytes(Path("tab.tvr")), bytes);
    Find<QLineEdit>("ImeKraja")->end(false);
    // Typing at the end makes the caption the field's text, blank and all.
    QTest::keyClick(Find<QLineEdit>("ImeKraja"), Qt::Key_A);
    QCOMPARE((*m_document).Chart().caption, u"Novo mestoa"_s);
  }

  // Letters outside the code page are folded to a letter within it where there is one, with a
  // note; others are dropped, also with a note; letters within it pass with none.
  void lettersAreFoldedAsTyped_data() {
    QTest::addColumn<QString>("field");  // ImeKraja, or Tabela for its first cell
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("note");
    QTest::newRow("ã in the caption") << QStringLiteral("ImeKraja") << QString::fromUtf8("S\u00e3o")
                                      << QStringLiteral("Sao") << QString::fromUtf8("zamenjano \u00e3 → a");
    QTest::newRow("å in the caption") << QStringLiteral("ImeKraja") << QString::fromUtf8("\u00c5rhus")
                                      << QStringLiteral("Arhus") << QString::fromUtf8("zamenjano \u00c5 → A");
    QTest::newRow("ø refused") << QStringLiteral("ImeKraja") << QString::fromUtf8("Troms\u00f8")
                               << QStringLiteral("Troms") << QString::fromUtf8("izpuščeno \u00f8");
    QTest::newRow("ố to ô") << QStringLiteral("ImeKraja") << QString::fromUtf8("H\u1ed1")
                            << QString::fromUtf8("H\u00f4") << QString::fromUtf8("\u1ed1 → \u00f4");
    QTest::newRow("č kept, no note") << QStringLiteral("ImeKraja") << QString::fromUtf8("Čakovec")
                                     << QString::fromUtf8("Čakovec") << QString();
    QTest::newRow("minus sign in a cell") << QStringLiteral("Tabela") << QString::fromUtf8("\u22123,5")
                                          << QStringLiteral("-3,5") << QString::fromUtf8("\u2212 → -");
    QTest::newRow("ø refused in a cell") << QStringLiteral("Tabela") << QString::fromUtf8("4\u00f8")
                                         << QStringLiteral("4") << QString::fromUtf8("izpuščeno \u00f8");
  }

  void lettersAreFoldedAsTyped() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, note);
    Start();
    // The caption field, or January's open editor.
    QLineEdit* edit = field == u"ImeKraja" ? Find<QLineEdit>("ImeKraja") : Editor();
    edit->setFocus();
    Type(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(field == u"ImeKraja" ? (*m_document).Chart().caption : (*m_document).Chart().temperatures[0],
             kept);
    // The caret ends after the kept text, as if only that had been typed.
    QCOMPARE(edit->cursorPosition(), kept.size());
    auto* shown = Find<QLabel>("note");
    QCOMPARE(shown->isVisible(), !note.isEmpty());
    if (!note.isEmpty()) QVERIFY2(shown->text().contains(note), qPrintable(shown->text()));
    // In the grid the note stands below the cell.
    if (!note.isEmpty() && field == u"Tabela") ExpectNoteBelowTheCell();
  }

  // The menus, dropped from the bar or popped up on a field, in the font of the bar and the
  // controls, not the desktop's.
  void menusUseTheControlsFont() {
    // Every menu, in the menu bar or popped up on a field, uses the family and pixel size of the
    // window's font.
    Start();
    const QFontInfo controls(m_form->menuBar()->font());
    QCOMPARE(controls.family(), QFontInfo(m_form->font()).family());
    const auto expectFont = [&](const QWidget* menu) {
      const QFontInfo shown(menu->font());
      const QString what =
          menu->objectName() + u": "_s + shown.family() + u' ' + QString::number(shown.pixelSize());
      QVERIFY2(shown.family() == controls.family() && shown.pixelSize() == controls.pixelSize(),
               qPrintable(what));
      // The style strategy too, so the font is drawn the same way.
      QCOMPARE(menu->font().styleStrategy(), m_form->font().styleStrategy());
    };
    const QList<QMenu*> menus = m_form->findChildren<QMenu*>();
    QVERIFY(menus.size() >= 3);
    for (const QMenu* menu : menus) expectFont(menu);
    // The line edits' own context menus, found by polling, since exec() blocks inside sendEvent.
    for (QWidget* field :
         {static_cast<QWidget*>(Find<QLineEdit>("ImeKraja")), static_cast<QWidget*>(Editor())}) {
      bool seen = false;
      QTimer poll;
      connect(&poll, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        expectFont(menu);
        seen = true;
        menu->close();
      });
      poll.start(10);
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(field, &event);
      QVERIFY(seen);
    }
  }

  // The standard keys for the file commands; Save as and Quit are given as text.
  void menusShowTheStandardShortcuts_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("new") << QStringLiteral("Nova1") << QKeySequence(QKeySequence::New);
    QTest::newRow("open") << QStringLiteral("Odpri1") << QKeySequence(QKeySequence::Open);
    QTest::newRow("save") << QStringLiteral("Shani1") << QKeySequence(QKeySequence::Save);
    QTest::newRow("save as") << QStringLiteral("Shranikot1") << QKeySequence(QStringLiteral("Ctrl+Shift+S"));
    QTest::newRow("print") << QStringLiteral("Natisni1") << QKeySequence(QKeySequence::Print);
    QTest::newRow("quit") << QStringLiteral("Izhod1") << QKeySequence(QStringLiteral("Ctrl+Q"));
  }

  void menusShowTheStandardShortcuts() {
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    Start();
    auto* item = Find<QAction>(action.toLatin1().constData());
    QCOMPARE(item->shortcut(), keys);
    // A sequence the platform leaves empty would pass the comparison above, so it must not be
    // empty.
    QVERIFY(!keys.isEmpty());
    QVERIFY(Find<QMenu>("Datoteka1")->actions().contains(item));
  }

  // Printing follows the export of pictures in the file menu.
  void printIsInTheFileMenuAfterThePicture() {
    Start();
    const QList<QAction*> items = Find<QMenu>("Datoteka1")->actions();
    // After the pictures: the chart's and several charts'.
    QCOMPARE(items.indexOf(Find<QAction>("Natisni1")), items.indexOf(Find<QAction>("IzvoziSlike1")) + 1);
    QCOMPARE(Find<QAction>("Natisni1")->text().remove(u'&'), QStringLiteral("Natisni ..."));
  }

  void printWritesThePageOrDefersItsError() {
    // Prints to a PDF file, as often as a preview would draw the page.
    class PdfPrinter final : public ChartPrinter {
     public:
      QString path;
      int pages = 0;
      void Print(const PrintFunction& print) override {
        // Twice, as a preview draws the page once more; `pages` counts the calls.
        for (int i = 0; i < 2; ++i) {
          QPrinter printer(QPrinter::HighResolution);
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(path);
          print(printer);
          ++pages;
        }
      }
    };
    WriteFile("k.tvr", "Kraj\r\n1\r\n15\r\n");
    Start({Path("k.tvr")});
    PdfPrinter printer;
    printer.path = Path("izpis.pdf");
    m_form->SetPrinter(printer);
    // Ctrl+P at the window.
    QTest::keyClick(m_form->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printer.pages, 2);
    QFile pdf(printer.path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // More than 1000 bytes: a page was drawn.
    QVERIFY(pdf.size() > 1000);
    QVERIFY(!(*m_document).Modified());

    // A chart that cannot be drawn prints nothing; its one box comes once the dialog is gone.
    Editor()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1e400"));
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    // Cleared, so the print's own box is counted alone.
    m_dialogs.errors.clear();
    printer.path = Path("ne.pdf");
    m_form->findChild<QAction*>(QStringLiteral("Natisni1"))->trigger();
    // Not during the trigger: the box comes later from the event loop.
    QCOMPARE(m_dialogs.errors.size(), 0);
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    QVERIFY2(m_dialogs.errors.size() == 1, qPrintable(m_dialogs.errors.join(u'|')));
    QVERIFY(m_dialogs.errors.front().contains(QStringLiteral("1e400")));
    // No file was made.
    QVERIFY(!QFileInfo::exists(printer.path));
  }

  // The key of letters adds a page after the two charts.
  void printWorksheetTakesSeveralFilesAndTellsTheOneThatFails_data() {
    QTest::addColumn<bool>("letters");
    QTest::addColumn<int>("pages");  // two charts on one page, and the key with letters
    QTest::newRow("captions") << false << 1;
    QTest::newRow("letters") << true << 2;
  }

  void printWorksheetTakesSeveralFilesAndTellsTheOneThatFails() {
    QFETCH(bool, letters);
    QFETCH(int, pages);
    WriteFile("a.tvr", "Prvi\r\n1\r\n15\r\n");
    WriteFile("b.tvr", "Drugi\r\n1\r\n-3\r\n");
    Start();
    PdfFilePrinter printer;
    printer.path = Path("list.pdf");
    m_form->SetPrinter(printer);
    QCOMPARE(Find<QAction>("NatisniDelovniList1")->text(), QStringLiteral("Natisni delovni list ..."));
    // Set before the trigger, since the dialog's exec() blocks it.
    WhenOpen("DelovniList", [&](QDialog& dialog) {
      // A new chart has no file to offer.
      QVERIFY(ListedCharts(dialog).isEmpty());
      QVERIFY(!dialog.findChild<QPushButton*>(u"Natisni"_s)->isEnabled());
      // ni.tvr does not exist, so it alone fails and is named; the other two are printed.
      AddCharts(dialog, {Path("a.tvr"), Path("ni.tvr"), Path("b.tvr")}, {});
      dialog.findChild<QCheckBox*>(u"Crke"_s)->setChecked(letters);
      dialog.findChild<QPushButton*>(u"Natisni"_s)->click();
    });
    Find<QAction>("NatisniDelovniList1")->trigger();
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    QVERIFY(m_dialogs.errors.front().contains(QStringLiteral("ni.tvr")));
    QCOMPARE(PdfPages(printer.path), pages);
    // Printing other files leaves the open chart unmodified.
    QVERIFY(!(*m_document).Modified());

    // Cancelled: nothing printed.
    QFile::remove(printer.path);
    bool asked = false;
    WhenOpen("DelovniList", [&](QDialog& dialog) {
      asked = true;
      AddCharts(dialog, {Path("a.tvr")}, {});
      const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
      // The cancel button is found by its text without '&'.
      const auto cancel = std::find_if(buttons.begin(), buttons.end(), [](const QPushButton* button) {
        return button->text().remove(u'&') == QString::fromUtf16(CancelAnswer);
      });
      QVERIFY(cancel != buttons.end());
      (*cancel)->click();
    });
    Find<QAction>("NatisniDelovniList1")->trigger();
    QVERIFY(asked);
    QVERIFY(!QFileInfo::exists(printer.path));
  }

  // The preview opens where a chart pixel is at least a screen pixel, the page's width where
  // that is more: no rule of the chart drops out.
  void thePreviewOpensWhereEveryRuleShows() {
    // The preview dialog's zoom is read five times while it is up, and then the dialog is
    // rejected.
    Start();
    PreviewPrinter printer(m_form.get());
    qreal zoom = 0;
    int polls = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* preview = dialog->findChild<QPrintPreviewWidget*>();
      QVERIFY(preview);
      zoom = preview->zoomFactor();
      if (++polls == 5) dialog->reject();
    });
    poll.start(20);
    int drawn = 0;
    // The same page as the print command draws.
    printer.Print([&](QPrinter& target) {
      ++drawn;
      QVERIFY(PrintPagesOn(target, [](QPagedPaintDevice& device) {
        return PrintChart(ChartState{}, DefaultChartImageHeight, device);
      }));
    });
    QVERIFY(drawn > 0);
    // At least one screen pixel per chart pixel.
    QVERIFY2(zoom >= 1.0, qPrintable(QString::number(zoom)));
  }

  void theDialogsOfSeveralChartsAreKeyboardUsable_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("worksheet") << u"NatisniDelovniList1"_s << u"DelovniList"_s;
    QTest::newRow("pictures") << u"IzvoziSlike1"_s << u"IzvoziSlike"_s;
  }

  // In both dialogs each button and labelled field has a letter of its own, and the keyboard alone
  // adds, orders and removes charts and cancels.
  void theDialogsOfSeveralChartsAreKeyboardUsable() {
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    WriteFile("a.tvr", "Prvi\r\n1\r\n15\r\n");
    WriteFile("b.tvr", "Drugi\r\n1\r\n-3\r\n");
    Start({Path("a.tvr")});
    PdfFilePrinter printer;
    printer.path = Path("list.pdf");
    m_form->SetPrinter(printer);
    bool asked = false;
    WhenOpen(qPrintable(dialog), [&](QDialog& shown) {
      asked = true;
      // Every control by its own letter; a label's letter takes the keyboard to its field.
      QHash<int, QString> letters;
      // Buttons and labels give their mnemonics; a label with a letter must have a buddy to hand
      // the focus to.
      for (const QWidget* widget : shown.findChildren<QWidget*>()) {
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
          text = label->text();
          if (text.contains(u'&')) QVERIFY2(label->buddy(), qPrintable(text));
        }
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        if (mnemonic.isEmpty()) continue;
        QVERIFY2(!letters.contains(mnemonic[0].toCombined()),
                 qPrintable(text + u" / "_s + letters.value(mnemonic[0].toCombined())));
        letters.insert(mnemonic[0].toCombined(), text);
      }
      // At least eight letters.
      QVERIFY(letters.size() >= 8);
      // The saved chart is offered first; Alt+D adds files, Alt+L moves the chosen one down.
      QCOMPARE(ListedCharts(shown), QStringList{Path("a.tvr")});
      m_dialogs.manyPaths = {QStringList{Path("b.tvr")}};
      // As the window system delivers them, so that the letters take their part.
      const auto press = [&shown](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
        // Keys to the dialog's window, with Alt unless the call says otherwise.
        QTest::keyClick(shown.windowHandle(), key, modifiers);
      };
      // A button's letter clicks it a moment later, as a click is shown.
      press(Qt::Key_D);
      // Alt+D added b.tvr from the scripted answer.
      QTRY_COMPARE(ListedCharts(shown), (QStringList{Path("a.tvr"), Path("b.tvr")}));
      // Alt+G puts b before a.
      press(Qt::Key_G);
      QTRY_COMPARE(ListedCharts(shown), (QStringList{Path("b.tvr"), Path("a.tvr")}));
      // Alt+T focuses the list, so Delete removes its current row, b.
      press(Qt::Key_T);
      QCOMPARE(QApplication::focusWidget(), shown.findChild<QListWidget*>(u"Tavorini"_s));
      press(Qt::Key_Delete, Qt::NoModifier);
      QCOMPARE(ListedCharts(shown), QStringList{Path("a.tvr")});
      // Escape is Prekliči: nothing printed, nothing written.
      press(Qt::Key_Escape, Qt::NoModifier);
      QVERIFY(!shown.isVisible());
    });
    // All the dialog's work happens during this trigger.
    Find<QAction>(qPrintable(command))->trigger();
    QVERIFY(asked);
    // Neither the PDF nor a picture of a.tvr was written.
    QVERIFY(!QFileInfo::exists(printer.path));
    QVERIFY(!QFileInfo::exists(Path("a.png")));
    QVERIFY(m_dialogs.errors.isEmpty());
  }

  // Per page, letters, one scale, answers, and what the last page starts with (empty when there is
  // no extra page).
  void printWorksheetFromTheDialogAsTheCommandLinePrintsIt_data() {
    QTest::addColumn<int>("perPage");
    QTest::addColumn<bool>("letters");
    QTest::addColumn<bool>("sameScale");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("last");  // the first line of the last page, after the charts
    QTest::newRow("4 a page, captions") << 4 << false << false << false << QString();
    QTest::newRow("4 a page, one scale") << 4 << false << true << false << QString();
    QTest::newRow("6 a page, letters and the key")
        << 6 << true << false << false << u"Kateri kraj je pod katero črko"_s;
    QTest::newRow("2 a page, letters, one scale, answers")
        << 2 << true << true << true << u"Rešitve: kraji, podnebni tipi in letni podatki"_s;
    QTest::newRow("2 a page, answers under the places")
        << 2 << false << false << true << u"Rešitve: kraji, podnebni tipi in letni podatki"_s;
  }

  // Koper's 0–150 mm beside Mumbai's 0–900 mm, and an example: the dialog's choices on the
  // PDF's pages, and the same pages as --worksheet with the same options prints.
  void printWorksheetFromTheDialogAsTheCommandLinePrintsIt() {
    QFETCH(int, perPage);
    QFETCH(bool, letters);
    QFETCH(bool, sameScale);
    QFETCH(bool, answers);
    QFETCH(QString, last);
    WriteFile("koper.tvr",
              "Koper\r\n1\r\n5,4\r\n6\r\n8,9\r\n12,4\r\n17\r\n20,9\r\n23,4\r\n23,1\r\n18,9\r\n14,6\r\n9,8\r\n"
              "6,3\r\n70\r\n65\r\n80\r\n85\r\n85\r\n95\r\n65\r\n90\r\n130\r\n125\r\n130\r\n100\r\n");
    WriteFile(
        "mumbaj.tvr",
        "Mumbaj\r\n3\r\n24,3\r\n25\r\n27\r\n28,7\r\n30,1\r\n29,2\r\n27,8\r\n27,4\r\n27,8\r\n28,9\r\n28\r\n"
        "26\r\n0,6\r\n0,3\r\n0,1\r\n0,7\r\n12,4\r\n512\r\n873,8\r\n551,1\r\n324,4\r\n80,2\r\n13,9\r\n4,"
        "1\r\n");
    // Koper, in preset 1, is opened, so it is listed first.
    Start({Path("koper.tvr")});
    PdfFilePrinter printer;
    printer.path = Path("list.pdf");
    m_form->SetPrinter(printer);
    QStringList charts;
    WhenOpen("DelovniList", [&](QDialog& dialog) {
      AddCharts(dialog, {Path("mumbaj.tvr")}, {u"Ljubljana"_s});
      // NaStran offers three counts, the default being DefaultWorksheetPerPage.
      auto* count = dialog.findChild<QComboBox*>(u"NaStran"_s);
      QCOMPARE(count->count(), 3);
      QCOMPARE(count->currentText(), QString::number(DefaultWorksheetPerPage));
      count->setCurrentIndex(count->findText(QString::number(perPage)));
      dialog.findChild<QCheckBox*>(u"Crke"_s)->setChecked(letters);
      dialog.findChild<QCheckBox*>(u"EnakoMerilo"_s)->setChecked(sameScale);
      dialog.findChild<QCheckBox*>(u"Resitve"_s)->setChecked(answers);
      charts = ListedCharts(dialog);
      dialog.findChild<QPushButton*>(u"Natisni"_s)->click();
    });
    Find<QAction>("NatisniDelovniList1")->trigger();
    // Koper, Mumbaj and the Ljubljana example, in that order.
    QCOMPARE(charts.size(), 3);
    QCOMPARE(charts.front(), Path("koper.tvr"));
    QVERIFY2(m_dialogs.errors.isEmpty(), qPrintable(m_dialogs.errors.join(u'|')));

    // The pages: the charts' and one after them for the key or the answers.
    const int chartPages = (3 + perPage - 1) / perPage;
    const int pages = PdfPages(printer.path);
    // Three charts rounded up to pages: 4 or 6 to a page give one page, 2 to a page give two, plus
    // one for the key or the answers.
    QCOMPARE(pages, chartPages + (last.isEmpty() ? 0 : 1));
    const QStringList places{u"Koper"_s, u"Mumbaj"_s, u"Ljubljana"_s};
    // Two to a page stack in one column; four or six go in two columns.
    const int columns = perPage == 2 ? 1 : 2;
    // Each chart's share of a page taken as 595 × 841 points: 4 to a page gives 297 × 420, 6 gives
    // 297 × 280, and 2 gives 595 × 420.
    const QSize cell(595 / columns, 841 / (perPage / columns));
    std::vector<QStringList> numbers;
    for (int i = 0; i < 3; ++i) {
      // Chart i is on page 1 + i / perPage, at column i % perPage % columns and row i % perPage /
      // columns; with 2 to a page, chart 2 is at the top of page 2.
      const QRect area(
          QPoint(cell.width() * (i % perPage % columns), cell.height() * (i % perPage / columns)), cell);
      const QString text = PdfText(printer.path, 1 + i / perPage, area);
      // Letters instead of the captions, the place nowhere on the chart.
      QVERIFY2(text.contains(letters ? WorksheetLetter(i) : places[i]), qPrintable(text));
      if (letters) QVERIFY2(!text.contains(places[i]), qPrintable(text));
      QStringList axes;
      // Every whole number in the chart's area, its axis labels among them.
      static const QRegularExpression number(u"-?\\d+"_s);
      for (const QRegularExpressionMatch& m : number.globalMatch(text)) axes << m.captured();
      QVERIFY2(axes.size() >= 8, qPrintable(text));
      numbers.push_back(axes);
    }
    // One preset for all: the axes' numbers of Koper and Mumbai alike; each its own otherwise.
    QCOMPARE(numbers[0] == numbers[1], sameScale);
    if (sameScale) QCOMPARE(numbers[2], numbers[0]);
    if (!last.isEmpty()) {
      // The last page's text: the key or the answers.
      const QString text = PdfText(printer.path, pages);
      QVERIFY2(text.trimmed().startsWith(last), qPrintable(text));
      for (int i = 0; i < 3; ++i) {
        QVERIFY2(text.contains(places[i]), qPrintable(text));
        // With letters, the key puts each letter before its place.
        if (letters)
          QVERIFY2(text.contains(QRegularExpression(u"\\b%1\\s+%2"_s.arg(WorksheetLetter(i), places[i]))),
                   qPrintable(text));
      }
      // The answers: each place's climate type and its figures; Mumbai's savanna.
      QCOMPARE(text.count(u"Podnebni tip: "_s), answers ? 3 : 0);
      if (answers) QVERIFY2(text.contains(u"Podnebni tip: Aw"_s), qPrintable(text));
    }

#ifdef TAVORIN_BINARY
    // The same worksheet from the command line, page by page.
    QStringList arguments{u"--worksheet"_s, Path("ukaz.pdf"), u"--per-page"_s, QString::number(perPage)};
    if (letters) arguments << u"--letters"_s;
    if (sameScale) arguments << u"--same-scale"_s;
    if (answers) arguments << u"--answers"_s;
    int status = -1;
    // The same charts, in the order the dialog listed them.
    RunTool(QStringLiteral(TAVORIN_BINARY), arguments + charts, &status);
    QCOMPARE(status, 0);
    QCOMPARE(PdfPages(Path("ukaz.pdf")), pages);
    // Compared line by line, blanks aside, for every page.
    for (int page = 1; page <= pages; ++page)
      QCOMPARE(TextLines(PdfText(printer.path, page)), TextLines(PdfText(Path("ukaz.pdf"), page)));
#endif
  }

  // One scale for a chart with a value beyond every preset: the worksheet still prints, and one
  // box names the file.
  void printWorksheetSaysAChartBeyondEveryPreset() {
    WriteFile("a.tvr", "Prvi\r\n1\r\n15\r\n");
    WriteFile("vroce.tvr", "Vroče\r\n3\r\n90\r\n");
    Start();
    PdfFilePrinter printer;
    printer.path = Path("list.pdf");
    m_form->SetPrinter(printer);
    WhenOpen("DelovniList", [&](QDialog& dialog) {
      AddCharts(dialog, {Path("a.tvr"), Path("vroce.tvr")}, {});
      dialog.findChild<QCheckBox*>(u"EnakoMerilo"_s)->setChecked(true);
      dialog.findChild<QPushButton*>(u"Natisni"_s)->click();
    });
    Find<QAction>("NatisniDelovniList1")->trigger();
    // Printed all the same, and said once.
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    // Exactly this message, with the path in native separators.
    QCOMPARE(m_dialogs.errors.front(),
             u"Vrednosti tavorina »%1« ležijo zunaj osi tudi v »Svet - ekstremne razmere«."_s.arg(
                 QDir::toNativeSeparators(Path("vroce.tvr"))));
    QCOMPARE(PdfPages(printer.path), 1);
  }

  // The folder's pictures as the command line's export of the same charts makes them: equal
  // pictures (decoded), equal names, the same charts refused.
  void exportPicturesWritesWhatTheCommandLineExportWrites_data() {
    QTest::addColumn<QString>("format");
    for (const char* format : {"png", "bmp", "svg", "pdf"})
      QTest::newRow(format) << QString::fromLatin1(format);
  }

  // The dialog exports four charts, one of them missing and one whose picture name clashes, and
  // its output is set against the command line's export of the same list.
  void exportPicturesWritesWhatTheCommandLineExportWrites() {
    QFETCH(QString, format);
    WriteFile("a.tvr", "Prvi\r\n1\r\n15\r\n-3\r\n2,5\r\n");
    const QTemporaryDir place(Path("izvozXXXXXX"));  // this row's own
    const auto in = [&](const char* name) { return place.filePath(QLatin1StringView(name)); };
    QVERIFY(QDir(place.path()).mkdir(u"drugi"_s));
    // Named as an example is: its picture would take the example's place.
    QFile other(in("drugi/Ljubljana.tvr"));
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("Druga\r\n1\r\n5\r\n") > 0);
    other.close();
    QVERIFY(QDir(place.path()).mkdir(u"slike"_s));
    Start({Path("a.tvr")});
    QStringList charts;
    WhenOpen("IzvoziSlike", [&](QDialog& dialog) {
      // The Ljubljana example by place, then a file of the same name from drugi, and the missing
      // ni.tvr.
      AddCharts(dialog, {}, {u"Ljubljana"_s});
      AddCharts(dialog, {in("drugi/Ljubljana.tvr"), Path("ni.tvr")}, {});
      // The folder of the current chart is proposed.
      auto* folder = dialog.findChild<QLineEdit*>(u"Mapa"_s);
      QCOMPARE(folder->text(), QDir::toNativeSeparators(m_dir.path()));
      folder->setText(QDir::toNativeSeparators(in("slike")));
      auto* kind = dialog.findChild<QComboBox*>(u"Vrsta"_s);
      QCOMPARE(kind->count(), 4);
      // The kind list's item data is the PictureFormat value.
      kind->setCurrentIndex(kind->findData(int(*PictureFormatNamed(format))));
      QVERIFY(kind->currentIndex() >= 0);
      charts = ListedCharts(dialog);
      dialog.findChild<QPushButton*>(u"Izvozi"_s)->click();
    });
    Find<QAction>("IzvoziSlike1")->trigger();
    QCOMPARE(charts.size(), 4);
    QCOMPARE(charts.front(), Path("a.tvr"));
    // One box for all that failed; the rest written.
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    const QString said = m_dialogs.errors.front();
    // Two of four failed; the missing file is named and the clash is reported.
    QVERIFY2(said.contains(u"2 od 4"_s), qPrintable(said));
    QVERIFY2(said.contains(QDir::toNativeSeparators(Path("ni.tvr"))), qPrintable(said));
    QVERIFY2(said.contains(u"gre v isto sliko"_s), qPrintable(said));
    QCoreApplication::processEvents();
    // Still one box after the queued events.
    QCOMPARE(m_dialogs.errors.size(), 1);
    const QStringList written = QDir(in("slike")).entryList(QDir::Files, QDir::Name);
    // The two written pictures, named after their charts' files.
    QCOMPARE(written, (QStringList{u"Ljubljana."_s + format, u"a."_s + format}));
    QVERIFY(!(*m_document).Modified());

#ifdef TAVORIN_BINARY
    // The command line's export of the same charts, raster pictures as large as the window's.
    QVERIFY(QDir(place.path()).mkdir(u"ukaz"_s));
    QStringList arguments{u"--export"_s, in("ukaz") + u'/', u"--format"_s, format};
    // Raster pictures at DefaultPrintScale, as large as the window's export.
    if (format == u"png" || format == u"bmp") arguments << u"--scale"_s << QString::number(DefaultPrintScale);
    int status = -1;
    RunTool(QStringLiteral(TAVORIN_BINARY), arguments + charts, &status);
    // Exit status 1, for the same two refused.
    QCOMPARE(status, 1);  // the same two refused
    QCOMPARE(QDir(in("ukaz")).entryList(QDir::Files, QDir::Name), written);
    for (const QString& name : written) {
      const QString ours = in("slike") + u'/' + name, theirs = in("ukaz") + u'/' + name;
      // A PDF is compared by its text lines, an SVG byte for byte, and a raster picture by its
      // decoded pixels.
      if (format == u"pdf") {
        QCOMPARE(PdfPages(ours), 1);
        QCOMPARE(TextLines(PdfText(ours, 1)), TextLines(PdfText(theirs, 1)));
      } else if (format == u"svg") {
        QCOMPARE(Bytes(ours), Bytes(theirs));
      } else {
        const QImage picture(ours);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.width(), ChartImageWidth * DefaultPrintScale);
        QCOMPARE(picture, QImage(theirs));
      }
    }
#endif
  }

  // Replaced or kept depending on the answer; a missing folder is an error, with no question
  // asked.
  void exportPicturesAsksBeforeReplacingAndNeedsItsFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("replaced");  // Da to replacing the picture already there
    QTest::newRow("replaced on Da") << u"slike"_s << true;
    QTest::newRow("kept on Ne") << u"slike"_s << false;
    QTest::newRow("no folder") << u"ni"_s << false;
  }

  void exportPicturesAsksBeforeReplacingAndNeedsItsFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, replaced);
    WriteFile("a.tvr", "Prvi\r\n1\r\n15\r\n");
    WriteFile("b.tvr", "Drugi\r\n1\r\n-3\r\n");
    const QTemporaryDir place(Path("izvozXXXXXX"));  // this row's own
    const auto in = [&](const QString& name) { return place.filePath(name); };
    QVERIFY(QDir(place.path()).mkdir(u"slike"_s));
    // An old a.png in the target folder, holding bytes that are no image.
    QFile old(in(u"slike/a.png"_s));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("stara slika") > 0);
    old.close();
    Start();
    WhenOpen("IzvoziSlike", [&](QDialog& dialog) {
      AddCharts(dialog, {Path("a.tvr"), Path("b.tvr")}, {});
      // No folder, no export.
      QVERIFY(!dialog.findChild<QPushButton*>(u"Izvozi"_s)->isEnabled());
      dialog.findChild<QLineEdit*>(u"Mapa"_s)->setText(in(folder));
      dialog.findChild<QPushButton*>(u"Izvozi"_s)->click();
    });
    // The answer to the replace question, set before the trigger.
    m_dialogs.answers = {replaced ? Answer::Yes : Answer::No};
    Find<QAction>("IzvoziSlike1")->trigger();
    // A missing folder: one box naming it, no question, and the folder is not made.
    if (folder == u"ni") {
      QTRY_COMPARE(m_dialogs.errors.size(), 1);
      QCOMPARE(m_dialogs.errors.front(), u"Mape »%1« ni."_s.arg(QDir::toNativeSeparators(in(folder))));
      QVERIFY(m_dialogs.questions.isEmpty());
      QVERIFY(!QFileInfo::exists(in(folder)));
      return;
    }
    // One question, naming a.png only, since b.png is new.
    QCOMPARE(m_dialogs.questions.size(), 1);
    QVERIFY2(m_dialogs.questions.front().contains(u"a.png"_s), qPrintable(m_dialogs.questions.front()));
    QVERIFY(!m_dialogs.questions.front().contains(u"b.png"_s));
    // On Ne the old bytes stay and b.png is not written either; on Da a.png becomes an image and
    // b.png is written.
    QCOMPARE(Bytes(in(u"slike/a.png"_s)) == "stara slika", !replaced);
    QCOMPARE(QFileInfo::exists(in(u"slike/b.png"_s)), replaced);
    if (replaced) QVERIFY(!QImage(in(u"slike/a.png"_s)).isNull());
    QCoreApplication::processEvents();
    QVERIFY(m_dialogs.errors.isEmpty());
  }

  // A preview draws the page on screen and writes nothing; its print draws again and writes the
  // PDF.
  void aPreviewWritesNoFileAndItsPrintDoes() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("predogled.pdf"));
    QPrintPreviewWidget preview(&printer);
    int drawn = 0;
    connect(&preview, &QPrintPreviewWidget::paintRequested, this, [&](QPrinter* target) {
      ++drawn;
      QVERIFY(PrintPagesOn(*target, [](QPagedPaintDevice& device) {
        return PrintChart(ChartState{}, DefaultChartImageHeight, device);
      }));
    });
    preview.updatePreview();
    QCOMPARE(drawn, 1);
    QCOMPARE(preview.pageCount(), 1);
    QVERIFY(!QFileInfo::exists(printer.outputFileName()));
    preview.print();
    QCOMPARE(drawn, 2);
    QVERIFY(Bytes(printer.outputFileName()).startsWith("%PDF-"));
  }

  // Both print commands, each against every hostile target.
  void printToAFileGoesThroughTheSafeWrite_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    for (const char* command : {"Natisni1", "NatisniDelovniList1"}) {
      for (const char* target : {"a FIFO", "a planted link", "a full disk", "a file-size limit"})
        QTest::addRow("%s, %s", command, target)
            << QString::fromLatin1(command) << QString::fromLatin1(target);
    }
  }

  // Printing into a FIFO, a link planted by another user, a full disk or past a file-size limit
  // fails with one box naming the path and the reason. The FIFO, the link and the old file are
  // left as they were, and nothing waits on the FIFO.
  void printToAFileGoesThroughTheSafeWrite() {
#ifdef Q_OS_WIN
    QSKIP("FIFOs, device nodes, links of another user and mounts are made on POSIX systems");
#else
    QFETCH(QString, command);
    QFETCH(QString, target);
    WriteFile("k.tvr", "Kraj\r\n1\r\n15\r\n");
    QTemporaryDir place(Path("tiskXXXXXX"));  // this row's own
    const auto in = [&](const char* name) { return place.filePath(QLatin1StringView(name)); };
    PdfFilePrinter printer;
    QString kept;  // a file that must stay as it was
    QByteArray keptBytes;
    std::optional<FifoWatch> watch;
    std::unique_ptr<FullDisk> full;
    if (target == u"a FIFO") {
      printer.path = in("izpis.pdf");
      QCOMPARE(mkfifo(QFile::encodeName(printer.path).constData(), 0600), 0);
      // The watcher frees a print that waits on the FIFO, and reports that it did.
      watch.emplace(printer.path);
    } else if (target == u"a planted link") {
      if (geteuid() != 0) QSKIP("a link owned by another user can be made by root only (lchown)");
      // A pupil's link, in a class folder that all may write, to the teacher's file.
      const QString folder = in("razred");
      QVERIFY(QDir().mkdir(folder));
      // Writable by all, with the sticky bit, like a folder shared by a class.
      QCOMPARE(chmod(QFile::encodeName(folder).constData(), 01777), 0);
      kept = in("ocene.tvr");
      keptBytes = "Ocene\r\n1\r\n";
      QFile file(kept);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(keptBytes), keptBytes.size());
      file.close();
      printer.path = folder + u"/tavorin.pdf"_s;
      QVERIFY(QFile::link(kept, printer.path));
      // The link is given an owner other than the test's own user.
      QCOMPARE(lchown(QFile::encodeName(printer.path).constData(), 4242, 4242), 0);
    } else {
      // The old file lies at the very path printed to; its bytes must survive the failure.
      kept = printer.path = in("usb/izpis.pdf");
      keptBytes = "%PDF-1.4 the old page\n";
      const bool tmpfs = target == u"a full disk";
      full = std::make_unique<FullDisk>(tmpfs ? FullDisk::Tmpfs : FullDisk::SizeLimit, in("usb"), kept,
                                        keptBytes);
      // Without root, or where no limit can be set, the row is skipped.
      if (!full->Made())
        QSKIP(tmpfs ? "a tmpfs can be mounted by root only" : "no file-size limit could be set");
    }
    Start({Path("k.tvr")});
    m_form->SetPrinter(printer);
    if (command == u"NatisniDelovniList1")  // the saved chart, offered first
      WhenOpen("DelovniList", [](QDialog& dialog) { dialog.findChild<QPushButton*>(u"Natisni"_s)->click(); });
    Find<QAction>(qPrintable(command))->trigger();
    // One box, naming the path inside »« with native separators.
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    QVERIFY2(m_dialogs.errors.front().contains(u"»"_s + QDir::toNativeSeparators(printer.path) + u"«"_s),
             qPrintable(m_dialogs.errors.front()));
    if (watch) {
      QVERIFY2(!watch->Released(), "the print waited on the FIFO");
      // The FIFO is still a FIFO.
      QCOMPARE(TypeOf(printer.path), mode_t(S_IFIFO));
    }
    QVERIFY(m_dialogs.errors.front().contains(QRegularExpression(u"«.*: \\S"_s)));  // and why
    if (target == u"a planted link") QCOMPARE(TypeOf(printer.path), mode_t(S_IFLNK));
    if (!kept.isEmpty()) QCOMPARE(Bytes(kept), keptBytes);
    // No second box from queued events.
    QCoreApplication::processEvents();
    QCOMPARE(m_dialogs.errors.size(), 1);
    QVERIFY(!(*m_document).Modified());
#endif
  }

  // The panel's figures for every example and for five made-up charts.
  void figuresBesideTheChart_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");  // a chart written for the test, when no example
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("beyond");
    QTest::addColumn<QString>("missing");  // the temperature figures' tooltip
    const QDir examples(QStringLiteral(TAVORIN_EXAMPLES));
    // The figures worked out from the files' cells in exact decimals, halves rounded away from
    // zero; the types as tests/lesson/lesson_test.cpp works them out.
    const QHash<QString, QPair<QString, QString>> worked{
        {QStringLiteral("Cairo"),
         {QStringLiteral("22,5 °C | 24,8 mm | 14,8 °C | avgust, 29,2 °C | januar, 14,4 °C | marec, 6,3 mm | "
                         "junij, 0,0 mm"),
          QStringLiteral("BWh")}},
        {QStringLiteral("Celje"),
         {QStringLiteral("10,2 °C | 1117,3 mm | 20,2 °C | julij, 20,3 °C | januar, 0,1 °C | september, 132,1 "
                         "mm | januar, 46,4 mm"),
          QStringLiteral("Cfb")}},
        {QStringLiteral("Kredarica"),
         {QStringLiteral("-0,7 °C | 2058,5 mm | 15,4 °C | avgust, 7,5 °C | februar, -7,9 °C | oktober, 236,4 "
                         "mm | januar, 89,1 mm"),
          QStringLiteral("ET")}},
        {QStringLiteral("Ljubljana"),
         {QStringLiteral("11,4 °C | 1367,8 mm | 20,8 °C | julij, 21,8 °C | januar, 1,0 °C | september, 159,5 "
                         "mm | januar, 67,0 mm"),
          QStringLiteral("Cfb")}},
        {QStringLiteral("Manaus"),
         {QStringLiteral("27,4 °C | 2362,4 mm | 2,0 °C | september, 28,6 °C | januar, 26,6 °C | april, 331,0 "
                         "mm | avgust, 56,1 mm"),
          QStringLiteral("Am")}},
        {QStringLiteral("Maribor"),
         {QStringLiteral("10,7 °C | 938,2 mm | 21,0 °C | julij, 21,0 °C | januar, 0,0 °C | september, 113,0 "
                         "mm | januar, 33,5 mm"),
          QStringLiteral("Cfb")}},
        {QStringLiteral("Murska-Sobota"),
         {QStringLiteral("10,6 °C | 812,0 mm | 21,0 °C | julij, 20,9 °C | januar, -0,1 °C | september, 99,7 "
                         "mm | januar, 28,3 mm"),
          QStringLiteral("Cfb")}},
        {QStringLiteral("Nova-Gorica"),
         {QStringLiteral("12,9 °C | 1374,5 mm | 19,6 °C | julij, 22,8 °C | januar, 3,2 °C | november, 171,8 "
                         "mm | januar, 82,0 mm"),
          QStringLiteral("Cfa")}},
        {QStringLiteral("Novo-mesto"),
         {QStringLiteral("10,9 °C | 1137,3 mm | 20,5 °C | julij, 21,2 °C | januar, 0,7 °C | september, 135,9 "
                         "mm | januar, 56,2 mm"),
          QStringLiteral("Cfb")}},
        {QStringLiteral("Ratece"),
         {QStringLiteral("7,0 °C | 1592,1 mm | 20,5 °C | julij, 17,3 °C | januar, -3,2 °C | november, 188,9 "
                         "mm | januar, 67,7 mm"),
          QStringLiteral("Dfb")}},
        {QStringLiteral("Singapore"),
         {QStringLiteral("27,8 °C | 2113,3 mm | 1,8 °C | maj, 28,6 °C | januar, 26,8 °C | december, 332,1 mm "
                         "| februar, 105,0 mm"),
          QStringLiteral("Af")}},
        {QStringLiteral("Slovenj-Gradec"),
         {QStringLiteral("9,0 °C | 1116,3 mm | 20,9 °C | julij, 19,2 °C | januar, -1,7 °C | julij, 136,5 mm "
                         "| januar, 41,4 mm"),
          QStringLiteral("Cfb")}},
        {QStringLiteral("Yakutsk"),
         {QStringLiteral("-8,0 °C | 232,8 mm | 56,9 °C | julij, 19,9 °C | december, -37,0 °C | julij, 40,1 "
                         "mm | marec, 6,3 mm"),
          QStringLiteral("Dfc")}},
        {QStringLiteral("Yangon"),
         {QStringLiteral("27,7 °C | 2599,9 mm | 5,6 °C | april, 30,8 °C | januar, 25,2 °C | julij, 579,1 mm "
                         "| februar, 2,5 mm"),
          QStringLiteral("Am")}},
    };
    const QStringList files = examples.entryList({QStringLiteral("*.tvr")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), worked.size());
    for (const QString& name : files) {
      const auto figures = worked.value(QFileInfo(name).completeBaseName());
      QTest::newRow(qPrintable(name)) << examples.filePath(name) << QByteArray() << figures.first
                                      << figures.second << QString() << QString();
    }
    const QString flat20 = QStringLiteral("20 20 20 20 20 20 20 20 20 20 20 20");
    QTest::newRow("dry below ten Pth")
        << QString() << ChartBytes(flat20, QStringLiteral("44,9 45 45 45 45 45 45 45 45 45 45 45"), 3)
        << QStringLiteral(
               "20,0 °C | 539,9 mm | 0,0 °C | januar, 20,0 °C | januar, 20,0 °C | februar, 45,0 mm | januar, "
               "44,9 mm")
        << QStringLiteral("BSh") << QString() << QString();
    QTest::newRow("Tmin -3 is D")
        << QString()
        << ChartBytes(QStringLiteral("-3 -2 0 3 6 9 10 9 6 3 0 -2"),
                      QStringLiteral("80 80 80 80 80 80 80 80 80 80 80 80"), 2)
        << QStringLiteral(
               "3,3 °C | 960 mm | 13,0 °C | julij, 10,0 °C | januar, -3,0 °C | januar, 80 mm | januar, 80 mm")
        << QStringLiteral("Dfc") << QString() << QString();
    QTest::newRow("Sittwe's July off the top")
        << QString() << ChartBytes(flat20, QStringLiteral("10 20 30 40 300 900 1334,0 900 300 200 40 10"), 3)
        << QStringLiteral(
               "20,0 °C | 4084,0 mm | 0,0 °C | januar, 20,0 °C | januar, 20,0 °C | julij, 1334,0 mm | "
               "januar, 10,0 mm")
        << QStringLiteral("Am")
        << QStringLiteral("Zunaj osi: nad vrhom jul 1334,0 mm. Vseh ne zajame nobena nastavitev.")
        << QString();
    QTest::newRow("below the bottom of preset 1")
        << QString()
        << ChartBytes(QStringLiteral("-0,2 1 5 10 15 18 20 19 15 10 5 1"),
                      QStringLiteral("80 80 80 80 80 80 80 80 80 80 80 80"), 1)
        << QStringLiteral(
               "9,9 °C | 960 mm | 20,2 °C | julij, 20,0 °C | januar, -0,2 °C | januar, 80 mm | januar, 80 mm")
        << QStringLiteral("Cfb")
        << QStringLiteral("Zunaj osi: pod dnom jan -0,2 °C. Vse zajame »Slovenija - ekstremne razmere«.")
        << QString();
    QTest::newRow("an empty cell") << QString()
                                   << ChartBytes(QStringLiteral(" 1 5 10 15 18 20 19 15 10 5 1"),
                                                 QStringLiteral("80 80 80 80 80 80 80 80 80 80 80 80"), 1)
                                   << QStringLiteral("— | 960 mm | — | — | — | januar, 80 mm | januar, 80 mm")
                                   << QStringLiteral("—") << QString()
                                   << QStringLiteral("Ni števila v celici: januar °C");
  }

  void figuresBesideTheChart() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, figures);
    QFETCH(QString, type);
    QFETCH(QString, beyond);
    QFETCH(QString, missing);
    Start({FileOrWritten(file, bytes)});
    ExpectFigures(figures, type, beyond, missing);
  }

  void figuresFollowOneKeystroke() {
    WriteFile("k.tvr", ChartBytes(QStringLiteral(" 1 5 10 15 18 20 19 15 10 5 1"),
                                  QStringLiteral("80 80 80 80 80 80 80 80 80 80 80 80"), 1));
    Start({Path("k.tvr")});
    QCOMPARE(Find<QLabel>("Figure0")->text(), QStringLiteral("—"));
    QTest::keyClick(Editor(), Qt::Key_5);
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("5"));
    ExpectFigures(
        QStringLiteral(
            "10,3 °C | 960 mm | 19,0 °C | julij, 20,0 °C | februar, 1,0 °C | januar, 80 mm | januar, 80 mm"),
        QStringLiteral("Cfb"), QString());
    // A preset chosen is a change too: -0,2 would still lie on preset 2's chart.
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    Type(Editor(), QStringLiteral("-0,2"));
    QVERIFY(Find<QLabel>("BeyondAxes")->isVisible());
    Find<QAction>("Moz2")->trigger();
    QVERIFY(!Find<QLabel>("BeyondAxes")->isVisible());
    ExpectFigures(
        QStringLiteral(
            "9,9 °C | 960 mm | 20,2 °C | julij, 20,0 °C | januar, -0,2 °C | januar, 80 mm | januar, 80 mm"),
        QStringLiteral("Cfb"), QString());
  }

  void theFiguresLeaveTheControlsInPlace() {
    Start();
    const QRect chart(Find<QWidget>("Slika")->mapTo(m_form.get(), QPoint(0, 0)),
                      Find<QWidget>("Slika")->size());
    const QHash<QString, QRect> fromTheForm{{QStringLiteral("Label2"), {264, 96, 141, 13}},
                                            {QStringLiteral("Label3"), {264, 112, 122, 13}},
                                            {QStringLiteral("Gumbek"), {288, 136, 75, 25}},
                                            {QStringLiteral("Label4"), {264, 184, 144, 13}},
                                            {QStringLiteral("Label5"), {264, 200, 103, 13}}};
    auto* panel = Find<QWidget>("Panel2");
    for (const char* name : {"Figures", "Verdict"}) {
      auto* group = Find<QWidget>(name);
      QVERIFY2(panel->rect().contains(group->geometry()), name);
      QVERIFY2(!QRect(group->mapTo(m_form.get(), QPoint(0, 0)), group->size()).intersects(chart), name);
      for (auto it = fromTheForm.begin(); it != fromTheForm.end(); ++it) {
        QCOMPARE(Find<QWidget>(qPrintable(it.key()))->pos(), it.value().topLeft());
        QVERIFY2(!group->geometry().intersects(Find<QWidget>(qPrintable(it.key()))->geometry()), name);
      }
    }
    for (int mode = 1; mode <= 3; ++mode)
      QCOMPARE(PresetName(mode), Find<QAction>(qPrintable(QStringLiteral("Moz%1").arg(mode)))->text());
  }

  void theWindowKeepsTheWholeChart() {
    Start();
    m_form->resize(1, 1);
    QApplication::processEvents();
    QWidget* slika = Find<QWidget>("Slika");
    QCOMPARE(slika->height(), MinChartImageHeight);
    QCOMPARE(m_form->Picture().height(), MinChartImageHeight);
    // Inside its panel's frame, its last row too.
    QVERIFY(Find<QFrame>("Panel2")->contentsRect().contains(slika->geometry()));
    const QRect client = m_form->centralWidget()->rect();
    for (const char* name :
         {"Tabela", "ImeKraja", "Label1", "Label2", "Label3", "Label4", "Label5", "Gumbek"}) {
      auto* widget = Find<QWidget>(name);
      const QRect area(widget->mapTo(m_form->centralWidget(), QPoint(0, 0)), widget->size());
      QVERIFY2(client.contains(area), name);
    }
    QTest::mouseClick(Find<QWidget>("Gumbek"), Qt::LeftButton);
    QCOMPARE(m_clipboard.image, Expected((*m_document).Chart()));
  }

  // Sized afresh for another font while it is tall, the window may still be made as small
  // as before: the least height is the chart's, not the height it has now.
  void aNewFontInATallWindowKeepsItsLeastSize() {
    Start();
    const QSize least = m_form->minimumSize();
    // The picture's height at the least size: its own least where the controls beside it are
    // no taller (a font's strike may make them so).
    m_form->resize(least);
    QApplication::processEvents();
    const int leastPicture = Find<QWidget>("Slika")->height();
    QVERIFY(leastPicture >= MinChartImageHeight);
    m_form->resize(least.width() + 100, least.height() + 300);
    QApplication::processEvents();
    const QFont font = m_form->font();
    QFont other = font;
    other.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 1 : 14);
    m_form->setFont(other);
    m_form->setFont(font);
    QApplication::processEvents();
    QCOMPARE(m_form->minimumSize(), least);
    m_form->resize(least);
    QApplication::processEvents();
    QCOMPARE(m_form->size(), least);
    QCOMPARE(Find<QWidget>("Slika")->height(), leastPicture);
    // The whole chart inside its panel's frame, its last row too.
    QVERIFY(Find<QFrame>("Panel2")->contentsRect().contains(Find<QWidget>("Slika")->geometry()));
  }

  // Shrunk as far as it goes, the window still shows every figure and the type's meaning
  // whole: each label inside the window and its text inside the label.
  void theLeastWindowCutsNoFigure_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");  // a chart written for the test, when no example
    const QDir examples(QStringLiteral(TAVORIN_EXAMPLES));
    for (const QString& name : examples.entryList({QStringLiteral("*.tvr")}, QDir::Files, QDir::Name))
      QTest::newRow(qPrintable(name)) << examples.filePath(name) << QByteArray();
    // The wettest month the longest name, its figure the widest; a long type's meaning.
    QTest::newRow("wet november, 135,8 mm")
        << QString()
        << ChartBytes(
               QStringLiteral("-12,5 -10,5 -5,5 1,5 8,5 12,5 14,5 13,5 8,5 2,5 -4,5 -10,5"),
               QStringLiteral("100,4 100,4 100,4 100,4 100,4 100,4 100,4 100,4 100,4 100,4 135,8 100,4"), 1);
    QTest::newRow("Mumbai")
        << QString()
        << ChartBytes(QStringLiteral("24,3 25,0 27,0 28,7 30,1 29,2 27,8 27,4 27,8 28,9 28,0 26,0"),
                      QStringLiteral("0,6 0,3 0,1 0,7 12,4 512,0 873,8 551,1 324,4 80,2 13,9 4,1"), 3);
  }

  void theLeastWindowCutsNoFigure() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    Start({FileOrWritten(file, bytes)});
    m_form->resize(1, 1);
    QApplication::processEvents();
    QCOMPARE(m_form->size(), m_form->minimumSize());
    const QRect client = m_form->centralWidget()->rect();
    const QFontMetrics metrics(m_form->font());
    for (const char* group : {"Figures", "Verdict"}) {
      for (const QLabel* label : Find<QWidget>(group)->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(m_form.get()) || label->text().isEmpty()) continue;
        const QString what = QStringLiteral("%1 (%2 x %3): %4")
                                 .arg(label->objectName())
                                 .arg(m_form->width())
                                 .arg(m_form->height())
                                 .arg(label->text());
        // The text's own room, against what the window leaves of the label on the screen.
        const QRect room = label->contentsRect();
        const QRect text(room.topLeft(),
                         label->wordWrap()
                             ? QSize(room.width(), label->heightForWidth(label->width()))
                             : QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
        QVERIFY2(label->visibleRegion().boundingRect().contains(text), qPrintable(what));
        QVERIFY2(text.bottom() <= room.bottom(), qPrintable(what));
        QVERIFY2(client.contains(QRect(label->mapTo(m_form->centralWidget(), text.topLeft()), text.size())),
                 qPrintable(what));
      }
    }
  }

  // Also run on a screen of 1024 x 600 at a scale of 1.5: the window opens inside the free
  // area, its picture shrunk first, never below its least height.
  void theWindowOpensInItsPlace() {
    Start();
    const QRect available = m_form->screen()->availableGeometry();
    const QRect form(QPoint(200, 108), QSize(502, 383 + m_form->menuBar()->height()));
    auto* slika = Find<QWidget>("Slika");
    if (available.contains(form)) {
      QCOMPARE(m_form->frameGeometry().topLeft(), form.topLeft());
      QCOMPARE(m_form->size(), form.size());
      QCOMPARE(slika->height(), DefaultChartImageHeight);
    } else {
      QVERIFY2(available.contains(m_form->frameGeometry()), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                                           .arg(m_form->width())
                                                                           .arg(m_form->height())
                                                                           .arg(m_form->x())
                                                                           .arg(m_form->y())));
      // The height the window gave up is the picture's, and no more than it can spare.
      QCOMPARE(slika->height(), DefaultChartImageHeight - (form.height() - m_form->height()));
      QVERIFY(slika->height() >= MinChartImageHeight);
      QCOMPARE(m_form->width(), form.width());
    }
    if (qEnvironmentVariableIsSet("TAVORIN_EXPECT_SCALE"))
      QCOMPARE(m_form->devicePixelRatioF(), qEnvironmentVariable("TAVORIN_EXPECT_SCALE").toDouble());
  }

  // At 96 dpi the controls are in "MS Sans Serif" 8 points: each label's text as wide as
  // in the chart font's 8-point strike, as Windows measures it.
  void labelsMeasureAsInTheBitmapFont() {
    Start();
    QFile file(InstalledFontFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto strikes = ReadFonFile(file.readAll());
    QVERIFY(strikes);
    const auto strike =
        std::find_if(strikes->begin(), strikes->end(), [](const FontStrike& s) { return s.points == 8; });
    QVERIFY(strike != strikes->end());
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
      const QLabel* label = Find<QLabel>(name);
      int width = 0;
      const auto bytes = EncodeCp1250(label->text());  // kept: a range over *temporary would dangle
      QVERIFY(bytes);
      for (const char byte : *bytes) width += strike->Width(static_cast<unsigned char>(byte));
      QCOMPARE(label->fontMetrics().horizontalAdvance(label->text()), width);
    }
  }

  // Windows may give the controls a font wider than Linux's strike ("MS Sans Serif" 13 px
  // from Wine's fonts is a quarter wider): every text still fits its control whole.
  void everyTextFitsItsControl_data() {
    QTest::addColumn<QString>("font");
    QTest::newRow("own") << QString();
    QTest::newRow("letters a quarter wider") << QStringLiteral("wider");
    QTest::newRow("Tahoma 13 px") << QStringLiteral("tahoma");
  }

  void everyTextFitsItsControl() {
    QFETCH(QString, font);
    Start();
    const QRect ownLabel1 = Find<QWidget>("Label1")->geometry();
    if (font == u"wider") {
      QFont wider = m_form->font();
      wider.setLetterSpacing(QFont::PercentageSpacing, 125);
      m_form->setFont(wider);
    } else if (font == u"tahoma") {
      const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
      if (id < 0) QSKIP("no tahoma.ttf of fonts-wine");
      QFont tahoma(QFontDatabase::applicationFontFamilies(id).value(0));
      tahoma.setPixelSize(13);
      m_form->setFont(tahoma);
    }
    QApplication::processEvents();
    // A chart after the font: its figures are longer than the empty chart's.
    m_dialogs.openPaths = {QStringLiteral(TAVORIN_EXAMPLES "/Celje.tvr")};
    Find<QAction>("Odpri1")->trigger();
    QCOMPARE((*m_document).Chart().caption, QStringLiteral("Celje"));
    QApplication::processEvents();
    if (!font.isEmpty()) QVERIFY(Find<QWidget>("Label1")->width() > ownLabel1.width());
    const QFontMetrics metrics(m_form->font());
    for (const QLabel* label : m_form->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(m_form.get()) || label->text().isEmpty()) continue;
      const QRect room = label->contentsRect();
      const QString what = label->objectName() + QStringLiteral(": ") + label->text();
      if (label->wordWrap()) {
        QVERIFY2(label->heightForWidth(room.width()) <= room.height(), qPrintable(what));
      } else {
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= room.width(), qPrintable(what));
        QVERIFY2(metrics.height() <= room.height(), qPrintable(what));
      }
    }
    auto* button = Find<QPushButton>("Gumbek");
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    QVERIFY2(metrics.horizontalAdvance(button->text()) <= inside.width(), qPrintable(button->text()));
    QVERIFY(Find<QWidget>("Label1")->geometry().right() < Find<QWidget>("ImeKraja")->x());
    // The table's headers and the chart's values in their cells, inside the text margins.
    auto* table = Find<QTableView>("Tabela");
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (int column = 0; column < table->model()->columnCount(); ++column) {
      const QString header = table->model()->headerData(column, Qt::Horizontal).toString();
      QVERIFY2(metrics.horizontalAdvance(header) + margin <= table->columnWidth(column), qPrintable(header));
      for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex cell = table->model()->index(row, column);
        const QString value = cell.data().toString();
        // Inside the grid lines.
        QVERIFY2(metrics.horizontalAdvance(value) + margin <= table->visualRect(cell).width(),
                 qPrintable(value));
        QVERIFY(metrics.height() <= table->visualRect(cell).height());
      }
    }
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const QString header = table->model()->headerData(row, Qt::Vertical).toString();
      QVERIFY2(metrics.horizontalAdvance(header) + margin <= table->verticalHeader()->width(),
               qPrintable(header));
    }
    // All of it inside the window, which grew as far as it had to.
    const QRect client = m_form->centralWidget()->rect();
    for (const char* name : {"Tabela", "ImeKraja", "Label1", "Label2", "Label3", "Label4", "Label5", "Gumbek",
                             "Figures", "Verdict"}) {
      auto* widget = Find<QWidget>(name);
      QVERIFY2(client.contains(QRect(widget->mapTo(m_form->centralWidget(), QPoint(0, 0)), widget->size())),
               name);
    }
  }

  void theWindowHasTheProgramsIcon() {
    Start();
    const QImage icon = m_form->windowIcon().pixmap(32).toImage();
    QVERIFY(!icon.isNull());
    // Drawn, not a blank of the size asked for.
    QVERIFY(icon.pixelColor(16, 16).alpha() > 0 || icon.pixelColor(8, 8).alpha() > 0);
  }

  // Also run with QT_SCALE_FACTOR=2: the screen shows the chart drawn twice as large, the
  // copy is the chart's own picture.
  void sharpOnDenseScreens() {
    WriteFile("k.tvr", "Kraj\r\n1\r\n15\r\n-3\r\n");
    Start({Path("k.tvr")});
    auto* slika = Find<ChartPicture>("Slika");
    const int scale = static_cast<int>(std::ceil(slika->devicePixelRatioF()));
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    QImage large;
    DrawChart((*m_document).Chart(), QSize(ChartImageWidth, slika->height()), large, scale);
    QCOMPARE(slika->ScreenPicture().size(), large.size());
    large.setDevicePixelRatio(scale);
    QCOMPARE(slika->ScreenPicture().convertToFormat(large.format()), large);
    QTest::mouseClick(Find<QWidget>("Gumbek"), Qt::LeftButton);
    QCOMPARE(m_clipboard.image.size(), QSize(ChartImageWidth, slika->height()));
    QCOMPARE(m_clipboard.image, m_form->Picture());
    if (qEnvironmentVariableIsSet("TAVORIN_EXPECT_SCALE"))
      QCOMPARE(scale, qEnvironmentVariableIntValue("TAVORIN_EXPECT_SCALE"));
  }

  // The chart zoomed in the window is the export at that scale, pixel for pixel, as the
  // screen shows it; the copy stays the chart's own picture. Also run on a screen that
  // holds the window at 8×.
  void zoomedChartIsItsExport_data() {
    QTest::addColumn<int>("zoom");
    for (int zoom = 1; zoom <= 8; ++zoom) QTest::addRow("%d×", zoom) << zoom;
  }

  void zoomedChartIsItsExport() {
    QFETCH(int, zoom);
    WriteFile("k.tvr", ChartBytes(u"-5,5 -3 2 8,5 13 17 19,5 18 14 9 3 -2"_s,
                                  u"60 55 70 90 110 130 120 115 100 95 90 80"_s, 2));
    Start({Path("k.tvr")});
    auto* slika = Find<ChartPicture>("Slika");
    auto* item = Find<QAction>(qPrintable(QStringLiteral("Povecava%1x").arg(zoom)));
    QVERIFY(item);
    if (!item->isEnabled()) QSKIP("the screen does not hold the window at this scale (run as window_zoom)");
    item->trigger();
    QApplication::processEvents();
    QCOMPARE(slika->Zoom(), zoom);
    QCOMPARE(slika->width(), ChartImageWidth * zoom);
    QVERIFY(slika->height() >= MinChartImageHeight * zoom);
    // The window holds the whole chart at that scale and the controls beside it.
    QVERIFY(
        m_form->centralWidget()->rect().contains(QRect(slika->mapTo(m_form->centralWidget(), QPoint(0, 0)),
                                                       QSize(slika->width(), MinChartImageHeight * zoom))));
    const QRect chart(slika->mapTo(m_form.get(), QPoint(0, 0)), slika->size());
    for (const char* name : {"Figures", "Verdict", "Label2", "Label3", "Gumbek", "Label4", "Label5"}) {
      auto* widget = Find<QWidget>(name);
      QVERIFY2(!QRect(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size()).intersects(chart), name);
      QVERIFY2(m_form->rect().contains(QRect(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size())),
               name);
    }
    const int height = slika->height() / zoom;
    // On a denser screen (window_zoom_dense) the export at a scale that many times larger again.
    const qreal ratio = slika->devicePixelRatioF();
    const int drawn = static_cast<int>(std::ceil(ratio * zoom));
    QCOMPARE(drawn, ratio * zoom);
    const EncodedPicture exported =
        EncodePicture((*m_document).Chart(), height, drawn, PictureFormat::Png, Path("x.png"));
    QVERIFY(exported);
    const QImage expected = QImage::fromData(*exported, "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(expected.size(), QSize(ChartImageWidth, height) * drawn);
    // What the screen shows, drawn by the control itself, in the screen's pixels.
    QImage shown = slika->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown.copy(QRect(QPoint(0, 0), expected.size())), expected);
    // The copy, the picture and the print are the chart at its own size.
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()).copy(0, 0, ChartImageWidth, height));
    QTest::mouseClick(Find<QWidget>("Gumbek"), Qt::LeftButton);
    QCOMPARE(m_clipboard.image, m_form->Picture());
    QCOMPARE(m_clipboard.image.size(), QSize(ChartImageWidth, height));
    QVERIFY(!(*m_document).Modified());
    // Back at 1× the window is as it was.
    PressKeys(u"Ctrl+0"_s);
    QCOMPARE(slika->Zoom(), 1);
    QCOMPARE(slika->width(), ChartImageWidth);
    QCOMPARE(Find<QWidget>("Gumbek")->x(), 288);
  }

  // The chart's context menu offers "Povečava" as "Pogled" does, beside its own entry.
  void zoomInTheChartsMenu() {
    Start();
    auto* slika = Find<ChartPicture>("Slika");
    QCOMPARE(slika->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (const QAction* item : slika->actions()) texts << item->text().remove(u'&');
    QCOMPARE(texts, (QStringList{u"Kopiraj opis"_s, u"Povečava"_s}));
    QCOMPARE(slika->actions().last()->menu(), Find<QMenu>("Povecava1"));
    QCOMPARE(MenuTexts("Povecava1"), (QStringList{u"1×"_s, u"2×"_s, u"3×"_s, u"4×"_s, u"5×"_s, u"6×"_s,
                                                  u"7×"_s, u"8×"_s, QString(), u"Prilagodi oknu"_s}));
    QCOMPARE(MenuTexts("Pogled1"),
             (QStringList{u"Povečava"_s, u"Povečaj"_s, u"Pomanjšaj"_s, u"Dejanska velikost"_s, QString(),
                          u"Celozaslonski prikaz"_s, QString(), u"Primerjaj z ..."_s,
                          u"Primerjaj s primerom"_s, u"Zapri primerjavo"_s}));
  }

  // No larger than the screen holds the window: a larger scale is not offered.
  void zoomStopsAtTheScreen() {
    Start();
    for (int i = 0; i < 9; ++i) PressKeys(u"Ctrl++"_s);
    QApplication::processEvents();
    const int zoom = Find<ChartPicture>("Slika")->Zoom();
    const QSize free = m_form->screen()->availableGeometry().size();
    const QSize least = m_form->minimumSize();
    QVERIFY(least.width() <= free.width() && least.height() <= free.height());
    if (zoom < 8) {
      QVERIFY(!Find<QAction>(qPrintable(QStringLiteral("Povecava%1x").arg(zoom + 1)))->isEnabled());
      QVERIFY(!Find<QAction>("Povecaj1")->isEnabled());
      // One step more would not fit: the chart grows by its own size.
      QVERIFY(least.width() + ChartImageWidth > free.width() ||
              least.height() + MinChartImageHeight > free.height());
    }
  }

  // The keys from wherever the keyboard is; the cell and the caption keep their text.
  void zoomKeys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("zoom");
    QTest::addRow("Ctrl++") << u"Ctrl++"_s << 2;
    QTest::addRow("Ctrl+=") << u"Ctrl+="_s << 2;
    QTest::addRow("in, out, in") << u"Ctrl++ Ctrl+- Ctrl++"_s << 2;
    QTest::addRow("out at 1×") << u"Ctrl+-"_s << 1;
    QTest::addRow("Ctrl+0") << u"Ctrl++ Ctrl++ Ctrl+0"_s << 1;
    QTest::addRow("from the caption") << u"Tab Ctrl++"_s << 2;
    QTest::addRow("in an open cell") << u"5 Ctrl++"_s << 2;
  }

  void zoomKeys() {
    QFETCH(QString, keys);
    QFETCH(int, zoom);
    Start();
    PressKeys(keys);
    QCOMPARE(Find<ChartPicture>("Slika")->Zoom(), zoom);
    // Nothing typed but what the keys say: a digit only where the row types one.
    QCOMPARE((*m_document).Chart().temperatures[0], keys.startsWith(u'5') ? u"5"_s : QString());
    QCOMPARE((*m_document).Chart().caption, QString());
    QVERIFY(Find<QAction>(qPrintable(QStringLiteral("Povecava%1x").arg(zoom)))->isChecked());
  }

  void fittingZoom_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<int>("zoom");
    QTest::addRow("the chart's own size") << QSize(244, 254) << QSize() << 1;
    QTest::addRow("smaller than it") << QSize(100, 100) << QSize() << 1;
    QTest::addRow("none") << QSize(0, 0) << QSize() << 1;
    QTest::addRow("a pixel short of 2×") << QSize(487, 508) << QSize() << 1;
    QTest::addRow("2×") << QSize(488, 508) << QSize() << 2;
    QTest::addRow("wide, low") << QSize(1900, 770) << QSize() << 3;
    QTest::addRow("narrow, tall") << QSize(740, 2000) << QSize() << 3;
    QTest::addRow("no more than 8×") << QSize(20000, 20000) << QSize() << 8;
    QTest::addRow("with the figures, 1920 × 1080") << QSize(1920, 1080) << QSize(500, 254) << 3;
  }

  void fittingZoom() {
    QFETCH(QSize, area);
    QFETCH(QSize, least);
    QFETCH(int, zoom);
    QCOMPARE(FittingZoom(area, least), zoom);
  }

  // "Prilagodi oknu": the largest whole scale at which the chart and the controls beside it
  // fit the window, following its size; the window may still be made as small as at 1×.
  void zoomFitsTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::addRow("its own size") << QSize(502, 405);
    QTest::addRow("wide, low") << QSize(1400, 500);
    QTest::addRow("large") << QSize(1200, 760);
  }

  void zoomFitsTheWindow() {
    QFETCH(QSize, size);
    Start();
    const QSize least = m_form->minimumSize();
    auto* panel = Find<QFrame>("Panel2");
    auto* slika = Find<ChartPicture>("Slika");
    const int besides = panel->minimumWidth() - ChartImageWidth;  // at 1×
    m_form->resize(size);
    QApplication::processEvents();
    if (m_form->size() != size) QSKIP("the screen does not hold the window at this size");
    Find<QAction>("PrilagodiOknu1")->trigger();
    QApplication::processEvents();
    const int zoom = slika->Zoom();
    const QRect area = panel->contentsRect();
    QVERIFY(ChartImageWidth * zoom + besides <= panel->width());
    QVERIFY(MinChartImageHeight * zoom <= area.height());
    // One more would not fit, or is more than the largest.
    QVERIFY(zoom == 8 || ChartImageWidth * (zoom + 1) + besides > panel->width() ||
            MinChartImageHeight * (zoom + 1) > area.height());
    QVERIFY(Find<QAction>("PrilagodiOknu1")->isChecked());
    QCOMPARE(m_form->minimumSize(), least);
    // Shrunk, the scale follows the window down.
    m_form->resize(least);
    QTRY_COMPARE(slika->Zoom(), 1);
    QCOMPARE(m_form->size(), least);
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
  }

  // F11: the chart and its figures large on the whole screen, as the export draws it at
  // that scale; Esc (or F11) back to the window as it was.
  void fullScreenProjection_data() {
    QTest::addColumn<QString>("back");
    QTest::addRow("Esc") << u"Escape"_s;
    QTest::addRow("F11") << u"F11"_s;
  }

  void fullScreenProjection() {
    QFETCH(QString, back);
    WriteFile("k.tvr", ChartBytes(u"24,3 25 27 28,7 30,1 29,2 27,8 27,4 27,8 28,9 28 26"_s,
                                  u"0,6 0,3 0,1 0,7 12,4 512 873,8 551,1 324,4 80,2 13,9 4,1"_s, 3));
    Start({Path("k.tvr")});
    const QImage before = m_form->Picture();
    PressKeys(u"F11"_s);
    auto* projection = m_form->findChild<ChartProjection*>();
    QVERIFY(projection);
    QTRY_VERIFY(projection->isVisible());
    QVERIFY(projection->windowState() & Qt::WindowFullScreen);
    QTRY_COMPARE(projection->size(), m_form->screen()->size());
    const int zoom = projection->Zoom();
    // As large as the screen holds the chart, its caption included, with the figures beside
    // it; one step more and the chart would pass the screen's foot, or the figures (as many
    // times larger) its side.
    const QSize screen = projection->size();
    const int figuresWidth = projection->findChild<QWidget*>(u"CelZaslonPodatki"_s)->sizeHint().width();
    QVERIFY(MinChartImageHeight * zoom <= screen.height());
    QVERIFY(ChartImageWidth * zoom + figuresWidth <= screen.width());
    QVERIFY(zoom == 8 || MinChartImageHeight * (zoom + 1) > screen.height() ||
            ChartImageWidth * (zoom + 1) + figuresWidth * (zoom + 1) / zoom > screen.width());
    ChartPicture& picture = projection->Picture();
    const int height = picture.height() / zoom;
    const EncodedPicture exported =
        EncodePicture((*m_document).Chart(), height, zoom, PictureFormat::Png, Path("x.png"));
    QVERIFY(exported);
    const QImage expected = QImage::fromData(*exported, "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.grab()
                 .toImage()
                 .convertToFormat(QImage::Format_RGB32)
                 .copy(QRect(QPoint(0, 0), expected.size())),
             expected);
    // The figures beside it, whole, in text as many times larger.
    const LessonFigures figures = ComputeFigures((*m_document).Chart());
    const std::vector<FigureLine> lines = FigureLines(figures);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto* value = projection->findChild<QLabel*>(QStringLiteral("CelZaslonPodatek%1").arg(i));
      QCOMPARE(value->text(), lines[i].value);
      QCOMPARE(value->font().pixelSize(), 13 * zoom);
      const QRect shown(value->mapTo(projection, QPoint(0, 0)), value->size());
      QVERIFY(projection->rect().contains(shown));
      QVERIFY(shown.left() >= ChartImageWidth * zoom);
      QVERIFY(value->width() >= value->sizeHint().width());
    }
    QCOMPARE(projection->findChild<QLabel*>(u"CelZaslonTip"_s)->text(),
             QStringLiteral("Podnebni tip: ") + TypeCode(figures));
    QPointer<ChartProjection> gone(projection);
    QTest::keyClick(projection, QKeySequence::fromString(back)[0].key());
    QTRY_VERIFY(!gone);
    QCOMPARE(m_form->Picture(), before);
    QCOMPARE(Find<ChartPicture>("Slika")->Zoom(), 1);
    QVERIFY(!(*m_document).Modified());
  }

  // `state` in `preset`, as the comparison shows it, exported at 1× `height` pixels high.
  QImage ExportIn(ChartState state, int preset, int height) const {
    state.ScaleMode = preset;
    ApplyScaleMode(preset, state.params);
    const EncodedPicture exported = EncodePicture(state, height, 1, PictureFormat::Png, Path("x.png"));
    return exported ? QImage::fromData(*exported, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
  }

  static QImage Shown(QWidget* widget) {
    QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
  }

  static QImage SideBySide(const QImage& left, const QImage& right) {
    QImage pair(left.width() + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    pair.fill(Qt::white);
    QPainter painter(&pair);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width(), 0, right);
    return pair;
  }

  // A second place beside the current chart: both drawn as their exports in the preset that
  // holds both, the second's own figures and type, the differences; the copy and the print
  // give both; closing puts the window back as it was.
  void compareTwoPlaces_data() {
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("fromFile");  // through the file dialog, else the examples' menu
    QTest::addColumn<int>("shared");
    QTest::addColumn<QStringList>("differences");
    QTest::addColumn<QString>("closing");
    // Yangon's 579 mm in July needs the world's preset; Ljubljana keeps its own in its data.
    QTest::addRow("Ljubljana, Yangon")
        << u"Ljubljana.tvr"_s << u"Yangon.tvr"_s << false << 3
        << QStringList{u"+16,3 °C"_s, u"+1232,1 mm"_s, u"-15,2 °C"_s} << u"Zapri primerjavo"_s;
    QTest::addRow("Ljubljana, Kredarica")
        << u"Ljubljana.tvr"_s << u"Kredarica.tvr"_s << true << 2
        << QStringList{u"-12,1 °C"_s, u"+690,7 mm"_s, u"-5,4 °C"_s} << u"Esc"_s;
    QTest::addRow("Yangon, Ljubljana")
        << u"Yangon.tvr"_s << u"Ljubljana.tvr"_s << true << 3
        << QStringList{u"-16,3 °C"_s, u"-1232,1 mm"_s, u"+15,2 °C"_s} << u"Esc"_s;
  }

  void compareTwoPlaces() {
    QFETCH(QString, own);
    QFETCH(QString, other);
    QFETCH(bool, fromFile);
    QFETCH(int, shared);
    QFETCH(QStringList, differences);
    QFETCH(QString, closing);
    const QDir examples(QStringLiteral(TAVORIN_EXAMPLES));
    ChartState ownChart, otherChart;
    QVERIFY(LoadChartFile(examples.filePath(own), ownChart));
    QVERIFY(LoadChartFile(examples.filePath(other), otherChart));
    Start({examples.filePath(own)});
    auto* slika = Find<ChartPicture>("Slika");
    auto* panel = Find<QWidget>("Panel2");
    const QSize sizeBefore = m_form->size();
    const QPoint placeBefore = m_form->pos();
    const QRect panelBefore = panel->geometry();
    const QRect buttonBefore = Find<QWidget>("Gumbek")->geometry();
    const QImage pictureBefore = m_form->Picture();
    const QImage shownBefore = Shown(slika);
    const int ownPreset = ownChart.ScaleMode;

    if (fromFile) {
      m_dialogs.openPaths = {examples.filePath(other)};
      Find<QAction>("PrimerjajZ1")->trigger();
    } else {
      QAction* item = MenuItem("PrimerjajSPrimerom1", otherChart.caption);
      QVERIFY(item);
      item->trigger();
    }
    QApplication::processEvents();
    QVERIFY2(m_dialogs.errors.isEmpty(), qPrintable(m_dialogs.errors.join(u'|')));
    // Grown by the second chart, the window stays on its screen where it can.
    const QRect free = m_form->screen()->availableGeometry();
    if (m_form->frameGeometry().width() <= free.width())
      QTRY_VERIFY2(m_form->frameGeometry().right() <= free.right(),
                   qPrintable(u"%1 past %2"_s.arg(m_form->frameGeometry().right()).arg(free.right())));
    auto* comparison = Find<QWidget>("Primerjava");
    auto* compared = Find<ChartPicture>("PrimerjavaSlika");
    QVERIFY(comparison->isVisible());
    QVERIFY(Find<QAction>("ZapriPrimerjavo1")->isEnabled());
    // To the right of the current chart's panel, whole inside the window, as high as it.
    const QRect right(comparison->mapTo(m_form.get(), QPoint(0, 0)), comparison->size());
    QVERIFY(right.left() > panel->mapTo(m_form.get(), QPoint(0, 0)).x() + panel->width() - 1);
    QVERIFY(m_form->rect().contains(right));
    QCOMPARE(compared->size(), slika->size());

    // Both pictures are their exports in the shared preset, pixel for pixel.
    const int height = slika->height();
    const QImage left = ExportIn(ownChart, shared, height);
    const QImage second = ExportIn(otherChart, shared, height);
    QVERIFY(!left.isNull() && !second.isNull());
    QCOMPARE(Shown(slika), left);
    QCOMPARE(Shown(compared), second);
    QCOMPARE(m_form->Picture(), left);
    // The document's own preset is untouched, and shown as its own where it differs.
    QCOMPARE((*m_document).Chart(), ownChart);
    QVERIFY(!(*m_document).Modified());
    QVERIFY(Find<QAction>(qPrintable(QStringLiteral("Moz%1").arg(ownPreset)))->isChecked());
    const QString presetText = Find<QLabel>("PrimerjavaNastavitev")->text();
    QVERIFY2(presetText.contains(PresetName(shared)), qPrintable(presetText));
    QCOMPARE(presetText.contains(u"Levi tavorin ima shranjeno"_s), ownPreset != shared);

    // The second place's own figures and type, and the differences a lesson asks for.
    const LessonFigures figures = ComputeFigures(otherChart);
    const std::vector<FigureLine> lines = FigureLines(figures);
    for (std::size_t i = 0; i < lines.size(); ++i)
      QCOMPARE(Find<QLabel>(qPrintable(QStringLiteral("PrimerjavaFigure%1").arg(i)))->text(), lines[i].value);
    QCOMPARE(Find<QLabel>("PrimerjavaTip")->text(), QStringLiteral("Podnebni tip: ") + TypeCode(figures));
    QCOMPARE(Find<QLabel>("PrimerjavaPomen")->text(), TypeMeaning(figures));
    QCOMPARE(Find<QLabel>("PrimerjavaKraj")->text(), QStringLiteral("Primerjava: ") + otherChart.caption);
    QStringList shownDifferences;
    for (int i = 0; i < 3; ++i)
      shownDifferences << Find<QLabel>(qPrintable(QStringLiteral("Razlika%1").arg(i)))->text();
    QCOMPARE(shownDifferences, differences);

    // "Kopiraj sliko" copies both at 1× side by side; "Natisni ..." prints both on one page.
    QTest::mouseClick(Find<QWidget>("Gumbek"), Qt::LeftButton);
    QCOMPARE(m_clipboard.image.convertToFormat(QImage::Format_RGB32), SideBySide(left, second));
    PdfFilePrinter printer;
    printer.path = Path("primerjava.pdf");
    m_form->SetPrinter(printer);
    Find<QAction>("Natisni1")->trigger();
    QApplication::processEvents();
    QVERIFY2(m_dialogs.errors.isEmpty(), qPrintable(m_dialogs.errors.join(u'|')));
    QProcess text;
    text.start(u"pdftotext"_s, {printer.path, u"-"_s});
    if (text.waitForFinished(20000) && text.exitCode() == 0) {
      const QString page = QString::fromUtf8(text.readAllStandardOutput());
      QVERIFY2(page.contains(ownChart.caption) && page.contains(otherChart.caption), qPrintable(page));
      QVERIFY2(!page.contains(u'\f') || page.indexOf(u'\f') == page.size() - 1, "more than one page");
    } else {
      QVERIFY(Bytes(printer.path).startsWith("%PDF-"));
    }
    QVERIFY(!(*m_document).Modified());

    // Closed, the window is as it was: its size, its layout and its picture.
    if (closing == u"Esc") {
      slika->setFocus();
      QTest::keyClick(slika, Qt::Key_Escape);
      Find<QWidget>("Tabela")->setFocus();  // the chart's focus mark is no part of the picture
    } else {
      QVERIFY(MenuTexts("Pogled1").contains(closing));
      Find<QAction>("ZapriPrimerjavo1")->trigger();
    }
    QApplication::processEvents();
    QVERIFY(!comparison->isVisible());
    QVERIFY(!Find<QAction>("ZapriPrimerjavo1")->isEnabled());
    QCOMPARE(m_form->size(), sizeBefore);
    QCOMPARE(m_form->pos(), placeBefore);
    QCOMPARE(panel->geometry(), panelBefore);
    QCOMPARE(Find<QWidget>("Gumbek")->geometry(), buttonBefore);
    QCOMPARE(m_form->Picture(), pictureBefore);
    QCOMPARE(Shown(slika), shownBefore);
    QTest::mouseClick(Find<QWidget>("Gumbek"), Qt::LeftButton);
    QCOMPARE(m_clipboard.image, pictureBefore);
    QCOMPARE((*m_document).Chart(), ownChart);
  }

  // While comparing, the current chart is edited, undone and given another preset as ever:
  // the left chart alone changes, the preset the document holds is its own.
  void editingWhileComparingChangesOnlyTheLeftChart() {
    const QDir examples(QStringLiteral(TAVORIN_EXAMPLES));
    ChartState yangon;
    QVERIFY(LoadChartFile(examples.filePath(u"Yangon.tvr"_s), yangon));
    Start();
    m_dialogs.openPaths = {examples.filePath(u"Yangon.tvr"_s)};
    Find<QAction>("PrimerjajZ1")->trigger();
    QApplication::processEvents();
    auto* slika = Find<ChartPicture>("Slika");
    auto* compared = Find<ChartPicture>("PrimerjavaSlika");
    const int height = slika->height();
    const QImage second = Shown(compared);
    QCOMPARE(second, ExportIn(yangon, 3, height));

    // Typed into January of the empty chart.
    auto* tabela = Find<QTableView>("Tabela");
    tabela->setFocus();
    tabela->setCurrentIndex(tabela->model()->index(0, 0));
    PressKeys(u"1 2 Return"_s);
    QCOMPARE((*m_document).Chart().temperatures[0], u"12"_s);
    QVERIFY((*m_document).Modified());
    QCOMPARE(Shown(slika), ExportIn((*m_document).Chart(), 3, height));
    QCOMPARE(Shown(compared), second);
    QCOMPARE(Find<QLabel>("Razlika0")->text(), QString::fromUtf16(kNoFigure));  // eleven months empty

    // Another preset for the document: an undoable step of its own; the view stays shared.
    Find<QAction>("Moz2")->trigger();
    QCOMPARE((*m_document).Chart().ScaleMode, 2);
    QVERIFY(Find<QAction>("Moz2")->isChecked());
    QCOMPARE(Shown(slika), ExportIn((*m_document).Chart(), 3, height));
    QVERIFY(Find<QLabel>("PrimerjavaNastavitev")->text().contains(PresetName(2)));

    PressKeys(u"Ctrl+Z Ctrl+Z"_s);
    QCOMPARE((*m_document).Chart(), ChartState{});
    QCOMPARE(Shown(slika), ExportIn(ChartState{}, 3, height));
    QCOMPARE(Shown(compared), second);
    PressKeys(u"Ctrl+Y"_s);
    QCOMPARE((*m_document).Chart().temperatures[0], u"12"_s);

    // Closed, the chart is in its own preset again, with its edit kept.
    Find<QAction>("ZapriPrimerjavo1")->trigger();
    QApplication::processEvents();
    QCOMPARE(m_form->Picture(), Expected((*m_document).Chart()));
    QCOMPARE((*m_document).Chart().temperatures[0], u"12"_s);
  }

  // Beside the chart, the values beyond the axes are those of the preset it is shown in.
  void valuesBeyondTheAxesFollowTheSharedPreset() {
    const QDir examples(QStringLiteral(TAVORIN_EXAMPLES));
    QByteArray yangon = Bytes(examples.filePath(u"Yangon.tvr"_s));
    yangon.replace("\r\n3\r\n", "\r\n1\r\n");  // in Slovenia's preset: its monsoon beyond the top
    WriteFile("yangon1.tvr", yangon);
    Start({Path("yangon1.tvr")});
    auto* beyond = Find<QLabel>("BeyondAxes");
    QVERIFY(beyond->isVisible());
    const QString own = beyond->text();
    QVERIFY2(own.contains(PresetName(3)), qPrintable(own));
    QAction* item = MenuItem("PrimerjajSPrimerom1", u"Ljubljana"_s);
    QVERIFY(item);
    item->trigger();
    QApplication::processEvents();
    QVERIFY(beyond->text().isEmpty());
    QVERIFY(!beyond->isVisible());
    QCOMPARE((*m_document).Chart().ScaleMode, 1);
    Find<QAction>("ZapriPrimerjavo1")->trigger();
    QApplication::processEvents();
    QCOMPARE(beyond->text(), own);
    QVERIFY(beyond->isVisible());
  }

  // At a larger view scale both charts are shown at it, each the export at that scale.
  void comparingAtALargerScale() {
    const QDir examples(QStringLiteral(TAVORIN_EXAMPLES));
    ChartState yangon;
    QVERIFY(LoadChartFile(examples.filePath(u"Yangon.tvr"_s), yangon));
    Start();
    PressKeys(u"Ctrl++"_s);
    auto* slika = Find<ChartPicture>("Slika");
    QCOMPARE(slika->Zoom(), 2);
    QAction* item = MenuItem("PrimerjajSPrimerom1", yangon.caption);
    QVERIFY(item);
    item->trigger();
    QApplication::processEvents();
    auto* compared = Find<ChartPicture>("PrimerjavaSlika");
    QCOMPARE(compared->Zoom(), 2);
    QCOMPARE(compared->size(), slika->size());
    const QRect right(compared->mapTo(m_form.get(), QPoint(0, 0)), compared->size());
    QVERIFY(m_form->rect().contains(right));
    const int height = slika->height() / 2;
    ChartState shared = yangon;
    ApplyScaleMode(3, shared.params);
    shared.ScaleMode = 3;
    const EncodedPicture exported = EncodePicture(shared, height, 2, PictureFormat::Png, Path("x.png"));
    QVERIFY(exported);
    const QImage expected = QImage::fromData(*exported, "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Shown(compared).copy(QRect(QPoint(0, 0), expected.size())), expected);
    // The copy is both at 1×.
    QTest::mouseClick(Find<QWidget>("Gumbek"), Qt::LeftButton);
    QCOMPARE(m_clipboard.image.size(), QSize(2 * ChartImageWidth, height));
  }

  // Each entry of "Pogled" by its own letter: a letter twice only moves between the two.
  void viewMenuLettersAreOneEach() {
    Start();
    QStringList letters;
    for (const QAction* item : Find<QMenu>("Pogled1")->actions()) {
      const qsizetype at = item->text().indexOf(u'&');
      if (at < 0) continue;
      const QString letter = item->text().mid(at + 1, 1).toLower();
      QVERIFY2(!letters.contains(letter), qPrintable(item->text()));
      letters << letter;
    }
    QCOMPARE(letters.size(), 8);
  }

  // A file that cannot be compared is said, and the window stays as it was.
  void aFileThatCannotBeComparedIsSaid() {
    Start();
    const QSize before = m_form->size();
    m_dialogs.openPaths = {Path("ni.tvr")};
    Find<QAction>("PrimerjajZ1")->trigger();
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    QVERIFY(!Find<QWidget>("Primerjava")->isVisible());
    QVERIFY(!Find<QAction>("ZapriPrimerjavo1")->isEnabled());
    QCOMPARE(m_form->size(), before);
  }

  void closingAsksAndMayStayOpen() {
    Start();
    QTest::keyClick(Editor(), Qt::Key_4);
    m_dialogs.answers = {Answer::Cancel};
    Find<QAction>("Izhod1")->trigger();
    QCOMPARE(m_dialogs.questions, QStringList{QString::fromUtf16(AskSaveNewChart)});
    QVERIFY(m_form->isVisible());

    m_dialogs.answers = {Answer::Yes};
    m_dialogs.savePaths = {Path("ni/mape/x.tvr")};
    QVERIFY(!m_form->close());  // the save fails: the window stays
    QTRY_COMPARE(m_dialogs.errors.size(), 1);
    QVERIFY(m_form->isVisible());

    m_dialogs.answers = {Answer::No};
    QVERIFY(m_form->close());
    QVERIFY(!m_form->isVisible());
  }

  // A second request to close while the question of the first is up is "Prekliči", whatever
  // the question is then answered: Qt takes a request that comes while the window is
  // already closing as agreed, and the change would go unasked.
  void aSecondCloseWhileAskingCancels_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("answer");
    for (const char* first : {"Izhod", "close()", "close box"}) {
      for (const auto& [name, answer] : {std::pair{"Ne", Answer::No}, std::pair{"Da", Answer::Yes}})
        QTest::addRow("%s, answered %s", first, name) << QString::fromLatin1(first) << int(answer);
    }
  }

  void aSecondCloseWhileAskingCancels() {
    QFETCH(QString, first);
    QFETCH(int, answer);
    WriteFile("Celje.tvr", "Celje\r\n1\r\n");
    Start({Path("Celje.tvr")});
    QTest::keyClick(Editor(), Qt::Key_5);
    // The close box's request as the window system hands it on.
    const auto closeBox = [this] {
      QCloseEvent request;
      QApplication::sendEvent(m_form->windowHandle(), &request);
      return request.isAccepted();
    };
    std::optional<bool> secondClosed;
    m_dialogs.whileAsking = [&] {
      if (!secondClosed) secondClosed = closeBox();
    };
    m_dialogs.answers = {Answer(answer)};
    if (first == u"Izhod") {
      Find<QAction>("Izhod1")->trigger();
    } else if (first == u"close()") {
      m_form->close();
    } else {
      QVERIFY(!closeBox());
    }
    QCOMPARE(secondClosed, std::optional(false));
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_dialogs.questions, QStringList{QString::fromUtf16(AskSaveChanges)});
    QCOMPARE((*m_document).Chart().temperatures[0], QStringLiteral("5"));
    // A "Da" given before the second request still saved; nothing unsaved was let go.
    QCOMPARE((*m_document).Modified(), Answer(answer) != Answer::Yes);
  }

  // With the platform's box: the second request closes the question as "Prekliči".
  void aSecondCloseClosesTheQuestionBox() {
    ChartDocument document;
    WindowDialogs dialogs;
    TForm1 form(document, dialogs, m_clipboard);
    dialogs.SetParent(&form);
    form.FormCreate({});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    document.History().SetCell(1, TemperatureRow, QStringLiteral("5"));
    bool sawBox = false;
    std::function<void()> closeAgain = [&] {
      if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        QTimer::singleShot(10, this, closeAgain);
        return;
      }
      sawBox = true;
      QCloseEvent request;
      QApplication::sendEvent(form.windowHandle(), &request);
      // A box the request left open is answered later, so that the test ends.
      QTimer::singleShot(2000, this, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
      });
    };
    QTimer::singleShot(0, this, closeAgain);
    QVERIFY(!form.close());
    QVERIFY(sawBox);
    QVERIFY(form.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(document.Modified());
    document.MarkSaved();
  }

  // The platform's own boxes: the unsaved-changes question with its visible third answer,
  // and the replace and changed-on-disk questions with two.
  void questionBoxes_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    const QString cancel = QString::fromUtf16(CancelAnswer);
    const QString path = QStringLiteral("/tmp/Ljubljana.tvr");
    const std::pair<const char*, QString> questions[] = {
        {"unsaved", QString::fromUtf16(AskSaveChanges)},
        {"replace", ReplaceQuestion(path)},
        {"changed", ChangedOnDiskQuestion(path)},
    };
    for (const auto& [name, question] : questions) {
      const bool unsaved = question == QString::fromUtf16(AskSaveChanges);
      const int neither = int(unsaved ? Answer::Cancel : Answer::No);
      const std::pair<QString, int> presses[] = {
          {QStringLiteral("Da"), int(Answer::Yes)},
          {QStringLiteral("Ne"), int(Answer::No)},
          {QStringLiteral("Escape"), neither},
          {QStringLiteral("close box"), neither},
          // Enter alone replaces nothing
          {QStringLiteral("Enter"), int(unsaved ? Answer::Yes : Answer::No)},
      };
      for (const auto& [press, answer] : presses)
        QTest::addRow("%s, %s", name, qPrintable(press)) << question << press << answer;
      if (unsaved)
        QTest::addRow("%s, %s", name, qPrintable(cancel)) << question << cancel << int(Answer::Cancel);
    }
  }

  void questionBoxes() {
    QFETCH(QString, question);
    QFETCH(QString, press);
    QFETCH(int, answer);
    const bool unsaved = question == QString::fromUtf16(AskSaveChanges);
    QString shown;
    QStringList buttons;
    std::function<void()> answerBox = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        QTimer::singleShot(10, this, answerBox);
        return;
      }
      shown = box->text();
      for (QAbstractButton* button : box->buttons()) {
        if (button->isVisible()) buttons << button->text().remove(u'&');
      }
      if (press == QStringLiteral("Escape")) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (press == QStringLiteral("Enter")) {
        QTest::keyClick(box, Qt::Key_Return);
      } else if (press == QStringLiteral("close box")) {
        box->close();
      } else {
        for (QAbstractButton* button : box->buttons()) {
          if (button->text().remove(u'&') == press) button->click();
        }
      }
    };
    QTimer::singleShot(0, this, answerBox);
    WindowDialogs dialogs;
    const Answer got = unsaved ? dialogs.Ask(question) : dialogs.Confirm(question) ? Answer::Yes : Answer::No;
    QCOMPARE(int(got), answer);
    QCOMPARE(shown, question);
    buttons.sort();
    QStringList expected{QStringLiteral("Da"), QStringLiteral("Ne")};
    if (unsaved) expected << QString::fromUtf16(CancelAnswer);
    QCOMPARE(buttons, expected);
  }

 private:
  static QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
  }

 private slots:
  // What a screen reader is told of each control on the Ljubljana example.
  void controlsAreNamed_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("table") << "Tabela" << int(QAccessible::Table) << "Podatki klimograma";
    QTest::newRow("caption field, by its label")
        << "ImeKraja" << int(QAccessible::EditableText) << "Napis pod tavorinom:";
    QTest::newRow("button") << "Gumbek" << int(QAccessible::Button) << "Kopiraj sliko";
    QTest::newRow("chart, by its caption") << "Slika" << int(QAccessible::Chart) << "Ljubljana";
    QTest::newRow("upper panel") << "Panel1" << int(QAccessible::Pane) << "Podatki";
    QTest::newRow("lower panel") << "Panel2" << int(QAccessible::Pane) << "Klimogram";
  }

  void controlsAreNamed() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    Start({QStringLiteral(TAVORIN_EXAMPLES "/Ljubljana.tvr")});
    QAccessibleInterface* shown = Accessible(Find<QWidget>(qPrintable(control)));
    QVERIFY(shown);
    QCOMPARE(shown->text(QAccessible::Name), name);
    QCOMPARE(int(shown->role()), role);
  }

  // Each data cell says its month and row; a red one says why it is red, to the eye in its
  // tooltip and to a screen reader in its name and description.
  void cellsSayWhatTheyHold_data() {
    QTest::addColumn<QPoint>("cell");    // (month, row)
    QTest::addColumn<QString>("typed");  // into the cell; nothing typed where empty
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("January's temperature") << QPoint(1, 1) << ""
                                           << "januar, temperatura v °C: 1,0"
                                           << "";
    QTest::newRow("July's precipitation") << QPoint(7, 2) << ""
                                          << "julij, padavine v mm: 121,8"
                                          << "";
    QTest::newRow("emptied") << QPoint(12, 1) << "Delete"
                             << "december, temperatura v °C: prazno"
                             << "";
    QTest::newRow("a blank at the end")
        << QPoint(3, 2) << "12,5 "
        << "marec, padavine v mm: »12,5 « ni število, narisano kot 0: presledek na koncu"
        << "»12,5 « ni število, narisano kot 0: presledek na koncu";
    QTest::newRow("a point between thousands")
        << QPoint(9, 2) << "1.234,5"
        << "september, padavine v mm: »1.234,5« ni število, narisano kot 0: pika kot ločilo tisočic"
        << "»1.234,5« ni število, narisano kot 0: pika kot ločilo tisočic";
  }

  void cellsSayWhatTheyHold() {
    QFETCH(QPoint, cell);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, problem);
    Start({QStringLiteral(TAVORIN_EXAMPLES "/Ljubljana.tvr")});
    auto* tabela = Find<ChartTable>("Tabela");
    const QModelIndex index = tabela->model()->index(cell.y() - 1, cell.x() - 1);
    tabela->setCurrentIndex(index);
    QTRY_VERIFY(Editor() && tabela->indexWidget(index) == Editor());
    if (typed == u"Delete") {
      QTest::keyClick(Editor(), Qt::Key_Delete);
    } else if (!typed.isEmpty()) {
      Type(Editor(), typed);
    }
    // The cell as the table shows it once the current cell has moved on.
    tabela->setCurrentIndex(tabela->model()->index(cell.y() == 1 ? 1 : 0, cell.x() - 1));
    QApplication::processEvents();
    QAccessibleTableInterface* table = Accessible(tabela)->tableInterface();
    QVERIFY(table);
    QAccessibleInterface* shown = table->cellAt(cell.y() - 1, cell.x() - 1);
    QVERIFY(shown);
    QCOMPARE(shown->text(QAccessible::Name), name);
    QCOMPARE(shown->text(QAccessible::Description), problem);
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), problem);
    // Its editor, back on it, is named by its place and described by the same problem.
    tabela->setCurrentIndex(index);
    QTRY_VERIFY(Editor() && tabela->indexWidget(index) == Editor());
    QVERIFY(name.startsWith(Accessible(Editor())->text(QAccessible::Name) + QStringLiteral(": ")));
    QCOMPARE(Accessible(Editor())->text(QAccessible::Description), problem);
  }

  // The chart read as text: what a lesson reads off it, updated with every change (its
  // announcement is heard over AT-SPI, tests/accessibility_atspi.sh), and copied for a
  // pupil's notes from the chart's context menu.
  void theChartReadsAsText() {
    Start({QStringLiteral(TAVORIN_EXAMPLES "/Ljubljana.tvr")});
    auto* slika = Find<QWidget>("Slika");
    const QString before = Accessible(slika)->text(QAccessible::Description);
    for (const char* said :
         {"»Slovenija - normalne razmere«", "Povprečna letna temperatura: 11,4 °C",
          "Letna količina padavin: 1367,8 mm", "Najtoplejši mesec: julij, 21,8 °C",
          "Najbolj namočen mesec: september, 159,5 mm", "Podnebni tip: Cfb, zmerno toplo podnebje"})
      QVERIFY2(before.contains(QString::fromUtf8(said)), qPrintable(before));
    QVERIFY2(!before.contains(QStringLiteral("Zunaj osi")), qPrintable(before));

    auto* tabela = Find<ChartTable>("Tabela");
    tabela->setCurrentIndex(tabela->model()->index(0, 6));
    QTRY_VERIFY(Editor() && Editor() == tabela->indexWidget(tabela->model()->index(0, 6)));
    QTest::keyClick(Editor(), Qt::Key_4);  // July 4 °C: August is the warmest now
    const QString after = Accessible(slika)->text(QAccessible::Description);
    QVERIFY2(after.contains(QStringLiteral("Najtoplejši mesec: avgust, 21,3 °C")), qPrintable(after));

    Type(Find<QLineEdit>("ImeKraja"), QStringLiteral("X"));
    QCOMPARE(Accessible(slika)->text(QAccessible::Name), QStringLiteral("LjubljanaX"));
    Find<QLineEdit>("ImeKraja")->clear();
    QVERIFY(!Accessible(slika)->text(QAccessible::Name).isEmpty());

    Type(Editor(), QStringLiteral("9999"));  // July 49999 °C lies above every axis
    const QString beyond = Accessible(slika)->text(QAccessible::Description);
    QVERIFY2(beyond.contains(QStringLiteral("Zunaj osi: nad vrhom jul 49999,0 °C")), qPrintable(beyond));

    QCOMPARE(slika->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* copy = nullptr;
    for (QAction* action : slika->actions())
      if (action->text() == u"Kopiraj opis") copy = action;
    QVERIFY(copy);
    copy->trigger();
    QCOMPARE(m_clipboard.text, beyond);
  }

 private:
  // A dark high-contrast theme as the systems have them: few colours, the highlight bright.
  static QPalette HighContrast() {
    QPalette palette(Qt::white, Qt::black);
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
      palette.setColor(role, Qt::black);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
      palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
  }

  // How many pixels along the edge of two grabs of one area, two pixels deep, differ by at
  // least 3:1 in contrast: a mark, not the text inside.
  static int EdgeMarkPixels(const QImage& without, const QImage& with) {
    constexpr int kDepth = 2;
    int marked = 0;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x) {
        const bool edge =
            x < kDepth || y < kDepth || x >= with.width() - kDepth || y >= with.height() - kDepth;
        if (edge && ContrastRatio(without.pixelColor(x, y), with.pixelColor(x, y)) >= 3) ++marked;
      }
    return marked;
  }

 private slots:
  // Where colours are few, as in the systems' high-contrast themes (here Fusion with such a
  // palette), the current cell and the focused control are marked along at least half their
  // edge, and a red cell is still readable.
  void marksShowInHighContrast_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("keys");  // that bring the focus there from the grid
    QTest::newRow("the current cell, its text not selected") << "Tabela"
                                                             << "";
    QTest::newRow("caption field") << "ImeKraja"
                                   << "Tab";
    QTest::newRow("chart") << "Slika"
                           << "Tab Tab";
    QTest::newRow("button") << "Gumbek"
                            << "Tab Tab Tab";
  }

  void marksShowInHighContrast() {
    QFETCH(QString, control);
    QFETCH(QString, keys);
    const QString style = QApplication::style()->name();
    const QPalette palette = QApplication::palette();
    const auto restore = qScopeGuard([&] {
      QApplication::setStyle(style);
      QApplication::setPalette(palette);
    });
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(HighContrast());
    Start({QStringLiteral(TAVORIN_EXAMPLES "/Ljubljana.tvr")});
    auto* tabela = Find<ChartTable>("Tabela");
    QWidget* widget = Find<QWidget>(qPrintable(control));
    const QPoint cells = tabela->viewport()->mapTo(m_form.get(), QPoint(0, 0));
    const QRect area = control == u"Tabela"
                           ? tabela->visualRect(tabela->model()->index(0, 0)).translated(cells)
                           : QRect(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size());
    const auto grab = [&](bool marked) -> QImage {
      if (control == u"Tabela") {
        // The first cell current or its neighbour, the caret at the end of the text.
        tabela->setCurrentIndex(tabela->model()->index(0, marked ? 0 : 1));
        if (!QTest::qWaitFor(
                [&] { return Editor() && tabela->indexWidget(tabela->currentIndex()) == Editor(); }))
          return {};
        QTest::keyClick(Editor(), Qt::Key_End);
      } else if (marked) {
        PressKeys(keys);  // styles mark the focus that the keyboard moved
      }
      QApplication::processEvents();
      return m_form->grab().toImage();
    };
    const QImage without = grab(false), with = grab(true);
    QVERIFY(!without.isNull() && !with.isNull());
    if (const QString shots = qEnvironmentVariable("TAVORIN_SCREENSHOTS"); !shots.isEmpty())
      with.save(QDir(shots).filePath(control + QStringLiteral("-high-contrast.png")));
    const QImage a = without.copy(area), b = with.copy(area);
    const int marked = EdgeMarkPixels(a, b);
    QVERIFY2(
        marked >= area.width() + area.height(),
        qPrintable(
            QStringLiteral("%1 pixels marked in %2x%3").arg(marked).arg(area.width()).arg(area.height())));

    // A red cell is read in red on the dark base as well.
    tabela->setCurrentIndex(tabela->model()->index(0, 0));
    tabela->setFocus();
    QTRY_VERIFY(Editor() && Editor() == tabela->indexWidget(tabela->model()->index(0, 0)));
    Type(Editor(), QStringLiteral("x"));
    const QColor red = tabela->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    QVERIFY(ContrastRatio(red, QApplication::palette().color(QPalette::Base)) >= 4.5);
    QCOMPARE(Editor()->palette().color(QPalette::Text), red);
  }
};

}  // namespace tavorin

QTEST_MAIN(tavorin::WindowTest)
#include "window_test.moc"
