#include "CssDoc.h"

#include "CssSyntaxHighlighter.h"
#include "FileDialog.h"
#include "MMessageBox.h"

#include <MTools/FileSaver.h>
#include <MTools/RegularFile.h>

#include <QBuffer>
#include <QTextCodec>
#include <QTextStream>

namespace QMWidgets {

CssDoc::CssDoc(QWidget* parent)
    : QTextEdit(parent)
{
    new CssSyntaxHighlighter(document());
    applyLook();
}

void CssDoc::applyLook()
{
    QFont font("Lucida Console", 12, QFont::Normal, false);
    document()->setDefaultFont(font);
    // Set on the editor itself, so that an application-wide sheet applied
    // or cleared from here leaves the editor readable.
    setStyleSheet("QTextEdit{background: #000060; color: yellow;}");
}

QString CssDoc::currentFile() const { return m_currentFile; }

void CssDoc::slotLoad()
{
    const QString name = FileDialog::getOpenFileName(this, QString(), QString(), QString());
    if (name.isEmpty())
        return;
    // Only a regular file is read: a named pipe would hold the window until
    // something wrote to it, a device would never end.
    QString problem;
    QByteArray bytes = MTools::RegularFile::read(name, maximumFileBytes, &problem);
    if (!problem.isEmpty()) {
        MMessageBox::warning(this, tr("Open"), tr("The style sheet could not be opened: %1.").arg(problem));
        return;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    setPlainText(stream.readAll());
    m_currentFile = name;
    emit changeWindowTitle(m_currentFile);
}

void CssDoc::slotSave()
{
    if (m_currentFile.isEmpty()) {
        slotSaveAs();
        return;
    }
    // In the text stream's encoding, as the sheet has always been written;
    // the earlier file stays whole unless every byte reached the disk.
    const QString problem = MTools::FileSaver::save(m_currentFile, QTextCodec::codecForLocale()->fromUnicode(toPlainText()));
    if (!problem.isEmpty()) {
        MMessageBox::warning(this, tr("Save"), tr("The style sheet could not be saved: %1.").arg(problem));
        return;
    }
    emit changeWindowTitle(m_currentFile);
}

void CssDoc::slotSaveAs()
{
    const QString name = FileDialog::getSaveFileName(this, m_currentFile, QString(), QString());
    if (name.isEmpty())
        return;
    m_currentFile = name;
    slotSave();
}

} // namespace QMWidgets
