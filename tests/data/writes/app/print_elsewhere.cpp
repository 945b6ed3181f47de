// Planted for the write check: a printer told to write a file outside the one print dialog.
#include <QPrinter>

void Planted(QPrinter& printer, const QString& path) { printer.setOutputFileName(path); }
