/*
 * Asks the user for file names, either through Qt's static functions when there is no parent or
 * through a dialog object built here when there is one. The three public functions differ in the
 * file mode and in whether they open or save. In each case a cancelled dialog gives an empty
 * result, which callers have to test for.
 */
#include "FileDialog.h"

namespace QMWidgets {

namespace {

QStringList runDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                      QFileDialog::FileMode mode, bool save, QFileDialog::Options options)
{
    // The dialog lives on the stack as a child of parent, so the parent must outlive exec(), which
    // blocks while events keep being handled.
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setFileMode(mode);
    if (save)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

QString firstOf(const QStringList& files)
{
    // first() may not be called on an empty list, which is what a cancelled dialog returns.
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter, QString* selectedFilter, Options options)
{
    if (!parent)
        return QFileDialog::getOpenFileName(nullptr, caption, dir, filter, selectedFilter, options);
    return firstOf(runDialog(parent, caption, dir, filter, ExistingFile, false, options));
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter, QString* selectedFilter, Options options)
{
    if (!parent)
        return QFileDialog::getSaveFileName(nullptr, caption, dir, filter, selectedFilter, options);
    // AnyFile accepts a name that does not exist yet, as saving a new file needs.
    return firstOf(runDialog(parent, caption, dir, filter, AnyFile, true, options));
}

QStringList FileDialog::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter, QString* selectedFilter, Options options)
{
    if (!parent)
        return QFileDialog::getOpenFileNames(nullptr, caption, dir, filter, selectedFilter, options);
    return runDialog(parent, caption, dir, filter, ExistingFiles, false, options);
}

} // namespace QMWidgets
