#pragma once

#include <QString>

namespace tavorin {

// The system's reason for a failed file operation, in Slovenian where the program knows
// it, else in the system's own words.
QString FileErrorReason(int error);

}  // namespace tavorin
