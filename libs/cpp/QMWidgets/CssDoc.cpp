#include "CssDoc.h"

#include "CssSyntaxHighlighter.h"
#include "FileDialog.h"

#include <QFile>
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
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    setPlainText(stream.readAll());
    file.close();
    m_currentFile = name;
    emit changeWindowTitle(m_currentFile);
}

void CssDoc::slotSave()
{
    if (m_currentFile.isEmpty()) {
        slotSaveAs();
        return;
    }
    QFile file(m_currentFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream << toPlainText();
    stream.flush();
    file.close();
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
