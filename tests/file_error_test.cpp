// Why a file could not be read or written, in the user's words.

#include "chart_file/file_error.h"
#include "chart/chart_state.h"
#include "chart_file/safe_file.h"
#include "chart_file/picture_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace tavorin {
namespace {

// One errno value and the reason FileErrorReason must give for the text qt_error_string makes of
// it.
struct ErrnoCase {
  const char* name;
  int code;
  const char16_t* reason;
};

class ReasonOfTheSystem : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ReasonOfTheSystem, IsSaidInSlovenian) {
  // qt_error_string gives the system's own text for the code, so these cases follow the platform's
  // wording rather than fixed strings.
  const QString message = qt_error_string(GetParam().code);
  EXPECT_EQ(FileErrorReason(message), QString::fromUtf16(GetParam().reason)) << message;
  // As Qt words it inside a longer message, and once more on a reason already given.
  EXPECT_EQ(FileErrorReason(QStringLiteral("Error while renaming: ") + message),
            QString::fromUtf16(GetParam().reason));
  EXPECT_EQ(FileErrorReason(FileErrorReason(message)), QString::fromUtf16(GetParam().reason));
}

// Related codes share a reason: ENOENT and ENOTDIR both mean that nothing is at the path, and
// EACCES and EPERM both mean that permission is lacking.
INSTANTIATE_TEST_SUITE_P(
    Errors, ReasonOfTheSystem,
    ::testing::Values(ErrnoCase{"Missing", ENOENT, u"datoteke ali mape na tej poti ni"},
                      ErrnoCase{"PartOfThePathNoFolder", ENOTDIR, u"datoteke ali mape na tej poti ni"},
                      ErrnoCase{"NotAllowed", EACCES, u"za to ni dovoljenja"},
                      ErrnoCase{"NotPermitted", EPERM, u"za to ni dovoljenja"},
                      ErrnoCase{"DiskFull", ENOSPC, u"disk je poln"},
                      ErrnoCase{"QuotaUsed", EDQUOT, u"prostor, ki ti je dodeljen na disku, je porabljen"},
                      ErrnoCase{"ReadOnly", EROFS, u"disk je samo za branje"},
                      ErrnoCase{"AFolder", EISDIR, u"to je mapa, ne datoteka"},
                      ErrnoCase{"NameTooLong", ENAMETOOLONG, u"ime je predolgo"},
                      ErrnoCase{"TooLarge", EFBIG, u"datoteka je prevelika"},
                      ErrnoCase{"TooManyOpen", EMFILE, u"odprtih je preveč datotek"},
                      ErrnoCase{"DiskFault", EIO, u"disk se ne odziva (napaka pri branju ali pisanju)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's own phrasings map as system texts do; an empty text, "Unknown error" and an unknown code
// give the fallback reason, and other text is passed on after "sistem pravi: ".
TEST(FileErrorReason, QtsOwnWordsAndNoReason) {
  EXPECT_EQ(FileErrorReason(QStringLiteral("Existing file /a/b.tvr is not writable")),
            u"za to ni dovoljenja"_qs);
  EXPECT_EQ(FileErrorReason(QStringLiteral("Filename refers to a directory")), u"to je mapa, ne datoteka"_qs);
  EXPECT_EQ(FileErrorReason(QStringLiteral("file to open is a directory")), u"to je mapa, ne datoteka"_qs);
  for (const QString& nothing : {QString(), QStringLiteral("Unknown error"),
                                 QStringLiteral("Unknown error 4242"), qt_error_string(4242)}) {
    EXPECT_EQ(FileErrorReason(nothing), u"sistem ni povedal, zakaj"_qs) << nothing;
  }
  EXPECT_EQ(FileErrorReason(QStringLiteral("Stale file handle")), u"sistem pravi: Stale file handle"_qs);
}

// Real failures, as the save and the picture meet them.
class FileFailure : public ::testing::Test {
 protected:
  QTemporaryDir m_dir;
  // WriteFileSafely must fail and fill its error argument; the helper returns that message as a
  // reason.
  QString SaveError(const QString& path) {
    QString error;
    EXPECT_FALSE(WriteFileSafely(path, "x", &error));
    return FileErrorReason(error);
  }
};

TEST_F(FileFailure, EachSaysWhy) {
  EXPECT_EQ(SaveError(m_dir.filePath(QStringLiteral("no/such/folder/a.tvr"))),
            u"datoteke ali mape na tej poti ni"_qs);
  EXPECT_EQ(SaveError(m_dir.path()), u"to je mapa, ne datoteka"_qs);
  // A 300-character name exceeds the 255-byte limit common file systems set on one name, so the
  // write fails with the name-too-long reason.
  EXPECT_EQ(SaveError(m_dir.filePath(QString(300, u'a') + QStringLiteral(".tvr"))), u"ime je predolgo"_qs);

  // Opening a folder or a missing file for reading must give, through QFile::errorString, the same
  // reasons the save gives.
  QFile folder(m_dir.path());
  EXPECT_FALSE(folder.open(QIODevice::ReadOnly));
  EXPECT_EQ(FileErrorReason(folder.errorString()), u"to je mapa, ne datoteka"_qs);
  QFile missing(m_dir.filePath(QStringLiteral("missing.tvr")));
  EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
  EXPECT_EQ(FileErrorReason(missing.errorString()), u"datoteke ali mape na tej poti ni"_qs);
}

TEST_F(FileFailure, APictureThatCannotBeWrittenSaysWhyInSlovenian) {
  const QString path = m_dir.filePath(QStringLiteral("no/folder/a.png"));
  // WritePicture returns the whole message, with the path in native separators and the reason
  // appended, and not the bare reason.
  EXPECT_EQ(WritePicture(ChartState{}, DefaultChartImageHeight, 1, PictureFormat::Png, path),
            QStringLiteral("Slike »%1« ni mogoče zapisati: datoteke ali mape na tej poti ni")
                .arg(QDir::toNativeSeparators(path)));
}

}  // namespace
}  // namespace tavorin
