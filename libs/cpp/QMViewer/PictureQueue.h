#pragma once

#include "ScaledPicture.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class QTimer;

namespace QMViewer {

// Reads picture files off the GUI thread, one after another in the order
// they were asked for, and hands each result back on the queue's own thread
// in that order. Results are handed over a few milliseconds' worth at a
// time, so a folder of pictures decoded at once never holds up the window.
class PictureQueue : public QObject
{
    Q_OBJECT
public:
    explicit PictureQueue(QObject* parent = nullptr);
    // A read in progress is abandoned at its decoder's next read; its
    // result goes nowhere.
    ~PictureQueue() override;

    // Queues `path` to be read fitted into `box` (ScaledPicture::read, with
    // `fit` as it takes it); returns the job's number, which `ready` carries.
    quint64 add(const QString& path, const QSize& box, Qt::AspectRatioMode fit = Qt::KeepAspectRatio);
    // Forgets every job not yet handed back; a running one is abandoned.
    void clear();
    // True from an add() until its result was handed back or cleared.
    bool isBusy() const;

signals:
    void ready(quint64 job, const QString& path, const QMViewer::ScaledPicture& picture);

protected:
    void customEvent(QEvent* event) override;

private:
    struct Shared;
    class Worker;

    void deliver();

    std::shared_ptr<Shared> m_shared;
    QTimer* m_moreTimer;
};

} // namespace QMViewer
