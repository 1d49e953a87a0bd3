#include "PictureQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <deque>

#include "PictureMemoryRelease.h"

namespace QMViewer {

namespace {

const QEvent::Type resultsWaiting = QEvent::Type(QEvent::registerEventType());

// What the GUI thread may spend handing results over before it lets timers,
// input and painting run again.
constexpr qint64 deliveryBudgetMs = 8;

} // namespace

// Shared by the queue and its worker, so that a worker still decoding when
// the queue goes has something to finish into.
struct PictureQueue::Shared
{
    struct Job
    {
        quint64 id;
        QString path;
        QSize box;
        Qt::AspectRatioMode fit;
    };
    struct Result
    {
        quint64 id;
        QString path;
        ScaledPicture picture;
    };

    QMutex mutex;
    std::deque<Job> jobs;
    std::deque<Result> results;
    quint64 nextId = 1;
    // Results of jobs numbered below this were cleared. Read without the
    // mutex by a decode in progress, which gives up once its job is below.
    std::atomic<quint64> firstKept { 1 };
    int undelivered = 0;
    bool workerRunning = false;
    // Null once the queue is gone; events are posted to it under the mutex,
    // so never to a queue being destroyed.
    QObject* receiver = nullptr;
};

// One worker at a time per queue, taking the jobs in order; it ends when the
// queue is empty and a later add() starts another.
class PictureQueue::Worker : public QRunnable
{
public:
    explicit Worker(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {
    }

    void run() override
    {
        Shared& shared = *m_shared;
        for (;;) {
            Shared::Job job;
            {
                QMutexLocker lock(&shared.mutex);
                if (shared.jobs.empty() || !shared.receiver) {
                    shared.workerRunning = false;
                    lock.unlock();
                    // glibc keeps what this thread freed in its own arena,
                    // in pieces it does not hand back: reading a folder of
                    // photographs left ten megabytes there after the
                    // pictures were gone. Trimmed here, off the window's
                    // thread, the memory returns.
                    PictureMemoryRelease::returnFreeMemory();
                    return;
                }
                job = shared.jobs.front();
                shared.jobs.pop_front();
            }
            const quint64 id = job.id;
            ScaledPicture picture = ScaledPicture::read(job.path, job.box, job.fit,
                                                        [&shared, id] { return id < shared.firstKept.load(); });
            QMutexLocker lock(&shared.mutex);
            if (!shared.receiver || job.id < shared.firstKept)
                continue;
            const bool wake = shared.results.empty();
            shared.results.push_back({job.id, job.path, std::move(picture)});
            if (wake)
                QCoreApplication::postEvent(shared.receiver, new QEvent(resultsWaiting));
        }
    }

private:
    std::shared_ptr<Shared> m_shared;
};

PictureQueue::PictureQueue(QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_moreTimer(new QTimer(this))
{
    m_shared->receiver = this;
    // A zero timer rather than a posted event: timers and input waiting
    // meanwhile get their turn before the next slice.
    m_moreTimer->setSingleShot(true);
    m_moreTimer->setInterval(0);
    connect(m_moreTimer, &QTimer::timeout, this, &PictureQueue::deliver);
}

PictureQueue::~PictureQueue()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->receiver = nullptr;
        m_shared->jobs.clear();
        m_shared->results.clear();
        // A decode under way gives up: the process ends promptly once its
        // windows have closed, rather than after the last large picture.
        m_shared->firstKept = m_shared->nextId;
    }
    // Queued after the worker, if one still runs; by the time it runs, the
    // owner of the queue has let its pictures go as well.
    QThreadPool::globalInstance()->start([] { PictureMemoryRelease::returnFreeMemory(); });
}

quint64 PictureQueue::add(const QString& path, const QSize& box, Qt::AspectRatioMode fit)
{
    bool startWorker = false;
    quint64 id = 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        id = m_shared->nextId++;
        m_shared->jobs.push_back({id, path, box, fit});
        ++m_shared->undelivered;
        if (!m_shared->workerRunning) {
            m_shared->workerRunning = true;
            startWorker = true;
        }
    }
    if (startWorker)
        QThreadPool::globalInstance()->start(new Worker(m_shared));
    return id;
}

void PictureQueue::clear()
{
    m_moreTimer->stop();
    QMutexLocker lock(&m_shared->mutex);
    m_shared->jobs.clear();
    m_shared->results.clear();
    m_shared->firstKept = m_shared->nextId;
    m_shared->undelivered = 0;
}

bool PictureQueue::isBusy() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->undelivered > 0;
}

void PictureQueue::customEvent(QEvent* event)
{
    if (event->type() == resultsWaiting)
        deliver();
    else
        QObject::customEvent(event);
}

void PictureQueue::deliver()
{
    QElapsedTimer slice;
    slice.start();
    const QPointer<PictureQueue> alive(this);
    for (;;) {
        Shared::Result result;
        {
            QMutexLocker lock(&m_shared->mutex);
            if (m_shared->results.empty())
                return;
            if (slice.elapsed() >= deliveryBudgetMs) {
                m_moreTimer->start();
                return;
            }
            result = std::move(m_shared->results.front());
            m_shared->results.pop_front();
            --m_shared->undelivered;
        }
        // A receiver may clear the queue, or delete it, in its slot.
        emit ready(result.id, result.path, result.picture);
        if (!alive)
            return;
    }
}

} // namespace QMViewer
