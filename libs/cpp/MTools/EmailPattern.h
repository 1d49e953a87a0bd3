#pragma once

#include <QRegExp>

namespace MTools {

// The e-mail address pattern, case-sensitive. Meant for whole-text matches
// (QRegExp::exactMatch): a last label of two to four letters or of one to
// three digits.
QRegExp emailRegExp();

} // namespace MTools
