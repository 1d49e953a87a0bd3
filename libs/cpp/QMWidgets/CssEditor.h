#pragma once

#include <QMainWindow>

namespace QMWidgets {

class CssDoc;

// A window for writing the application's style sheet while it runs: edit,
// load, save, apply to the whole application or clear it, and label every
// named widget's tool tip with its class and object name.
class CssEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit CssEditor(QWidget* parent = nullptr);

public slots:
    void slotApply();
    void slotAbout();
    void slotReset();
    void slotChangeWindowTitle(QString str);
    void slotApplyToolTipsInfo();

private:
    CssDoc* m_doc = nullptr;
};

} // namespace QMWidgets
