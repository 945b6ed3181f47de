// Planted for the write check: a file opened for writing outside the gate.
#include <QFile>

void Planted(const QString& path) {
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}
