// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's text in the terminal's character set, and the line of an unexpected end.

#include "cli/terminal_text.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace tavorin {
namespace {

struct EncodingCase {
  const char* name;
  const char* charset;
  QString text;
  QByteArray bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class TerminalEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TerminalEncoding, GivesTheCharsetsBytesWithPlainStandIns) {
  EXPECT_EQ(TerminalBytes(GetParam().text, GetParam().charset), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalEncoding,
    ::testing::Values(
        EncodingCase{"Latin2", "ISO-8859-2", QStringLiteral("šč ž ŠČŽ °"),
                     QByteArray("\xb9\xe8 \xbe \xa9\xc8\xae \xb0")},
        EncodingCase{"Latin2Quotes", "ISO-8859-2", QStringLiteral("»a« „b“ ‚c‘ d–e f…"),
                     QByteArray("\"a\" \"b\" 'c' d-e f...")},
        EncodingCase{"Utf8Unchanged", "UTF-8", QStringLiteral("»č«"), QByteArray("\xc2\xbb\xc4\x8d\xc2\xab")},
        EncodingCase{"AsciiBaseLetters", "ANSI_X3.4-1968", QStringLiteral("mogoče »Šiška«"),
                     QByteArray("mogoce \"Siska\"")},
        EncodingCase{"Windows1250", "CP1250", QStringLiteral("»š«"), QByteArray("\xbb\x9a\xab")},
        EncodingCase{"UnknownNameIsUtf8", "NO-SUCH-SET", QStringLiteral("č"), QByteArray("\xc4\x8d")}),
    [](const auto& info) { return std::string(info.param.name); });

// The program run in a locale made for the test, its stream's bytes decoded in that
// locale's character set.
struct LocaleCase {
  const char* name;
  const char* charmap;
  QStringList arguments;
  bool standardError;
  QString expected;  // a line, or the start of one
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class TerminalLocale : public ::testing::TestWithParam<LocaleCase> {
 protected:
  static void SetUpTestSuite() {
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty()) return;
    s_locales = std::make_unique<QTemporaryDir>();
    for (const char* charmap : {"ISO-8859-2", "UTF-8"}) {
      const QString name = QStringLiteral("sl_SI.") + QLatin1String(charmap);
      QProcess::execute(localedef, {QStringLiteral("-i"), QStringLiteral("sl_SI"), QStringLiteral("-f"),
                                    QLatin1String(charmap), s_locales->filePath(name)});
    }
  }
  static void TearDownTestSuite() { s_locales.reset(); }
  static inline std::unique_ptr<QTemporaryDir> s_locales;
};

TEST_P(TerminalLocale, TheProgramWritesInTheLocalesCharset) {
  if (!s_locales) GTEST_SKIP() << "localedef (Debian's locales package) is missing: no locale to test with";
  const LocaleCase& c = GetParam();
  const QString locale = QStringLiteral("sl_SI.") + QLatin1String(c.charmap);
  ASSERT_TRUE(QFile::exists(s_locales->filePath(locale))) << "localedef made no " << locale.toStdString();
  QTemporaryDir folder;
  QProcess process;
  process.setWorkingDirectory(folder.path());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
  environment.insert(QStringLiteral("LOCPATH"), s_locales->path());
  environment.insert(QStringLiteral("LC_ALL"), locale);
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(TAVORIN_BINARY), c.arguments);
  ASSERT_TRUE(process.waitForFinished(30'000));
  const QByteArray bytes = c.standardError ? process.readAllStandardError() : process.readAllStandardOutput();
  QStringDecoder decoder(c.charmap);
  const QString text = decoder.decode(bytes);
  EXPECT_FALSE(decoder.hasError());
  EXPECT_TRUE(text.contains(c.expected)) << bytes.left(160).toHex(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalLocale,
    ::testing::Values(
        LocaleCase{
            "MissingFileLatin2",
            "ISO-8859-2",
            {QStringLiteral("--export"), QStringLiteral("slika.png"), QStringLiteral("manjka.tvr")},
            true,
            QStringLiteral("tavorin: Datoteke \"manjka.tvr\" ni mogoče odpreti: datoteke ali mape na tej "
                           "poti ni\n")},
        LocaleCase{
            "MissingFileUtf8",
            "UTF-8",
            {QStringLiteral("--export"), QStringLiteral("slika.png"), QStringLiteral("manjka.tvr")},
            true,
            QStringLiteral("tavorin: Datoteke »manjka.tvr« ni mogoče odpreti: datoteke ali mape na tej "
                           "poti ni\n")},
        LocaleCase{"HelpLatin2",
                   "ISO-8859-2",
                   {QStringLiteral("--help")},
                   false,
                   QStringLiteral("Nariši tavorin v sliko IZHOD")},
        LocaleCase{"HelpAllLatin2",
                   "ISO-8859-2",
                   {QStringLiteral("--help-all")},
                   false,
                   QStringLiteral("Nariši tavorin v sliko IZHOD")}),
    [](const auto& info) { return std::string(info.param.name); });

// The handler called as std::terminate calls it: with the exception that escaped, or none.
void EndWith(const std::exception_ptr& escaped) {
  try {
    std::rethrow_exception(escaped);
  } catch (...) {
    EndUnexpectedly();
  }
}

TEST(UnexpectedEnd, OneSlovenianLineWithTheReasonThenAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the application's threads run
  // The line in UTF-8, whatever the locale the tests run in.
  const QByteArray saved = qgetenv("LC_ALL");
  qputenv("LC_ALL", "C.UTF-8");
  EXPECT_EXIT(EndWith(std::make_exception_ptr(std::runtime_error("premalo pomnilnika."))),
              ::testing::KilledBySignal(SIGABRT),
              "tavorin: program se je nepričakovano ustavil: premalo pomnilnika\\.\n$");
  EXPECT_EXIT(EndWith(std::make_exception_ptr(42)), ::testing::KilledBySignal(SIGABRT),
              "tavorin: program se je nepričakovano ustavil\\.\n$");
  EXPECT_EXIT(EndUnexpectedly(), ::testing::KilledBySignal(SIGABRT),
              "tavorin: program se je nepričakovano ustavil\\.\n$");
  saved.isNull() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", saved);
}

}  // namespace
}  // namespace tavorin
