#pragma once

#include <QDialog>
#include <QMap>
#include <QPoint>
#include <QString>

namespace QMMusic {

// The per-key report of a training run: one row per key answered, in the
// map's order, each with its own bar, its right count in green and its wrong
// count in red. Built once from a copy of the results.
class NotesLernReportDialog : public QDialog
{
    Q_OBJECT
public:
    NotesLernReportDialog(const QMap<QString, QPoint>& results, QWidget* parent = nullptr);
};

} // namespace QMMusic
