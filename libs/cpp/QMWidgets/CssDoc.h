#pragma once

#include <QTextEdit>

namespace QMWidgets {

// The style-sheet text of the editor, with its colouring and the file it was
// last loaded from or saved to.
class CssDoc : public QTextEdit
{
    Q_OBJECT
public:
    explicit CssDoc(QWidget* parent = nullptr);

    void applyLook();
    QString currentFile() const;

    // Larger files are not style sheets.
    static constexpr qint64 maximumFileBytes = 16 * 1024 * 1024;

signals:
    void changeWindowTitle(QString title);

public slots:
    void slotLoad();
    void slotSave();
    void slotSaveAs();

private:
    QString m_currentFile;
};

} // namespace QMWidgets
