#pragma once

#include <QFileDialog>

namespace QMWidgets {

// The one way the library's components ask for files to open or a name to
// save under. With a parent the dialog is a plain QFileDialog run modally on
// that parent; without one Qt's own static functions are used.
class FileDialog : public QFileDialog
{
    Q_OBJECT
public:
    static QString getOpenFileName(QWidget* parent, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr, Options options = Options());
    static QString getSaveFileName(QWidget* parent, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr, Options options = Options());
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption = QString(),
                                        const QString& dir = QString(), const QString& filter = QString(),
                                        QString* selectedFilter = nullptr, Options options = Options());
};

} // namespace QMWidgets
