// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

class QCommandLineParser;

namespace tavorin {

// The worksheet options of the command line, and the worksheet from a parsed one: the exit
// status.
void AddWorksheetOptions(QCommandLineParser& parser);
bool IsWorksheetCall(const QCommandLineParser& parser);
// The first option set that only a worksheet takes ("--letters"), or empty.
QString WorksheetOnlyOption(const QCommandLineParser& parser);
int RunWorksheet(const QCommandLineParser& parser, const QHash<QString, QString>& undecodable);

}  // namespace tavorin
