// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of Qt's that a user of the program can see is in Slovenian: the file dialogs,
// the question they ask, the standard buttons and the command line.

#include "app/translation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace tavorin {

namespace {

// What a user can read in `root`: titles, labels, buttons, tooltips, lists and their
// headers, the items of its menus. Mnemonic marks dropped.
QStringList VisibleTexts(QWidget* root) {
  // Texts are kept once each, in the order they are first met, so that two runs of the same dialog
  // give lists that can be compared text by text.
  QStringList texts;
  // Each text loses its '&' marks and outer spaces before the checks, so "&Cancel " and "Cancel"
  // count as one text, and a text with no letter at all, such as "12", is not kept.
  const auto add = [&](QString text) {
    text.remove(u'&');
    text = text.trimmed();
    // Numbers are no language (a list's row numbers, which no one sees, among them).
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    if (text.contains(letter) && !texts.contains(text)) texts << text;
  };
  add(root->windowTitle());
  // findChildren returns only descendants, so the root is put in front to have its own tooltip
  // and, for a message box, its own text read as well.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    // Hidden widgets are skipped because no user reads them. The root itself is always read,
    // whether or not it counts as visible to itself.
    if (!widget->isVisibleTo(root) && widget != root) continue;
    add(widget->toolTip());
    if (auto* label = qobject_cast<QLabel*>(widget)) add(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(button->text());
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < box->count(); ++i) add(box->itemText(i));
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) add(edit->placeholderText());
    if (auto* box = qobject_cast<QMessageBox*>(widget)) add(box->text());
    // For item views, the column headers and the first column of every row under the view's root
    // index are read. In the file dialog these are the names in its lists.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
      const QAbstractItemModel* model = view->model();
      for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
        add(model->headerData(column, Qt::Horizontal).toString());
      for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        add(model->index(row, 0, view->rootIndex()).data().toString());
    }
  }
  // Actions are read whether or not they are visible, so every menu item the dialog owns is
  // checked, including those only shown in a context menu.
  for (QAction* action : root->findChildren<QAction*>()) add(action->text());
  return texts;
}

// The three things the program sets on a file dialog. All three are the program's own texts, which
// IsOwnOrName exempts.
struct DialogSetup {
  QString title;
  QFileDialog::AcceptMode mode;
  QStringList filters;
};

// The program's file dialogs as it sets them up, on the widgets Qt draws itself.
std::unique_ptr<QFileDialog> FileDialog(const DialogSetup& setup, const QString& folder) {
  auto dialog = std::make_unique<QFileDialog>(nullptr, setup.title, folder);
  // Qt's own widgets are asked for here, so that the dialog's texts are Qt widgets this test can
  // walk and Qt's translations apply to them.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(setup.mode);
  dialog->setNameFilters(setup.filters);
  return dialog;
}

// Texts that stay as they are in every language: the program's own, and names.
bool IsOwnOrName(const QString& text, const DialogSetup& setup, const QString& folder) {
  // A text passes if it is the title or a filter, or if it is the folder, "/", or one component of
  // the folder's absolute path or of the home path. For example, with a folder /tmp/abc, both
  // "tmp" and "abc" pass, as the dialog's lists and combo box show them.
  return text == setup.title || setup.filters.contains(text) || text == folder ||
         QDir(folder).absolutePath().split(u'/').contains(text) ||
         QDir::homePath().split(u'/').contains(text) || text == u"/";
}

// Paper formats keep the names they have everywhere (A4, Letter / ANSI A, JIS B5), and a
// count or a measure holds no words.
bool IsPaperNameOrMeasure(const QString& text) {
  // Matches texts made only of digits, spaces, dots, commas, parentheses and 'x', with an optional
  // trailing " in". "8.5 x 11 in" and "(210 x 297)" match; any text with other letters does not.
  static const QRegularExpression measure(QStringLiteral("^[0-9 .,()x]+( in)?$"));
  if (measure.match(text).hasMatch()) return true;
  // Every page size id from 0 to QPageSize::LastPageSize is tried, and its name is compared with
  // the text exactly.
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    if (QPageSize(QPageSize::PageSizeId(id)).name() == text) return true;
  }
  return false;
}

// The words of Qt's English texts that our catalogue translates, but none of its
// translations: a word of these in the program's output is English left untranslated.
QSet<QString> EnglishWords() {
  QFile file(QStringLiteral(TAVORIN_CATALOGUE));
  // A catalogue that cannot be opened gives an empty set; initTestCase then fails on the missing
  // "cancel".
  if (!file.open(QIODevice::ReadOnly)) return {};
  QSet<QString> sources, translations;
  QXmlStreamReader xml(&file);
  // Only runs of three or more ASCII letters count as words, so "OK" and other two-letter words
  // are never looked for.
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const bool source = xml.name() == u"source";
    if (!source && xml.name() != u"translation" && xml.name() != u"numerusform") continue;
    // The element's text includes any nested child elements, and the whole of it is taken
    // lowercase, word by word, into the source set or the translation set.
    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    for (const auto& match : word.globalMatch(text))
      (source ? sources : translations) << match.captured().toLower();
  }
  // A word that also appears in some translation, such as a name or a placeholder, is dropped. For
  // example, "cancel" stays only if no translation contains "cancel" anywhere.
  return sources - translations;
}

// Returns the words as they are written in `text`, in their own case, whose lowercase form is in
// `english`. A word found twice is listed twice.
QStringList EnglishIn(const QString& text, const QSet<QString>& english) {
  QStringList found;
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
  for (const auto& match : word.globalMatch(text)) {
    if (english.contains(match.captured().toLower())) found << match.captured();
  }
  return found;
}

}  // namespace

// Each dialog test builds the same dialog twice, first untranslated and then with the program's
// catalogue. A text seen in both runs is English that the catalogue left alone, unless it is
// exempted as the program's own text or a name.
class TranslationTest final : public QObject {
  Q_OBJECT

 private:
  // One temporary folder for the whole run. The file dialogs open in it, and the overwrite test
  // writes its file there.
  QTemporaryDir m_dir;
  // Words of Qt's English that the catalogue translates, read once in initTestCase and used by the
  // command-line test.
  QSet<QString> m_english;

  // The texts of the dialog built by `make`, in English (no catalogue) and with ours.
  template <typename Make>
  std::pair<QStringList, QStringList> BothLanguages(Make make) {
    // The catalogue is removed first, so the first build shows Qt's English whatever the test
    // before it left installed.
    RemoveTranslations(*qApp);
    const QStringList english = make();
    // QVERIFY returns from the enclosing function without a value, so it sits in a lambda
    // returning void. A failure is recorded there, and the second build still runs.
    [&] { QVERIFY(InstallTranslations(*qApp)); }();
    return {english, make()};
  }

 private slots:
  // Stops the whole run early if the temporary folder or the catalogue is unusable, since every
  // later comparison would then prove nothing.
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_english = EnglishWords();
    QVERIFY2(m_english.contains(QStringLiteral("cancel")), "the catalogue was not read");
  }

  // Runs after each test function, so a test that installs the catalogue directly, such as
  // standardButtonsAreSlovenian, leaves none behind.
  void cleanup() { RemoveTranslations(*qApp); }

  void fileDialogsShowNoEnglish_data() {
    QTest::addColumn<QString>("title");
    // The accept mode is stored as an int and cast back to QFileDialog::AcceptMode when the row is
    // read.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("open chart") << QStringLiteral("Odpri tavorin") << int(QFileDialog::AcceptOpen)
                                << QStringList{QStringLiteral("Tavorin (*.tvr)")};
    QTest::newRow("save chart") << QStringLiteral("Shrani tavorin") << int(QFileDialog::AcceptSave)
                                << QStringList{QStringLiteral("Tavorin (*.tvr)")};
    QTest::newRow("save picture") << QStringLiteral("Shrani sliko") << int(QFileDialog::AcceptSave)
                                  << QStringList{QStringLiteral("Slika PNG za tisk (*.png)"),
                                                 QStringLiteral("Slika SVG (*.svg)"),
                                                 QStringLiteral("Dokument PDF (*.pdf)")};
  }

  void fileDialogsShowNoEnglish() {
    QFETCH(QString, title);
    QFETCH(int, mode);
    QFETCH(QStringList, filters);
    const DialogSetup setup{title, QFileDialog::AcceptMode(mode), filters};
    const QString folder = m_dir.path();
    // Each call builds, shows and reads a fresh dialog. The dialog is destroyed when the lambda
    // returns, before the next language is set.
    const auto texts = [&] {
      auto dialog = FileDialog(setup, folder);
      dialog->show();
      QTest::qWait(300);  // the folder is read in the background
      return VisibleTexts(dialog.get());
    };
    const auto [english, slovenian] = BothLanguages(texts);
    // Without "Cancel" in the English run, the English list is incomplete, and finding nothing
    // untranslated would prove nothing.
    QVERIFY2(english.contains(QStringLiteral("Cancel")), qPrintable(english.join(u" | ")));
    QStringList untranslated;
    // A Slovenian-run text counts as untranslated only if the English run showed the very same
    // text. For example, "Cancel" in both runs is flagged, while "Prekliči" appears only in
    // Slovenian and passes.
    for (const QString& text : slovenian) {
      if (english.contains(text) && !IsOwnOrName(text, setup, folder)) untranslated << text;
    }
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("untranslated: ") + untranslated.join(u" | ")));
    // A positive check as well: the cancel button really changed its text.
    QVERIFY2(slovenian.contains(QStringLiteral("Prekliči")), qPrintable(slovenian.join(u" | ")));
  }

  void overwriteQuestionShowsNoEnglish() {
    // An empty file with the name to be saved is created, so accepting the dialog makes it ask
    // whether to overwrite.
    const QString existing = m_dir.filePath(QStringLiteral("Ljubljana.png"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const DialogSetup setup{QStringLiteral("Shrani sliko"),
                            QFileDialog::AcceptSave,
                            {QStringLiteral("Slika PNG za tisk (*.png)")}};
    const auto question = [&] {
      auto dialog = FileDialog(setup, m_dir.path());
      dialog->show();
      dialog->selectFile(existing);
      QStringList texts;
      // The timer fires while accept waits inside the modal question. It reads the question's
      // texts and rejects the question so that accept returns. If no question appears, `texts`
      // stays empty and the "Yes" check below fails.
      QTimer::singleShot(200, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          texts = VisibleTexts(box);
          box->reject();
        }
      });
      // accept is called through QDialog; being virtual, it still runs the file dialog's own
      // accept, which checks for the existing file and asks.
      static_cast<QDialog*>(dialog.get())->accept();  // as the Save button does
      // `texts` was filled by the timer before accept returned.
      return texts;
    };
    const auto [english, slovenian] = BothLanguages(question);
    QVERIFY2(english.contains(QStringLiteral("Yes")), qPrintable(english.join(u" | ")));
    QStringList untranslated;
    for (const QString& text : slovenian) {
      // Only the program's title is exempted here; any other text that stayed the same counts as
      // untranslated.
      if (english.contains(text) && text != setup.title) untranslated << text;
    }
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("untranslated: ") + untranslated.join(u" | ")));
    QVERIFY2(slovenian.contains(QStringLiteral("Da")) && slovenian.contains(QStringLiteral("Ne")),
             qPrintable(slovenian.join(u" | ")));
  }

  // The kind numbers are matched at the three `if` lines of the test: 0 is the print dialog, 1 the
  // preview, 2 the page setup.
  void printDialogsShowNoEnglish_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("print") << 0;
    QTest::newRow("preview") << 1;
    QTest::newRow("page setup") << 2;
  }

  void printDialogsShowNoEnglish() {
    QFETCH(int, kind);
    const auto texts = [&] {
      // The printer is declared before the dialog, so the dialog, which holds a pointer to it, is
      // destroyed first.
      QPrinter printer;
      std::unique_ptr<QDialog> dialog;
      if (kind == 0) dialog = std::make_unique<QPrintDialog>(&printer);
      if (kind == 1) dialog = std::make_unique<QPrintPreviewDialog>(&printer);
      if (kind == 2) dialog = std::make_unique<QPageSetupDialog>(&printer);
      dialog->show();
      QTest::qWait(200);
      return VisibleTexts(dialog.get());
    };
    const auto [english, slovenian] = BothLanguages(texts);
    QStringList untranslated;
    for (const QString& text : slovenian) {
      // Paper names and measures read alike in both runs and are not counted as untranslated.
      if (english.contains(text) && !IsPaperNameOrMeasure(text)) untranslated << text;
    }
    // At least one of the two Slovenian words must appear, so a run that read nothing, and so
    // found nothing untranslated, still fails.
    QVERIFY2(slovenian.contains(QStringLiteral("Prekliči")) || slovenian.contains(QStringLiteral("Natisni")),
             qPrintable(slovenian.join(u" | ")));
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("untranslated: ") + untranslated.join(u" | ")));
  }

  void editMenuShowsNoEnglish() {
    // The menu of the caption field and of a cell's editor.
    const auto texts = [] {
      QLineEdit edit(QStringLiteral("Ljubljana"));
      // The caller owns the menu that createStandardContextMenu returns, so the unique_ptr deletes
      // it.
      std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
      QStringList texts;
      for (QAction* action : menu->actions()) {
        // Separators are skipped. Marks are dropped and the shortcut after the tab is cut off:
        // "&Undo\tCtrl+Z" becomes "Undo".
        if (!action->isSeparator()) texts << action->text().remove(u'&').section(u'\t', 0, 0);
      }
      return texts;
    };
    const auto [english, slovenian] = BothLanguages(texts);
    QVERIFY2(english.contains(QStringLiteral("Select All")), qPrintable(english.join(u" | ")));
    // The strictest of these checks: no item may match any English item, with no exemption for
    // names.
    for (const QString& text : slovenian) QVERIFY2(!english.contains(text), qPrintable(text));
  }

  void standardButtonsAreSlovenian() {
    // The catalogue is installed here without BothLanguages; cleanup removes it afterwards.
    QVERIFY(InstallTranslations(*qApp));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Open |
                             QDialogButtonBox::Close);
    QStringList texts;
    for (QAbstractButton* button : buttons.buttons()) texts << button->text().remove(u'&');
    // Sorted, so the order in which the platform lays out the buttons does not matter. The seven
    // buttons must give exactly these seven words.
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("Da"), QStringLiteral("Ne"), QStringLiteral("Odpri"),
                                 QStringLiteral("Prekliči"), QStringLiteral("Shrani"),
                                 QStringLiteral("V redu"), QStringLiteral("Zapri")}));
  }

  void commandLineShowsNoEnglish_data() {
    QTest::addColumn<QStringList>("arguments");
    // Help exits with 0, and each wrong command line exits with 2.
    QTest::addColumn<int>("exitCode");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0;
    QTest::newRow("help-all") << QStringList{QStringLiteral("--help-all")} << 0;
    QTest::newRow("missing value") << QStringList{QStringLiteral("--export")} << 2;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--export"), QStringLiteral("a.png"),
                                                   QStringLiteral("--bogus"), QStringLiteral("a.tvr")}
                                    << 2;
    QTest::newRow("unexpected value")
        << QStringList{QStringLiteral("--export"), QStringLiteral("a.png"), QStringLiteral("--version=1")}
        << 2;
  }

  void commandLineShowsNoEnglish() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QProcess process;
    process.start(QStringLiteral(TAVORIN_BINARY), arguments);
    // The program gets 30 seconds; its standard output and standard error are then read together
    // as one text.
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.exitCode(), exitCode);
    const QString output =
        QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    QStringList english;
    for (const QString& line : output.split(u'\n')) {
      // Value names are ours, in capitals ("<IZHOD>"), never Qt's English ("<path>").
      for (const QRegularExpressionMatch& value :
           QRegularExpression(QStringLiteral("<([^>]*)>")).globalMatch(line)) {
        // A placeholder whose text is not all capitals is counted as English. "<IZHOD>" passes,
        // "<path>" is flagged.
        if (value.captured(1) != value.captured(1).toUpper()) english << value.captured(0);
      }
      // Option names and value placeholders are the command's syntax, not words to read.
      QString prose = line;
      // Options, placeholders, everything from "QStandardPaths:" to the end of the line, and the
      // two literal spellings are removed before words are looked for. Only the remaining prose is
      // searched.
      prose.remove(QRegularExpression(
          QStringLiteral("--?[\\w-]+|<[^>]*>|QStandardPaths:.*|port:1234\\[,block\\]|»block«")));
      english << EnglishIn(prose, m_english);
    }
    QVERIFY2(english.isEmpty(),
             qPrintable(QStringLiteral("English: ") + english.join(u' ') + u'\n' + output));
    // Translating the help must not drop Qt's own options from the full listing.
    if (arguments.first() == u"--help-all") {
      // Qt's own options are listed all the same.
      for (const char* option : {"--platform <", "--qmljsdebugger <", "--reverse", "--session <"})
        QVERIFY2(output.contains(QLatin1StringView(option)), option);
    }
    if (arguments.first() == u"--help") {
      // The first line of help is compared in full.
      QCOMPARE(output.section(u'\n', 0, 0), QStringLiteral("Uporaba: tavorin [možnosti] DATOTEKA..."));
    }
  }

  // Whatever Qt has to say on starting (here: no XDG_RUNTIME_DIR), a wrong option's line
  // is the first a user reads.
  void aWrongOptionIsNamedFirst_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("window") << QStringList{QStringLiteral("--bogus")};
    QTest::newRow("window, a file after it")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("a.tvr")};
    QTest::newRow("export") << QStringList{QStringLiteral("--export"), QStringLiteral("a.png"),
                                           QStringLiteral("--bogus"), QStringLiteral("a.tvr")};
  }

  void aWrongOptionIsNamedFirst() {
    QFETCH(QStringList, arguments);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing XDG_RUNTIME_DIR gives Qt a startup notice to print. The offscreen platform lets the
    // window case start without a display.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVORIN_BINARY), arguments);
    QVERIFY(process.waitForFinished(30'000));
    QCOMPARE(process.exitCode(), 2);
    const QString output = QString::fromLocal8Bit(process.readAllStandardError());
    // stderr must begin with the wrong option's line. Any Qt notice printed before it fails the
    // test.
    QVERIFY2(output.startsWith(QStringLiteral("tavorin: neznana izbira »--bogus«.")), qPrintable(output));
  }

  // Qt gives up on a display it cannot reach: the notices held until then say why.
  void aDisplayOutOfReachIsNamed() {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no platform set and no Wayland display, Qt uses DISPLAY, which is set to a display
    // number no server answers.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":98765"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVORIN_BINARY), {QStringLiteral("a.tvr")});
    QVERIFY(process.waitForFinished(30'000));
    // Qt giving up may end the process as a crash or as a nonzero exit; either is accepted.
    QVERIFY(process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0);
    const QString output = QString::fromLocal8Bit(process.readAllStandardError());
    // The held notice has to reach stderr, naming the display that was set.
    QVERIFY2(output.contains(QStringLiteral("could not connect to display :98765")), qPrintable(output));
  }
};

}  // namespace tavorin

QTEST_MAIN(tavorin::TranslationTest)
#include "translation_test.moc"
