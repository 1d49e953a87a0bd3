#include "PlayListModel.h"

#include "NativeAudioPlayer.h"

#include <MTools/DateTools.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace QMMultiMedia {

namespace {

// The backend needs a few milliseconds to read a file's length; a file it
// cannot make sense of must not hold the list up for long.
constexpr int durationTimeoutMs = 5000;
constexpr int durationPollMs = 5;

} // namespace

PlayListModel::PlayListModel(QObject* parent)
    : QAbstractListModel(parent)
    , player(new NativeAudioPlayer(this))
{
}

QTime PlayListModel::trackDuration(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return MTools::timeFromMsecs(-1);
    player->setFile(path);

    // The length arrives from the backend some time after the media is set.
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    bool failed = false;
    connect(player, &NativeAudioPlayer::failed, &loop, [&] {
        failed = true;
        loop.quit();
    });
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (player->duration() > 0 || clock.elapsed() >= durationTimeoutMs)
            loop.quit();
    });
    poll.start(durationPollMs);
    if (!failed && player->duration() <= 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return MTools::timeFromMsecs(player->duration());
}

QList<QTime> PlayListModel::durationsOf(const QStringList& paths)
{
    QList<QTime> result;
    for (const QString& path : paths)
        result << trackDuration(path);
    return result;
}

void PlayListModel::setFiles(const QStringList& paths)
{
    // Lengths are learnt before the reset, so views never see the model
    // half changed while the backend is being waited for.
    const QList<QTime> lengths = durationsOf(paths);
    beginResetModel();
    durations.clear();
    files = paths;
    durations = lengths;
    endResetModel();
}

void PlayListModel::setFolder(const QDir& folder, const QStringList& nameFilters)
{
    QStringList paths;
    for (const QFileInfo& entry : folder.entryInfoList(nameFilters, QDir::Files))
        paths << entry.absoluteFilePath();
    setFiles(paths);
}

void PlayListModel::appendFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QList<QTime> lengths = durationsOf(paths);
    beginResetModel();
    files << paths;
    durations << lengths;
    endResetModel();
}

int PlayListModel::rowCount(const QModelIndex&) const { return files.size(); }

QVariant PlayListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= files.size())
        return QVariant();
    const QString& path = files.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QFileInfo(path).fileName();
    case Qt::UserRole + 1:
        return QFileInfo(path).lastModified();
    case Qt::UserRole + 3:
        return path;
    case Qt::UserRole + 4:
        return durations.value(index.row());
    default:
        return QVariant();
    }
}

bool PlayListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() < 0 || index.row() >= files.size())
        return false;
    files[index.row()] = value.toString();
    emit dataChanged(index, index);
    return true;
}

QVariant PlayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return tr("Number");
    return QString::number(section);
}

Qt::ItemFlags PlayListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractListModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_PlayListModel.cpp"
